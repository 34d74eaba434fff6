/*
 * Shows a menu whose rows are the container's own tab titles, so a row number is also a tab
 * number. Choosing a row makes a new container, gives it that number and pushes it.
 */
#include "trade/Funds/RMQTCNJJViewController.h"

#include "network/KAVMainNavigation.h"
#include "trade/Funds/RMQTCNJJMoreViewController.h"
#include "trade/kit/TradeMenuTable.h"

void RMQTCNJJViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    navigationItem().setTitle("场内基金");
    setNavigationBackButton();
    m_tableView = TradeMenuTable::make(*this);
}

int RMQTCNJJViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(RMQTCNJJMoreViewController::tabMenuTitles().size());
}

std::shared_ptr<UITableViewCell> RMQTCNJJViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const auto& titles = RMQTCNJJMoreViewController::tabMenuTitles();
    // A row outside the list gets an empty title instead of an index past the end.
    const bool inside = indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < titles.size();
    return TradeMenuTable::cell(tableView, kCellIdentifier, inside ? titles[indexPath.row] : std::string());
}

void RMQTCNJJViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= RMQTCNJJMoreViewController::tabMenuTitles().size())
        return;
    auto more = std::make_shared<RMQTCNJJMoreViewController>();
    // Set before the push, because the container reads its tab when it comes on screen.
    more->setIndex(indexPath.row);
    pushControllerOnMainNavigation(more);
}
