#pragma once
// The "提前还款" page of the pledge home: the user's pledge contracts (500/406) in a report grid of 26
// columns under the stock's name and code, markets by name; a tap on a contract asks whether to buy it back
// early and "确定" sends the early repurchase (500/405), whose answer names the order number. The home lays
// the view into its own and sends makeRequest at every showing, which lists the contracts again. Main
// thread only.
#include "platform/ui/UIActionSheet.h"
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class RMQTTableView;

class RMQTPrepaymentViewController : public KAVViewControllers, public RMQTTableViewDelegate, public UIActionSheetDelegate {
public:
    // The request steps.
    static constexpr int kListStep = 0;
    static constexpr int kRepurchaseStep = 1;
    static constexpr const char* kNoRecords = "没有相关记录";
    static constexpr const char* kSubmitted = "提前购回提交成功，委托编号为：%@";

    // The reply keys of a contract row, in column order (the name and code make the first column).
    static const std::vector<std::string>& englishTitles();

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    void resetSlidePoint();

    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::vector<std::string>& titles() const { return m_arrayTitles; }
    const std::vector<std::string>& contractIDs() const { return m_arrayContractID; }
    const std::string& chosenContract() const { return m_strContractID; }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }
    // The cell texts of the rows shown (name, code, then the columns), one vector per row.
    const std::vector<std::vector<std::string>>& gridRows() const { return m_gridRows; }

private:
    void readContracts(class KAVTCRS& set);

    std::vector<std::string> m_arrayTitles;
    std::vector<std::string> m_arrayContractID;
    std::string m_strContractID;
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<UIActionSheet> m_sheet;
    std::vector<std::vector<std::string>> m_gridRows;
};
