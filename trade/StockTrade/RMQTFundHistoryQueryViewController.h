#pragma once
// The bank–securities transfers of one fund account of the normal account, today's (500/114) or those of
// a date range (500/25), in the report grid. It first loads the customer's fund accounts from the bank
// list (500/20, the balance-query banks) so that the user can choose the account to query. `frameStatus`
// 0 loads the accounts, 1 queries (and stays 1, so a later page action repeats the query). It also answers
// the choice panel's Confirm / Cancel. Main thread only.
#include "platform/foundation/NSDate.h"
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/KAVBank.h"
#include "trade/StockTrade/RMQTFundHistoryChoiceMenuView.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class KAVTCRS;
class RMQTTableView;
class UIButton;
class UILabel;
class UIPickerView;
class UIView;

class RMQTFundHistoryQueryViewController : public KAVViewControllers, public RMQTTableViewDelegate, public RMQTFundHistoryChoiceDelegate {
public:
    static constexpr int kMaxRows = 20;
    static constexpr double kTodayBarHeight = 36;
    static constexpr double kHistoryBarHeight = 72;
    static constexpr const char* kUndecodable = "结果集构建错误";
    static constexpr const char* kNoRecords = "没有相关记录!";
    static constexpr const char* kNoAccount = "没有可查询的资金账号";

    // Today mode; sent before the view is built.
    void resetFlagForToday() { m_flagForTodayQuery = 1; }
    bool todayMode() const { return m_flagForTodayQuery == 1; }

    void viewWillDidLoad() override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // "查询".
    void searchData(UIButton* sender);
    void chooseBeginDate(UIButton* sender);
    void chooseEndDate(UIButton* sender);
    void showBankList(UIButton* sender);
    void choicePickViewContent(int slot) override;
    // "yyyy/MM/dd" of the Gregorian calendar.
    static std::string stringFromDateNew(const NSDate& date);

    // The choice panel's answers.
    void Confirm(const std::string& request) override;
    void Cancel() override;

    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    // State, for tests.
    const std::vector<KAVBank>& bankData() const { return m_bankData; }
    size_t selectIndex() const { return m_selectIndex; }
    const std::string& startDateText() const { return startDate; }
    const std::string& stopDateText() const { return stopDate; }
    const std::shared_ptr<UILabel>& bankNameLabel() const { return m_bankNameLabel; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    const std::shared_ptr<UIButton>& bankButton() const { return m_bankButton; }
    const std::shared_ptr<UIButton>& startButton() const { return startBtn; }
    const std::shared_ptr<UIButton>& stopButton() const { return stopBtn; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIView>& queryBar() const { return m_queryBar; }

private:
    void createTopDataView(double height);
    void readAccounts(KAVTCRS& set);
    void readResult(const std::shared_ptr<KAVTCRS>& set);
    void chooseDate(int slot, const std::string& text);

    int m_flagForTodayQuery { 0 };
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<UIPickerView> m_bankPicker;
    std::vector<KAVBank> m_bankData;
    size_t m_selectIndex { 0 };
    std::shared_ptr<UILabel> m_bankNameLabel;
    std::string startDate;
    std::string stopDate;
    std::shared_ptr<UIButton> startBtn;
    std::shared_ptr<UIButton> stopBtn;
    std::shared_ptr<UIButton> m_queryButton;
    std::shared_ptr<UIButton> m_bankButton;
    std::shared_ptr<UIView> m_queryBar;
    std::shared_ptr<KAVTCRS> m_mytcrs;
    int64_t indexStart { 0 };
    int64_t indexOfRecord { 0 };
    std::string m_requestString;
};
