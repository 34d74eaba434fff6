#pragma once
// The Hong Kong connect date-range lists, pages of the HK query pager: type 1 deals (500/10), type 2
// orders (500/226), type 3 delivery notes (500/236), all "exchange_type=G". A date bar under the grid
// holds the range (the last 30 days at first) and "查询"; nothing is sent before "查询", which then rests
// for three seconds. Main thread only.
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

class RMQTTCRS;
class RMQTTableView;
class UIButton;
struct QueryColumnRules;

class HKHistoryDetailViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    static constexpr double kQueryLockSeconds = 3;

    HKHistoryDetailViewController();
    ~HKHistoryDetailViewController() override;

    // The list type (1-3); loads the view, so the grid and the date bar exist on return.
    void init(int64_t type);
    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void chooseBeginDate(UIButton* sender);
    void chooseEndDate(UIButton* sender);
    void searchData(UIButton* sender);
    void choicePickViewContent(int slot) override;

    static QueryColumnRules columnRules(int64_t type);

    const std::string& startDateText() const { return m_startDate; }
    const std::string& stopDateText() const { return m_stopDate; }
    const std::shared_ptr<UIView>& dateBar() const { return m_PickerDateView; }
    const std::shared_ptr<UIButton>& startButton() const { return m_startButton; }
    const std::shared_ptr<UIButton>& stopButton() const { return m_stopButton; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }
    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<RMQTTCRS>& data() const { return m_tableData; }

private:
    int64_t m_historyQueryType { 1 };
    std::shared_ptr<RMQTTableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::shared_ptr<UIView> m_PickerDateView;
    std::shared_ptr<UIButton> m_startButton;
    std::shared_ptr<UIButton> m_stopButton;
    std::shared_ptr<UIButton> m_queryButton;
    std::string m_startDate;
    std::string m_stopDate;
};
