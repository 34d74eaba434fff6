/*
 * Lists the market rows of one class and turns a tap into a ranking for that market and class. The
 * opener sets the list type before the view loads; viewDidLoad then picks the title and rows,
 * reads the quote setting tables and looks up the class under the title. skipListDetail combines
 * the row's market with that class, or opens the separate fund screen.
 */
#include "market/RMQTNewListViewController.h"

#include "market/MarketLists.h"
#include "market/RMQTNewGlobalView.h"
#include "platform/ui/UINavigationController.h"
#include "shell/ShellScreens.h"

void RMQTNewListViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    switch (m_HQListType) {
    case 1:
        setTitle("基金");
        m_dataArray = { "沪深基金", "沪市基金", "深市基金", "开放式基金" };
        break;
    case 2:
        setTitle("债券");
        m_dataArray = { "沪深债券", "沪市债券", "深市债券" };
        break;
    // Type 0 and every unlisted value end up here.
    default:
        setTitle("指数");
        m_dataArray = { "沪深指数", "沪市指数", "深市指数" };
        break;
    }
    setStockTableData();

    auto self = sharedAs<RMQTNewListViewController>();
    // The height comes from the row count, 4 x 60 = 240 for funds and 180 otherwise, so the titles
    // must be filled in first.
    m_tableView = std::make_shared<UITableView>(CGRectMake(5, 0, view()->frame().size.width - 10, double(m_dataArray.size()) * 60),
        UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    view()->addSubview(m_tableView);

    m_selectedStockType.reset();
    // The title doubles as the lookup key, so this needs both setTitle and setStockTableData done;
    // changing a title's text changes which class is looked up.
    if (auto value = m_types.getValueForKey(Value(title())))
        m_selectedStockType = value->toString();
}

void RMQTNewListViewController::setStockTableData()
{
    readQuoteSettingTables(m_markets, m_types);
}

std::shared_ptr<UITableViewCell> RMQTNewListViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    return marketListTitleCell(tableView, m_dataArray[size_t(indexPath.row)]);
}

void RMQTNewListViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    skipListDetail(indexPath.row);
}

void RMQTNewListViewController::skipListDetail(int64_t row)
{
    auto* stack = navigationController();
    // Only the fund list has a fourth row. It is handled before the range check, which would
    // otherwise drop row 3.
    if (row == 3 && m_HQListType == 1) {
        if (stack)
            stack->pushViewController(ShellScreens::make("RMQTJJSCViewController"), true);
        return;
    }
    if (row < 0 || row > 2)
        return;
    // 沪深, 沪市 and 深市 are the markets at positions 0, 2 and 1 of the quote settings.
    const size_t positions[] = { 0, 2, 1 };
    auto market = quoteSettingValueAt(m_markets, positions[row]);
    // Quote settings without that market or without a class of the list's name open nothing.
    if (!market || !m_selectedStockType)
        return;
    openMarketRanking(m_dataArray[size_t(row)], *market, *m_selectedStockType, stack);
}
