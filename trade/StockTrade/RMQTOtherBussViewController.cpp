/*
 * Builds a plain menu table at load and feeds it from one list of titles: the row count and each
 * cell's text come from that list, and a tap on row 0 pushes the fund screen by its registered
 * name.
 */
#include "trade/StockTrade/RMQTOtherBussViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVScreenRegistry.h"
#include "trade/kit/TradeMenuTable.h"

void RMQTOtherBussViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    navigationItem().setTitle("其他业务");
    setNavigationBackButton();
    setNavigationRightExitButton();
    m_arrayTitles = { "场内基金" };
    m_tableView = TradeMenuTable::make(*this);
}

void RMQTOtherBussViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

int RMQTOtherBussViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_arrayTitles.size());
}

std::shared_ptr<UITableViewCell> RMQTOtherBussViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const bool inside = indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < m_arrayTitles.size();
    return TradeMenuTable::cell(tableView, kCellIdentifier, inside ? m_arrayTitles[indexPath.row] : std::string());
}

void RMQTOtherBussViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The row is matched by position, not by title, so reordering m_arrayTitles or adding to it
    // needs a matching change here.
    if (indexPath.row == 0)
        pushControllerOnMainNavigation(KAVScreenRegistry::makeScreen("RMQTCNJJViewController"));
}
