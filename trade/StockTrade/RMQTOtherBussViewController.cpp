#include "trade/StockTrade/RMQTOtherBussViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVScreenRegistry.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

void RMQTOtherBussViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    navigationItem().setTitle("其他业务");
    setNavigationBackButton();
    setNavigationRightExitButton();
    m_arrayTitles = { "场内基金" };
    m_tableView = std::make_shared<UITableView>(
        CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, view()->bounds().size.height - 40), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    view()->addSubview(m_tableView);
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
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, kCellIdentifier);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->textLabel()->setTextColor(UIColor::rgb255(51, 51, 51));
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < m_arrayTitles.size())
        cell->textLabel()->setText(m_arrayTitles[indexPath.row]);
    return cell;
}

void RMQTOtherBussViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == 0)
        pushControllerOnMainNavigation(KAVScreenRegistry::makeScreen("RMQTCNJJViewController"));
}
