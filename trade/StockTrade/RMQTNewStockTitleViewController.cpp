/*
 * Shows a plain table of the new-share titles and opens the paged query screen at the row tapped.
 * viewDidLoad copies the titles from RMQTNewStockQueryViewController and makes this controller the
 * table's data source and delegate. A tap saves two settings and then goes through the row's
 * opener to showTradeQueryController, which pushes the screen.
 */
#include "trade/StockTrade/RMQTNewStockTitleViewController.h"

#include "network/KAVUserDefoult.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableViewCell.h"
#include "trade/StockTrade/RMQTNewStockQueryViewController.h"

void RMQTNewStockTitleViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    navigationItem().setTitle("打新");
    setNavigationRightExitButton();
    // Filled before the table gets its data source, so the first row count already sees the
    // titles.
    m_arrayCell = RMQTNewStockQueryViewController::tabMenuTitles();
    m_tableView = std::make_shared<UITableView>(
        CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, contentView->bounds().size.height), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    contentView->addSubview(m_tableView);
}

void RMQTNewStockTitleViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

int RMQTNewStockTitleViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_arrayCell.size());
}

std::shared_ptr<UITableViewCell> RMQTNewStockTitleViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "newstockquerycell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->textLabel()->setTextColor(UIColor::colorWithWhite(0.2));
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        // The table's own separators are off, so each new cell draws one. 49.5 + 0.5 = 50, the row
        // height, which puts the line on the bottom edge; a new row height must move it too. A
        // reused cell keeps its line and gets no second one.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.bounds().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::colorWithWhite(0.933));
        cell->contentView()->addSubview(line);
    }
    const size_t row = static_cast<size_t>(indexPath.row);
    // Set on every pass, because a reused cell still carries the title of its former row.
    cell->textLabel()->setText(row < m_arrayCell.size() ? m_arrayCell[row] : std::string());
    return cell;
}

void RMQTNewStockTitleViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "buy_sell");
    settings.setBool(true, "new_stock");
    settings.saveToFile();
    switch (indexPath.row) {
    case 0: queryNewStock(); break;
    case 1: queryAssignNumber(); break;
    case 2: queryNewStockEquity(); break;
    case 3: queryNewStockSuccess(); break;
    case 4: queryNewStockCashAllot(); break;
    default: break;
    }
}

void RMQTNewStockTitleViewController::showTradeQueryController(int type)
{
    // The type goes in before the push, since the pages read it in their viewDidLoad. Without a
    // navigation controller the new object is simply released on return.
    auto pages = std::make_shared<RMQTNewStockQueryViewController>();
    pages->initWithType(type);
    if (auto stack = navigationController())
        stack->pushViewController(pages, true);
}
