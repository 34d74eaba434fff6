/*
 * Builds the open-end fund home as pages on one paged hub and routes menu rows, a carried-in fund
 * and the agreement button to the right screen. viewDidLoad creates the hub, makePages supplies
 * the child controllers, and the pages without a controller then receive the two menus and the
 * agreement. The tab position is the shared key: titles, page entries, container lookups and jumps
 * use the same numbering from 0 to 8. A carried-in fund is noted as a pending flag while loading
 * and acted on in viewDidAppear, when the hub exists. Both menus use this controller as delegate
 * and data source and are told apart by table tag.
 */
#include "trade/Funds/RMQTFundAccountViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/RMQTUIUtility.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "shell/AppDelegate.h"
#include "trade/Funds/KAVJJBuySaleViewController.h"
#include "trade/Funds/KAVJJExchangeViewController.h"
#include "trade/Funds/KAVJJFHViewController.h"
#include "trade/Funds/KAVJJNewAccount.h"
#include "trade/Funds/KAVJJRedeemViewController.h"
#include "trade/Funds/KAVJJWTCDQueryViewController.h"
#include "trade/Funds/RMQTFundQueryViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

#include <algorithm>

namespace {

// Passed to dealTheTradeTimeOutAfter at the end of viewDidAppear, so the time-out check follows
// the appearance instead of running inside it.
constexpr double kFundTimeOutDelay = 0.2;

}

// The position of a title is its page index. makePages, the container lookups in viewDidLoad,
// pressTab and showPageOnly rely on it by number, so moving a title means changing those numbers
// too.
const std::vector<std::string>& RMQTFundAccountViewController::tabMenuTitles()
{
    static const std::vector<std::string> titles = { "短期理财", "认购", "申购", "赎回", "撤单", "查询", "分红方式", "基金转换", "开户" };
    return titles;
}

// didSelectRowAtIndexPath handles these rows by number, so their order has to match its switch.
const std::vector<std::string>& RMQTFundAccountViewController::m_arrayForShortFinancing()
{
    static const std::vector<std::string> rows = { "基金申购", "基金赎回", "短期理财产品份额" };
    return rows;
}

// The row number is handed on as the query type, so the order must stay the same as in
// RMQTFundQueryViewController::tabMenuTitles. Row 3, "历史委托", opens tab 3 there.
const std::vector<std::string>& RMQTFundAccountViewController::fundQueryOptions()
{
    static const std::vector<std::string> rows = { "份额查询", "当日委托", "当日成交", "历史委托", "历史成交", "我的电子合同" };
    return rows;
}

// MARK: Loading

void RMQTFundAccountViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The trade time-out shows the re-login box at once over this screen.
    m_flagForTradeTimeOut = 1;
    // The tab cannot be pressed yet, as the hub is built further down. The flags keep the wish
    // until viewDidAppear: type 2 asks for purchase, type 1 for subscription, and other values
    // leave the first tab showing.
    if (auto app = AppDelegate::shared(); app && app->currentTradeStock) {
        showSGWhenViewDidAppear = app->tradeBuySellType == 2;
        m_showRGWhenViewDidAppear = app->tradeBuySellType == 1;
    }
    navigationItem().setTitle("");
    createDropdownButtonOnTitle("开放式基金");
    setNavigationRightExitButton();
    setNavigationBackButton();

    // The pages fill what the content view leaves under the tab bar.
    fTableViewHeight = contentView->bounds().size.height - KAVPagedHub::kTabBarHeight;
    m_hub = std::make_shared<KAVPagedHub>();
    // Building places every page: the redemption page, the cancel list and the conversion page ask for
    // their data as they load, in that order; only the last answer arrives, and the first two ask again
    // when chosen.
    m_hub->build(*contentView, makePages(), fTableViewHeight);

    // Finds a page's container by tag, which works once build has placed the pages. Indexes 0, 5
    // and 8 are the entries makePages gives no controller, so their content is added here.
    auto container = [&](int index) { return m_hub->pageArea()->viewWithTag(KAVPagedHub::kFirstPageTag + index); };
    m_shortFinacingQueryTableView = makeMenu(kShortTermMenuTag, fTableViewHeight);
    container(0)->addSubview(m_shortFinacingQueryTableView);
    fundQueryTableView = makeMenu(kQueryMenuTag, fTableViewHeight);
    container(5)->addSubview(fundQueryTableView);
    initializeNewFundUI(*container(8), fTableViewHeight);

    // A swipe frames the order page it ends on again; the pages that ask when chosen ask then too.
    const double width = UIScreen::mainScreen().bounds().size.width;
    // Pages 3 and 7 hand over the same action their tabs run, so a swipe and a press both ask for
    // holdings. Pages 4 and 6 have an empty action and pass true; 1 and 2 pass false. Page 5 is
    // skipped, and 0 and 8 lie outside the loop, because those three hold menu or agreement views
    // made here rather than a child controller.
    for (int index = 1; index <= 7; ++index) {
        if (index == 3 || index == 7)
            m_hub->reframeOnSwipe(index, width, fTableViewHeight, m_hub->pages()[size_t(index)].action);
        else if (index != 5)
            m_hub->reframeOnSwipe(index, width, fTableViewHeight, index == 4 || index == 6);
    }
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
    m_hub->tabBar()->setMenuHighLightIndex(0);
}

// Creates the six child controllers, keeps them in members and returns the nine entries in tab
// order. An entry's action matters: the no-op asks for nothing when the tab is chosen, while the
// cancel and dividend entries pass an empty function and do ask. The two are not interchangeable.
std::vector<KAVPagedHub::Page> RMQTFundAccountViewController::makePages()
{
    // Returns the screen it was given, so a controller can be created, given its menu and assigned
    // in one expression with its concrete type kept.
    auto withMenu = [](auto screen, const char* link) {
        screen->setViewMenu(KAVMenu::withLink(link));
        return screen;
    };
    rgViewController = std::make_shared<KAVJJBuySaleViewController>();
    // Subscription and purchase share one class; the trade type, 1 here and 2 below, and the menu
    // link are what set them apart.
    rgViewController->setTradeType(1);
    withMenu(rgViewController, "of_jjrg?tc_mfuncno=500&tc_sfuncno=34");
    sgViewController = std::make_shared<KAVJJBuySaleViewController>();
    sgViewController->setTradeType(2);
    withMenu(sgViewController, "of_jjsg?tc_mfuncno=500&tc_sfuncno=35");
    shViewController = withMenu(std::make_shared<KAVJJRedeemViewController>(), "of_jjsh?tc_mfuncno=500&tc_sfuncno=36");
    cdViewController = std::make_shared<KAVJJWTCDQueryViewController>();
    cdViewController->setM_flagFor_Trade(5);
    withMenu(cdViewController, "of_wtcd?tc_mfuncno=500&tc_sfuncno=47");
    cdViewController->setM_Flag_For_Today_EnTrust(1);
    fhViewController = withMenu(std::make_shared<KAVJJFHViewController>(), "of_fhsz?tc_mfuncno=500&tc_sfuncno=39");
    zhViewController = withMenu(std::make_shared<KAVJJExchangeViewController>(), "of_jjzh?tc_mfuncno=500&tc_sfuncno=38");

    // Redemption, cancel and dividend ask when their tab is chosen; redemption and conversion ask for the
    // holdings again, as any order of the hub may have moved the shares they offer.
    const std::function<void()> nothing = [] { };
    // The action holds the page weakly, so a stored action does not keep the page alive and does
    // nothing once the page is gone.
    auto askHoldings = [](const std::shared_ptr<KAVJJOrderPage>& page) {
        return [weak = std::weak_ptr<KAVJJOrderPage>(page)] {
            if (auto shown = weak.lock())
                shown->askHoldingsAgain();
        };
    };
    auto& titles = tabMenuTitles();
    return {
        { titles[0], nullptr, nothing },
        { titles[1], rgViewController, nothing },
        { titles[2], sgViewController, nothing },
        { titles[3], shViewController, askHoldings(shViewController) },
        { titles[4], cdViewController, {} },
        { titles[5], nullptr, nothing },
        { titles[6], fhViewController, {} },
        { titles[7], zhViewController, askHoldings(zhViewController) },
        { titles[8], nullptr, nothing },
    };
}

// Makes either menu. The tag is what the row methods use to choose between the two lists, so it
// must be one of the two menu tags.
std::shared_ptr<UITableView> RMQTFundAccountViewController::makeMenu(int tag, double pageHeight)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto table = RMQTUIUtility::createTableView(CGRectMake(0, 0, width, pageHeight), UITableViewStyle::Plain, UIColor::whiteColor(),
        sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setTag(tag);
    return table;
}

// Lays out the agreement page: the notice fills the page down to the last 104 points, and the
// button bar follows directly below it.
void RMQTFundAccountViewController::initializeNewFundUI(UIView& page, double pageHeight)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto text = RMQTUIUtility::createTextView(CGRectMake(10, 0, width - 20, pageHeight - 104), KAVJJNewAccount::kRiskNotice, 16,
        CGSizeMake(width - 20, 800), UIColor::whiteColor());
    // The user agrees to the whole notice: it scrolls (read only) to its last line on any screen, and the
    // text view's own content size ends there.
    text->setEditable(false);
    page.addSubview(text);
    // With a page height of 460 the notice covers 0 to 356 and the bar 356 to 416, leaving 44
    // points free at the bottom. The 104 here and in the text view's height must change together,
    // or the bar covers the notice or leaves a gap.
    auto bar = std::make_shared<UIView>(CGRectMake(0, pageHeight - 104, width, 60));
    bar->setBackgroundColor(UIColor::whiteColor());
    m_agreementButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_agreementButton->setFrame(CGRectMake(10, 10, width - 20, 42));
    m_agreementButton->setTitle("确定", UIControlStateNormal);
    m_agreementButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(21));
    m_agreementButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_agreementButton->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    m_agreementButton->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    m_agreementButton->addTarget(this, &RMQTFundAccountViewController::acceptProtocol, UIControlEventTouchUpInside);
    bar->addSubview(m_agreementButton);
    page.addSubview(bar);
}

void RMQTFundAccountViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

// MARK: Appearing

void RMQTFundAccountViewController::viewDidAppear(bool animated)
{
    // Runs on every appearance, including the return from a pushed query, so whatever should
    // happen once has to clear its own flag.
    KAVViewControllers::viewDidAppear(animated);
    // The purchase page asks again for the fund it shows; the other pages get no appearance calls.
    if (sgViewController)
        sgViewController->viewDidAppear(animated);
    // The flag is cleared before the press, so a later appearance does not pull the user back to
    // this tab.
    if (showSGWhenViewDidAppear) {
        showSGWhenViewDidAppear = false;
        pressTab(2);
    }
    if (m_showRGWhenViewDidAppear) {
        m_showRGWhenViewDidAppear = false;
        pressTab(1);
    }
    // A time-out that fell while another screen was on top is shown when this one comes back.
    dealTheTradeTimeOutAfter(kFundTimeOutDelay);
}

// Goes through the tab bar's own press handler, so the page's action runs as for a user's press.
// Does nothing before the hub is built or when there is no tab at the index.
void RMQTFundAccountViewController::pressTab(int index)
{
    if (auto tab = m_hub ? m_hub->tabBar()->tabAtIndex(index) : nullptr)
        m_hub->tabBar()->menuPressAction(tab.get());
}

// Skips the press handler, which is what keeps the page's action from running. The offset is the
// index times the screen width: page 3 on a 375-point screen starts at 1125. The hub must exist;
// the menu rows that call this are added after it is built.
void RMQTFundAccountViewController::showPageOnly(int index)
{
    m_hub->tabBar()->setMenuHighLightIndex(index);
    m_hub->pageArea()->setContentOffset(CGPointMake(index * UIScreen::mainScreen().bounds().size.width, 0), false);
}

// MARK: Actions

void RMQTFundAccountViewController::showFundQueryController(int type)
{
    auto query = std::make_shared<RMQTFundQueryViewController>();
    // The type has to be set before the push, because the container reads it in its viewDidLoad to
    // choose the first tab.
    query->initWithQueryType(type);
    if (auto* stack = navigationController())
        stack->pushViewController(query, true);
}

// Sets the screen up in the same order as the query container's pages: menu first, then
// viewWillDidLoad, then the table type. Unlike those pages it leaves the request-on-load setting
// untouched, as no hub tab will ask on its behalf.
void RMQTFundAccountViewController::shortFinacingShare()
{
    auto shares = std::make_shared<KAVTradeQueryViewController>();
    shares->setTitle("理财产品份额");
    shares->setViewMenu(KAVMenu::withLink("tradequery?tc_mfuncno=500&tc_sfuncno=320"));
    shares->viewWillDidLoad();
    shares->setTableViewType(1);
    if (auto* stack = navigationController())
        stack->pushViewController(shares, true);
}

// Pushes on the main navigation stack, not on this screen's own as the query screens do, and
// without animation. The agreement itself is not recorded here.
void RMQTFundAccountViewController::acceptProtocol(UIButton*)
{
    auto opening = std::make_shared<KAVJJNewAccount>();
    opening->setViewMenu(KAVMenu::withLink("of_jjkh"));
    if (auto stack = KAVMainNavigation::navigationController())
        stack->pushViewController(opening, false);
}

// MARK: The two menus

int RMQTFundAccountViewController::numberOfRowsInSection(UITableView& tableView, int)
{
    // A table with any tag other than the query one gets the short-term list: 3 rows against 6.
    return static_cast<int>((tableView.tag() == kQueryMenuTag ? fundQueryOptions() : m_arrayForShortFinancing()).size());
}

// Both menus share one look and one reuse identifier. Styling and the divider are added when a
// cell is created, so reuse does not stack up dividers; the text is set on each call because a
// reused cell still shows its former row.
std::shared_ptr<UITableViewCell> RMQTFundAccountViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "fundmenucell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        auto label = cell->textLabel();
        label->setFrame(CGRectMake(0, 0, tableView.bounds().size.width, 40));
        label->setTextColor(UIColor::rgb255(51, 51, 51));
        label->setFont(UIFont::systemFontOfSize(17));
        // Stands in for the table's separators, which makeMenu turns off. In a 50-point row it
        // sits at 49.5, so it follows kMenuRowHeight.
        auto line = std::make_shared<UIView>(CGRectMake(5, kMenuRowHeight - 0.5, tableView.bounds().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    const auto& rows = tableView.tag() == kQueryMenuTag ? fundQueryOptions() : m_arrayForShortFinancing();
    // A negative row turns into a very large unsigned number, so the one upper-bound check below
    // covers both ends and gives an empty text.
    const size_t row = static_cast<size_t>(indexPath.row);
    cell->textLabel()->setText(row < rows.size() ? rows[row] : std::string());
    return cell;
}

void RMQTFundAccountViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (tableView.tag() == kQueryMenuTag) {
        if (row >= 0 && row < static_cast<int>(fundQueryOptions().size()))
            showFundQueryController(row);
        // Returning here keeps the query rows out of the switch, whose numbers belong to the
        // short-term menu.
        return;
    }
    // The short-term purchase and redemption rows only show their page; nothing is asked here.
    switch (row) {
    // The targets are hub page indexes, not menu rows: 2 is "申购" and 3 is "赎回" in tabMenuTitles.
    case 0: showPageOnly(2); break;
    case 1: showPageOnly(3); break;
    case 2: shortFinacingShare(); break;
    default: break;
    }
}
