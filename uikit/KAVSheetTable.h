#pragma once
// A bottom sheet hosting the caller's table with a done item (index 0) and a cancel item (index 1).
#include "platform/ui/UITableView.h"
#include "uikit/KAVActionSheet.h"

class KAVSheetTable : public KAVActionSheet {
public:
    static constexpr double kTableHeight = 298;

    KAVSheetTable(const std::string& title, std::shared_ptr<UITableView> customeTable,
        std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle, const std::string& otherButtonTitles);

    void done() { dismissWithClickedButtonIndex(0, true); }
    void docancel() { dismissWithClickedButtonIndex(1, true); }
    const std::shared_ptr<UITableView>& table() const { return m_table; }

private:
    std::shared_ptr<UITableView> m_table;
};
