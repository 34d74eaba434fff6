#pragma once
// The simulated holdings (模拟持仓): positions the user enters by hand, kept on the device, valued with live
// quotes in the report grid under a band of three totals, refreshed every 20 seconds while the screen is
// shown. An add panel finds the stock (code search, result overlay, price quote) and a confirm lookup stores
// the holding. Main thread only.
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSTimer.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"
#include "uikit/RMQTTableView.h"
#include "uikit/RMQTTableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class KAVStock;
class UILabel;

class RMQTStockHoldViewController : public KAVViewControllers, public RMQTStockHoldViewControllerServices, public RMQTTableViewDelegate,
                                    public UITextFieldDelegate, public UITableViewDataSource, public UITableViewDelegate {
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
    void onConfirm();
    void onCancel();
    void popViewHide();
    void stockCodeFieldChange();
    void clickAtIndex(RMQTTableView& tableView, int index) override;

    // The result overlay's table.
    int numberOfRowsInSection(UITableView&, int) override { return int(m_resoult.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

    // State, for the screen's tests.
    const std::shared_ptr<RMQTTableView>& holdTableView() const { return m_holdTableView; }
    const std::shared_ptr<UILabel>& totalSZValueLabel() const { return m_totalSZValueLabel; }
    const std::shared_ptr<UILabel>& totalYKValueLabel() const { return m_totalYKValueLabel; }
    const std::shared_ptr<UILabel>& todayYHValueLabel() const { return m_todayYHValueLabel; }
    const std::shared_ptr<UITextField>& nameField() const { return m_nameField; }
    const std::shared_ptr<UITextField>& realNameField() const { return m_realNameField; }
    const std::shared_ptr<UITextField>& priceField() const { return m_priceField; }
    const std::shared_ptr<UITextField>& countField() const { return m_countField; }
    const std::shared_ptr<UITableView>& stockTable() const { return m_stockTable; }
    bool panelShown() const { return showTradeControllerAlertView != nullptr; }
    bool overlayShown() const;
    bool timerRunning() const { return m_timer != nullptr; }

private:
    std::shared_ptr<RMQTStockHoldViewController> self() { return sharedAs<RMQTStockHoldViewController>(); }
    void createSumaryView();
    void createDetailTableView();
    void setHoldNavigationRightButtons();
    void createPopView();
    void startTimer();
    void stopTimer();
    void parseList(const std::shared_ptr<RMQTTCRS>& reply);
    void parseSearch(RMQTTCRS& set);
    void parsePrice(RMQTTCRS& set);
    void parseConfirm(RMQTTCRS& set);
    void showPanelAgain();

    std::shared_ptr<RMQTTableView> m_holdTableView;
    std::shared_ptr<RMQTTCRS> m_hqrs;
    std::shared_ptr<UILabel> m_totalSZValueLabel;
    std::shared_ptr<UILabel> m_totalYKValueLabel;
    std::shared_ptr<UILabel> m_todayYHValueLabel;
    std::shared_ptr<NSTimer> m_timer;
    int m_flag_for_timer { 0 };
    int m_flagFordisappear { 0 };
    int m_flag_ForEdit { 0 };
    std::shared_ptr<UIView> m_panel;
    std::shared_ptr<UITextField> m_nameField;
    std::shared_ptr<UITextField> m_realNameField;
    std::shared_ptr<UITextField> m_priceField;
    std::shared_ptr<UITextField> m_countField;
    std::string stockPrice;
    std::string stockCount;
    std::string m_stockName;
    std::string m_realName;
    std::shared_ptr<UIView> m_popView;
    std::shared_ptr<UITableView> m_stockTable;
    std::vector<std::shared_ptr<KAVStock>> m_resoult;
    std::string m_stockCode;
    int64_t m_stockMarket { 0 };
};
