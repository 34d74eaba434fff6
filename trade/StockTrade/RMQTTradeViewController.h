#pragma once
// The root screen of trading (交易): two tabs over the embedded trade menu, the short confirmations after
// a log-out or a password change, the deferred re-login notice after a trade time-out, and the opening of
// a trading function by its item number after a login that began at a menu item. Made afresh for every
// entry into trading as the root of a new stack. Main thread only.
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class UIButton;
class UIImageView;

class RMQTTradeViewController : public KAVViewControllers, public RMQTTradeViewControllerServices,
                                public RMQTChooseTradeTypeViewControllerDelegate, public RMQTTradeLoginSuccessDelegate {
public:
    static constexpr const char* kPageName = "交易主界面";
    static constexpr const char* kLoggedOut = "成功退出交易";
    static constexpr const char* kPasswordChanged = "密码修改成功";
    static constexpr const char* kMarginLoggedOut = "成功退出融资融券!";
    static constexpr double kDeferral = 0.2;

    void setCurrentTradeType(int64_t type) override { RMQTTradeViewControllerServices::setCurrentTradeType(type); }
    void setM_exit_for_login(int64_t state) override { m_exit_for_login = state; }
    int64_t m_exit_for_loginValue() const { return m_exit_for_login; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void updateUIStatus(int64_t type) override;
    void setCurrentView() override;
    void setNavigationRightExitButtonForstock() override;
    void transactionJumpToCorresponding(int64_t item) override;
    void setRZRQTrade() override;
    void loginTradeSuccess(int64_t loginType) override;
    // The confirmation box; the margin log-out also drops the collateral-transfer login values.
    void showClearSuccessFor_exit_login(const std::string& text);
    void switchTradeAccount(UIButton* sender);
    void setNavigationRightExitButtonNil();

    const std::shared_ptr<RMQTChooseTradeTypeViewController>& previousController() const { return m_previousController; }
    const std::shared_ptr<UIButton>& stockTradeButton() const { return m_stockTradeButton; }
    const std::shared_ptr<UIButton>& rzrqTradeButton() const { return m_rzrqTradeButton; }
    const std::shared_ptr<UIImageView>& topBackgroundImage() const { return m_topBackgroundImage; }
    int flagForTrade() const { return m_flagForTrade; }

private:
    void tabTapped(int64_t type);
    // The log-out item while the normal account is logged in, none otherwise.
    void showExitItemForLogin();

    int64_t m_exit_for_login { 0 };
    int m_flagForTrade { 0 };
    std::shared_ptr<RMQTChooseTradeTypeViewController> m_previousController;
    std::shared_ptr<UIImageView> m_topBackgroundImage;
    std::shared_ptr<UIButton> m_stockTradeButton;
    std::shared_ptr<UIButton> m_rzrqTradeButton;
};
