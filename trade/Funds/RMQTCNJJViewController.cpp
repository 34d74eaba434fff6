#include "trade/Funds/RMQTCNJJViewController.h"

#include "network/KAVMainNavigation.h"
#include "trade/Funds/RMQTCNJJMoreViewController.h"
#include "trade/StockTrade/RMQTOtherBussViewController.h"

void RMQTCNJJViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    navigationItem().setTitle("场内基金");
    setNavigationBackButton();
    m_tableView = RMQTOtherBussViewController::makeMenuTable(*this);
}

std::shared_ptr<UITableViewCell> RMQTCNJJViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const bool inside = indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < m_arrayTitles.size();
    return RMQTOtherBussViewController::menuCell(tableView, kCellIdentifier, inside ? m_arrayTitles[indexPath.row] : std::string());
}

void RMQTCNJJViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_arrayTitles.size())
        return;
    auto more = std::make_shared<RMQTCNJJMoreViewController>();
    more->setIndex(indexPath.row);
    pushControllerOnMainNavigation(more);
}
