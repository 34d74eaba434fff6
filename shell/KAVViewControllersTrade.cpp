// The trading services of the base screen class: trade entry, the trade drop-down menu, the log-out box
// and the 30-minute time-out box with the forced re-login.
#include "shell/KAVViewControllers.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/KAVTradeSecrets.h"
#include "shell/RMQTMainMenuViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellNeighbours.h"
#include "shell/ShellScreens.h"

#include <typeinfo>

namespace {

constexpr int kTradeMenuTag = 100;
// The log-out box and the time-out box both carry this tag, so the tag alone does not tell the two
// apart; the members holding them do.
constexpr int kTradeBoxTag = 200;
constexpr double kBoxWidth = 295;
constexpr double kBoxHeight = 150;
// The time-out box lies over every alert and sheet a screen left open, so that none of them can send
// anything for the account that is no longer logged in; its 确定 takes them away with their screens.
constexpr double kTimeOutBoxLevel = UIWindowLevelAlert + 1;

// Market ids of Hong Kong and of the Shanghai-Hong Kong connect: their stocks trade on the HK-connect pager.
bool isHKConnectMarket(const KAVStock& stock)
{
    return stock.marketID() == 3 || stock.marketID() == 6;
}

// The logged-in account's record set back at its first row.
void rewindTradeAccount()
{
    // The record may be stored under this key as either of two types, so the second is tried when
    // the first is not found. With neither stored, nothing happens.
    auto& store = KAVParamter::shareParamter();
    if (auto set = store.getObjectForKey<KAVTCRS>("tradeUserTCRS"))
        set->fetchFirst();
    else if (auto other = store.getObjectForKey<RMQTTCRS>("tradeUserTCRS"))
        other->fetchFirst();
}

// The text style shared by title and message: white and centred on a transparent ground, so that
// the panel colour shows through.
std::shared_ptr<UILabel> boxLabel(CGRect frame, const std::string& text, const UIFont& font)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(font);
    label->setText(text);
    return label;
}

// The 295 x 150 panel of the log-out and time-out boxes: title and message, buttons added by the caller.
std::shared_ptr<UIView> boxPanel(const std::string& title, const std::string& message)
{
    auto panel = std::make_shared<UIView>(CGRectMake(0, 0, kBoxWidth, kBoxHeight));
    panel->setBackgroundColor(KAVViewControllers::panelColour());
    panel->addSubview(boxLabel(CGRectMake(0, 15, kBoxWidth, 30), title, UIFont::boldSystemFontOfSize(19)));
    auto text = boxLabel(CGRectMake(0, 55, kBoxWidth, 20), message, UIFont::systemFontOfSize(17));
    text->setNumberOfLines(0);
    panel->addSubview(text);
    return panel;
}

// Whether two screens are of one class; placeholders stand for the class they are named after.
bool sameScreenClass(const UIViewController& a, const UIViewController& b)
{
    // Placeholders share one C++ type, so two of them are compared by the class name they stand
    // for. A placeholder and a real screen are never the same. Two real screens are compared by
    // their exact dynamic type, so a subclass does not count as its base.
    auto* pa = dynamic_cast<const KAVPlaceholderViewController*>(&a);
    auto* pb = dynamic_cast<const KAVPlaceholderViewController*>(&b);
    if (pa || pb)
        return pa && pb && pa->className() == pb->className();
    return typeid(a) == typeid(b);
}

// Builds and shows a box; the menu, log-out and time-out boxes all come through here. Tag, level,
// delegate and content are in place before the frames are computed, and the frames before the box
// is shown. The delegate is handed over as a weak reference, so passing it does not extend the
// screen's life. The caller keeps the returned box in order to close it later.
std::shared_ptr<CustomeAlertView> showTradeBox(std::shared_ptr<UIView> panel, int tag, int type, std::weak_ptr<CustomeAlertViewDelegate> delegate,
    double level = UIWindowLevelNormal)
{
    auto box = std::make_shared<CustomeAlertView>();
    box->setTag(tag);
    box->setWindowLevel(level);
    box->setDelegate(std::move(delegate), std::nullopt, std::nullopt, std::nullopt, std::nullopt, type);
    box->setMyContentView(std::move(panel));
    if (auto back = box->myViewBackImage())
        back->setHidden(true);
    box->resetMyViewAndmyContentViewFrame();
    box->show();
    return box;
}

// May be null; the callers here test the result before they touch the stack.
std::shared_ptr<UINavigationController> centreNavigation()
{
    return KAVMainNavigation::navigationController();
}

}

// MARK: Trade entry

void KAVViewControllers::tradeWithStock(std::shared_ptr<KAVStock> stock, int64_t buySellAction, int64_t stockFund)
{
    // Starts a trade from any screen. Requests under way are cancelled first, then the trade is
    // noted in the application, because the login and trade screens pushed below read it from
    // there. The checks run in a fixed order: a normal login goes straight to the trade, then
    // comes the risk notice, then the margin login, and last the login screen. With only the
    // margin account in and hide_risk_tips not set, for example, the notice still comes first.
    KAVNetwork::shareNetwork().cancel();
    auto app = AppDelegate::shared();
    if (!app)
        return;
    // The trade is the screens' above the one it was made on, and goes when that screen shows again.
    app->setPendingTrade(std::move(stock), buySellAction, stockFund, app->topScreen());
    if (app->hasLoginStockTrade()) {
        gotoTradeController();
        return;
    }
    // The notice stands in for the next step: this call ends after pushing it, and the login is
    // not opened from here.
    if (!KAVUserDefoult::standerDefoult().getBoolForKey("hide_risk_tips")) {
        std::shared_ptr<UIViewController> screen;
        if (auto notice = ShellScreens::makeAs<RMQTTradeRiskTipsViewControllerServices>("RMQTTradeRiskTipsViewController", &screen)) {
            notice->initWithTargetControllerType(0);
            notice->setM_flagFortrade(1);
        }
        pushControllerOnMainNavigation(screen);
        return;
    }
    if (app->hasLoginRZRQTrade()) {
        // Only the margin account is in: the quote screen on top logs the normal account in with it.
        if (auto* detail = dynamic_cast<RMQTKLineViewControllerServices*>(app->topScreen().get()))
            detail->setLinkStatus();
        makeRequest();
        return;
    }
    // Neither account is logged in and the notice has been put away, so the login is what remains.
    pushRMQTTradeLoginViewController();
}

// Opens the trade screen for the trade noted in the application, and does nothing when no stock is
// noted. Fund type 1 opens the fund account. Type 0 opens the HK-connect pager for markets 3 and 6
// and the ordinary stock screen for other markets. Any other fund type pushes nothing.
void KAVViewControllers::gotoTradeController()
{
    auto app = AppDelegate::shared();
    if (!app || !app->currentTradeStock)
        return;
    int64_t action = app->tradeBuySellType;
    if (app->stockFundType == 1) {
        pushControllerOnMainNavigation(ShellScreens::make("RMQTFundAccountViewController"));
    } else if (app->stockFundType == 0 && isHKConnectMarket(*app->currentTradeStock)) {
        std::shared_ptr<UIViewController> screen;
        auto pager = ShellScreens::makeAs<HKTradeViewControllerServices>("HKTradeViewController", &screen);
        // The pager is pushed before it is told the side, so whatever the push triggers runs
        // without it. The stock screen below gets its page index before its push.
        pushControllerOnMainNavigation(screen);
        if (pager)
            pager->setM_BuyOrSell(action);
    } else if (app->stockFundType == 0) {
        std::shared_ptr<UIViewController> screen;
        if (auto trade = ShellScreens::makeAs<RMQTStockTradeViewControllerServices>("RMQTStockTradeViewController", &screen))
            trade->setCurrectPageIndex(action);
        pushControllerOnMainNavigation(screen);
    }
}

// Opens the login for a pending trade. The jump flag is set to 8 just when the noted stock is of
// market 3 or 6; without a noted stock, or with one of another market, the login keeps its own
// default.
void KAVViewControllers::pushRMQTTradeLoginViewController()
{
    auto app = AppDelegate::shared();
    std::shared_ptr<UIViewController> screen;
    if (auto login = ShellScreens::makeAs<RMQTTradeLoginViewControllerServices>("RMQTTradeLoginViewController", &screen)) {
        login->setM_flag_forRzRq(2);
        if (app && app->currentTradeStock && isHKConnectMarket(*app->currentTradeStock))
            login->setM_flag_for_Jump(8);
    }
    pushControllerOnMainNavigation(screen);
}

void KAVViewControllers::tradeWithStockForTrade(std::shared_ptr<KAVStock> stock, int64_t buySellAction, int64_t stockFund,
    const Value& accountInfo)
{
    // Serves a trade screen that is already on top, so it pushes nothing and checks no login. Side
    // and fund type are stored in the application, but the stock is not: it goes directly to the
    // screen. When another kind of screen is on top, just those two fields change.
    KAVNetwork::shareNetwork().cancel();
    auto app = AppDelegate::shared();
    if (!app)
        return;
    app->tradeBuySellType = buySellAction;
    app->stockFundType = stockFund;
    if (auto* trade = dynamic_cast<RMQTStockTradeViewControllerServices*>(app->topScreen().get())) {
        // The page for the side is switched to first, and the stock is then filled in with the
        // same side.
        trade->swtichTitleAndPageViews(buySellAction);
        trade->tradeForBuyAndSell(std::move(stock), buySellAction, accountInfo);
    }
}

void KAVViewControllers::RejectTheProctol()
{
    // Selects again the item that the main menu keeps as m_theLastLastMainmenuItem. Without an
    // application or a menu nothing happens.
    auto app = AppDelegate::shared();
    if (auto menu = app ? app->mainMenu() : nullptr)
        menu->selectMenuItem(menu->m_theLastLastMainmenuItem().get());
}

// The caller passes the method that a tap runs, so one button serves different kinds of log-out,
// for example exitLoginForTrade or exitLoginForRZRQTrade. That method belongs to this screen,
// which is the button's target.
void KAVViewControllers::setNavigationRightExitItem(void (KAVViewControllers::*logout)())
{
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 33, 23));
    container->setBackgroundColor(UIColor::clearColor());
    // The button starts 8 points inside its 33-point container and ends at 31, which moves the
    // picture towards the right edge.
    auto button = std::make_shared<UIButton>(CGRectMake(8, 0, 23, 20), UIButtonType::Custom);
    button->setImage(UIImage::imageNamed("exit_btn"), UIControlStateNormal);
    button->addTarget(this, logout, UIControlEventTouchUpInside);
    container->addSubview(button);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(container));
}

// MARK: Trade drop-down menu

const std::vector<std::pair<std::string, std::string>>& KAVViewControllers::tradeMenuEntries()
{
    // Each pair is a row title and the class name given to ShellScreens::make. The position in
    // this list becomes the button tag in showDropdownList and is looked up again in
    // showTradeController, so both must read this one list. A title has to match the text given to
    // createDropdownButtonOnTitle exactly, or its row is not highlighted.
    static const std::vector<std::pair<std::string, std::string>> entries = {
        { "股票交易", "RMQTStockTradeViewController" },
        { "开放式基金", "RMQTFundAccountViewController" },
        { "货币基金", "RMQTCurrencyFundViewController" },
        { "Fenwood", "RMQTVBQContentViewController" },
        { "银证转账", "RMQTBankTransferViewController" },
        { "密码修改", "RMQTModifyPasswordViewController" },
    };
    return entries;
}

// Replaces the navigation title with a tappable one and remembers the text, by which
// showDropdownList finds the row to highlight.
void KAVViewControllers::createDropdownButtonOnTitle(const std::string& title)
{
    m_CurrenttopTitle = title;
    double sw = UIScreen::mainScreen().bounds().size.width;
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, sw / 2, 44));
    view->setBackgroundColor(UIColor::clearColor());
    view->setUserInteractionEnabled(true);
    UIFont font = UIFont::systemFontOfSize(22);
    double tw = getFontSize(title, font).width;
    // The label is centred in a view half the screen wide. With a screen of 320 and a text of 88
    // the view is 160 wide, the label runs from 36 to 124 and the arrow, 5 points further on, from
    // 129 to 142.
    auto label = std::make_shared<UILabel>(CGRectMake(sw / 4 - tw / 2, 0, tw, 44));
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setText(title);
    view->addSubview(label);
    auto arrow = std::make_shared<UIImageView>(CGRectMake(sw / 4 - tw / 2 + tw + 5, 17, 13, 8));
    arrow->setImage(UIImage::imageNamed("btl_jt.png"));
    view->addSubview(arrow);
    // Added last and transparent, the button lies over label and arrow, so a tap on either of them
    // opens the list.
    auto button = std::make_shared<UIButton>(view->bounds(), UIButtonType::Custom);
    button->setBackgroundColor(UIColor::clearColor());
    button->addTarget(this, &KAVViewControllers::showDropdownList, UIControlEventTouchUpInside);
    view->addSubview(button);
    navigationItem().setTitleView(view);
}

void KAVViewControllers::showDropdownList(UIButton*)
{
    // The next box gets the transparent button that reports a tap beside the list.
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, CustomeAlertView::kHiddenButtonKey);
    settings.saveToFile();

    double sw = UIScreen::mainScreen().bounds().size.width;
    const auto& entries = tradeMenuEntries();
    // Each row is 44 high, so the six entries make a list of 264 points.
    auto list = std::make_shared<UIView>(CGRectMake(0, 0, sw - 30, 44.0 * entries.size()));
    list->setBackgroundColor(KAVViewControllers::panelColour());
    for (size_t i = 0; i < entries.size(); ++i) {
        auto button = std::make_shared<UIButton>(CGRectMake(0, 44.0 * i, sw - 30, 44), UIButtonType::Custom);
        button->setTitle(entries[i].first, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
        // The row whose title equals the current one is drawn in blue, the others in white.
        button->setTitleColor(entries[i].first == m_CurrenttopTitle ? UIColor::colorWithRed(0, 160 / 255.0, 233 / 255.0) : UIColor::whiteColor(),
            UIControlStateNormal);
        // The tag is the row's index; showTradeController uses it to find the class name.
        button->setTag(int(i));
        button->addTarget(this, &KAVViewControllers::showTradeController, UIControlEventTouchUpInside);
        list->addSubview(button);
    }
    // A menu still open is closed before the member is overwritten, since afterwards nothing here
    // would refer to the old box.
    closeBox(showTradeControllerAlertView);
    showTradeControllerAlertView = makeTradeBox(list, kTradeMenuTag, 3);
}

// Opens the screen of the tapped row. Each way out runs clearCachesSuccess, whether or not a
// screen was pushed, so a new return must do the same.
void KAVViewControllers::showTradeController(UIButton* entry)
{
    // Holds this screen until the method ends, because changing the stack or the boxes may drop
    // other references to it.
    auto keep = self();
    const auto& entries = tradeMenuEntries();
    // A missing button gives -1, which the range check refuses. The sign is tested before the cast
    // to size_t, where -1 would become a huge index.
    int tag = entry ? entry->tag() : -1;
    auto* stack = navigationController();
    if (tag < 0 || size_t(tag) >= entries.size() || !stack) {
        clearCachesSuccess();
        return;
    }
    auto screen = ShellScreens::make(entries[size_t(tag)].second);
    auto top = stack->topViewController();
    // Choosing the row of the screen already on top pushes no second copy: the new screen is made
    // just for the comparison and then dropped.
    if (!screen || (top && sameScreenClass(*top, *screen))) {
        clearCachesSuccess();
        return;
    }
    stack->pushViewController(screen, true);
    clearCachesSuccess();
}

void KAVViewControllers::CustomeAlertViewHiddenButton(CustomeAlertView& alert)
{
    // Called for a tap beside the list. The box is dismissed before the member is cleared, because
    // that member may hold the last reference to it. The comparison keeps a newer menu in the
    // member when an older box reports.
    alert.dismiss();
    if (showTradeControllerAlertView.get() == &alert)
        showTradeControllerAlertView = nullptr;
}

// MARK: Log-out

void KAVViewControllers::exitLoginForTrade()
{
    // Ends any text input first, so that the keyboard does not stay up with the box.
    if (auto* responder = UIResponder::currentFirstResponder())
        responder->resignFirstResponder();
    clearStockForTrade(0);
}

void KAVViewControllers::exitLoginForRZRQTrade()
{
    // The same question for the margin account, with its own text. The flag set below is read in
    // finishTradeLogout, where it selects exit state 3 instead of 1.
    if (auto* responder = UIResponder::currentFirstResponder())
        responder->resignFirstResponder();
    clearStockForTrade(1);
    m_Flag_ForRZRQ = 1;
}

void KAVViewControllers::exitPasswordMima()
{
    // Logs out at once, without asking through a box.
    buttonClickConfirmForTradePassword();
}

// Clears nothing yet: it just asks. Kind 0 asks about the normal account, any other value about
// the margin account, and the log-out runs when the confirm button is tapped. An earlier box is
// closed first, so this screen holds one at a time.
void KAVViewControllers::clearStockForTrade(int64_t kind)
{
    closeBox(m_showTradeLogin);
    m_showTradeLogin = showTradeLogoutBox(kind != 0, sharedAs<CustomeAlertViewDelegate>(),
        UIControl::Action(this, &KAVViewControllers::buttonClickConfirmForTrade), UIControl::Action(this, &KAVViewControllers::pressCancelButtonForTrade));
}

// Takes the two button actions and a delegate instead of a screen, so it does not depend on
// KAVViewControllers being the caller.
std::shared_ptr<CustomeAlertView> showTradeLogoutBox(bool credit, std::weak_ptr<CustomeAlertViewDelegate> delegate,
    UIControl::Action confirm, UIControl::Action cancel)
{
    auto panel = boxPanel("退出登录", credit ? "确定退出融资融券吗？" : "确定退出当前登录账号吗？");
    // The margins take 30 and the gap 10, which leaves 127.5 for each button: cancel runs from 15
    // to 142.5 and confirm from 152.5 to 280, 15 short of the right edge.
    double half = (kBoxWidth - 30 - 10) / 2;
    auto cancelButton = KAVViewControllers::panelButton(CGRectMake(15, 94, half, 40), "取消", false);
    cancelButton->addTarget(std::move(cancel), UIControlEventTouchUpInside);
    panel->addSubview(cancelButton);
    auto confirmButton = KAVViewControllers::panelButton(CGRectMake(half + 25, 94, half, 40), "确定", true);
    confirmButton->addTarget(std::move(confirm), UIControlEventTouchUpInside);
    panel->addSubview(confirmButton);
    rewindTradeAccount();
    return showTradeBox(std::move(panel), kTradeBoxTag, 4, std::move(delegate));
}

void KAVViewControllers::pressCancelButtonForTrade(UIButton*)
{
    clearCachesSuccessFor_exit_Save();
}

void KAVViewControllers::buttonClickConfirmForTrade()
{
    // Holds this screen through the log-out, since the pop may remove it from the stack while the
    // method is still running.
    auto keep = self();
    clearCachesSuccessFor_exit_Save();
    // False keeps the search for a screen to return to at the shorter list; the time-out passes
    // true.
    finishTradeLogout(false);
}

// Unlike finishTradeLogout this looks for no screen to return to: it pops to the root in every
// case and gives the trade home exit state 2.
void KAVViewControllers::buttonClickConfirmForTradePassword()
{
    auto keep = self();
    clearCachesSuccessFor_exit_Save();
    auto app = AppDelegate::shared();
    auto stack = centreNavigation();
    if (!app || !stack)
        return;
    app->endTradeLogins();
    // The root is read before the pop and held in a shared pointer. An empty stack gives null, and
    // the cast below then finds no trade home.
    auto root = stack->viewControllers().empty() ? nullptr : stack->viewControllers().front();
    stack->popToRootViewControllerAnimated(true);
    // Another root than the trade home only returns to that root.
    if (auto* home = dynamic_cast<RMQTTradeViewControllerServices*>(root.get())) {
        // The type is reset first because updateUIStatus is given the value read back from it.
        home->setCurrentTradeType(0);
        home->setM_exit_for_login(2);
        home->updateUIStatus(home->currentTradeType());
        home->setCurrentView();
    }
}

// Exit state 3 stands for a margin log-out and 1 for a normal one. The margin flag is reset just
// when the root was the trade home, which is the case where the state was actually delivered.
void KAVViewControllers::finishTradeLogout(bool withReturnTargets)
{
    if (returnAfterTradeLogout(withReturnTargets, m_Flag_ForRZRQ == 1 ? 3 : 1))
        m_Flag_ForRZRQ = 0;
}

// Ends the logins and then finds the screen to show. The result is true only if the stack's root
// is the trade home and has taken the exit state; going back to another screen gives false.
bool returnAfterTradeLogout(bool withReturnTargets, int64_t exitState)
{
    auto app = AppDelegate::shared();
    auto stack = centreNavigation();
    // Done before the navigation is looked at, so the logins end even when there is no stack to
    // pop.
    if (app)
        app->endTradeLogins();
    else
        clearTradeSecrets();
    if (!stack || stack->viewControllers().empty())
        return false;
    // A copy of the list: its shared pointers keep the screens alive while the pop removes them
    // from the stack, so the raw pointers used below stay valid.
    auto screens = stack->viewControllers();
    auto root = screens.front();
    if (auto* home = dynamic_cast<RMQTTradeViewControllerServices*>(root.get())) {
        stack->popToViewController(root.get(), true);
        home->setCurrentTradeType(0);
        home->setM_exit_for_login(exitState);
        home->updateUIStatus(home->currentTradeType());
        home->setCurrentView();
        return true;
    }
    // The search starts at the root, so the lowest match wins. With root, quote, login and news
    // screens on the stack, it returns to the quote screen.
    for (auto& screen : screens) {
        auto* s = screen.get();
        bool target = dynamic_cast<RMQTFoundDetailViewControllerServices*>(s) || dynamic_cast<RMQTKLineViewControllerServices*>(s)
            || dynamic_cast<RMQTNewsViewControllerServices*>(s);
        // After a time-out the settings screen and the RMQTYYT screen count as targets as well.
        if (withReturnTargets)
            target = target || dynamic_cast<RMQTSettingViewControllerServices*>(s) || dynamic_cast<RMQTYYTViewControllerServices*>(s);
        if (target) {
            stack->popToViewController(s, true);
            if (auto* exitTarget = dynamic_cast<KAVTradeExitTargetServices*>(s))
                exitTarget->showExitInfo();
            return false;
        }
    }
    // No screen to return to: the stack goes back to its root rather than leaving trade screens up.
    stack->popToRootViewControllerAnimated(true);
    return false;
}

// MARK: A trade session the server no longer knows

bool KAVViewControllers::tradeSessionDidEnd(const std::string& message, bool credit)
{
    // Ends the logins before a login screen is used, and answers true on both paths. The message
    // is shown just when this call opens the login itself.
    auto keep = self();
    auto app = AppDelegate::shared();
    if (app)
        app->endTradeLogins();
    else
        clearTradeSecrets();
    // Logged in again, a list asks for what it showed: nothing else would fill it.
    std::function<void()> askAgain;
    if (asksAgainAfterLogin()) {
        // The weak pointer lets the screen go while the login is up; if it is gone by then, no
        // request is made.
        askAgain = [weak = std::weak_ptr<KAVViewControllers>(sharedAs<KAVViewControllers>())] {
            if (auto screen = weak.lock())
                screen->makeRequest();
        };
    }
    // A login already on top (another screen's answer came first) serves this screen too.
    if (auto* shown = app ? dynamic_cast<RMQTTradeLoginViewControllerServices*>(app->topScreen().get()) : nullptr) {
        if (askAgain)
            shown->addAfterReturn(std::move(askAgain));
        return true;
    }
    showAlertMessage(message, std::nullopt);
    std::shared_ptr<UIViewController> screen;
    if (auto login = ShellScreens::makeAs<RMQTTradeLoginViewControllerServices>("RMQTTradeLoginViewController", &screen)) {
        // Type 1 logs the margin account in again, type 0 the normal one.
        login->setLogintype(credit ? 1 : 0);
        // Logged in again, the login goes and this screen shows again.
        login->setM_flagForFuWuDingZhi(2);
        if (askAgain)
            login->addAfterReturn(std::move(askAgain));
    }
    pushControllerOnMainNavigation(screen);
    return true;
}

// MARK: Time-out

void KAVViewControllers::showTradeTimeout()
{
    // A screen with this flag at 1 shows the box at once. Others leave a stored mark, which
    // dealTheTradeTimeOutAfter looks for later.
    if (m_flagForTradeTimeOut == 1) {
        showNoticeLogin();
        return;
    }
    // The next trade screen that loads shows the box.
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "trade_time_out");
    settings.saveToFile();
}

void KAVViewControllers::showNoticeLogin()
{
    ReLoginTrade(false);
}

void KAVViewControllers::dealTheTradeTimeOut()
{
    // The mark is cleared and saved before the box appears, so one time-out does not bring the box
    // up again on a later screen.
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(false, "trade_time_out");
    settings.saveToFile();
    showNoticeLogin();
}

// Tells the caller whether a time-out was waiting. The mark stays set until the delayed call runs,
// and a weak reference to this screen goes along as that call's owner.
bool KAVViewControllers::dealTheTradeTimeOutAfter(double delay)
{
    if (!KAVUserDefoult::standerDefoult().getBoolForKey("trade_time_out"))
        return false;
    PerformRequest::performAfterDelay(weak_from_this(), delay, [this] { dealTheTradeTimeOut(); }, "dealTheTradeTimeOut");
    return true;
}

void KAVViewControllers::ReLoginTrade(bool margin)
{
    if (auto* responder = UIResponder::currentFirstResponder())
        responder->resignFirstResponder();
    // There is no cancel button: the single one spans the panel from 15 to 280, and tapping it
    // leads to the log-out.
    auto panel = boxPanel("交易提示", margin ? "确定退出融资融券吗？" : "您已经30分钟未操作，请重新登录!");
    auto confirm = panelButton(CGRectMake(15, 94, 265, 40), "确定", true);
    confirm->addTarget(this, &KAVViewControllers::buttonClickConfirmForReloginTrade, UIControlEventTouchUpInside);
    panel->addSubview(confirm);
    rewindTradeAccount();
    // A repeated time-out replaces the earlier box instead of stacking a second one over it.
    closeBox(m_showTradeLoginForTimeOut);
    m_showTradeLoginForTimeOut = showTradeBox(panel, kTradeBoxTag, 4, sharedAs<CustomeAlertViewDelegate>(), kTimeOutBoxLevel);
}

void KAVViewControllers::clearMsgBoxTimeOut()
{
    closeBox(m_showTradeLoginForTimeOut);
}

void KAVViewControllers::resetShowTradeLogin()
{
    closeBox(m_showTradeLogin);
}

// The screen's own processYourSelfThings runs first, while the logins are still there. Then both
// boxes close, so a log-out question left open cannot be answered afterwards, and last the logins
// end with the longer list of return screens.
void KAVViewControllers::buttonClickConfirmForReloginTrade()
{
    auto keep = self();
    processYourSelfThings();
    resetShowTradeLogin();
    clearMsgBoxTimeOut();
    finishTradeLogout(true);
}

// MARK: Boxes

std::shared_ptr<CustomeAlertView> KAVViewControllers::makeTradeBox(std::shared_ptr<UIView> panel, int tag, int type)
{
    // This screen becomes the box's delegate, and the level stays at the normal one.
    return showTradeBox(std::move(panel), tag, type, sharedAs<CustomeAlertViewDelegate>());
}
