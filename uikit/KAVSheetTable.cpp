/*
 * Builds an action sheet around a caller's table, leaving the layout and toolbar items to
 * hostInSheet and answering them through done and docancel.
 */
#include "uikit/KAVSheetTable.h"

#include "uikit/KAVSheetPicker.h"

KAVSheetTable::KAVSheetTable(const std::string& title, std::shared_ptr<UITableView> customeTable,
    std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle, const std::string& otherButtonTitles)
    : KAVActionSheet(kTableHeight, title)
    , m_table(std::move(customeTable))
{
    setDelegate(std::move(delegate));
    // A null table leaves the sheet without hosted content or these items.
    if (m_table)
        hostInSheet(*this, m_table, UIBarButtonItemStyle::Done, cancelButtonTitle, otherButtonTitles,
            [this] { done(); }, [this] { docancel(); }, alive());
}
