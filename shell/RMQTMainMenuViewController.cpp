/*
 * Runs the drawer's main menu: it lays out the rows, keeps one highlighted and replaces the centre
 * screen when the user picks an entry. A row's position in kRows is also its index in m_rows and
 * its view tag, and the switch on the tag in selectMenuItem depends on that. A tap goes from the
 * row through selectMenuItem to openRoot and on to the application delegate, while other entry
 * points move the highlight through highlightRowFromEntry. Opening and closing the drawer also
 * drives the watch list's guide and the first-login fallback. The rows exist only once viewDidLoad
 * has run.
 */
#include "shell/RMQTMainMenuViewController.h"

#include "network/KAVNetwork.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"

namespace {

// A null event means that a tap on the row is not reported to analytics; label is then null too.
struct MenuRow {
    const char* title;
    const char* icon;
    const char* event;
    const char* label;
};

// The order is fixed by the tag constants, so moving a row means changing them as well. The
// leading spaces are part of the title: viewDidLoad finds the row to focus by comparing the whole
// text.
const MenuRow kRows[RMQTMainMenuViewController::kRowCount] = {
    { "   资讯", "MainMenu_zixun", "MainMenuNews", "资讯" },
    { "   行情", "MainMenu_hangqing", "MainMenuHQ", "行情" },
    { "   理财商城", "MainMenu_shangcheng", nullptr, nullptr },
    { "   自选", "MainMenu_zixuan", "MainMenuZX", "自选" },
    { "   交易", "MainMenu_jiaoyi", "MainMenuJY", "交易" },
    { "   掌上营业厅", "MainMenu_zhangshang", "MainMenuYYT", "掌上营业厅" },
    { "   消息中心", "MainMenu_geren", "MainMenuXXZX", "消息中心" },
    { "   我的预警", "icon_alarm", "MainMenuWDYJ", "我的预警" },
    { "   设置", "MainMenu_shezhi", "MainMenuSetting", "设置" },
    { "   自助开户", "MainMenu_kaihu", nullptr, nullptr },
};

// Unfocused rows alternate by tag: row 3 gets bg_tint.png, row 4 gets bg_deep.png.
const char* plainBackground(int tag) { return tag % 2 ? "bg_tint.png" : "bg_deep.png"; }

}

RMQTMainMenuViewController::RMQTMainMenuViewController()
{
    for (auto& row : kRows) {
        _m_menuTitles.push_back(row.title);
        _m_menuImgs.push_back(row.icon);
    }
}

RMQTMainMenuViewController::~RMQTMainMenuViewController() = default;

// MARK: Building the rows

void RMQTMainMenuViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    CGFloat height = root->frame().size.height;
    root->setFrame(CGRectMake(0, 0, 200, height));
    auto strip = std::make_shared<UIView>(CGRectMake(0, 0, 200, 20));
    strip->setBackgroundColor(UIColor::blackColor());
    strip->setTag(kStripTag);
    root->addSubview(strip);
    root->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed("mainmenu_bg.png")));

    CGFloat screenHeight = UIScreen::mainScreen().bounds().size.height;
    // Ten rows share the height below the 20-point strip, and a screen taller than 600 keeps 100
    // points free at the bottom. A height of 568 gives 54.8 a row, ending at 568; 667 gives 54.7,
    // ending at 567.
    float rowHeight = screenHeight > 600 ? float(screenHeight - 120) / 10 : float(screenHeight - 20) / 10;
    CGFloat y = 20;

    auto& settings = KAVUserDefoult::standerDefoult();
    std::string target;
    // A stored request for the row to focus at first. Zero or an unlisted value leaves target
    // empty, which selects the watch list below.
    switch (settings.getIntForKey("main_menu")) {
    case 100: target = "   行情"; break;
    case 200: target = "   我的预警"; break;
    case 300: target = "   自选"; break;
    case 400: target = "   交易"; break;
    }
    // Reset once read, so the request counts for a single load of the menu and the next one starts
    // on the watch list.
    settings.setInt(0, "main_menu");
    settings.setNeedsSave();

    auto self = sharedAs<RMQTMainMenuItemDelegate>();
    for (int i = 0; i < kRowCount; ++i) {
        auto item = std::make_shared<RMQTMainMenuItem>(CGRectMake(0, y, 200, rowHeight));
        item->m_backgroundView()->setImage(UIImage::imageNamed(plainBackground(i)));
        item->m_icon()->setImage(UIImage::imageNamed(_m_menuImgs[i]));
        item->m_title()->setText(_m_menuTitles[i]);
        // The tag ties the view to its index; selectMenuItem and rowWithTag rely on it.
        item->setTag(i);
        item->setDelegate(self);
        root->addSubview(item);
        m_rows.push_back(item);
        y += rowHeight;
    }

    if (!target.empty()) {
        for (auto& item : m_rows) {
            // Matches only if the text equals the row title exactly, spaces included. Otherwise no
            // row is focused and there is no last item.
            if (item->m_title()->text() == target) {
                item->m_backgroundView()->setImage(UIImage::imageNamed("focus.png"));
                _m_theLastMainmenuItem = item;
            }
        }
        // Refusing the trade risk notice goes back to the watch list's row.
        if (target == "   交易")
            _m_theLastLastMainmenuItem = m_rows[WatchList];
    } else {
        m_rows[WatchList]->m_backgroundView()->setImage(UIImage::imageNamed("focus.png"));
        _m_theLastMainmenuItem = m_rows[WatchList];
        auto app = AppDelegate::shared();
        // The icon badge decides the unread state; the row's mark and the application's flag are
        // both set from it so that the three agree.
        bool unread = UIApplication::sharedApplication().applicationIconBadgeNumber() > 0;
        if (unread)
            m_rows[Messages]->showReadImage();
        else
            m_rows[Messages]->hiddenReadImage();
        if (app)
            app->bHasNewXiaoxi = unread;
    }
}

std::shared_ptr<RMQTMainMenuItem> RMQTMainMenuViewController::rowWithTag(int tag) const
{
    // Before viewDidLoad m_rows is empty, so every tag gives null; callers have to check.
    if (tag < 0 || tag >= int(m_rows.size()))
        return nullptr;
    return m_rows[tag];
}

// MARK: Drawer open and closed

void RMQTMainMenuViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // The screen underneath must not be answered while the user chooses.
    KAVNetwork::shareNetwork().cancel();
    if (auto app = AppDelegate::shared())
        app->bShowLeftController = true;
    // The posted block holds the menu weakly, so a pending call does not keep it alive and does
    // nothing once it has gone.
    std::weak_ptr<RMQTMainMenuViewController> weak = sharedAs<RMQTMainMenuViewController>();
    NSRunLoop::main().post([weak] {
        if (auto menu = weak.lock())
            menu->menuApper(false);
    });
}

void RMQTMainMenuViewController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    auto app = AppDelegate::shared();
    if (app) {
        app->bShowLeftController = false;
        // On a first login, closing the drawer without having chosen a row opens the watch list.
        // Clearing the flag first makes this happen once. The account-opening row does not count
        // as a choice, because it leaves _m_bSelectItem alone.
        if (app->bFirstLogin && !_m_bSelectItem) {
            app->bFirstLogin = false;
            selectZXItem();
        }
    }
    std::weak_ptr<RMQTMainMenuViewController> weak = sharedAs<RMQTMainMenuViewController>();
    NSRunLoop::main().post([weak] {
        if (auto menu = weak.lock())
            menu->menuDisapper(true);
    });
}

void RMQTMainMenuViewController::menuApper(bool flag)
{
    auto app = AppDelegate::shared();
    // The cast gives null when the top screen is not a watch list, and then no guide is shown.
    auto* watchList = app ? dynamic_cast<RMQTZXViewControllerServices*>(app->topScreen().get()) : nullptr;
    // The guide reacts to the open drawer only at step 10; steps 1 and 2 are handled in
    // menuDisapper when it closes.
    if (watchList && KAVUserDefoult::standerDefoult().getIntForKey("EnterZX") == 10)
        watchList->showNewGuide(flag);
}

void RMQTMainMenuViewController::menuDisapper(bool flag)
{
    auto app = AppDelegate::shared();
    auto* watchList = app ? dynamic_cast<RMQTZXViewControllerServices*>(app->topScreen().get()) : nullptr;
    int64_t step = KAVUserDefoult::standerDefoult().getIntForKey("EnterZX");
    if (watchList && (step == 1 || step == 2))
        watchList->showNewGuide(flag);
}

DrawerController* RMQTMainMenuViewController::drawerContainer() const
{
    // The drawer is either the direct parent or one level further up, behind a navigation
    // controller. Any other arrangement gives null.
    UIViewController* parent = parentViewController();
    if (auto* drawer = dynamic_cast<DrawerController*>(parent))
        return drawer;
    if (dynamic_cast<UINavigationController*>(parent))
        return dynamic_cast<DrawerController*>(parent->parentViewController());
    return nullptr;
}

// MARK: Choosing an entry

void RMQTMainMenuViewController::selectMenuItem(RMQTMainMenuItem* item)
{
    if (!item)
        return;
    int tag = item->tag();
    // Account opening leaves the application and keeps the centre screen, so neither the highlight
    // nor the selection flag changes.
    if (tag != AccountOpening) {
        _m_bSelectItem = true;
        auto last = _m_theLastMainmenuItem.lock();
        // The old row is reset before the new one is focused. When the same row is tapped again
        // both are one view, and the reverse order would leave it without focus.
        if (last)
            last->m_backgroundView()->setImage(UIImage::imageNamed(plainBackground(last->tag())));
        for (auto& row : m_rows)
            if (row->tag() == tag)
                row->m_backgroundView()->setImage(UIImage::imageNamed("focus.png"));
        // With row 3 focused, a tap on row 0 stores 3 as the last but one and 0 as the last.
        // Tapping row 0 again changes neither, so the row to return to is not lost.
        if (last.get() != item) {
            _m_theLastLastMainmenuItem = last;
            _m_theLastMainmenuItem = rowWithTag(tag);
        }
    }

    // Indexes the table by tag, so an item passed in must carry the tag of a real row.
    if (kRows[tag].event)
        AnalyticsClient::shared().event(kRows[tag].event, kRows[tag].label);

    auto app = AppDelegate::shared();
    std::shared_ptr<UIViewController> screen;
    switch (tag) {
    case News:
        screen = ShellScreens::make("RMQTNewsViewController");
        break;
    case Quotes:
        screen = ShellScreens::make("RMQTHQViewController");
        break;
    case WealthMall:
        // The address is the content server's base, taken from the configuration when there is no
        // application delegate, followed by the configured path.
        if (auto page = ShellScreens::makeAs<RMQTOpeningAccountViewControllerServices>("RMQTOpeningAccountViewController", &screen))
            page->setM_wapUrl((app ? app->contentServerBase() : KAVUIFactory::GetCfgText("ContentServerBase")) + KAVUIFactory::GetCfgText("WealthMallPath"));
        screen->setTitle("理财商城");
        break;
    case WatchList:
        KAVUserDefoult::standerDefoult().setBool(true, "first_use");
        KAVUserDefoult::standerDefoult().saveToFile();
        screen = ShellScreens::make("RMQTZXViewController");
        break;
    case Trade:
        screen = makeTradeHome();
        break;
    case BusinessHall:
        screen = ShellScreens::make("RMQTYYTViewController");
        break;
    case Messages:
        // The badge, the row's mark and the application's flag are cleared together; a badge left
        // standing would bring the mark back at the next load.
        UIApplication::sharedApplication().setApplicationIconBadgeNumber(0);
        m_rows[Messages]->hiddenReadImage();
        if (app)
            app->bHasNewXiaoxi = false;
        screen = ShellScreens::make("RMQTXiaoXiViewController");
        break;
    case PriceAlerts:
        screen = ShellScreens::make("RMQTYuJingViewController");
        break;
    case Settings:
        screen = ShellScreens::make("RMQTSettingViewController");
        break;
    case AccountOpening:
        // The account-opening application's page in the application store; the centre stays, and the
        // drawer closes over it, as the user leaves for the store.
        UIApplication::sharedApplication().openURL(KAVUIFactory::GetCfgText("AccountOpeningAppURL"));
        if (auto* drawer = drawerContainer())
            drawer->closeDrawerAnimated(true);
        return;
    default:
        return;
    }
    openRoot(screen);
}

std::shared_ptr<UIViewController> RMQTMainMenuViewController::makeTradeHome()
{
    std::shared_ptr<UIViewController> screen;
    // With the risk tips switched off the trade home opens directly. Otherwise the notice becomes
    // the screen, with this menu as its delegate to receive the answer.
    if (KAVUserDefoult::standerDefoult().getBoolForKey("hide_risk_tips")) {
        if (auto home = ShellScreens::makeAs<RMQTTradeViewControllerServices>("RMQTTradeViewController", &screen))
            home->setCurrentTradeType(0);
    } else if (auto notice = ShellScreens::makeAs<RMQTTradeRiskTipsViewControllerServices>("RMQTTradeRiskTipsViewController", &screen)) {
        notice->initWithTargetControllerType(0);
        notice->setDelegate(sharedAs<RMQTTradeRiskTipsViewControllerDelegate>());
    }
    return screen;
}

void RMQTMainMenuViewController::openRoot(const std::shared_ptr<UIViewController>& screen)
{
    // Without an application delegate nothing is shown and the screen is released when the caller
    // drops it.
    if (auto app = AppDelegate::shared())
        app->showCentreScreen(screen, true);
}

void RMQTMainMenuViewController::backToMainMenu()
{
    std::shared_ptr<UIViewController> screen;
    if (auto home = ShellScreens::makeAs<RMQTTradeViewControllerServices>("RMQTTradeViewController", &screen))
        home->setCurrentTradeType(0);
    openRoot(screen);
}

void RMQTMainMenuViewController::selectZXItem()
{
    openRoot(ShellScreens::make("RMQTZXViewController"));
}

// Opens the trade home for a given stock from outside the menu. The pending trade is stored before
// backToMainMenu builds and shows that screen, so it is already there when the new root needs it.
void RMQTMainMenuViewController::stockTrade(std::shared_ptr<KAVStock> stock, int64_t buySell, int64_t stockFund)
{
    // Handed to the trade home that becomes the root: no screen of the old stack holds it.
    if (auto app = AppDelegate::shared())
        app->setPendingTrade(std::move(stock), buySell, stockFund);
    highlightRowFromEntry(Trade);
    backToMainMenu();
}

// Moves the highlight without opening a screen. An unknown tag, rows not yet built or a row
// already highlighted change nothing. The last but one item stays as the latest tap left it.
void RMQTMainMenuViewController::highlightRowFromEntry(int tag)
{
    auto target = rowWithTag(tag);
    auto last = _m_theLastMainmenuItem.lock();
    if (!target || target == last)
        return;
    if (last)
        last->m_backgroundView()->setImage(UIImage::imageNamed("mainmenu_unselect.png"));
    target->m_backgroundView()->setImage(UIImage::imageNamed("mainmenu_selected.png"));
    _m_theLastMainmenuItem = target;
}
