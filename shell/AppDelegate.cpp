/*
 * Starts the app, owns its window, drawer and current navigation stack, and turns entries from
 * outside into screens. A launch option, push payload or widget launch leaves a number in
 * m_flagForToday and perhaps a payload in dicEnterInfo, which loadMainPage later turns into the
 * first real screen. Shortcuts, search results and widget URLs opened in a running app go straight
 * to showCentreScreen, which replaces the whole stack instead of pushing. A pending trade is
 * checked again whenever the stack changes. installDelegate has to come first: start-up relies on
 * weak_from_this, which needs an owning shared pointer.
 */
#include "shell/AppDelegate.h"
#include "shell/KAVTradeSecrets.h"

#include "shell/KAVServerChoice.h"
#include "network/DecodedReply.h"
#include "network/DocumentsPath.h"
#include "network/KAVCoder.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVTree.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialShareClient.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "shell/KAVServerChoice.h"
#include "shell/KAVViewControllers.h"
#include "shell/RMQTMainMenuViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellNeighbours.h"
#include "shell/ShellScreens.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void shellLog(const std::string& line)
{
    // Tests keep their output quiet.
    if (!std::getenv("TALVEX_TEST"))
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::string dataFile(const char* name)
{
    return stringByAppendingPathComponent(applicationDataFolder(), name);
}

// The scheme and the query text of a URL ("scheme://host/path?query").
std::string queryOf(const std::string& url)
{
    auto mark = url.find('?');
    return mark == std::string::npos ? std::string() : url.substr(mark + 1);
}

}

// MARK: Making the delegate

std::shared_ptr<AppDelegate> AppDelegate::shared()
{
    // Null when the application has no delegate yet or one of another type, so callers check
    // before use.
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication().delegate());
}

std::shared_ptr<AppDelegate> AppDelegate::installDelegate()
{
    auto app = std::make_shared<AppDelegate>();
    UIApplication::sharedApplication().setDelegate(app);
    KAVNetwork::shareNetwork().setHost(app);
    // Screens of every subsystem push on and pop from the current centre stack.
    std::weak_ptr<AppDelegate> weak = app;
    // The stack is looked up on each call, because showCentreScreen replaces it during the run and
    // a stored pointer would push onto a stack no longer shown. The weak capture keeps the
    // provider from prolonging the delegate's life; once it is gone the answer is null.
    KAVMainNavigation::setProvider([weak]() -> std::shared_ptr<UINavigationController> {
        auto delegate = weak.lock();
        return delegate ? delegate->navigationController() : nullptr;
    });
    // The home-screen quick actions.
    UIApplication::sharedApplication().setShortcutItems({
        { "3dtouch.zixuan", "自选", "", "MainMenu_zixuan", {} },
        { "3dtouch.hangqing", "行情", "", "MainMenu_hangqing", {} },
        { "3dtouch.jiaoyi", "交易", "", "MainMenu_jiaoyi", {} },
        { "3dtouch.sousuo", "搜索", "", "function_search", {} },
    });
    // A picked system-search result continues in the app.
    CSSearchableIndex::defaultSearchableIndex().setContinueHandler([](const NSUserActivity& activity) {
        return UIApplication::sharedApplication().deliverUserActivity(activity.activityType, activity.userInfo);
    });
    // The widget's buttons open the app by its own scheme.
    URLOpener::shared().registerScheme(kWidgetScheme, [](const std::string& url) {
        UIApplication::sharedApplication().deliverURL(url);
    });
    return app;
}

// MARK: Start-up

bool AppDelegate::didFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions)
{
    iNewGuideImage = 0;
    SocialShareClient::shared().registerApp(KAVUIFactory::GetCfgText("WeChatAppId"));
    ovaniTrack();
    PushClient::shared().startApp(KAVUIFactory::GetCfgValue("PushAccessId").toInt(), KAVUIFactory::GetCfgText("PushAccessKey"));

    auto& preferences = NSUserDefaults::standardUserDefaults();
    // A damaged preference store starts empty on its own; the app's other files are still good, and a
    // first run's clean-up would throw them away.
    // Nor is there an older build's state to clean up where the store is not there at all: a first start,
    // or a store lost from a home whose other files (the viewed stocks among them) are still good.
    if (preferences.startedFromDamagedFile())
        showDamagedFileOnce("偏好设置文件", preferences.filePath());
    else if (!preferences.startedWithoutFile() && preferences.stringForKey(kFirstRunMarkerKey) != std::optional<std::string>(kFirstRunMarker))
        firstRunCleanUp();
    // Written after the clean-up, which removes every key of the store and would take the marker
    // with it.
    preferences.setObject(Value(std::string(kFirstRunMarker)), kFirstRunMarkerKey);
    // Without the marker on disk the next start counts as a first run and wipes the store again.
    if (!preferences.synchronize())
        showWriteFailureOnce("偏好设置文件", preferences.filePath());

    auto& settings = KAVUserDefoult::standerDefoult();
    // One-run flags, reset so that nothing left by the previous run shows up now, such as the
    // time-out notice StartShowTradeTimeOut saves. These lines must stay below firstRunCleanUp,
    // which has to finish before the settings store is first used.
    settings.setBool(false, "trade_time_out");
    settings.setBool(false, "kline_F10_scroll");
    settings.setBool(false, "yujing_zixuan_shuaxing");
    settings.setNeedsSave();

    // The window does not exist yet, so a widget launch is only noted here: saveWidget sets
    // m_flagForToday for loadMainPage, and m_iswidget so that openURL does not open the same URL a
    // second time.
    if (auto url = launchOptions[UIApplicationLaunchOptionsURLKey].text(); url && URLOpener::schemeOf(*url) == kWidgetScheme)
        saveWidget(*url);
    dicEnterInfo = launchOptions;
    // A launch by tapping a push carries the payload under its own key, where activation never looks for
    // "xg"; take it as a launch entry instead: the message centre opens at its tab when the splash ends.
    if (const Value& push = launchOptions[UIApplicationLaunchOptionsRemoteNotificationKey]; push.isDictionary() && push.dictionaryValue()->contains("xg")) {
        // With "xg" left in, the first activation would call loadMainPage at once and replace the
        // splash. Without it the value is still not null, so activation returns early and leaves
        // the payload for later. The 10 selects the message centre and overrides a number
        // saveWidget may have stored just above.
        ValueDictionary entry = *push.dictionaryValue();
        entry.remove("xg");
        dicEnterInfo = Value(std::move(entry));
        m_flagForToday = 10;
    }
    bShowWaiting = false;
    bShowLeftController = false;
    bShowLoading = true;
    loadMenu();

    m_window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    // Remembers which server entry the override stood in for at start. givenAddressForServer hands
    // out the override only for that entry, so a server picked later gets its own address.
    if (m_serverOverride)
        m_serverOverrideEntry = KAVServerChoice::entryOfName(KAVServerChoice::storedServerName());
    KAVNetwork::shareNetwork().setETCAddress(chooseServerAddress());

    auto menu = std::make_shared<RMQTMainMenuViewController>();
    m_ForTodayRiskViewController = menu;
    // The stack must exist before the drawer is built around it. It starts with the login screen,
    // the one applicationDidBecomeActive treats as the splash.
    setNavigationController(std::make_shared<RMQTNavigationController>(ShellScreens::make("RMQTLoginViewController")));
    m_drawerController = std::make_shared<DrawerController>(m_navigationController, menu);
    m_drawerController->setMaximumLeftDrawerWidth(200);
    m_drawerController->setShowsShadow(false);
    // A mask of 0 enables no gesture, so swipes neither open nor close the drawer.
    m_drawerController->setOpenDrawerGestureModeMask(0);
    m_drawerController->setCloseDrawerGestureModeMask(0);
    m_drawerController->setDrawerVisualStateBlock(DrawerController::slideVisualStateBlock());
    // The rows exist from the start, so entries can mark and highlight them before the drawer first opens.
    menu->view();

    m_window->setRootViewController(m_drawerController);
    m_window->setBackgroundColor(UIColor::whiteColor());
    m_window->makeKeyAndVisible();
    hasSave = false;

    // The application's own background event also arrives as a notification; saving runs once per run.
    std::weak_ptr<const void> owner = weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    // Saving goes first, as the wait can cover only the writes queued before it.
    centre.addObserver(owner, UIApplicationWillTerminateNotification, [this](const NSNotification&) {
        saveUserSettings();
        // The writes still queued land before the app is gone.
        NSFileManager::waitForPendingWrites();
    });
    centre.addObserver(owner, UIApplicationDidEnterBackgroundNotification, [this](const NSNotification&) {
        applicationDidEnterBackground(UIApplication::sharedApplication());
    });

    regeisterRemoteNotificationType();
    return true;
}

// Empties the preference store, rescues the watch list from the older archive, then deletes the
// old cache files. Start-up calls it only when a readable store lacks the current marker; a
// damaged or absent store never gets here.
void AppDelegate::firstRunCleanUp()
{
    // Before the settings store is first used in this run, so its own import finds nothing.
    auto& preferences = NSUserDefaults::standardUserDefaults();
    for (auto& [key, value] : preferences.dictionaryRepresentation())
        preferences.removeObjectForKey(key);
    if (!preferences.synchronize())
        showWriteFailureOnce("偏好设置文件", preferences.filePath());

    // The watch list of the previous generation's settings archive is carried over.
    auto& files = NSFileManager::defaultManager();
    // A missing file skips the import. An archive that does not decode falls back to the null
    // value, which is not an array, so it skips the import too; an empty list also leaves the
    // settings untouched.
    if (auto data = files.contentsAtPath(dataFile("kavdb.plist"))) {
        auto old = KAVCoder::decodeData(*data);
        const Value& stocks = old ? (*old)["your stocks"] : Value::null();
        if (stocks.isArray() && stocks.size() > 0) {
            auto& settings = KAVUserDefoult::standerDefoult();
            settings.setArray(*stocks.arrayValue(), "your stocks");
            settings.setBool(true, "first_use_optional");
            settings.setNeedsSave();
        }
    }
    // The menu cache must go before start-up reaches loadMenu, or the older build's menu would be
    // loaded again. With the file gone loadMenu simply returns.
    for (const char* name : { kMenuCacheFile, "KAVStocksDB.plist" }) {
        if (files.fileExistsAtPath(dataFile(name)))
            files.removeItemAtPath(dataFile(name));
    }
}

// The first source that answers wins: the override, then the stored host and port, then the chosen
// server. The stored pair counts only when both exist and the port has exactly four characters:
// host "h" with port "8080" gives "h:8080", while port "443" falls through to the chosen server.
std::string AppDelegate::chooseServerAddress() const
{
    if (m_serverOverride)
        return *m_serverOverride;
    auto& preferences = NSUserDefaults::standardUserDefaults();
    auto host = preferences.stringForKey("SEVER_ADDR");
    auto port = preferences.stringForKey("SEVER_PORT");
    if (host && port && port->size() == 4)
        return *host + ":" + *port;
    // A stored name the list no longer knows still leaves the channel a server to talk to.
    return KAVServerChoice::addressOfStoredServer();
}

std::optional<std::string> AppDelegate::givenAddressForServer(const std::optional<std::string>& storedName) const
{
    // Compared by entry and not by text, so different names that resolve to the same entry are
    // treated alike. The empty answer means that the override does not apply to the server asked
    // about.
    if (m_serverOverride && m_serverOverrideEntry && KAVServerChoice::entryOfName(storedName) == *m_serverOverrideEntry)
        return m_serverOverride;
    return std::nullopt;
}

std::string AppDelegate::contentServerBase() const
{
    // An override replaces the configured address entirely; onlineServiceBase follows the same
    // rule with its own pair.
    return m_contentServerOverride ? *m_contentServerOverride : KAVUIFactory::GetCfgText("ContentServerBase");
}

std::string AppDelegate::onlineServiceBase() const
{
    return m_onlineServiceOverride ? *m_onlineServiceOverride : KAVUIFactory::GetCfgText("OnlineServiceBase");
}

void AppDelegate::loadMenu()
{
    // No cache file is the normal state of a first start, so it returns without telling the user;
    // only a file that exists but does not read whole is reported.
    auto data = NSFileManager::defaultManager().contentsAtPath(dataFile(kMenuCacheFile));
    if (!data)
        return;
    // A cache cut short or overwritten counts as none, also when its first sets still read: the menu
    // and the quote settings come from the server together, as on a first start.
    if (!DecodedReply::decodesWhole(data->data(), data->size())) {
        showDamagedFileOnce("缓存文件", dataFile(kMenuCacheFile));
        return;
    }
    // Sets take effect one at a time, in file order. The first error set ends the loop, and those
    // applied before it stay in force.
    for (auto& set : KAVTCRS::buildMuTableTCRSWithData(*data)) {
        if (set->isError())
            break;
        applyMenuSet(*set);
    }
}

// Handles the menu and quote-settings sets and ignores other kinds. A menu that fails to build
// leaves the current tree in place. The settings are gathered in a fresh dictionary and handed
// over in one call, so readers never see half a set. A row without a key is dropped, and a missing
// value becomes an empty string.
void AppDelegate::applyMenuSet(KAVTCRS& set)
{
    if (set.RecordsetInfo() == "sys.menu") {
        if (auto tree = KAVTree::buildMenuTreeWithTCRS(set))
            KAVTree::setMenuTree(tree);
    } else if (set.RecordsetInfo() == "sys.conf") {
        ValueDictionary conf;
        for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
            auto key = set.toStringWithFieldName("sys_conf_key");
            auto value = set.toStringWithFieldName("sys_conf_value");
            if (key)
                conf.set(*key, Value(value.value_or("")));
        }
        KAVParamter::shareParamter().setDictionary(std::move(conf), "commomdSettingForHQ");
    }
}

void AppDelegate::ovaniTrack()
{
    auto& analytics = AnalyticsClient::shared();
    analytics.setAppVersion(NSBundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString").toString());
    analytics.startWithAppkey(KAVUIFactory::GetCfgText("AnalyticsAppKey"), 1);
    // The observer is added before the update is requested, so that even a very quick answer is
    // heard.
    NSNotificationCenter::defaultCenter().addObserver(weak_from_this(), AnalyticsClient::kOnlineConfigDidFinishNotification,
        [](const NSNotification& note) { shellLog("online config has fininshed and note = " + Value(note.userInfo).toString()); });
    analytics.updateOnlineConfig();
}

// MARK: Life cycle

void AppDelegate::saveUserSettings()
{
    if (hasSave) {
        // Once per run; but a step's change still waiting for the end of its turn would be lost, as the
        // loop may not turn again.
        KAVUserDefoult::writePendingSave(KAVUserDefoult::WriteFailure::Tell);
        return;
    }
    saveUserData();
    hasSave = true;
}

// The channel is woken first, then dicEnterInfo decides. Null means an ordinary activation, which
// goes on to the badge check. A payload with "xg" opens the message centre now. Other content,
// such as the launch payload whose "xg" was removed at start-up, ends the method and waits for
// loadMainPage.
void AppDelegate::applicationDidBecomeActive(UIApplication& application)
{
    KAVNetwork::shareNetwork().fromBackgroundBack();
    auto top = topScreen();
    if (auto* splash = dynamic_cast<RMQTLoginViewControllerServices*>(top.get())) {
        PerformRequest::performAfterDelay(top, 2, [splash] { splash->TryLoginAgain(); }, "TryLoginAgain");
    }
    if (!dicEnterInfo.isNull()) {
        if (dicEnterInfo.isDictionary() && dicEnterInfo.dictionaryValue()->contains("xg")) {
            m_flagForToday = 10;
            loadMainPage();
        }
        return;
    }
    if (application.applicationIconBadgeNumber() > 0) {
        // With the message list on top the user sees the new messages, so the badge is cleared.
        // Elsewhere only the unread marks are set and the badge keeps its number until the message
        // centre is opened through loadMainPage.
        if (auto* messages = dynamic_cast<RMQTXiaoXiViewControllerServices*>(top.get())) {
            messages->setRefreshList();
            application.setApplicationIconBadgeNumber(0);
        } else {
            showUnreadMessages();
        }
    }
}

void AppDelegate::regeisterRemoteNotificationType()
{
    // The re-registration check: register again unless the user unregistered.
    if (PushClient::shared().isRegistered())
        registerDeviceToken();
}

void AppDelegate::registerDeviceToken()
{
    // The emulated system is version 9.3.
    registerPushForIOS8();
}

void AppDelegate::registerPush()
{
    UIApplication::sharedApplication().registerForRemoteNotifications();
}

void AppDelegate::registerPushForIOS8()
{
    // One foreground action "ACCEPT_IDENTIFIER" in the category "INVITE_CATEGORY"; no action is handled.
    UIApplication::sharedApplication().registerUserNotificationSettings(
        UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert);
    UIApplication::sharedApplication().registerForRemoteNotifications();
}

void AppDelegate::regeisterRemoteSubNotificationType()
{
    UIApplication::sharedApplication().registerUserNotificationSettings(
        UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert);
}

void AppDelegate::didRegisterUserNotificationSettings(UIApplication& application, unsigned)
{
    // This is how regeisterRemoteSubNotificationType, which asks only for the notification
    // settings, can still end in a device token.
    application.registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& deviceToken)
{
    std::string token = PushClient::shared().registerDevice(deviceToken, "appstore");
    shellLog("DeviceToken: {" + token + "}");
    strTokenID = token;
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const NSError& error)
{
    shellLog("Register Remote Notifications error:{" + error.domain + "}");
}

bool AppDelegate::handleOpenURL(UIApplication&, const std::string& url)
{
    return SocialShareClient::shared().handleOpenURL(url);
}

double AppDelegate::getNavigationControllerHeight(bool withStatusBar) const
{
    // Without a stack the bar counts as 44 points; the status bar adds 20, so the fallback is 64
    // with it and 44 without.
    double height = m_navigationController ? m_navigationController->navigationBar().frame().size.height : 44;
    return height + (withStatusBar ? 20 : 0);
}

// Saved at once and not through setNeedsSave, which waits for the end of the turn, so the flag is
// on disk even if the app stops right after. setYuJingObject does the same for its own flag.
void AppDelegate::setXiaoXiObject()
{
    KAVUserDefoult::standerDefoult().setBool(true, "xiaoxi_hui_diao");
    KAVUserDefoult::standerDefoult().saveToFile();
}

void AppDelegate::setYuJingObject()
{
    KAVUserDefoult::standerDefoult().setBool(true, "yujing_hui_diao");
    KAVUserDefoult::standerDefoult().saveToFile();
}

void AppDelegate::clearHQData()
{
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    // Both parts are replaced by empty data and not removed, so a reader still finds the two keys.
    // Other entries of the configuration stay as they are.
    config->set("hqLastData", Value(ValueDictionary { { "zhishu", Value(Bytes()) }, { "bangdan", Value(Bytes()) } }));
    KAVUIFactory::SaveConfig(config);
}

void AppDelegate::releaseTimeOut(std::shared_ptr<KAVNetDispatcher> object)
{
    // The object is kept until then, and let go right after its requests are forgotten.
    PerformRequest::performAfterDelay(weak_from_this(), 0.2, [object]() mutable {
        // Requests are cancelled by the object's address, so this must come before the reset:
        // after it the address could already belong to a new object, whose requests would be
        // dropped instead. The block is mutable because it gives up its own captured reference.
        KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(object.get());
        object.reset();
    });
}

std::shared_ptr<UIViewController> AppDelegate::topScreen() const
{
    // May be null. Most callers pass the result through dynamic_cast, where a null pointer simply
    // gives null, so a missing stack and a screen of another kind take the same path.
    return m_navigationController ? m_navigationController->topViewController() : nullptr;
}

// MARK: The request channel's host

void AppDelegate::showNetActivityIndicatorView()
{
    if (bShowWaiting || !bShowLoading || !m_window)
        return;
    // Each call adds one more spinner and nothing counts them; hideNetActivityIndicatorView
    // removes them together, so the first request to finish also ends the sign of the others.
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::White);
    spinner->setFrame(CGRectMake(0, 0, 10, 10));
    spinner->setCenter(CGPointMake(UIScreen::mainScreen().bounds().size.width - 60, 42));
    spinner->startAnimating();
    m_window->addSubview(spinner);
}

void AppDelegate::showNetActivityIndicatorViewdoRato()
{
    if (bShowWaiting || !bShowLoading || !m_window)
        return;
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    spinner->setFrame(CGRectMake(0, 0, 10, 10));
    // Taking the smaller and larger side makes the centre independent of how the bounds are
    // reported: 320 by 568 and 568 by 320 both give (160, 284). The division is in whole numbers,
    // so a side of 375 gives 187.
    CGSize screen = UIScreen::mainScreen().bounds().size;
    int shortSide = int(std::min(screen.width, screen.height)) / 2;
    int longSide = int(std::max(screen.width, screen.height)) / 2;
    // The status bar stays portrait here: a quarter turn, centred on the screen.
    spinner->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    spinner->setCenter(CGPointMake(shortSide, longSide));
    spinner->startAnimating();
    m_window->addSubview(spinner);
}

void AppDelegate::hideNetActivityIndicatorView()
{
    bShowWaiting = false;
    if (!bShowLoading || !m_window)
        return;
    // A copy of the list, since removing a view changes the window's own list during the loop.
    // Only direct children of the window are checked, so a spinner that belongs to a screen's own
    // view stays.
    auto views = m_window->subviews();
    for (auto& view : views) {
        if (dynamic_cast<UIActivityIndicatorView*>(view.get()))
            view->removeFromSuperview();
    }
}

void AppDelegate::setNetworkActivityIndicatorVisible(bool visible)
{
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible);
}

// The leading :: picks the free function; without it the method would call itself without end.
void AppDelegate::showAlertMessage(const std::optional<std::string>& title, const std::optional<std::string>& message)
{
    ::showAlertMessage(title, message);
}

// Both login flags and the kept secrets go together, so ending the session never leaves one trade
// login standing beside cleared secrets.
void AppDelegate::endTradeLogins()
{
    setHasLoginStockTrade(false);
    setHasLoginRZRQTrade(false);
    clearTradeSecrets();
}

// MARK: The pending trade

void AppDelegate::setPendingTrade(std::shared_ptr<KAVStock> stock, int64_t buySellAction, int64_t stockFund,
    std::shared_ptr<UIViewController> entry)
{
    currentTradeStock = std::move(stock);
    tradeBuySellType = buySellAction;
    stockFundType = stockFund;
    // The entry is held weakly, and an expired weak pointer looks just like one never set. The
    // flag tells them apart: a trade set without an entry is left alone by
    // forgetPendingTradeLeftBehind, while one whose entry screen was destroyed is forgotten.
    m_pendingTradeHasEntry = entry != nullptr;
    m_pendingTradeEntry = entry;
}

void AppDelegate::forgetPendingTrade()
{
    currentTradeStock = nullptr;
    tradeBuySellType = 0;
    stockFundType = 0;
    m_pendingTradeHasEntry = false;
    m_pendingTradeEntry.reset();
}

void AppDelegate::forgetPendingTradeLeftBehind()
{
    if (!m_pendingTradeHasEntry)
        return;
    // The trade survives only while its entry screen lies in the stack below the top. With the
    // stack [list, entry, login] it is kept; with [list, entry] the user is back on the entry, and
    // with [list] the entry is gone, so both forget it. A destroyed entry locks to null and counts
    // as gone.
    auto entry = m_pendingTradeEntry.lock();
    bool above = false;
    if (entry && m_navigationController && entry != topScreen()) {
        for (auto& screen : m_navigationController->viewControllers())
            above = above || screen == entry;
    }
    // Back on the entry's screen (back, 拒绝, the time-out's return) or away from it (the drawer): whatever
    // was opened for the trade has gone without taking it.
    if (!above)
        forgetPendingTrade();
}

void AppDelegate::willShowViewController(UINavigationController& navigationController, UIViewController&, bool)
{
    // Notices from a stack that showCentreScreen has already replaced are ignored, as they say
    // nothing about the current one.
    if (&navigationController == m_navigationController.get())
        forgetPendingTradeLeftBehind();
}

void AppDelegate::StartShowTradeTimeOut()
{
    // The trade session ends now, whatever is on top; the box or the later notice only tells the user.
    endTradeLogins();
    if (auto* screen = dynamic_cast<KAVViewControllers*>(topScreen().get())) {
        screen->showTradeTimeout();
        return;
    }
    // The top screen cannot show the box, so the news is stored for later. Start-up resets the
    // flag, which keeps the notice within this run.
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "trade_time_out");
    settings.saveToFile();
}

void AppDelegate::openStockAdvert(const std::string& link)
{
    // makeAs returns the interface used to set the link and passes the owning pointer out through
    // page, which is what gets pushed. The link is set before the push, so the page has it when it
    // appears.
    std::shared_ptr<UIViewController> page;
    if (auto ads = ShellScreens::makeAs<RMQTAdsWebViewControllerServices>("RMQTAdsWebViewController", &page))
        ads->setStrWapURL(link);
    if (page)
        pushControllerOnMainNavigation(page);
}

// MARK: Entries

void AppDelegate::showCentreScreen(const std::shared_ptr<UIViewController>& screen, bool withCloseAnimation)
{
    // A screen that could not be made leaves the present stack untouched.
    if (!screen || !m_drawerController)
        return;
    // The member changes before the drawer receives the new stack, so topScreen and the
    // main-navigation provider already answer with it. The pending-trade check below depends on
    // this: it must search the new stack, where the old entry is no longer below the top.
    setNavigationController(std::make_shared<RMQTNavigationController>(screen));
    m_drawerController->setCenterViewController(m_navigationController, withCloseAnimation);
    // The stack the trade's entry was on has gone with its screens.
    forgetPendingTradeLeftBehind();
}

void AppDelegate::setNavigationController(std::shared_ptr<RMQTNavigationController> stack)
{
    // Every stack made here needs the delegate: without it willShowViewController would not run,
    // and a pending trade would survive the user's going back. While no shared pointer owns this
    // object, the stack is kept but gets no delegate.
    m_navigationController = std::move(stack);
    if (auto self = weak_from_this().lock(); self && m_navigationController)
        m_navigationController->setDelegate(std::static_pointer_cast<UINavigationControllerDelegate>(self));
}

void AppDelegate::highlightMenuRow(int tag)
{
    if (auto menu = mainMenu())
        menu->highlightRowFromEntry(tag);
}

std::shared_ptr<UIViewController> AppDelegate::makeWatchList()
{
    std::shared_ptr<UIViewController> screen;
    if (auto watchList = ShellScreens::makeAs<RMQTZXViewControllerServices>("RMQTZXViewController", &screen))
        watchList->setM_noticeContent(noticeContent);
    return screen;
}

// Gives the trade home at type 0, or the risk notice in front of it if the caller allows one and
// the user has not hidden it. The notice reports to the main menu, which start-up stored in
// m_ForTodayRiskViewController. Shortcuts pass false and so skip the notice; widget entries pass
// true.
std::shared_ptr<UIViewController> AppDelegate::makeTradeEntry(bool allowRiskNotice)
{
    std::shared_ptr<UIViewController> screen;
    if (!allowRiskNotice || KAVUserDefoult::standerDefoult().getBoolForKey("hide_risk_tips")) {
        if (auto home = ShellScreens::makeAs<RMQTTradeViewControllerServices>("RMQTTradeViewController", &screen))
            home->setCurrentTradeType(0);
    } else if (auto notice = ShellScreens::makeAs<RMQTTradeRiskTipsViewControllerServices>("RMQTTradeRiskTipsViewController", &screen)) {
        notice->initWithTargetControllerType(0);
        notice->setDelegate(m_ForTodayRiskViewController);
    }
    return screen;
}

void AppDelegate::saveWidget(const std::string& url)
{
    m_iswidget = true;
    // The numbers must match the cases in loadMainPage. The whole query has to equal a name:
    // "market" sets 100, while "market&x=1" matches nothing and leaves m_flagForToday as it was.
    static const std::pair<const char*, int32_t> kQueries[] = { { "market", 100 }, { "warning", 200 }, { "search", 300 }, { "trade", 400 } };
    std::string query = queryOf(url);
    auto& settings = KAVUserDefoult::standerDefoult();
    for (auto& [name, flag] : kQueries) {
        if (query == name) {
            m_flagForToday = flag;
            settings.setInt(flag, "main_menu");
        }
    }
    settings.setNeedsSave();
}

bool AppDelegate::openURL(UIApplication& application, const std::string& url, const std::string&, const Value&)
{
    // After a widget launch the same URL arrives here once more. saveWidget has already noted it,
    // so it goes to the share client instead of gotoController, and the flag is dropped so that
    // the next widget URL is opened normally.
    if (url.empty() || m_iswidget) {
        m_iswidget = false;
        return SocialShareClient::shared().handleOpenURL(url);
    }
    if (URLOpener::schemeOf(url) == kWidgetScheme)
        gotoController(url);
    m_iswidget = false;
    return true;
}

// The running app's counterpart of saveWidget: the same four names, but the screen opens at once
// and m_flagForToday is not touched.
void AppDelegate::gotoController(const std::string& url)
{
    std::string query = queryOf(url);
    if (query == "market")
        showCentreScreen(ShellScreens::make("RMQTHQViewController"));
    if (query == "warning")
        showCentreScreen(ShellScreens::make("RMQTYuJingViewController"));
    if (query == "search") {
        // The search is started only after the watch list has become the centre, so it acts on the
        // new stack and not on the one being replaced.
        auto screen = makeWatchList();
        showCentreScreen(screen);
        if (auto* watchList = dynamic_cast<KAVViewControllers*>(screen.get()))
            watchList->showTheTodayExtensionSearch();
    }
    if (query == "trade")
        showCentreScreen(makeTradeEntry(true));
}

void AppDelegate::performActionForShortcutItem(UIApplication&, const UIApplicationShortcutItem& item,
    std::function<void(bool)> completion)
{
    if (item.type.empty()) {
        if (completion)
            completion(true);
        return;
    }
    std::shared_ptr<UIViewController> screen;
    bool search = false;
    // The type strings must match those registered in installDelegate. Each branch marks the menu
    // row and builds the screen; showing it is left to the shared code below, which runs the
    // search last because the watch list must already be in place.
    if (item.type == "3dtouch.zixuan") {
        highlightMenuRow(RMQTMainMenuViewController::WatchList);
        screen = ShellScreens::make("RMQTZXViewController");
    } else if (item.type == "3dtouch.hangqing") {
        highlightMenuRow(RMQTMainMenuViewController::Quotes);
        screen = ShellScreens::make("RMQTHQViewController");
    } else if (item.type == "3dtouch.jiaoyi") {
        highlightMenuRow(RMQTMainMenuViewController::Trade);
        screen = makeTradeEntry(false);
    } else if (item.type == "3dtouch.sousuo") {
        highlightMenuRow(RMQTMainMenuViewController::WatchList);
        screen = ShellScreens::make("RMQTZXViewController");
        search = true;
    } else {
        return;
    }
    showCentreScreen(screen, false);
    if (search)
        if (auto* watchList = dynamic_cast<RMQTZXViewControllerServices*>(screen.get()))
            watchList->callSearch();
    if (completion)
        completion(true);
}

bool AppDelegate::continueUserActivity(UIApplication&, const std::string& activityType, const ValueDictionary& userInfo)
{
    if (activityType != CSSearchableIndex::kSearchableItemActionType)
        return false;
    // loadMainPage has no case for -1, so if it runs after this, as when the splash ends, it shows
    // nothing and resets the flag to 0. With 0 here it would put a plain watch list over the
    // search result.
    m_flagForToday = -1;
    highlightMenuRow(RMQTMainMenuViewController::WatchList);
    auto screen = ShellScreens::make("RMQTZXViewController");
    showCentreScreen(screen, false);
    if (auto* watchList = dynamic_cast<RMQTZXViewControllerServices*>(screen.get()))
        watchList->restoreUserActivityState(NSUserActivity { activityType, userInfo });
    return true;
}

void AppDelegate::takeYuJingIndex(const Value& payload)
{
    const Value& type = payload["type"];
    // Types 1 to 3 give index 0, 10000 gives 1 and 0 gives 2. An unknown type keeps the index of
    // the push before it.
    switch (type.toInt()) {
    case 1:
    case 2:
    case 3:
        iYuJingIndex = 0;
        break;
    case 10000:
        iYuJingIndex = 1;
        break;
    case 0:
        iYuJingIndex = 2;
        break;
    default:
        break;
    }
}

void AppDelegate::didReceiveRemoteNotification(UIApplication&, const Value& userInfo)
{
    // Stored before anything else and dropped at the end if bForeground is false. If it is true
    // the payload stays, and the next activation finds its "xg" and opens the message centre.
    dicEnterInfo = userInfo;
    takeYuJingIndex(userInfo);
    if (auto* messages = dynamic_cast<RMQTXiaoXiViewControllerServices*>(topScreen().get()))
        messages->setRefreshList();
    else
        showUnreadMessages();
    // A push that arrives while the app is in front only marks the unread messages.
    if (!bForeground)
        dicEnterInfo = Value();
}

void AppDelegate::showUnreadMessages()
{
    if (auto menu = mainMenu())
        if (auto row = menu->rowWithTag(RMQTMainMenuViewController::Messages))
            row->showReadImage();
    // Set before the top screen is looked at, so the news is remembered even where no button can
    // show it.
    bHasNewXiaoxi = true;
    auto top = topScreen();
    auto* screen = dynamic_cast<KAVViewControllers*>(top.get());
    if (!screen)
        return;
    // Only these kinds of screen get their left button set again. On others the button is left
    // alone, and the menu row and bHasNewXiaoxi alone carry the news.
    bool topLevel = dynamic_cast<RMQTChooseTradeTypeViewControllerServices*>(screen) || dynamic_cast<RMQTNewsViewControllerServices*>(screen)
        || dynamic_cast<RMQTOpeningAccountViewControllerServices*>(screen) || dynamic_cast<RMQTTradeViewControllerServices*>(screen)
        || dynamic_cast<RMQTYYTViewControllerServices*>(screen) || dynamic_cast<RMQTSettingViewControllerServices*>(screen)
        || dynamic_cast<RMQTZXViewControllerServices*>(screen) || dynamic_cast<RMQTHQViewControllerServices*>(screen)
        || dynamic_cast<RMQTYuJingViewControllerServices*>(screen) || dynamic_cast<RMQTTradeRiskTipsViewControllerServices*>(screen);
    if (topLevel)
        screen->setNavigationLeftButton2();
}

// Opens the screen m_flagForToday stands for, then returns the flag to 0, so a special entry is
// used once and the next call gives the watch list. A number without a case leaves the current
// screen as it is.
void AppDelegate::loadMainPage()
{
    bForeground = false;
    switch (m_flagForToday) {
    case 0: {
        auto screen = makeWatchList();
        m_objectForZiXuan = screen;
        showCentreScreen(screen);
        break;
    }
    case 10: {
        // The index is read from the payload before the payload is cleared. Clearing it lets later
        // activations reach the badge check again; otherwise they would keep returning early.
        takeYuJingIndex(dicEnterInfo);
        dicEnterInfo = Value();
        UIApplication::sharedApplication().setApplicationIconBadgeNumber(0);
        highlightMenuRow(RMQTMainMenuViewController::Messages);
        if (auto menu = mainMenu())
            if (auto row = menu->rowWithTag(RMQTMainMenuViewController::Messages))
                row->hiddenReadImage();
        bHasNewXiaoxi = false;
        showCentreScreen(ShellScreens::make("RMQTXiaoXiViewController"));
        break;
    }
    case 100: {
        auto screen = ShellScreens::make("RMQTHQViewController");
        m_objectForHangQing = screen;
        showCentreScreen(screen);
        break;
    }
    case 200:
        showCentreScreen(ShellScreens::make("RMQTYuJingViewController"));
        break;
    case 300: {
        auto screen = makeWatchList();
        m_objectForZiXuan = screen;
        showCentreScreen(screen);
        if (auto* watchList = dynamic_cast<KAVViewControllers*>(screen.get()))
            watchList->showTheTodayExtensionSearch();
        break;
    }
    case 400:
        showCentreScreen(makeTradeEntry(true));
        break;
    default:
        break;
    }
    m_flagForToday = 0;
}
