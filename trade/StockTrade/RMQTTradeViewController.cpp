/*
 * Runs the trade tab: two buttons switch between normal and margin trading, and for normal trading
 * the trade menu's view is embedded below the navigation bar. The current trade type is the shared
 * state, and a change goes through the same three steps: store the type, recolour the tabs with
 * updateUIStatus, rebuild the content with setCurrentView. Log-outs leave a code in
 * m_exit_for_login, which the next rebuild for normal trading turns into a message. Menu choices
 * and finished logins are turned into screens pushed on the navigation stack.
 */
#include "trade/StockTrade/RMQTTradeViewController.h"

#include "network/ApplicationFlags.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVParamter.h"
#include "network/KAVScreenRegistry.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "trade/kit/StockTradeNeighbours.h"

void RMQTTradeViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // A trade time-out shows its notice on this screen at once.
    m_flagForTradeTimeOut = 1;
    dealTheTradeTimeOutAfter(kDeferral);
    navigationItem().setTitle("交易");
    const double width = UIScreen::mainScreen().bounds().size.width;
    // The background and both buttons must exist before updateUIStatus runs at the end of this
    // method: it does nothing without the background and uses the buttons unchecked.
    m_topBackgroundImage = std::make_shared<UIImageView>(CGRectMake(0, 0, width, 40));
    contentView->addSubview(m_topBackgroundImage);
    auto tab = [this](const char* title, double x, int64_t type) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, 0, 140, 40), UIButtonType::Custom);
        button->setTitle(title, UIControlStateNormal);
        // The action holds the controller weakly. The controller owns the content view and through
        // it the buttons, so a strong reference here would form a cycle that keeps them all alive.
        button->addTarget(UIControl::Action(weak_from_this(), [this, type](UIControl*) { tabTapped(type); }), UIControlEventTouchUpInside);
        contentView->addSubview(button);
        return button;
    };
    m_stockTradeButton = tab("普通交易", 20, 0);
    m_rzrqTradeButton = tab("融资融券交易", 160, 1);
    updateUIStatus(currentTradeType());
    setCurrentView();
}

void RMQTTradeViewController::viewWillAppear(bool animated)
{
    g_splashFlag = 0;
    setDrawerGesturesEnabled(true);
    KAVViewControllers::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear; both must use the same page name.
    AnalyticsClient::shared().beginLogPageView(kPageName);
    setNavigationLeftButton2();
    // A login made on a screen above (a menu item's, a stock's, an automatic one) shows here on return.
    if (currentTradeType() == 0)
        showExitItemForLogin();
}

void RMQTTradeViewController::viewWillDisappear(bool animated)
{
    setDrawerGesturesEnabled(false);
    KAVViewControllers::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(kPageName);
}

void RMQTTradeViewController::tabTapped(int64_t type)
{
    setCurrentTradeType(type);
    updateUIStatus(currentTradeType());
    setCurrentView();
}

void RMQTTradeViewController::updateUIStatus(int64_t type)
{
    // A type change may arrive before the view is loaded. There is nothing to colour then, and
    // viewDidLoad applies the current type later.
    if (!m_topBackgroundImage)
        return;
    // A type other than 0 or 1 clears the focus picture and leaves the button colours as they
    // were.
    if (type != 0 && type != 1) {
        m_topBackgroundImage->setImage(nullptr);
        return;
    }
    m_topBackgroundImage->setImage(UIImage::imageNamed(type == 0 ? "button_hangqing_leftfocus" : "button_hangqing_rightfocus"));
    m_stockTradeButton->setTitleColor(type == 0 ? UIColor::whiteColor() : UIColor::lightGrayColor(), UIControlStateNormal);
    m_rzrqTradeButton->setTitleColor(type == 1 ? UIColor::whiteColor() : UIColor::lightGrayColor(), UIControlStateNormal);
}

void RMQTTradeViewController::setCurrentView()
{
    // Before loading there is no content view to fill; viewDidLoad calls this method again.
    if (!isViewLoaded())
        return;
    // The old menu's view is taken out before its controller is released, otherwise the content
    // view would keep showing a menu with no controller behind it.
    if (m_previousController) {
        m_previousController->view()->removeFromSuperview();
        m_previousController = nullptr;
    }
    // Types other than 0 embed no menu. A waiting m_exit_for_login code also stays untouched and
    // is reported the next time normal trading is shown.
    if (currentTradeType() != 0)
        return;
    m_previousController = std::make_shared<RMQTChooseTradeTypeViewController>();
    m_previousController->setChooseTradeType(0);
    // Code 3 stands for the margin log-out, 2 for a changed password and 1 for a plain log-out;
    // other values give null and no message.
    const char* confirmation = m_exit_for_login == 3 ? kMarginLoggedOut : m_exit_for_login == 2 ? kPasswordChanged
        : m_exit_for_login == 1                                  ? kLoggedOut
                                                                 : nullptr;
    if (confirmation) {
        std::string text = confirmation;
        // The message is shown after a delay, when this method has long returned, so the text is
        // captured by value and the controller only weakly. Resetting the code straight away keeps
        // a second rebuild from announcing the same log-out again.
        PerformRequest::performAfterDelay(weak_from_this(), kDeferral, [this, text] { showClearSuccessFor_exit_login(text); });
        m_exit_for_login = 0;
    }
    // Only the menu's view is embedded: the menu keeps its own bar items off this screen.
    m_previousController->view()->setFrame(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, contentView->bounds().size.height));
    m_previousController->setDelegate(sharedAs<RMQTChooseTradeTypeViewControllerDelegate>());
    navigationItem().setTitle("交易");
    // Records that normal trading is on show; switchTradeAccount reads this to decide which type
    // to return to.
    m_flagForTrade = 1;
    showExitItemForLogin();
    contentView->addSubview(m_previousController->view());
}

void RMQTTradeViewController::showExitItemForLogin()
{
    // With no application delegate the user counts as not logged in and the exit item is removed.
    auto app = AppDelegate::shared();
    if (app && app->hasLoginStockTrade())
        setNavigationRightExitButtonForstock();
    else
        setNavigationRightExitButtonNil();
}

void RMQTTradeViewController::setNavigationRightExitButtonForstock()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

void RMQTTradeViewController::setNavigationRightExitButtonNil()
{
    navigationItem().setRightBarButtonItem(nullptr);
}

void RMQTTradeViewController::switchTradeAccount(UIButton*)
{
    // Both logins are cleared before the rebuild, because setCurrentView ends in
    // showExitItemForLogin, which reads the stock login and would otherwise bring the exit item
    // back.
    if (auto app = AppDelegate::shared()) {
        app->setHasLoginStockTrade(false);
        app->setHasLoginRZRQTrade(false);
    }
    // A value of 1 returns to normal trading (type 0), anything else to margin trading (type 1).
    setCurrentTradeType(m_flagForTrade == 1 ? 0 : 1);
    updateUIStatus(currentTradeType());
    setCurrentView();
}

void RMQTTradeViewController::showClearSuccessFor_exit_login(const std::string& text)
{
    // The margin log-out ends the collateral-transfer login too.
    if (text == kMarginLoggedOut) {
        auto& store = KAVParamter::shareParamter();
        for (const char* key : { "rzrqDBPtradepassword", "tradeDBPRZRQUserInfo", "tradeDBPRZRQUserTCRS" })
            store.removeValueForKey(key);
    }
    showClearSuccessFor_exit_Save(text);
}

void RMQTTradeViewController::setRZRQTrade()
{
    // Same steps as a tap on the margin tab, for callers outside this screen.
    setCurrentTradeType(1);
    updateUIStatus(currentTradeType());
    setCurrentView();
}

// MARK: Continuing after a login

void RMQTTradeViewController::loginTradeSuccess(int64_t)
{
    auto app = AppDelegate::shared();
    // A login made without a stock in hand only rebuilds the menu, which also refreshes the exit
    // item. With a stock, the user carries on to the screen the login interrupted.
    if (!app || !app->currentTradeStock) {
        setCurrentView();
        return;
    }
    // Type 1 continues to the fund account and type 0 to stock trading; any other value pushes
    // nothing.
    if (app->stockFundType == 1) {
        if (auto stack = navigationController())
            stack->pushViewController(KAVScreenRegistry::makeScreen("RMQTFundAccountViewController"), false);
    } else if (app->stockFundType == 0) {
        auto trade = KAVScreenRegistry::makeScreen("RMQTStockTradeViewController");
        // The page is chosen before the push, so the trade screen opens on it. A screen that was
        // not made or lacks the interface gives a null pointer here and the step is skipped.
        if (auto* pages = dynamic_cast<RMQTStockTradeViewControllerServices*>(trade.get()))
            pages->setCurrectPageIndex(app->tradeBuySellType);
        if (auto stack = KAVMainNavigation::navigationController())
            stack->pushViewController(trade, false);
    }
}

// Maps a menu item number to a screen. Cases that break share the unanimated push and the toast at
// the end; cases that return have done their own push and skip the toast. Numbers without a case,
// 9 among them, do nothing.
void RMQTTradeViewController::transactionJumpToCorresponding(int64_t item)
{
    auto stack = KAVMainNavigation::navigationController();
    if (!stack)
        return;
    std::shared_ptr<UIViewController> screen;
    switch (item) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        screen = KAVScreenRegistry::makeScreen("RMQTStockTradeViewController");
        // Items 1 to 4 are passed on as the page index; item 0 leaves the screen on its own
        // starting page.
        if (auto* pages = dynamic_cast<RMQTStockTradeViewControllerServices*>(screen.get()); pages && item > 0)
            pages->setCurrectPageIndex(item);
        break;
    case 5: {
        // The shareholder query is made directly, not through the registry, because it needs
        // several settings of the concrete class. Its menu, which carries the query link, is set
        // before viewWillDidLoad is called.
        auto query = std::make_shared<KAVTradeQueryViewController>();
        query->navigationItem().setTitle("股东资料");
        query->setM_flagFor_gudong(1);
        auto menu = std::make_shared<KAVMenu>();
        menu->setLink("tradequery?tc_mfuncno=500&tc_sfuncno=13");
        query->setViewMenu(menu);
        query->viewWillDidLoad();
        query->setTableViewType(1);
        screen = query;
        break;
    }
    case 6:
        // The new-share menu slides in, without the toast.
        stack->pushViewController(KAVScreenRegistry::makeScreen("RMQTNewStockTitleViewController"), true);
        return;
    case 7:
        screen = KAVScreenRegistry::makeScreen("RMQTBankTransferViewController");
        break;
    case 8: {
        auto hk = KAVScreenRegistry::makeScreen("HKTradeViewController");
        stack->pushViewController(hk, false);
        // Unlike the other cases, this one sets the side after the push, once the screen is
        // already on the stack.
        if (auto* pager = dynamic_cast<HKTradeViewControllerServices*>(hk.get()))
            pager->setM_BuyOrSell(0);
        return;
    }
    case 10:
        screen = KAVScreenRegistry::makeScreen("RMQTFundAccountViewController");
        break;
    case 11:
        screen = KAVScreenRegistry::makeScreen("RMQTCurrencyFundViewController");
        break;
    case 12:
        screen = KAVScreenRegistry::makeScreen("RMQTOtherBussViewController");
        break;
    case 13:
        screen = KAVScreenRegistry::makeScreen("RMQTVBQContentViewController");
        if (auto* cash = dynamic_cast<RMQTVBQContentViewControllerServices*>(screen.get()))
            cash->initWithType(0);
        break;
    case 14:
        screen = KAVScreenRegistry::makeScreen("RMQTModifyPasswordViewController");
        break;
    case 15:
        screen = KAVScreenRegistry::makeScreen("RMQTVoteFirstViewController");
        break;
    case 16:
    case 17: {
        auto pager = KAVScreenRegistry::makeScreen("UIPageMainViewController");
        if (auto* pages = dynamic_cast<UIPageMainViewControllerServices*>(pager.get())) {
            pages->init(0);
            // Items 16 and 17 share one pager: 16 - 16 gives page type 0 and 17 - 16 gives 1. It
            // is set after init.
            pages->setM_PageType(item - 16);
        }
        stack->pushViewController(pager, false);
        return;
    }
    default:
        return;
    }
    // If the registry made no screen, stop before the push so that no toast appears for a jump
    // that did not happen.
    if (!screen)
        return;
    stack->pushViewController(screen, false);
    responseForTheJumpThTheCorrensepeng();
}
