#pragma once
// "融资合约展期申请" / "融券合约展期申请": the credit account's margin contracts falling due in a date range
// (500/126; the last 30 days by the clock at first), translated codes, rows tickable only while an
// extension may be applied for, "全选" in the corner; "展期提交" confirms and applies for the ticked ones
// (500/190), then the list is asked again. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

#include <string>
#include <vector>

class RMQTContractViewController : public KAVTradeQueryViewController {
public:
    static constexpr const char* kNothingTicked = "请选择需要提交的合约编号";
    static constexpr const char* kApplied = "申请提交成功！";
    static constexpr const char* kNotApplicable = "ERROR";
    // Past this many characters the joined contract numbers shown in the confirmation are cut.
    static constexpr size_t kShownNumbersLength = 400;

    void setEmContractType(int type) { emContractType = type; }
    int getEmContractType() const { return emContractType; }

    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void queryCommit(UIButton* sender = nullptr);
    // The date buttons open the date panel of slot 1 (start) or 2 (end) on the date they show; the
    // confirmed date becomes the button's title and the range's end. The two are not ordered.
    void chooseBeginDate(UIButton* sender = nullptr);
    void chooseEndDate(UIButton* sender = nullptr);
    void choicePickViewContent(int slot) override;
    void confirmCommit(UIButton* sender = nullptr);
    // The ticked rows' contract numbers joined with ",": the whole list (sent) and the text shown.
    void reviewContractInfo(const std::vector<int>& rows);
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void SortByTitle(int tag, bool des) override;

    // State and parts, for tests.
    const std::string& startDate() const { return m_strStartDate; }
    const std::string& stopDate() const { return m_strStopDate; }
    const std::vector<std::string>& arrayContractNo() const { return m_arrayContractNo; }
    const std::string& strSelectedContractNo() const { return m_strSelectedContractNo; }
    const std::shared_ptr<UIButton>& confirmButton() const { return m_confirm; }
    const std::shared_ptr<UIButton>& startButton() const { return m_buttonStart; }
    const std::shared_ptr<UIButton>& stopButton() const { return m_buttonStop; }
    int64_t frameStatus { 0 };

private:
    int emContractType { 0 };
    std::string m_strStartDate;
    std::string m_strStopDate;
    std::vector<std::string> m_arrayContractNo;
    std::string m_strSelectedContractNo;
    std::string m_shownContractNo;
    std::shared_ptr<UIButton> m_buttonStart;
    std::shared_ptr<UIButton> m_buttonStop;
    std::shared_ptr<UIButton> m_query;
    std::shared_ptr<UIButton> m_confirm;
};
