#pragma once
// The application delegate: starts the outside services, carries state over on the first run of a build,
// loads the cached server menu, chooses the broker server, builds the window with the drawer (main menu on
// the left, a navigation stack in the centre whose root is the splash screen), registers for push
// notifications, reacts to the life-cycle events and routes every entry (widget URL, shortcut, system
// search, push, the first real screen). It holds the application-wide state that screens read through
// AppDelegate::shared(), and it is the request channel's host (spinners, alerts, trade-login facts).
// Lives for the whole run. Main thread only.
#include "network/KAVNetworkHost.h"
#include "network/KAVStock.h"
#include "platform/foundation/Value.h"
#include "platform/services/CSSearchableIndex.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "uikit/StockAdvertHost.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KAVNetDispatcher;
class KAVTCRS;
class RMQTMainMenuViewController;
class RMQTNavigationController;
class UIWindow;

class AppDelegate : public UIApplicationDelegate, public KAVNetworkHost, public StockAdvertHost, public UINavigationControllerDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr const char* kWidgetScheme = "com.widget.tallowin";
    static constexpr const char* kFirstRunMarkerKey = "veslin-shezhi";
    static constexpr const char* kFirstRunMarker = "veslinge";
    static constexpr const char* kMenuCacheFile = "menudb.plist";

    // The delegate of the shared application; null before one is installed.
    static std::shared_ptr<AppDelegate> shared();
    // Makes the delegate, installs it as the application's and the request channel's host, and registers
    // the screens every subsystem opens by class name. The app then starts with UIApplication::launch.
    // Defined by the composition root (app/), the one place that names every subsystem.
    static std::shared_ptr<AppDelegate> install();
    // What install does before the screens: the delegate, its hosts and the entries it answers.
    static std::shared_ptr<AppDelegate> installDelegate();

    // A server address that wins over the stored choice (the command line, or the in-process simulator).
    // For the whole run it is the address of the server entry chosen when the run starts: choosing that
    // entry again on a settings page goes back to it, while the other entries keep their own addresses.
    void setServerAddressOverride(std::optional<std::string> address) { m_serverOverride = std::move(address); }
    // The address given for the run when the stored server name stands for the entry it was given for;
    // nothing in a run given none, or for another entry.
    std::optional<std::string> givenAddressForServer(const std::optional<std::string>& storedName) const;
    // The advert/content server's base address ("http://host:port"): the override when set, else the
    // configuration's "ContentServerBase".
    void setContentServerOverride(std::optional<std::string> base) { m_contentServerOverride = std::move(base); }
    std::string contentServerBase() const;
    // The on-line leave-word service's base address, resolved the same way ("OnlineServiceBase").
    void setOnlineServiceOverride(std::optional<std::string> base) { m_onlineServiceOverride = std::move(base); }
    std::string onlineServiceBase() const;

    // Life cycle.
    bool didFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions) override;
    void applicationWillResignActive(UIApplication& application) override { }
    void applicationDidEnterBackground(UIApplication& application) override { saveUserSettings(); }
    void applicationWillEnterForeground(UIApplication& application) override { bForeground = true; }
    void applicationDidBecomeActive(UIApplication& application) override;
    void applicationWillTerminate(UIApplication& application) override { saveUserSettings(); }
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application, const Bytes& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(UIApplication& application, const NSError& error) override;
    void didRegisterUserNotificationSettings(UIApplication& application, unsigned types) override;
    bool handleOpenURL(UIApplication& application, const std::string& url) override;
    void saveUserSettings();
    void loadMenu();
    // A set of a menu reply: "sys.menu" becomes the menu tree, "sys.conf" the quote settings; others are skipped.
    static void applyMenuSet(KAVTCRS& set);
    void regeisterRemoteNotificationType();
    void registerDeviceToken();
    void registerPush();
    void registerPushForIOS8();
    void regeisterRemoteSubNotificationType();
    void ovaniTrack();
    // Height of the centre stack's navigation bar, plus the status bar when asked.
    double getNavigationControllerHeight(bool withStatusBar) const;
    void setXiaoXiObject();
    void setYuJingObject();
    void clearHQData();

    // Entries.
    bool openURL(UIApplication& application, const std::string& url, const std::string& sourceApplication, const Value& annotation) override;
    void performActionForShortcutItem(UIApplication& application, const UIApplicationShortcutItem& item,
        std::function<void(bool succeeded)> completion) override;
    bool continueUserActivity(UIApplication& application, const std::string& activityType, const ValueDictionary& userInfo) override;
    void didReceiveRemoteNotification(UIApplication& application, const Value& userInfo) override;
    void saveWidget(const std::string& url);
    void gotoController(const std::string& url);
    // Opens the first real screen chosen by the entry flag.
    void loadMainPage();
    // A new centre stack with the screen as root, swapped into the drawer (with or without the close animation).
    void showCentreScreen(const std::shared_ptr<UIViewController>& screen, bool withCloseAnimation = true);
    // The unread-message notice: the drawer's message row shows its mark and top-level screens redraw
    // their drawer button.
    void showUnreadMessages();

    // The request channel's host.
    void showNetActivityIndicatorView() override;
    void showNetActivityIndicatorViewdoRato() override;
    void hideNetActivityIndicatorView() override;
    void setNetworkActivityIndicatorVisible(bool visible) override;
    void showAlertMessage(const std::optional<std::string>& title, const std::optional<std::string>& message) override;
    bool hasLoginStockTrade() override { return m_hasLoginStockTrade; }
    bool hasLoginRZRQTrade() override { return m_hasLoginRZRQTrade; }
    void StartShowTradeTimeOut() override;

    // The centre stack's.
    void willShowViewController(UINavigationController& navigationController, UIViewController& controller, bool animated) override;

    // The report grid's stock advert.
    bool stockAdvertOpen() const override { return bAdsStockOpen; }
    std::string stockAdvertPicture() const override { return strAdsStockPic; }
    std::string stockAdvertLink() const override { return strAdsStockNet; }
    void openStockAdvert(const std::string& link) override;

    std::shared_ptr<UIViewController> getm_objectForZixuan() const { return m_objectForZiXuan.lock(); }
    void resetm_objectForZiXuan() { m_objectForZiXuan.reset(); }
    std::shared_ptr<UIViewController> getm_objectForHangQing() const { return m_objectForHangQing.lock(); }
    void resetm_objectForHangQing() { m_objectForHangQing.reset(); }
    // After 0.2 s the request channel forgets every request of the object, which is then let go.
    void releaseTimeOut(std::shared_ptr<KAVNetDispatcher> object);


    // Application-wide state.
    const std::shared_ptr<UIWindow>& window() const { return m_window; }
    const std::shared_ptr<DrawerController>& drawerController() const { return m_drawerController; }
    const std::shared_ptr<RMQTNavigationController>& navigationController() const { return m_navigationController; }
    void setNavigationController(std::shared_ptr<RMQTNavigationController> stack);
    // The drawer's main menu.
    std::shared_ptr<RMQTMainMenuViewController> mainMenu() const { return m_ForTodayRiskViewController.lock(); }
    // The top screen of the centre stack.
    std::shared_ptr<UIViewController> topScreen() const;
    void setHasLoginStockTrade(bool on) { m_hasLoginStockTrade = on; }
    void setHasLoginRZRQTrade(bool on) { m_hasLoginRZRQTrade = on; }
    // Both trade accounts logged out and their passwords and sessions dropped (log-out, time-out, a
    // session the trade server no longer knows).
    void endTradeLogins();
    int32_t flagForToday() const { return m_flagForToday; }

    // The pending trade: the stock or fund a buy/sell entry hands to the screens it opens (the risk notice,
    // the trade login, the trade screen), which take it from here. With an entry screen it belongs to the
    // screens above that one: once the centre stack shows the entry's screen again or has let it go, the
    // trade is forgotten, so a later login goes where its own entry leads. Without one it stays until taken.
    void setPendingTrade(std::shared_ptr<KAVStock> stock, int64_t buySellAction, int64_t stockFund,
        std::shared_ptr<UIViewController> entry = nullptr);
    void forgetPendingTrade();
    std::shared_ptr<KAVStock> currentTradeStock;
    int64_t tradeBuySellType { 0 };
    int64_t stockFundType { 0 };
    std::optional<std::string> noticeContent;
    bool bShowLeftController { false };
    Value dicEnterInfo;
    bool m_Signed { false };
    bool bShowLoading { true };
    bool bFirstLogin { false };
    int64_t iNewGuideImage { 0 };
    bool bAdsLoginOpen { false };
    std::string strAdsLoginPic;
    std::string strAdsLoginNet;
    bool bAdsLoginClick { false };
    bool bAdsStockOpen { false };
    std::string strAdsStockPic;
    std::string strAdsStockNet;
    ValueArray arrayMarketData;
    ValueArray arrayTitlesName;
    std::string strTokenID;
    ValueArray arrayYuJing;
    int64_t iYuJingIndex { 0 };
    bool bHasNewXiaoxi { false };
    bool bForeground { false };

private:
    void firstRunCleanUp();
    std::string chooseServerAddress() const;
    // The message-centre start tab for a push payload's "type".
    void takeYuJingIndex(const Value& payload);
    // The drawer row with the tag becomes the highlighted one ("mainmenu_selected" / "mainmenu_unselect").
    void highlightMenuRow(int tag);
    std::shared_ptr<UIViewController> makeWatchList();
    std::shared_ptr<UIViewController> makeTradeEntry(bool allowRiskNotice);
    // Forgets the pending trade once its entry's screen is the centre stack's top again or not in it.
    void forgetPendingTradeLeftBehind();

    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<DrawerController> m_drawerController;
    std::shared_ptr<RMQTNavigationController> m_navigationController;
    bool m_hasLoginStockTrade { false };
    bool m_hasLoginRZRQTrade { false };
    int32_t m_flagForToday { 0 };
    bool m_iswidget { false };
    std::weak_ptr<UIViewController> m_objectForZiXuan;
    std::weak_ptr<UIViewController> m_objectForHangQing;
    std::weak_ptr<RMQTMainMenuViewController> m_ForTodayRiskViewController;
    // The screen the pending trade's entry was made on, when it was made on one.
    std::weak_ptr<UIViewController> m_pendingTradeEntry;
    bool m_pendingTradeHasEntry { false };
    bool hasSave { false };
    bool bShowWaiting { false };
    std::optional<std::string> m_serverOverride;
    // The entry the given address stands for, fixed when the run starts.
    std::optional<std::string> m_serverOverrideEntry;
    std::optional<std::string> m_contentServerOverride;
    std::optional<std::string> m_onlineServiceOverride;
};
