/*
 * Lists one record as title and value pairs in a table built at load. Both lists are read by row
 * index on demand, so they must be in the same order and set before the table asks for its cells.
 * The titles decide how many rows there are.
 */
#include "trade/StockTrade/RMQTStockQueryMoreViewController.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

void RMQTStockQueryMoreViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("记录详情");
    setNavigationBackButton();
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, width, view()->bounds().size.height - 40), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    contentView->addSubview(m_tableView);
}

int RMQTStockQueryMoreViewController::numberOfRowsInSection(UITableView&, int)
{
    // With 5 titles and 7 values the table has 5 rows, and the last two values are not shown.
    return static_cast<int>(m_arrayTitles.size());
}

std::shared_ptr<UITableViewCell> RMQTStockQueryMoreViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "stockquerycell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, identifier);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(20));
        cell->textLabel()->setTextColor(UIColor::rgb255(137, 137, 137));
        cell->detailTextLabel()->setFont(UIFont::systemFontOfSize(20));
        cell->detailTextLabel()->setTextColor(UIColor::rgb255(53, 53, 53));
        // The separator is added when a cell is created, so reuse does not stack more of them; at
        // y 49.5 and 0.5 high it ends exactly at kRowHeight, 50.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.bounds().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    // A negative row becomes a huge number in this cast, so the size tests below turn it into
    // empty text.
    const size_t row = static_cast<size_t>(indexPath.row);
    cell->textLabel()->setText(row < m_arrayTitles.size() ? m_arrayTitles[row] : std::string());
    // A value list shorter than the titles leaves the missing values empty.
    cell->detailTextLabel()->setText(row < m_arrayData.size() ? m_arrayData[row] : std::string());
    return cell;
}

void RMQTStockQueryMoreViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
