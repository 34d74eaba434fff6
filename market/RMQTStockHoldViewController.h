#pragma once
// The simulated holdings (模拟持仓): positions the user enters by hand, kept on the device, valued with live
// quotes in the report grid under a band of three totals, refreshed every 20 seconds while the screen is
// shown. The add panel (shared with the holding editor) finds the stock and stores the holding. Main thread
// only.
#include "market/HoldPanelScreen.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSTimer.h"
#include "shell/ShellNeighbours.h"
#include "uikit/RMQTTableView.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class UILabel;

class RMQTStockHoldViewController : public HoldPanelScreen, public RMQTStockHoldViewControllerServices, public RMQTTableViewDelegate {
public:
    static constexpr double kRefreshSeconds = 20.0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resetTimer() override { m_flag_for_timer = 1; }

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void addHoldStock1();
    void addHoldStock();
    void editHoldStock();
    void shuaxingMyHold();
    void clickAtIndex(RMQTTableView& tableView, int index) override;

    // State, for the screen's tests.
    const std::shared_ptr<RMQTTableView>& holdTableView() const { return m_holdTableView; }
    const std::shared_ptr<UILabel>& totalSZValueLabel() const { return m_totalSZValueLabel; }
    const std::shared_ptr<UILabel>& totalYKValueLabel() const { return m_totalYKValueLabel; }
    const std::shared_ptr<UILabel>& todayYHValueLabel() const { return m_todayYHValueLabel; }
    bool timerRunning() const { return m_timer != nullptr; }

private:
    std::shared_ptr<RMQTStockHoldViewController> self() { return sharedAs<RMQTStockHoldViewController>(); }
    void createSumaryView();
    void createDetailTableView();
    void setHoldNavigationRightButtons();
    void startTimer();
    void stopTimer();
    void parseList(const std::shared_ptr<RMQTTCRS>& reply);
    void holdingAdded() override;

    std::shared_ptr<RMQTTableView> m_holdTableView;
    std::shared_ptr<RMQTTCRS> m_hqrs;
    std::shared_ptr<UILabel> m_totalSZValueLabel;
    std::shared_ptr<UILabel> m_totalYKValueLabel;
    std::shared_ptr<UILabel> m_todayYHValueLabel;
    std::shared_ptr<NSTimer> m_timer;
    int m_flag_for_timer { 0 };
    int m_flagFordisappear { 0 };
    int m_flag_ForEdit { 0 };
};
