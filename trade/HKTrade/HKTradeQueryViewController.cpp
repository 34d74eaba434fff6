/*
 * Shows a fixed list of titles in a plain table and opens the query pager at the tapped row.
 * viewDidLoad fills the titles and makes this object the table's data source and delegate; the row
 * count, cell text and tap handling then work from the row index. That index goes to the pager
 * unchanged, so a title moved here must move together with its page there.
 */
#include "trade/HKTrade/HKTradeQueryViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/ShellScreens.h"
#include "trade/HKTrade/HKPageQueryViewController.h"
#include "trade/kit/StockTradeNeighbours.h"

void HKTradeQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The titles of the query pager's pages, in its order.
    m_HKtradeQueryOptions = { "当日成交", "历史成交", "当日委托", "历史委托", "汇率查询", "交割单查询", "投票查询", "公司行为委托查询", "价差查询" };
    const CGRect screen = UIScreen::mainScreen().bounds();
    // Starts at 40 and gives up 64 + 40 in height: a 667-point screen leaves a 563-point table.
    m_HKTradeQueryTableView = std::make_shared<UITableView>(CGRectMake(0, 40, screen.size.width, screen.size.height - 64 - 40), UITableViewStyle::Plain);
    m_HKTradeQueryTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_HKTradeQueryTableView->setSeparatorInset(UIEdgeInsetsZero);
    m_HKTradeQueryTableView->setAlwaysBounceVertical(false);
    m_HKTradeQueryTableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_HKTradeQueryTableView->setDataSource(sharedAs<UITableViewDataSource>());
    view()->addSubview(m_HKTradeQueryTableView);
}

int HKTradeQueryViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_HKtradeQueryOptions.size());
}

std::shared_ptr<UITableViewCell> HKTradeQueryViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // The line and the selected background are added only to a new cell; a reused one still
    // carries them, and adding the line again would stack views.
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kCellIdentifier);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        auto selected = std::make_shared<UIView>(cell->bounds());
        selected->setBackgroundColor(UIColor::rgb255(228, 228, 228));
        cell->setSelectedBackgroundView(selected);
        // 49.5 plus 0.5 ends exactly at the 50-point row height from heightForRowAtIndexPath, so
        // the two must change together.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
    cell->textLabel()->setTextColor(UIColor::rgb255(51, 51, 51));
    cell->textLabel()->setBackgroundColor(UIColor::clearColor());
    if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < m_HKtradeQueryOptions.size())
        cell->textLabel()->setText(m_HKtradeQueryOptions[static_cast<size_t>(indexPath.row)]);
    return cell;
}

void HKTradeQueryViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "buy_sell");
    settings.setBool(true, "new_stock");
    settings.saveToFile();
    auto pager = std::make_shared<HKPageQueryViewController>();
    // The row serves as the page index: the seventh row, 投票查询, passes 6, the same number the vote
    // form's queryVote uses.
    pager->init(indexPath.row);
    pushControllerOnMainNavigation(pager);
}

void HKTradeQueryViewController::showTradeQueryController(int64_t type)
{
    // makeAs gives the typed interface for setting the type and, through screen, the controller to
    // push; the type is set before the push.
    std::shared_ptr<UIViewController> screen;
    if (auto query = ShellScreens::makeAs<RMQTTradeQueryViewControllerServices>("RMQTTradeQueryViewController", &screen))
        query->initWithType(type);
    pushControllerOnMainNavigation(screen);
}
