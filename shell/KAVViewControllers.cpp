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

}

KAVViewControllers::KAVViewControllers() = default;

KAVViewControllers::~KAVViewControllers()
{
    if (m_timer)
        m_timer->invalidate();
    // A reply still on its way finds no receiver.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
}

// MARK: View hierarchy

void KAVViewControllers::loadView()
{
    auto root = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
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
    toolbar = std::make_shared<UIView>(CGRectMake(0, -44, 0, 0));
    toolbar->setHidden(true);
    root->addSubview(toolbar);

    setNavigationBackButton();
    viewWillDidLoad();
}

void KAVViewControllers::viewDidLoad()
{
    UIViewController::viewDidLoad();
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
    CGRect b = contentView->bounds();
    contentView->setFrame(CGRectMake(0, 0, b.size.width, b.size.height));
    return contentView;
}

void KAVViewControllers::setBackgroundImage(std::shared_ptr<UIImage> image)
{
    view();
    backGroundView->setImage(image);
    if (image) {
        CGRect frame = backGroundView->frame();
        if (frame.size.width != image->size().width || frame.size.height != image->size().height)
            backGroundView->setFrame(CGRectMake(frame.origin.x, frame.origin.y, image->size().width, image->size().height));
    }
    contentView->setBackgroundColor(UIColor::clearColor());
}

std::shared_ptr<UIImage> KAVViewControllers::ScaleToSize(const std::shared_ptr<UIImage>& image, CGSize size)
{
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
    std::lock_guard lock(m_requestLock);
    if (g_autoRefreshFlag != 1)
        showRefesh(true);
    resetTryAgian();
    if (auto self = sharedAs<KAVNetDispatcher>())
        KAVNetwork::shareNetwork().doAsynchronousRequestWithObject(self);
}

void KAVViewControllers::requestErrorWithError(const NSError& error)
{
    showAlertMessage(error.domain, std::nullopt);
}

// MARK: Refresh timer

void KAVViewControllers::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (!m_autoRequest || !KAVNetwork::shareNetwork().isNetWorkingNormal() || autoRequestIntervel <= 0)
        return;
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
        m_timer->invalidate();
        m_timer = nullptr;
    }
}

void KAVViewControllers::responseTheTimeRefresh()
{
    // Set before the test, so after a skipped tick the next request of any screen shows no spinner.
    g_autoRefreshFlag = 1;
    if (UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    if (auto app = AppDelegate::shared(); app && app->bShowLeftController)
        return;
    PerformRequest::performAfterDelay(owner(), 0.5, [this] { makeRequest(); }, "makeRequest");
}

void KAVViewControllers::onCommandRefresh()
{
    responseTheTimeRefresh();
}

void KAVViewControllers::showRefesh(bool hide)
{
    auto& items = navigationItem().rightBarButtonItems();
    if (items.size() < 2 || !items[1]->customView())
        return;
    if (auto button = items[1]->customView()->viewWithTag(kRefreshButtonTag))
        button->setHidden(hide);
}

// MARK: Navigation-bar buttons

void KAVViewControllers::setNavigationBackButton()
{
    auto button = barButton(CGRectMake(0, 0, 58, 34), "top_back.png");
    button->setImageEdgeInsets(UIEdgeInsetsMake(10, 6, 8, 27));
    button->addTarget(this, &KAVViewControllers::backAction, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

void KAVViewControllers::setNavigationLeftButton2()
{
    auto app = AppDelegate::shared();
    auto button = barButton(CGRectMake(-2, 0, 58, 34), app && app->bHasNewXiaoxi ? "top_menu_btn_tips" : "top_menu");
    button->setImageEdgeInsets(UIEdgeInsetsMake(10, 6, 8, 27));
    button->addTarget(this, &KAVViewControllers::leftDrawerButtonPress, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button), true);
}

void KAVViewControllers::SetNavigationLeftButton()
{
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItemStyle::Plain,
        UIBarButtonItem::Action(this, &KAVViewControllers::onCommandBack)));
}

void KAVViewControllers::SetNavigationRightButtons(bool withRefresh)
{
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
    navigationItem().setRightBarButtonItems({ std::make_shared<UIBarButtonItem>(search), std::make_shared<UIBarButtonItem>(refresh) });
}

std::shared_ptr<UIBarButtonItem> KAVViewControllers::stockFinderButton()
{
    return std::make_shared<UIBarButtonItem>("个股", UIBarButtonItemStyle::Plain,
        UIBarButtonItem::Action(this, &KAVViewControllers::showTheStockFinder));
}

// MARK: Navigation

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
        if (auto* drawer = dynamic_cast<DrawerController*>(c)) {
            drawer->toggleDrawerSide(DrawerSide::Left, true);
            break;
        }
    }
    AnalyticsClient::shared().event("MainMenu", "主界面菜单按钮");
}

void KAVViewControllers::backAction(UIButton*)
{
    KAVNetwork::shareNetwork().cancel();
    if (auto* hold = dynamic_cast<RMQTStockHoldViewControllerServices*>(this))
        hold->resetTimer();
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
    contentView->setFrame(CGRectMake(frame.origin.x, frame.origin.y, bounds.size.width, bounds.size.height));
}

void KAVViewControllers::goToZXHQ()
{
    if (auto* stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
    // The menu-tree entry of the page "zxhq" opens once the menu links lead to screens.
}

void KAVViewControllers::goToPXHQ()
{
    if (auto* stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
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
    auto alert = std::make_shared<UIAlertView>(title, text, sharedAs<UIAlertViewDelegate>(), "确定", std::vector<std::string> { "取消" });
    alert->show();
}

// MARK: Text measuring

CGSize KAVViewControllers::getFontSize(const std::string& text, const UIFont& font)
{
    return getFontSize(text, font, 1000);
}

CGSize KAVViewControllers::getFontSize(const std::string& text, const UIFont& font, double width)
{
    TextStyle style;
    style.font = font;
    return TextLayout::sizeOfText(text, CGSizeMake(width, 5000), style);
}
