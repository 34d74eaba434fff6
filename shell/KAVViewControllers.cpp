/*
 * Gives a screen its common frame: layered root view, request and refresh cycle, navigation-bar
 * buttons, page jumps, message boxes and three picker slots. loadView builds the layers and then
 * calls viewWillDidLoad; viewDidLoad sends a wanted first request and reads the refresh interval;
 * viewDidAppear starts the timer that viewWillDisappear stops. A tick passes through
 * responseTheTimeRefresh to makeRequest, which hands the screen to KAVNetwork. Picker panels lie
 * on the window, not in the screen's view, so the root view's leaving hides them and the
 * destructor removes them.
 */
#include "shell/KAVViewControllers.h"

#include "network/ApplicationFlags.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellNeighbours.h"
#include "shell/ShellScreens.h"

#include <algorithm>

namespace {

constexpr int kRefreshButtonTag = 200;

std::shared_ptr<UIButton> barButton(CGRect frame, const char* image)
{
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}

// A screen's root view, which tells its screen when it leaves the window (the screen is covered or taken off).
class ScreenRootView : public UIView {
public:
    ScreenRootView(const CGRect& frame, std::function<void()> leaving)
        : UIView(frame)
        , m_leaving(std::move(leaving))
    {
    }
    // Runs before the move, while window() still gives the old window. A view going from one
    // window to another, or one that was in none, does not count as leaving.
    void willMoveToWindow(UIWindow* newWindow) override
    {
        if (!newWindow && window() && m_leaving)
            m_leaving();
    }

private:
    std::function<void()> m_leaving;
};

}

KAVViewControllers::KAVViewControllers() = default;

KAVViewControllers::~KAVViewControllers()
{
    // The timer's callback captures a bare this, and a screen can be destroyed without
    // viewWillDisappear having stopped the timer.
    if (m_timer)
        m_timer->invalidate();
    // The slots' views live on the window: they go with the screen.
    for (auto& s : m_slots) {
        if (s.dimming)
            s.dimming->removeFromSuperview();
        if (s.panel)
            s.panel->removeFromSuperview();
    }
    // A reply still on its way finds no receiver.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
}

// MARK: View hierarchy

void KAVViewControllers::loadView()
{
    // A panel up goes with the screen, as a sheet does: it would otherwise stand over the screen that covers this one.
    std::weak_ptr<KAVViewControllers> weak = sharedAs<KAVViewControllers>();
    auto root = std::make_shared<ScreenRootView>(UIScreen::mainScreen().applicationFrame(), [weak] {
        // The screen owns this root view, so the callback holds the screen weakly; a strong
        // pointer would form a cycle and neither would be freed.
        if (auto screen = weak.lock()) {
            if (int open = screen->openPullDownSlot())
                screen->hideSlot(open);
        }
    });
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setAutoresizesSubviews(true);
    setView(root);
    CGRect bounds = root->bounds();

    backGroundView = std::make_shared<UIImageView>(bounds);
    root->addSubview(backGroundView);

    contentView = std::make_shared<RMQTView>(CGRectMake(0, 0, bounds.size.width, float(bounds.size.height - 44)));
    contentView->setBackgroundColor(UIColor::whiteColor());
    contentView->setAutoresizesSubviews(true);
    root->addSubview(contentView);

    // The toolbar lies above the content, hidden and out of sight until a subclass uses it.
    toolbar = std::make_shared<UIToolbar>();
    toolbar->setBarStyle(UIBarStyle::Black);
    toolbar->sizeToFit();
    // sizeToFit supplies the height used to place the toolbar above the top edge, but the frame
    // set here has no size. A subclass that wants the toolbar must give it a frame as well as
    // unhide it.
    toolbar->setFrame(CGRectMake(0, -toolbar->frame().size.height, 0, 0));
    toolbar->setHidden(true);
    root->addSubview(toolbar);

    setNavigationBackButton();
    // Comes last, when the layers and the back button exist, so that a subclass can fill
    // contentView or replace the button from here.
    viewWillDidLoad();
}

void KAVViewControllers::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // Clearing the flag afterwards keeps a second load of the view from sending the first request
    // again; later requests come from the timer or the refresh button.
    if (willRequestDidLoad) {
        makeRequest();
        willRequestDidLoad = false;
    }
    if (auto* stack = navigationController()) {
        auto& bar = stack->navigationBar();
        TextAttributes title;
        title.foregroundColor = UIColor::whiteColor();
        title.font = UIFont::boldSystemFontOfSize(20);
        bar.setTitleTextAttributes(title);
        bar.setBackgroundImage(UIImage::imageNamed("navgatorbarFor7.0.png"));
    }
    // Through the appearance proxy every bar starts from an empty picture; this screen's bar has its own.
    auto empty = UIImage::imageWithSize(CGSizeMake(1, 1), [](CGContext&) { });
    UINavigationBar::appearance().backgroundImage = empty;
    UINavigationBar::appearance().shadowImage = empty;
    UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);

    auto& settings = KAVUserDefoult::standerDefoult();
    // Chosen once as the view loads, so a later change between Wi-Fi and cellular does not by
    // itself alter this screen's interval. A stored 0 means that viewDidAppear starts no timer.
    int64_t seconds = settings.getIntForKey(KAVNetwork::shareNetwork().WIFIIsOn() ? "auto refresh wait time wifi" : "auto refresh wait time 2g/3g/4g");
    // Read as an unsigned count: a missing key (-1) is so long that the timer never fires.
    autoRequestIntervel = double(uint64_t(seconds));
}

void KAVViewControllers::didReceiveMemoryWarning()
{
    saveUserData();
    UIViewController::didReceiveMemoryWarning();
}

std::shared_ptr<RMQTView> KAVViewControllers::getView()
{
    // Moves the content layer back to the top left corner and keeps its size. It does not load the
    // view, so loadView must have made contentView before this is called.
    CGRect b = contentView->bounds();
    contentView->setFrame(CGRectMake(0, 0, b.size.width, b.size.height));
    return contentView;
}

void KAVViewControllers::setBackgroundImage(std::shared_ptr<UIImage> image)
{
    // Asking for the view makes it load if it has not yet, so that both layers used below exist.
    view();
    backGroundView->setImage(image);
    // The picture is shown at its own size from the layer's present origin, not fitted to the
    // screen. A null image clears the picture and keeps the old frame; in either case the content
    // turns clear, since white content would cover the background.
    if (image) {
        CGRect frame = backGroundView->frame();
        if (frame.size.width != image->size().width || frame.size.height != image->size().height)
            backGroundView->setFrame(CGRectMake(frame.origin.x, frame.origin.y, image->size().width, image->size().height));
    }
    contentView->setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<UIImage> KAVViewControllers::ScaleToSize(const std::shared_ptr<UIImage>& image, CGSize size)
{
    // The image is stretched to fill the size without regard to its proportions: 200 by 100 drawn
    // into 50 by 50 is squeezed to half its width. A null image gives an empty picture of that
    // size. Begin and end must stay paired, because the begun context is the current one for other
    // drawing code until it is ended.
    UIGraphicsBeginImageContext(size);
    if (image)
        image->drawInRect(CGRectMake(0, 0, size.width, size.height));
    auto scaled = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return scaled;
}

void KAVViewControllers::showSorrelInfo()
{
    showAlertMessage("欢迎使用OstrelQuillon", "Ostrel证券QuillonIPhone版，感谢您的支持。\n详情请关注Ostrel网站。");
}

// MARK: Request cycle

void KAVViewControllers::makeRequest()
{
    // Held until the method returns, so two calls on the same screen start their requests one
    // after the other.
    std::lock_guard lock(m_requestLock);
    // Flag 1 marks a refresh that came through responseTheTimeRefresh, which leaves the refresh
    // button in view. Any other request hides the button.
    if (g_autoRefreshFlag != 1)
        showRefesh(true);
    resetTryAgian();
    if (auto self = sharedAs<KAVNetDispatcher>())
        KAVNetwork::shareNetwork().doAsynchronousRequestWithObject(self);
}

void KAVViewControllers::requestErrorWithError(const NSError& error)
{
    // While one error box is visible, further errors are dropped, so a run of failed requests does
    // not pile boxes on each other. The box is held weakly: one that has already gone counts as
    // not shown.
    if (auto shown = m_requestErrorAlert.lock(); shown && shown->isVisible())
        return;
    m_requestErrorAlert = showAlertMessage(error.domain, std::nullopt);
}

void KAVViewControllers::requestDidAnswer()
{
    // An answer makes the old error message out of date, so its box is closed without animation
    // and without waiting for the user.
    if (auto shown = m_requestErrorAlert.lock(); shown && shown->isVisible())
        shown->dismissWithClickedButtonIndex(0, false);
    m_requestErrorAlert.reset();
}

// MARK: Refresh timer

void KAVViewControllers::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // All three conditions are tested at this moment alone. If the network is down as the screen
    // appears, no timer starts here, and this method has to run again before one does.
    if (!m_autoRequest || !KAVNetwork::shareNetwork().isNetWorkingNormal() || autoRequestIntervel <= 0)
        return;
    // The screen may appear again with the old timer still set. A repeating timer left running
    // would tick beside the new one and double the requests.
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(), [this](NSTimer&) { responseTheTimeRefresh(); }, true);
}

void KAVViewControllers::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (!m_autoRequest)
        return;
    if (m_timer) {
        // An invalidated NSTimer cannot be started again, so the pointer is dropped and
        // viewDidAppear makes a new timer.
        m_timer->invalidate();
        m_timer = nullptr;
    }
}

void KAVViewControllers::responseTheTimeRefresh()
{
    // Set before the test, so after a skipped tick the next request of any screen shows no spinner.
    g_autoRefreshFlag = 1;
    // A tick that meets a running request, or an open left menu in the test below, is dropped and
    // not queued; the next tick tries again.
    if (UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    if (auto app = AppDelegate::shared(); app && app->bShowLeftController)
        return;
    PerformRequest::performAfterDelay(owner(), 0.5, [this] { makeRequest(); }, "makeRequest");
}

void KAVViewControllers::onCommandRefresh()
{
    // A tap on the refresh button takes the timer's way: it sets the same flag, is ignored while
    // the network indicator shows, and waits the same half second before the request.
    responseTheTimeRefresh();
}

void KAVViewControllers::showRefesh(bool hide)
{
    // The argument goes straight to setHidden, so true hides the button. The button is looked for
    // in the second bar item, as setNavigationRightButtons2 lays them out; with the single
    // container of SetNavigationRightButtons the method returns without effect.
    auto& items = navigationItem().rightBarButtonItems();
    if (items.size() < 2 || !items[1]->customView())
        return;
    if (auto button = items[1]->customView()->viewWithTag(refreshButtonTag))
        button->setHidden(hide);
}

// MARK: Navigation-bar buttons

void KAVViewControllers::setNavigationBackButton()
{
    auto button = barButton(CGRectMake(0, 0, 58, 34), "top_back.png");
    // The insets leave the picture 25 by 16 points (58 - 6 - 27 and 34 - 10 - 8) inside a button
    // of 58 by 34, so the finger has a larger target than the eye sees.
    button->setImageEdgeInsets(UIEdgeInsetsMake(10, 6, 8, 27));
    button->addTarget(this, &KAVViewControllers::backAction, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

void KAVViewControllers::setNavigationLeftButton2()
{
    auto app = AppDelegate::shared();
    // The picture is picked as the button is built. When bHasNewXiaoxi changes, this method must
    // be called again for the bar to show it; without an app delegate the plain menu picture is
    // used.
    auto button = barButton(CGRectMake(-2, 0, 58, 34), app && app->bHasNewXiaoxi ? "top_menu_btn_tips" : "top_menu");
    button->setImageEdgeInsets(UIEdgeInsetsMake(10, 6, 8, 27));
    button->addTarget(this, &KAVViewControllers::leftDrawerButtonPress, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button), true);
}

void KAVViewControllers::SetNavigationLeftButton()
{
    // This text button goes to onCommandBack, a plain pop. The picture button of
    // setNavigationBackButton goes to backAction, which also cancels network work and notifies
    // certain screens.
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItemStyle::Plain,
        UIBarButtonItem::Action(this, &KAVViewControllers::onCommandBack)));
}

void KAVViewControllers::SetNavigationRightButtons(bool withRefresh)
{
    // One container holds both buttons and becomes a single bar item. The search button stays at x
    // 26 whether or not the refresh button is there.
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, 53, 23));
    container->setBackgroundColor(UIColor::clearColor());
    if (withRefresh) {
        auto refresh = barButton(CGRectMake(0, 0, 23, 20), "function_refresh.png");
        refresh->addTarget(this, &KAVViewControllers::onCommandRefresh, UIControlEventTouchUpInside);
        container->addSubview(refresh);
    }
    auto search = barButton(CGRectMake(26, 0, 23, 20), "function_search.png");
    search->addTarget(this, &KAVViewControllers::showTheStockFinder, UIControlEventTouchUpInside);
    container->addSubview(search);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(container));
}

void KAVViewControllers::setNavigationRightButtons2(bool)
{
    auto refresh = barButton(CGRectMake(0, 0, 23, 20), "function_refresh.png");
    refresh->addTarget(this, &KAVViewControllers::onCommandRefresh, UIControlEventTouchUpInside);
    refresh->setTag(kRefreshButtonTag);
    auto search = barButton(CGRectMake(31, 0, 23, 20), "function_search.png");
    search->addTarget(this, &KAVViewControllers::showTheStockFinder, UIControlEventTouchUpInside);
    // The order matters: showRefesh expects the refresh button at index 1, so search has to stay
    // first. The bool argument is ignored.
    navigationItem().setRightBarButtonItems({ std::make_shared<UIBarButtonItem>(search), std::make_shared<UIBarButtonItem>(refresh) });
}

std::shared_ptr<UIBarButtonItem> KAVViewControllers::stockFinderButton()
{
    return std::make_shared<UIBarButtonItem>("个股", UIBarButtonItemStyle::Plain,
        UIBarButtonItem::Action(this, &KAVViewControllers::showTheStockFinder));
}

// MARK: Navigation

namespace {

// The window's root controller is the drawer.
std::shared_ptr<DrawerController> applicationDrawer()
{
    // The delegate's window comes first, and the key window serves only when there is none. A root
    // controller of another type makes the cast null, which both callers take as nothing to do.
    auto window = UIApplication::sharedApplication().keyWindow();
    auto app = AppDelegate::shared();
    return std::dynamic_pointer_cast<DrawerController>(app && app->window() ? app->window()->rootViewController()
                                                                            : window ? window->rootViewController() : nullptr);
}

}

void KAVViewControllers::setDrawerGesturesEnabled(bool enabled)
{
    auto drawer = applicationDrawer();
    if (!drawer)
        return;
    // A zero mask turns the gestures off. Both masks are written here, whereas
    // setDrawerOpenGestureMask changes the opening one and leaves the closing one as it was.
    drawer->setOpenDrawerGestureModeMask(enabled ? 14 : 0);
    drawer->setCloseDrawerGestureModeMask(enabled ? 126 : 0);
}

void KAVViewControllers::setDrawerOpenGestureMask(unsigned mask)
{
    if (auto drawer = applicationDrawer())
        drawer->setOpenDrawerGestureModeMask(mask);
}

namespace {

std::shared_ptr<UINavigationController> centreStack()
{
    return KAVMainNavigation::navigationController();
}

}

void KAVViewControllers::leftDrawerButtonPress(UIButton*)
{
    auto app = AppDelegate::shared();
    if (app)
        app->hideNetActivityIndicatorView();
    // The drawer holding this screen: the centre stack's parent.
    for (UIViewController* c = parentViewController(); c; c = c->parentViewController()) {
        // The climb stops at the nearest drawer, so an outer one is not toggled as well. A screen
        // outside any drawer toggles nothing, yet the menu event below is still reported.
        if (auto* drawer = dynamic_cast<DrawerController*>(c)) {
            drawer->toggleDrawerSide(DrawerSide::Left, true);
            break;
        }
    }
    AnalyticsClient::shared().event("MainMenu", "主界面菜单按钮");
}

void KAVViewControllers::backAction(UIButton*)
{
    // Network work is cancelled before the pop, while the screen is still on the stack. The two
    // casts that follow ask what the actual screen is, so other screens go straight on to the pop.
    KAVNetwork::shareNetwork().cancel();
    if (auto* hold = dynamic_cast<RMQTStockHoldViewControllerServices*>(this))
        hold->resetTimer();
    // Leaving the stock editor while the setting "your selected" holds "your stocks" notifies each
    // watch-list screen on the centre stack before the editor goes. A missing setting compares
    // unequal and so notifies none.
    if (dynamic_cast<RMQTEditStockViewControllerServices*>(this)
        && KAVUserDefoult::standerDefoult().getStringForKey("your selected") == std::optional<std::string>("your stocks")) {
        if (auto stack = centreStack())
            for (auto& screen : stack->viewControllers())
                if (auto* watchList = dynamic_cast<RMQTZXViewControllerServices*>(screen.get()))
                    watchList->setShangChuangStatus();
    }
    popControllersOnMainNavigation(1);
}

void KAVViewControllers::onCommandBack()
{
    // Pops the stack this screen belongs to and does nothing outside one, whereas backAction pops
    // the main navigation.
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void KAVViewControllers::onCommandHome()
{
    popToRootOnMainNavigation();
}

void KAVViewControllers::onCommandBackForGuide()
{
    if (auto* stack = navigationController())
        stack->popViewControllerAnimated(true);
    if (auto app = AppDelegate::shared())
        app->loadMainPage();
}

void KAVViewControllers::popViewController(const std::shared_ptr<UIViewController>& controller)
{
    auto stack = centreStack();
    if (!controller || !stack)
        return;
    // Works on a copy of the list, so a screen can be taken out from the middle while those above
    // it stay. A null controller or one that is not on the stack changes nothing.
    auto screens = stack->viewControllers();
    auto it = std::find(screens.begin(), screens.end(), controller);
    if (it == screens.end())
        return;
    screens.erase(it);
    stack->setViewControllers(std::move(screens), false);
}

void KAVViewControllers::hideToolBar()
{
    toolbar->setHidden(true);
    CGRect frame = contentView->frame();
    CGRect bounds = view()->bounds();
    // The content takes the root's full size, including the 44 points loadView left free: with a
    // root 460 high it grows from 416 to 460. Its origin is kept.
    contentView->setFrame(CGRectMake(frame.origin.x, frame.origin.y, bounds.size.width, bounds.size.height));
}

void KAVViewControllers::goToZXHQ()
{
    openFirstMenuPage("zxhq");
}

void KAVViewControllers::goToPXHQ()
{
    openFirstMenuPage("pxhq");
}

void KAVViewControllers::openFirstMenuPage(const std::string& page)
{
    // The pop comes before the menu lookup, so when the menu has no such page the user is left at
    // the root of the stack. Of several matching items, the first is opened.
    if (auto* stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
    auto items = getMenuItemsWithLink(page, -1);
    if (!items || items->empty())
        return;
    if (auto screen = KAVUIFactory::viewControllerWithMenu(items->front()))
        pushControllerOnMainNavigation(screen);
}

void KAVViewControllers::showTheStockFinder()
{
    openStockFinder(false);
}

void KAVViewControllers::showTheStockFinderForZixuan()
{
    openStockFinder(true);
}

void KAVViewControllers::openStockFinder(bool forWatchList)
{
    std::shared_ptr<UIViewController> screen;
    if (auto finder = ShellScreens::makeAs<RMQTStockFinderViewControllerServices>("RMQTStockFinderViewController", &screen)) {
        if (forWatchList)
            finder->setM_flag_for_Zixuan(1);
        // Tells the finder who asked: 1 for a K-line screen, 3 for a screen with the YuJing edit
        // interface, 0 for the rest. The K-line test comes first and would win for a screen that
        // is both.
        int64_t mode = 0;
        if (dynamic_cast<RMQTKLineViewControllerServices*>(this))
            mode = 1;
        else if (dynamic_cast<RMQTYuJingEditViewControllerServices*>(this))
            mode = 3;
        finder->setFromKLineController(mode);
    }
    screen->setTitle("股票查询");
    pushControllerOnMainNavigation(screen);
}

void KAVViewControllers::showTheTodayExtensionSearch()
{
    std::shared_ptr<UIViewController> screen;
    // Passes 0 whatever this screen is, where openStockFinder would pass 1 or 3 for certain
    // screens.
    if (auto finder = ShellScreens::makeAs<RMQTStockFinderViewControllerServices>("RMQTStockFinderViewController", &screen))
        finder->setFromKLineController(0);
    screen->setTitle("股票查询");
    pushControllerOnMainNavigation(screen);
}

void KAVViewControllers::callServiceHotline()
{
    UIApplication::sharedApplication().openURL("tel:" + KAVUIFactory::GetCfgText("ServiceHotline"));
}

// MARK: Dialogs

void KAVViewControllers::dialogOKCancelActionWithTitle(const std::string& title, const std::string& text)
{
    // The screen is the delegate and gets the answer. "确定" is passed where UIAlertView takes the
    // cancel title and "取消" as the other one, so a delegate must go by that order when it reads
    // the button index.
    auto alert = std::make_shared<UIAlertView>(title, text, sharedAs<UIAlertViewDelegate>(), "确定", std::vector<std::string> { "取消" });
    alert->show();
}

// MARK: Custom message box and toasts

UIColor KAVViewControllers::panelColour()
{
    return UIColor::colorWithRed(float(25.0 / 255), float(25.0 / 255), float(25.0 / 255), float(0.9));
}

std::shared_ptr<UIButton> KAVViewControllers::panelButton(CGRect frame, const std::string& title, bool confirming)
{
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setBackgroundImage(UIImage::imageNamed(confirming ? "yellow_popup" : "black_popup"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(confirming ? "yellow_popup_pressed" : "black_popup_pressed"), UIControlStateHighlighted);
    button->setTitle(title, UIControlStateNormal);
    button->setTitle(title, UIControlStateHighlighted);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
    return button;
}

// Takes the member by reference and empties it, so that a second close, by a tap or by a delayed
// call, finds no box and returns.
void KAVViewControllers::closeBox(std::shared_ptr<CustomeAlertView>& box)
{
    if (!box)
        return;
    box->dismiss();
    box = nullptr;
}

void KAVViewControllers::customAlert(const std::string& text, const std::string& title, const std::string& buttonOK,
    const std::optional<std::string>& buttonCancel)
{
    double w = view()->frame().size.width - 40;
    // The height of 250 is provisional. Once the message height m is known, the buttons stand at m
    // + 50, are 45 high and have 10 points below them, which gives the final m + 105: a message 40
    // high puts the buttons at 90 in a panel of 145.
    auto panel = std::make_shared<UIView>(CGRectMake(20, 0, w, 250));
    panel->setBackgroundColor(panelColour());

    auto titleLabel = std::make_shared<UILabel>(CGRectMake(10, 10, w - 20, 30));
    titleLabel->setBackgroundColor(UIColor::clearColor());
    titleLabel->setTextColor(UIColor::whiteColor());
    titleLabel->setTextAlignment(NSTextAlignmentCenter);
    titleLabel->setFont(UIFont::boldSystemFontOfSize(19));
    titleLabel->setText(title);
    panel->addSubview(titleLabel);

    // Font and width must match those of the label below. Measured otherwise, the text could wrap
    // into more lines than the label has room for.
    double m = getFontSize(text, UIFont::systemFontOfSize(17), w - 20).height;
    auto messageLabel = std::make_shared<UILabel>(CGRectMake(10, 40, w - 20, m));
    messageLabel->setBackgroundColor(UIColor::clearColor());
    messageLabel->setTextColor(UIColor::whiteColor());
    messageLabel->setNumberOfLines(0);
    messageLabel->setLineBreakMode(NSLineBreakByWordWrapping);
    messageLabel->setTextAlignment(NSTextAlignmentLeft);
    messageLabel->setFont(UIFont::systemFontOfSize(17));
    messageLabel->setText(text);
    panel->addSubview(messageLabel);

    double y = m + 50;
    if (buttonCancel) {
        // Two equal buttons with 10 points beside and between them: with w at 280 each is 125
        // wide, cancel from 10 to 135 and OK from 145 to 270.
        double half = (w - 30) / 2;
        auto cancel = panelButton(CGRectMake(10, y, half, 45), *buttonCancel, false);
        cancel->addTarget(this, static_cast<void (KAVViewControllers::*)(UIButton*)>(&KAVViewControllers::clickButtonCancel), UIControlEventTouchUpInside);
        panel->addSubview(cancel);
        auto ok = panelButton(CGRectMake(half + 20, y, half, 45), buttonOK, true);
        ok->addTarget(this, static_cast<void (KAVViewControllers::*)(UIButton*)>(&KAVViewControllers::clickButtonOK), UIControlEventTouchUpInside);
        panel->addSubview(ok);
    } else {
        // The one button answers as the cancel button does.
        auto ok = panelButton(CGRectMake(10, y, w - 20, 45), buttonOK, true);
        ok->addTarget(this, static_cast<void (KAVViewControllers::*)(UIButton*)>(&KAVViewControllers::clickButtonCancel), UIControlEventTouchUpInside);
        panel->addSubview(ok);
    }
    panel->setFrame(CGRectMake(20, 0, w, m + 105));

    // A box still up must be closed before the member is overwritten, or nothing here could
    // dismiss it any more.
    msgBoxDismiss();
    m_showMsg = std::make_shared<CustomeAlertView>();
    m_showMsg->myViewBackImage()->setHidden(true);
    m_showMsg->setDelegate(sharedAs<CustomeAlertViewDelegate>(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3);
    m_showMsg->setMyContentView(panel);
    m_showMsg->resetMyViewAndmyContentViewFrame();
    m_showMsg->show();
}

void KAVViewControllers::clickButtonOK(UIButton*)
{
    // The box closes before the handler runs, so a handler may open the next box through
    // customAlert; closing afterwards would take that new box down.
    msgBoxDismiss();
    if (m_clickButtonOK)
        m_clickButtonOK();
}

// Also answers the button of a one-button box, so a caller of such a box has to put its action in
// m_clickButtonCancel. customAlert leaves both handlers as they are, so they carry over to the
// next box unless they are set anew.
void KAVViewControllers::clickButtonCancel(UIButton*)
{
    msgBoxDismiss();
    if (m_clickButtonCancel)
        m_clickButtonCancel();
}

void KAVViewControllers::msgBoxDismiss()
{
    closeBox(m_showMsg);
}

std::shared_ptr<UIView> KAVViewControllers::notePanel(const std::string& text, double fontSize)
{
    // The size is fixed at 200 by 50 and the text is not measured, so this suits a few words;
    // customAlert is the one that grows with its message.
    auto note = std::make_shared<UIView>(CGRectMake(60, 0, 200, 50));
    note->setBackgroundColor(panelColour());
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 200, 50));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(UIFont::boldSystemFontOfSize(fontSize));
    label->setText(text);
    note->addSubview(label);
    return note;
}

// Builds the box without showing it, so that the callers can still set the window level or the
// background before show.
std::shared_ptr<CustomeAlertView> KAVViewControllers::makeNoteBox(int tag, const std::string& text, double fontSize)
{
    auto box = std::make_shared<CustomeAlertView>();
    box->setTag(tag);
    box->myViewBackImage()->setHidden(true);
    box->setDelegate(sharedAs<CustomeAlertViewDelegate>(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4);
    box->setMyContentView(notePanel(text, fontSize));
    box->resetMyViewAndmyContentViewFrame();
    return box;
}

void KAVViewControllers::showClearSuccessFor_exit_Save(const std::string& text, int tag)
{
    closeBox(m_showTradeLogin);
    m_showTradeLogin = makeNoteBox(tag, text, 16);
    // At the status bar's level the note stands above windows of the normal level.
    m_showTradeLogin->setWindowLevel(UIWindowLevelStatusBar);
    m_showTradeLogin->show();
    // The note has no button of its own, so this delayed call is what takes it away after one
    // second.
    PerformRequest::performAfterDelay(owner(), 1.0, [this] { clearCachesSuccessFor_exit_Save(); }, "clearCachesSuccessFor_exit_Save");
}

void KAVViewControllers::clearCachesSuccessFor_exit_Save()
{
    closeBox(m_showTradeLogin);
}

void KAVViewControllers::showClearSuccess(const std::string& text)
{
    // This note has its own member and its own delayed call, so it and the note of
    // showClearSuccessFor_exit_Save do not close each other.
    closeBox(showTradeControllerAlertView);
    showTradeControllerAlertView = makeNoteBox(2333, text, 19);
    showTradeControllerAlertView->myBackgroundView()->setBackgroundColor(UIColor::clearColor());
    showTradeControllerAlertView->show();
    PerformRequest::performAfterDelay(owner(), 1.0, [this] { clearCachesSuccess(); }, "clearCachesSuccess");
}

void KAVViewControllers::clearCachesSuccess()
{
    closeBox(showTradeControllerAlertView);
}

void KAVViewControllers::showStringContent()
{
    // The note rises 0.2 seconds after the call and stays for one second, so it is gone after
    // about 1.2 seconds.
    PerformRequest::performAfterDelay(owner(), 0.2, [this] { showClearSuccessFor_exit_Save("保存成功"); });
}

void KAVViewControllers::responseForTheJumpThTheCorrensepeng()
{
    PerformRequest::performAfterDelay(owner(), 0.2, [this] { showClearSuccessFor_exit_Save("登录成功"); });
}

// MARK: Picker slots

KAVViewControllers::PickerSlot* KAVViewControllers::slot(int number)
{
    // Slots are numbered from 1, so numbers 1 to 3 map to array indices 0 to 2. Any other number
    // gives null, which makes the accessors answer null and the opening methods return.
    return number >= 1 && number <= 3 ? &m_slots[number - 1] : nullptr;
}

const KAVViewControllers::PickerSlot* KAVViewControllers::slot(int number) const
{
    return number >= 1 && number <= 3 ? &m_slots[number - 1] : nullptr;
}

std::shared_ptr<UIView> KAVViewControllers::pullDownDimmingView(int number) const
{
    auto* s = slot(number);
    return s ? s->dimming : nullptr;
}

std::shared_ptr<UIView> KAVViewControllers::pullDownPanel(int number) const
{
    auto* s = slot(number);
    return s ? s->panel : nullptr;
}

std::shared_ptr<UIPickerView> KAVViewControllers::listPicker(int number) const
{
    auto* s = slot(number);
    return s ? s->picker : nullptr;
}

std::shared_ptr<UIDatePicker> KAVViewControllers::datePicker(int number) const
{
    auto* s = slot(number);
    return s ? s->datePicker : nullptr;
}

namespace {

// Over the whole window, under the panel: everything but the panel is dimmed, and a touch anywhere else,
// the navigation bar's buttons too, ends here.
std::shared_ptr<UIView> makeDimmingView(const UIWindow& window)
{
    auto dimming = std::make_shared<UIView>(window.bounds());
    dimming->setBackgroundColor(UIColor::darkTextColor().colorWithAlphaComponent(0.2));
    // It swallows touches and has no action.
    dimming->setUserInteractionEnabled(true);
    dimming->setMultipleTouchEnabled(true);
    return dimming;
}

std::shared_ptr<UIWindow> applicationWindow()
{
    // An alert can make its own window the key window. A panel put there would vanish with the
    // alert, so the delegate's window is preferred.
    auto app = AppDelegate::shared();
    if (app && app->window())
        return app->window();
    return UIApplication::sharedApplication().keyWindow();
}

}

int KAVViewControllers::openPullDownSlot() const
{
    // A used panel stays on the window, hidden, so having a panel does not mean being open; the
    // hidden state decides. The answer 0 stands for none, which lets callers use the number as a
    // condition.
    for (int number = 1; number <= 3; ++number) {
        auto* s = slot(number);
        if (s->panel && !s->panel->isHidden())
            return number;
    }
    return 0;
}

bool KAVViewControllers::mayOpenSlot(int number)
{
    // A second panel asked for while one is up (a tap that landed before the first rose) is not opened.
    int open = openPullDownSlot();
    // Asking again for the slot that is already open is let through, so that its picker can be
    // moved or its panel placed anew.
    if (open && open != number)
        return false;
    // Nor one asked for by a screen the user has left (a delayed opening that comes after the back button).
    return isViewLoaded() && view()->isShownInWindow();
}

void KAVViewControllers::showSlot(PickerSlot& s)
{
    // The views may have lain hidden since an earlier use while others were added above them. The
    // dimming view is raised first and the panel second; the other way round, the dimming view
    // would cover the panel and swallow its touches.
    if (auto* window = s.dimming->superview()) {
        window->bringSubviewToFront(s.dimming.get());
        window->bringSubviewToFront(s.panel.get());
    }
    s.dimming->setHidden(false);
    s.panel->setHidden(false);
}

void KAVViewControllers::InitContentOfPullDown(int number, int tag, std::shared_ptr<UIPickerView> picker, int, int row)
{
    auto* s = slot(number);
    if (!s || !mayOpenSlot(number))
        return;
    // The slot was built by an earlier call, so the tag and picker passed now are ignored. The row
    // is applied unless it is -2, which leaves the picker where it last stood.
    if (s->dimming) {
        showSlot(*s);
        if (row != -2)
            refreshPicker(number, row);
        return;
    }
    auto window = applicationWindow();
    if (!window)
        return;
    s->dimming = makeDimmingView(*window);
    window->addSubview(s->dimming);
    CGRect frame = window->frame();
    // The panel takes the bottom 225 points of the window: with a window 480 high it starts at
    // 255.
    s->panel = std::make_shared<UIView>(CGRectMake(frame.origin.x, frame.size.height - 225, frame.size.width, 225));
    s->panel->setBackgroundColor(UIColor::rgb255(245, 245, 245));
    window->addSubview(s->panel);
    InitUIOfContentPullDown(number, tag, std::move(picker), row);
    showSlot(*s);
}

void KAVViewControllers::InitUIOfContentPullDown(int number, int tag, std::shared_ptr<UIPickerView> picker, int row)
{
    auto* s = slot(number);
    if (!s || !s->panel)
        return;
    CGRect b = s->panel->bounds();
    // The lowest 50 points stay free for the buttons of addPanelButtons, so a panel 225 high
    // leaves 175 for the picker.
    CGRect frame = CGRectMake(0, 0, b.size.width, b.size.height - 50);
    // A picker handed in gets a new frame and nothing else: its delegate, tag and selected row are
    // its maker's concern, and the row argument is not applied to it.
    if (picker) {
        picker->setFrame(frame);
        s->picker = std::move(picker);
    } else {
        s->picker = std::make_shared<UIPickerView>(frame);
        s->picker->setDelegate(sharedAs<UIPickerViewDelegate>());
        s->picker->setDataSource(sharedAs<UIPickerViewDataSource>());
        s->picker->setShowsSelectionIndicator(true);
        if (tag != -10)
            s->picker->setTag(tag);
        // Comes after the data source is set, since the picker needs its rows before one can be
        // selected. Here -2 means the first row, as a new picker has no earlier position to keep.
        s->picker->selectRow(row == -2 ? 0 : row, 0, true);
    }
    s->panel->addSubview(s->picker);
    addPanelButtons(*s->panel, number);
}

void KAVViewControllers::addPanelButtons(UIView& panel, int number)
{
    // List and date panels share these buttons, so a date panel's taps also arrive in
    // CancelOfContent and onCommandOKOfPullDown.
    CGRect b = panel.bounds();
    auto cancel = std::make_shared<UIButton>(CGRectMake(20, b.size.height - 50, 100, 40), UIButtonType::Custom);
    cancel->setBackgroundImage(UIImage::imageNamed("button_grey"), UIControlStateNormal);
    cancel->setBackgroundImage(UIImage::imageNamed("button_grey"), UIControlStateHighlighted);
    cancel->setTitle("取 消", UIControlStateNormal);
    cancel->setTitle("取 消", UIControlStateHighlighted);
    cancel->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
    cancel->addTarget(this, &KAVViewControllers::CancelOfContent, UIControlEventTouchUpInside);
    // The tag carries the slot and the button's role: slot 2 gets 2039 for cancel and 2040 for OK.
    // The handlers accept just these values and get the slot back by integer division, 2039 / 1000
    // = 2, so both sides must change together.
    cancel->setTag(number * 1000 + 39);
    panel.addSubview(cancel);

    auto ok = std::make_shared<UIButton>(CGRectMake(b.size.width - 120, b.size.height - 50, 100, 40), UIButtonType::Custom);
    ok->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    ok->setBackgroundImage(UIImage::imageNamed("button_red_short_pressed"), UIControlStateHighlighted);
    ok->setTitle("确 定", UIControlStateNormal);
    ok->setTitle("确 定", UIControlStateHighlighted);
    ok->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    ok->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
    ok->addTarget(this, &KAVViewControllers::onCommandOKOfPullDown, UIControlEventTouchUpInside);
    ok->setTag(number * 1000 + 40);
    panel.addSubview(ok);
}

CGRect KAVViewControllers::datePanelFrame(const UIWindow& window, double lift)
{
    // The date panel stands at the bottom of the screen's own view, lifted above whatever the screen keeps
    // there, and never lower than the window shows that view (a paged hub's pages reach below the window).
    auto root = view();
    CGRect b = root->bounds();
    // Measured from the bottom of the screen's own view: a view 504 high with a lift of 49 gives
    // 504 - 225 - 49 = 230.
    double y = root->frame().size.height - 225 - lift;
    // Finds how far down the window shows the view, in the view's own coordinates. With a window
    // 480 high and the view's top at 64, that is 416, so y is at most 191. Converted to the
    // window, the panel starts at 255 and ends at 480, flush with the bottom, even if the view
    // itself is 600 high.
    double shownBottom = window.bounds().size.height - root->convertPointToView(CGPointMake(0, b.origin.y), nullptr).y + b.origin.y;
    y = std::min(y, shownBottom - 225);
    // It lies on the window, so that no scroll view or gesture of the page under it moves the page.
    return root->convertRectToView(CGRectMake(b.origin.x, y, root->frame().size.width, 225), nullptr);
}

void KAVViewControllers::InitContentOfPullDownDate(int number, int tag, std::shared_ptr<UIDatePicker> picker, double lift)
{
    auto* s = slot(number);
    if (!s || !mayOpenSlot(number))
        return;
    // A slot already built keeps its date picker and the date last set in it; the tag and picker
    // passed now are ignored, and the panel is merely placed anew.
    if (s->dimming) {
        // Where the screen stands now: it may have moved since (a form lifted for the keyboard and back).
        if (auto* window = s->dimming->window())
            s->panel->setFrame(datePanelFrame(*window, lift));
        showSlot(*s);
        return;
    }
    auto window = applicationWindow();
    if (!window)
        return;
    s->dimming = makeDimmingView(*window);
    window->addSubview(s->dimming);
    s->panel = std::make_shared<UIView>(datePanelFrame(*window, lift));
    s->panel->setBackgroundColor(UIColor::rgb255(245, 245, 245));
    window->addSubview(s->panel);
    InitUIOfContentPullDownDate(number, tag, std::move(picker));
    showSlot(*s);
}

void KAVViewControllers::InitUIOfContentPullDownDate(int number, int tag, std::shared_ptr<UIDatePicker> picker)
{
    auto* s = slot(number);
    if (!s || !s->panel)
        return;
    CGRect b = s->panel->bounds();
    CGRect frame = CGRectMake(0, 0, b.size.width, b.size.height - 50);
    if (picker) {
        picker->setFrame(frame);
        s->datePicker = std::move(picker);
    } else {
        // A date picker takes no delegate or data source, unlike the list picker. The chosen date
        // can be read through datePicker(number) when OK calls choicePickViewContent.
        s->datePicker = std::make_shared<UIDatePicker>(frame);
        if (tag != -10)
            s->datePicker->setTag(tag);
        s->datePicker->setDatePickerMode(UIDatePickerMode::Date);
    }
    s->panel->addSubview(s->datePicker);
    addPanelButtons(*s->panel, number);
}

void KAVViewControllers::refreshPicker(int number, int row)
{
    // Does nothing for a slot that has no list picker, a date slot included. The row is passed on
    // unchecked, so a caller must filter out -2 itself, as InitContentOfPullDown does.
    if (auto* s = slot(number); s && s->picker)
        s->picker->selectRow(row, 0, true);
}

void KAVViewControllers::hideSlot(int number)
{
    // Hides the views and keeps them on the window, so the next opening finds the picker as it was
    // left. Panel and dimming view are made together, so testing one is enough.
    if (auto* s = slot(number); s && s->dimming) {
        s->panel->setHidden(true);
        s->dimming->setHidden(true);
    }
}

void KAVViewControllers::CancelOfContent(UIButton* button)
{
    // A null button counts as tag 0 and is ignored, like any tag that addPanelButtons does not
    // give to a cancel button.
    int tag = button ? button->tag() : 0;
    if (tag != 1039 && tag != 2039 && tag != 3039)
        return;
    hideSlot(tag / 1000);
    // With the flag at 1 the screen is told of the cancel as well, by slot number and after the
    // panel has gone; otherwise a cancel passes silently.
    if (m_flagForPulldown == 1)
        settingSomething(tag / 1000);
}

void KAVViewControllers::onCommandOKOfPullDown(UIButton* button)
{
    int tag = button ? button->tag() : 0;
    // Accepts the three OK tags alone, so a button with another tag neither reads a picker nor
    // closes a panel.
    if (tag != 1040 && tag != 2040 && tag != 3040)
        return;
    // The screen reads the picker before the panel goes.
    choicePickViewContent(tag / 1000);
    hideSlot(tag / 1000);
}

// Differs from CancelOfContent in that it does not call settingSomething, whatever the flag says.
void KAVViewControllers::CancelOfContentDate(UIButton* button)
{
    int tag = button ? button->tag() : 0;
    if (tag != 1039 && tag != 2039 && tag != 3039)
        return;
    hideSlot(tag / 1000);
}

void KAVViewControllers::onCommandOKOfPullDownDate(UIButton* button)
{
    onCommandOKOfPullDown(button);
}

void KAVViewControllers::setViewMovedUp(bool up, double lift)
{
    auto page = view();
    // The move is relative, so each move up needs one move down with the same lift. The height
    // grows by what the origin loses, which holds the bottom edge still: y 0 and height 460 with a
    // lift of 100 become -100 and 560, both ending at 460.
    UIView::animateWithDuration(0.3, [page, up, lift] {
        CGRect frame = page->frame();
        frame.origin.y += up ? -lift : lift;
        frame.size.height += up ? lift : -lift;
        page->setFrame(frame);
    });
}

void KAVViewControllers::removeToolbarForContent()
{
    // Once removed, the toolbar has no superview, so a second call returns here and its height is
    // not added to the content twice.
    if (!toolbar || !toolbar->superview())
        return;
    const double height = toolbar->frame().size.height;
    toolbar->removeFromSuperview();
    CGRect frame = contentView->frame();
    frame.size.height += height;
    contentView->setFrame(frame);
}

// MARK: Text measuring

CGSize KAVViewControllers::getFontSize(const std::string& text, const UIFont& font)
{
    // Text up to 1000 points wide is measured on one line; anything wider wraps and gives a
    // greater height.
    return getFontSize(text, font, 1000);
}

CGSize KAVViewControllers::getFontSize(const std::string& text, const UIFont& font, double width)
{
    TextStyle style;
    style.font = font;
    // The given width decides where lines wrap, and the height has a bound of 5000 points. Apart
    // from the font the style keeps its default values, so a label with other text settings may
    // need a different size.
    return TextLayout::sizeOfText(text, CGSizeMake(width, 5000), style);
}
