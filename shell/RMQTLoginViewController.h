#pragma once
// The splash screen, root of the first centre stack: the start picture and, when the content server
// switches it on, a full-screen advert with a skip button and a countdown, while the start-up requests
// run (session login 100/1, push-account registration 800/1 with the price alerts, and the menu and quote
// settings 100/2 when no cached menu was read, cached whole in "menudb.plist"). When both the countdown
// and the requests are done it opens the first real screen, or the newcomer guide after a menu download.
// Main thread only.
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <memory>
#include <optional>
#include <string>

class AppDelegate;
class KAVTCRS;
class NSTimer;
class RMQTLoginManager;
class UIButton;
class UIGestureRecognizer;
class UITapGestureRecognizer;

class RMQTLoginViewController : public KAVViewControllers, public RMQTLoginViewControllerServices {
public:
    static constexpr const char* kAdvertListPath = "GetData.ashx/GetAppData?pageindex=1&pagesize=100";
    static constexpr double kAdvertListTimeout = 5;
    static constexpr int kVersionAlertTag = 1024;
    // Steps of frameStatus.
    enum Step { LoginSent = 10, LoginHandled = 11, PushAccountSent = 12, MenuSent = 13, MenuHandled = 14 };

    RMQTLoginViewController() = default;
    ~RMQTLoginViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The splash's ground is light grey with no bar behind the status bar: dark status-bar text.
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::Default; }
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // A request the channel gave up on: the chain goes back to the session login.
    void requestErrorWithError(const NSError& error) override;

    void addAds();
    void startTimer();
    void stopTimer();
    void callTimerStatus();
    void clickTimesButton();
    void calltapGesture(UIGestureRecognizer* gesture);
    void loginOKAnimation();
    void doMenuWork();
    void TryLoginAgain() override;
    // The splash is what the user sees: the top of its stack (no network settings screen over it).
    bool isTopOfStack();
    void showClearSuccessFor_exit_login();
    void clearCachesSuccessFor_exit_login();
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    // Reads the advert list of the content server into the application delegate (synchronous).
    void getJsonAdsInfomation();

    const std::optional<std::string>& strNoticeContent() const { return m_strNoticeContent; }
    void setStrNoticeContent(std::optional<std::string> text) { m_strNoticeContent = std::move(text); }

    // For tests and the window host.
    bool timerDone() const { return m_bTimerDone; }
    bool netDone() const { return m_bNetDone; }
    int64_t delaySeconds() const { return m_iDelaySec; }
    int64_t tryTimes() const { return m_iTryTimes; }
    const std::shared_ptr<UIButton>& skipButton() const { return m_buttonTimes; }
    const std::shared_ptr<RMQTLoginManager>& loginManager() const { return m_loginManager; }

private:
    // The five quote-list blocks of the configuration, from the first rows of the "sys.menu" set.
    static void fillMenuBlocks(KAVTCRS& menu);
    void removeSkipButton();

    std::weak_ptr<AppDelegate> m_delegate;
    std::shared_ptr<RMQTLoginManager> m_loginManager;
    bool m_bTimerDone { false };
    bool m_bNetDone { false };
    bool m_bFirst { false };
    // The splash has opened the first screen or the guide; it is only waiting to be let go.
    bool m_bHandedOver { false };
    int64_t m_iDelaySec { 2 };
    int64_t m_iTryTimes { 0 };
    double m_fLogoHeight { 90 };
    std::shared_ptr<NSTimer> m_timer;
    std::shared_ptr<UIButton> m_buttonTimes;
    std::shared_ptr<UITapGestureRecognizer> m_tapGesture;
    std::optional<std::string> m_strNoticeContent;
};
