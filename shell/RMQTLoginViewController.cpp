/*
 * Runs the splash: it shows the start picture or an advert with a countdown while a chain of
 * requests logs the session in, fetches the alerts and, if needed, loads a new menu. frameStatus
 * decides which request buildRequestString builds and how parsResponseWithData reads the answer,
 * so it is set before each makeRequest. Countdown and chain finish independently, in m_bTimerDone
 * and m_bNetDone, and loginOKAnimation hands over once both are set. m_iTryTimes counts login
 * builds: a second one without a reset means the login failed.
 */
#include "shell/RMQTLoginViewController.h"

#include "network/ApplicationFlags.h"
#include "network/DocumentsPath.h"
#include "network/KAVCoder.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVTCRS.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTLoginManager.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"

namespace {

// The configuration blocks that rows 0-4 of the menu fill, in row order.
constexpr size_t kBlockForRow[] = { 3, 2, 0, 1, 4 };

// Answers the version prompt. The prompt usually outlives the splash (it is shown as the splash hands
// over), so its answer does not depend on the splash still being there.
class VersionPromptDelegate : public UIAlertViewDelegate {
public:
    // Button 0 is cancel and button 1 the update entry, which opens the configured store address.
    // The tag keeps answers to other alerts from doing so.
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override
    {
        if (alertView && alertView->tag() == RMQTLoginViewController::kVersionAlertTag && buttonIndex == 1)
            UIApplication::sharedApplication().openURL(KAVUIFactory::GetCfgText("AppStoreURL"));
    }
};

// One delegate held for the life of the process, so the prompt can still be answered when the
// splash is gone.
std::shared_ptr<UIAlertViewDelegate> versionPromptDelegate()
{
    static auto delegate = std::make_shared<VersionPromptDelegate>();
    return delegate;
}

std::string menuCachePath()
{
    return stringByAppendingPathComponent(applicationDataFolder(), AppDelegate::kMenuCacheFile);
}

}

// The skip button sits on the application's window and not in this view, so it would stay on
// screen if it were not taken off here.
RMQTLoginViewController::~RMQTLoginViewController()
{
    stopTimer();
    removeSkipButton();
}

// MARK: View

void RMQTLoginViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    g_splashFlag = 1;
    if (auto* stack = navigationController())
        stack->setNavigationBarHidden(true);
    UIColor grey = UIColor::rgb255(245, 245, 245);
    contentView->setBackgroundColor(grey);
    view()->setBackgroundColor(grey);
    // Must be set before getJsonAdsInfomation and addAds, which both reach the application through
    // it.
    m_delegate = AppDelegate::shared();

    CGSize screen = UIScreen::mainScreen().bounds().size;
    double w = screen.width, h = screen.height;
    // The picture keeps a ratio of 56 to 39: on a screen 372 wide it is 336 by 234.
    auto start = std::make_shared<UIImageView>(CGRectMake(18, 120, w - 36, (w - 36) / 56 * 39));
    start->setImage(UIImage::imageNamed("login_back"));
    view()->addSubview(start);
    // Set before its uses: the logo strip takes this height at the bottom, and addAds leaves the
    // same strip free under the advert.
    m_fLogoHeight = 90;
    auto logo = std::make_shared<UIImageView>(CGRectMake((w - 360) / 2, h - m_fLogoHeight, 360, m_fLogoHeight));
    logo->setImage(UIImage::imageNamed("ios_logo"));
    view()->addSubview(logo);

    // The call is synchronous, so the advert flags are settled when the next lines read them; it
    // waits at most for kAdvertListTimeout.
    getJsonAdsInfomation();
    auto app = m_delegate.lock();
    if (app && app->bAdsLoginOpen) {
        m_bTimerDone = false;
        addAds();
    } else {
        // With no advert there is no countdown, and the requests alone decide when the splash
        // ends.
        m_bTimerDone = true;
    }
}

void RMQTLoginViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    if (auto* stack = navigationController())
        stack->setNavigationBarHidden(true);
    UIApplication::sharedApplication().setStatusBarStyle(preferredStatusBarStyle());
    // Every return (from the settings screen too) starts the chain again, until the splash has handed over.
    if (m_bHandedOver)
        return;
    frameStatus = LoginSent;
    makeRequest();
}

void RMQTLoginViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // The window's root view arrives after the splash's view loads at launch: keep the button above it.
    if (m_buttonTimes)
        if (auto* window = m_buttonTimes->superview())
            window->bringSubviewToFront(m_buttonTimes.get());
}

void RMQTLoginViewController::viewWillDisappear(bool animated)
{
    KAVViewControllers::viewWillDisappear(animated);
    removeSkipButton();
    // Every screen after the splash has the red bar under the status bar.
    UIApplication::sharedApplication().setStatusBarStyle(KAVViewControllers::preferredStatusBarStyle());
}

void RMQTLoginViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    // A countdown cut short (the settings screen pushed over the splash) counts as over, so the splash
    // can end when the requests do after the user comes back.
    if (m_timer)
        m_bTimerDone = true;
    // Comes after the test above, because stopTimer clears m_timer and the cut-short countdown
    // would no longer be noticed.
    stopTimer();
}

void RMQTLoginViewController::removeSkipButton()
{
    if (m_buttonTimes) {
        m_buttonTimes->removeFromSuperview();
        m_buttonTimes = nullptr;
    }
}

// MARK: Adverts

void RMQTLoginViewController::getJsonAdsInfomation()
{
    // Fills the application's fields for the login and the stock advert. A failed answer closes
    // both adverts, while a successful one with an empty or missing list leaves the fields as they
    // were.
    auto app = m_delegate.lock();
    if (!app)
        return;
    std::string base = app->contentServerBase();
    auto response = HTTPClient::synchronousGet(base + "/" + kAdvertListPath, kAdvertListTimeout);
    std::optional<Value> json;
    if (response.succeeded() && response.statusCode == 200)
        json = NSJSONSerialization::JSONObjectWithData(response.body);
    // IsSuccess has to be a real boolean; a number or a text counts as failure.
    if (!json || !json->isDictionary() || !(*json)["IsSuccess"].isBool() || !(*json)["IsSuccess"].toBool()) {
        app->bAdsLoginOpen = false;
        app->bAdsStockOpen = false;
        return;
    }
    const Value& list = (*json)["Data"]["OtherAdList"];
    if (!list.isArray() || list.size() == 0)
        return;
    for (size_t i = 0; i < list.size(); ++i) {
        const Value& advert = list[i];
        if (!advert.isDictionary() || !advert["picture_type"].isNumber())
            continue;
        int64_t type = advert["picture_type"].toInt();
        if (type != 0 && type != 1)
            continue;
        std::string picture = KAVUIFactory::pictureFileNameForAdvert(advert);
        bool open = advert["isopen"].toBool();
        std::string link = advert["browser_link"].text() ? *advert["browser_link"].text() : std::string();
        // Type 0 is the splash advert and type 1 the stock one. If a type occurs twice in the
        // list, the later entry wins.
        if (type == 0) {
            app->bAdsLoginOpen = open;
            app->strAdsLoginNet = link;
            app->strAdsLoginPic = picture;
        } else {
            app->bAdsStockOpen = open;
            app->strAdsStockNet = link;
            app->strAdsStockPic = picture;
        }
    }
}

void RMQTLoginViewController::addAds()
{
    auto app = m_delegate.lock();
    CGSize screen = UIScreen::mainScreen().bounds().size;
    double w = screen.width, h = screen.height;
    // The countdown takes 2 seconds without a picture and 3 with one. The skip button and the
    // timer are there in both cases.
    m_iDelaySec = 2;
    if (auto picture = app ? KAVUIFactory::loadImage(app->strAdsLoginPic) : nullptr) {
        auto advert = std::make_shared<UIImageView>(CGRectMake(0, 0, w, h - m_fLogoHeight));
        advert->setImage(picture);
        view()->addSubview(advert);
        // The recognizer covers the whole view, logo included, and exists just when an advert
        // picture was loaded.
        m_tapGesture = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTLoginViewController::calltapGesture));
        view()->addGestureRecognizer(m_tapGesture);
        m_iDelaySec = 3;
    }
    m_buttonTimes = std::make_shared<UIButton>(CGRectMake(w - 50 - 15, 30, 50, 25), UIButtonType::Custom);
    m_buttonTimes->setBackgroundColor(UIColor::clearColor());
    m_buttonTimes->setBackgroundImage(UIImage::imageNamed("skip"), UIControlStateNormal);
    m_buttonTimes->setBackgroundImage(UIImage::imageNamed("skip"), UIControlStateHighlighted);
    m_buttonTimes->addTarget(this, &RMQTLoginViewController::clickTimesButton, UIControlEventTouchUpInside);
    // On the application's window, above the navigation bar.
    if (app && app->window())
        app->window()->addSubview(m_buttonTimes);
    startTimer();
}

void RMQTLoginViewController::startTimer()
{
    // A running timer is not replaced but fired at once, which counts as one tick of the
    // countdown.
    if (m_timer) {
        m_timer->fire();
        return;
    }
    // The timer gets a weak owner, so it does not keep the splash alive.
    std::weak_ptr<const void> owner = weak_from_this();
    m_timer = NSTimer::scheduledTimerWithTimeInterval(1, owner, [this](NSTimer&) { callTimerStatus(); }, true);
}

void RMQTLoginViewController::stopTimer()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer = nullptr;
    }
}

void RMQTLoginViewController::callTimerStatus()
{
    // Compares before counting down: from 3 the ticks see 3, 2 and 1, so the third one, after
    // three seconds, ends the countdown. The value is then 0, and a further tick would not match
    // again.
    if (m_iDelaySec-- == 1)
        clickTimesButton();
}

// The one end of the countdown, reached by the skip button, the last tick and a tap on the advert.
// It stops the timer from inside its own callback and may hand over to the next screen, hence the
// reference held to the splash.
void RMQTLoginViewController::clickTimesButton()
{
    auto keep = sharedAs<RMQTLoginViewController>();
    removeSkipButton();
    stopTimer();
    m_bTimerDone = true;
    loginOKAnimation();
}

void RMQTLoginViewController::calltapGesture(UIGestureRecognizer*)
{
    // The recognizer goes first, so a second tap is not counted.
    if (m_tapGesture) {
        view()->removeGestureRecognizer(m_tapGesture.get());
        m_tapGesture = nullptr;
    }
    // Noted before clickTimesButton, because that may hand over at once and the main page could
    // load before the flag was set.
    if (auto app = m_delegate.lock())
        app->bAdsLoginClick = true;
    clickTimesButton();
}

// MARK: Requests

std::optional<std::string> RMQTLoginViewController::buildRequestString()
{
    // Returns the text for the current step, or nothing when there is no request to send.
    switch (frameStatus) {
    case LoginSent: {
        // The first build sees 0 and leaves 1 behind. A second build without a reset sees 1 and
        // falls through to the failure below.
        if (m_iTryTimes++ == 0) {
            // The login carries the key, so it goes out neither encrypted nor compressed. The
            // alert request leaves both settings as they are, and the menu request turns both on.
            encryptData = false;
            compressData = false;
            // Wrapped with the server's public key: only the server can read it.
            std::string key = KAVCoder::encodePrivateKeyWithRSA();
            writeRsaKeyPlist(appendToDocumentsPath(kRsaKeyPlistName), key);
            return "TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + key + "&loginType=0";
        }
        // Built again without a reset (the request core's retry): the server cannot be reached.
        m_iTryTimes = 0;
        showAlertMessage("登录失败！", "您的网络连接不成功！请尝试手动选择接入点或者退出！");
        if (auto* stack = navigationController()) {
            stack->pushViewController(ShellScreens::make("KAVSettingViewController"), true);
            stack->setNavigationBarHidden(false);
        }
        return std::nullopt;
    }
    case PushAccountSent: {
        auto app = m_delegate.lock();
        return "tc_mfuncno=800&tc_sfuncno=1&xgacc=" + (app ? app->strTokenID : std::string());
    }
    case MenuSent:
        encryptData = true;
        compressData = true;
        return "tc_mfuncno=100&tc_sfuncno=2&curver=" + KAVUserDefoult::getConstantVersion()
            + "&lastver=" + (m_loginManager ? m_loginManager->strNewVersion().value_or("") : std::string());
    default:
        return std::nullopt;
    }
}

void RMQTLoginViewController::parsResponseWithData(const Bytes& data, int)
{
    auto keep = sharedAs<RMQTLoginViewController>();
    // One answer can hold several record sets. The login and alert steps read just the first,
    // while the menu step goes through them all.
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据处理错误", "请退出程序重试，如有问题请致电Ostrel咨询");
        return;
    }
    switch (frameStatus) {
    case LoginSent: {
        // Moved on before the error test: after a refused login, TryLoginAgain no longer finds
        // LoginSent and sends nothing by itself.
        frameStatus = LoginHandled;
        auto& login = sets[0];
        login->fetchFirst();
        if (login->isError()) {
            showAlertMessage(login->getError(), std::nullopt);
            return;
        }
        // Kept here until loginOKAnimation hands it to the application.
        m_strNoticeContent = login->toStringWithFieldName("notice_content");
        if (!m_loginManager)
            m_loginManager = std::make_shared<RMQTLoginManager>(login);
        frameStatus = PushAccountSent;
        makeRequest();
        break;
    }
    case PushAccountSent: {
        auto& alerts = sets[0];
        // An error in the alerts is not shown and does not stop the splash: the stored list stays
        // as it was and the chain goes on to the menu.
        if (!alerts->isError()) {
            ValueArray list;
            for (alerts->fetchFirst(); !alerts->isEOF(); alerts->fetchNext()) {
                auto field = [&](const char* name) { return Value(alerts->toStringWithFieldName(name).value_or("")); };
                ValueDictionary alert;
                alert.set("markid", field("field1"));
                alert.set("code", field("field2"));
                alert.set("high", field("field3"));
                alert.set("low", field("field4"));
                alert.set("percent", field("field5"));
                alert.set("name", Value(std::string()));
                alert.set("price", Value(std::string()));
                list.push_back(Value(std::move(alert)));
            }
            // Replaces the whole list, so an answer without rows empties it.
            if (auto app = m_delegate.lock())
                app->arrayYuJing = std::move(list);
        }
        doMenuWork();
        break;
    }
    case MenuSent: {
        // Makes loginOKAnimation open the newcomer screen instead of the main page.
        m_bFirst = true;
        for (auto& set : sets) {
            // An error set ends the step here: the cache file is not written and m_bNetDone is not
            // set, though the sets before it have already been applied.
            if (set->isError()) {
                set->fetchFirst();
                showAlertMessage(set->getError(), std::nullopt);
                return;
            }
            AppDelegate::applyMenuSet(*set);
            if (set->RecordsetInfo() == "sys.menu")
                fillMenuBlocks(*set);
        }
        // The raw answer is stored, and just after every set in it has passed the error test.
        writeInBackgroundOrTell("缓存文件", menuCachePath(), data);
        frameStatus = MenuHandled;
        break;
    }
    default:
        break;
    }
    if (frameStatus == MenuHandled) {
        m_bNetDone = true;
        showClearSuccessFor_exit_login();
    }
}

void RMQTLoginViewController::fillMenuBlocks(KAVTCRS& menu)
{
    // Copies menu rows into the configuration's blocks. The pointers taken from config lead into
    // it, so each set below changes the configuration itself, and the one save at the end writes
    // all the changes.
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    Value* blocks = config->find("BlockMenuItems");
    if (!blocks || !blocks->isArray())
        return;
    // A short menu or a short block list fills what both have.
    bool filled = false;
    for (size_t row = 0; row < std::size(kBlockForRow) && int64_t(row) < menu.rowsAffected(); ++row) {
        ValueArray* items = blocks->arrayValue();
        size_t index = kBlockForRow[row];
        // Row 0 fills block 3, row 1 block 2 and row 2 block 0. With a list of three blocks, rows
        // 0 and 4 are skipped because they point to blocks 3 and 4.
        if (index >= items->size())
            continue;
        ValueDictionary* item = (*items)[index].dictionaryValue();
        if (!item)
            continue;
        menu.moveToIndex(int64_t(row));
        item->set("id", Value(menu.toIntWithFieldName("cm_menu_id")));
        item->set("pid", Value(menu.toIntWithFieldName("cm_menu_pid")));
        item->set("title", Value(menu.toStringWithFieldName("cm_menu_name").value_or("")));
        item->set("link", Value(menu.toStringWithFieldName("cm_menu_link").value_or("")));
        item->set("icon", Value(menu.toStringWithFieldName("cm_menu_image").value_or("")));
        // The server's field says hidden and the configuration's says shown, so 0 becomes true.
        item->set("showOrNot", Value(menu.toIntWithFieldName("cm_menu_ishide") == 0));
        filled = true;
    }
    // One write for all the rows, off the main thread: the splash does not wait for the disk.
    if (filled)
        KAVUIFactory::saveConfigInBackground(*config);
}

// Ends the chain or adds the menu request, as the login manager says. The version prompt comes
// afterwards in both cases, so it may appear when loginOKAnimation has already handed over.
void RMQTLoginViewController::doMenuWork()
{
    if (m_loginManager && m_loginManager->bLoadNewMenu()) {
        frameStatus = MenuSent;
        makeRequest();
    } else {
        m_bNetDone = true;
        loginOKAnimation();
    }
    if (m_loginManager && m_loginManager->bGetNewVersion() && m_loginManager->strUpdateNotify()) {
        auto alert = std::make_shared<UIAlertView>("提示版本更新！", *m_loginManager->strUpdateNotify(),
            versionPromptDelegate(), "取消", std::vector<std::string> { "立即更新" });
        alert->setTag(kVersionAlertTag);
        alert->show();
    }
}

void RMQTLoginViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex)
{
    versionPromptDelegate()->alertViewClickedButtonAtIndex(alertView, buttonIndex);
}

void RMQTLoginViewController::requestErrorWithError(const NSError& error)
{
    // After the hand-over the chain is over, so the base class treats the error and no new login
    // starts.
    if (m_bHandedOver) {
        KAVViewControllers::requestErrorWithError(error);
        return;
    }
    auto keep = sharedAs<RMQTLoginViewController>();
    // Wherever the chain broke, it starts again from the session login, through the try counter: when the
    // login was already built for this chain, that is the login failure with the network settings screen,
    // from which returning starts a new chain; after a reset it is a new attempt. Behind the settings
    // screen nothing more is shown: returning starts the chain.
    frameStatus = LoginSent;
    if (!isTopOfStack()) {
        m_iTryTimes = 0;
        return;
    }
    makeRequest();
}

bool RMQTLoginViewController::isTopOfStack()
{
    // isViewLoaded is asked first because view() would load the view. Without a navigation stack
    // it is enough that the view is in a window.
    auto* stack = navigationController();
    return isViewLoaded() && view()->window() && (!stack || stack->topViewController().get() == this);
}

void RMQTLoginViewController::TryLoginAgain()
{
    // Only for the splash on screen: behind the network settings screen the user's return starts the chain.
    if (frameStatus != LoginSent || !isTopOfStack())
        return;
    // With the counter at 1 the first call just resets it and the next one sends the login.
    // Sending at once would make buildRequestString take it for the failed second try.
    if (m_iTryTimes <= 0)
        makeRequest();
    else
        m_iTryTimes = 0;
}

// MARK: The end of the splash

void RMQTLoginViewController::showClearSuccessFor_exit_login()
{
    clearCachesSuccessFor_exit_login();
}

void RMQTLoginViewController::clearCachesSuccessFor_exit_login()
{
    // The hand-over is tried before the settings are marked for saving; while the countdown still
    // runs, just the marking takes effect.
    loginOKAnimation();
    KAVUserDefoult::standerDefoult().setNeedsSave();
}

void RMQTLoginViewController::loginOKAnimation()
{
    // Called when the countdown ends and when the requests end; whichever comes second finds both
    // flags set and goes on.
    if (!m_bTimerDone || !m_bNetDone)
        return;
    auto keep = sharedAs<RMQTLoginViewController>();
    // Both flags are cleared so that a further call stops at the test above, and m_bHandedOver
    // keeps viewWillAppear from starting the chain again.
    m_bTimerDone = false;
    m_bNetDone = false;
    m_bHandedOver = true;
    if (auto* stack = navigationController())
        stack->setNavigationBarHidden(false);
    auto app = m_delegate.lock();
    if (!app)
        return;
    // Stored before the main page is loaded, so the notice is there when that page comes up.
    app->noticeContent = m_strNoticeContent;
    if (!m_bFirst) {
        app->loadMainPage();
        return;
    }
    pushControllerOnMainNavigation(ShellScreens::make("RMQTNewcomerGuidViewController"));
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setInt(1, "EnterZX");
    settings.setInt(1, "EnterZS");
    settings.setNeedsSave();
}
