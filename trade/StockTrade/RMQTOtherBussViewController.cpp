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
    m_tableView = makeMenuTable(*this);
}

std::shared_ptr<UITableView> RMQTOtherBussViewController::makeMenuTable(KAVViewControllers& screen)
{
    auto table = std::make_shared<UITableView>(
        CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, screen.view()->bounds().size.height - 40), UITableViewStyle::Plain);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setDelegate(screen.sharedAs<UITableViewDelegate>());
    table->setDataSource(screen.sharedAs<UITableViewDataSource>());
    screen.view()->addSubview(table);
    return table;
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
    return menuCell(tableView, kCellIdentifier, inside ? m_arrayTitles[indexPath.row] : std::string());
}

std::shared_ptr<UITableViewCell> RMQTOtherBussViewController::menuCell(UITableView& tableView, const char* identifier, const std::string& title)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, identifier);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->textLabel()->setTextColor(UIColor::rgb255(51, 51, 51));
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    cell->textLabel()->setText(title);
    return cell;
}

void RMQTOtherBussViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == 0)
        pushControllerOnMainNavigation(KAVScreenRegistry::makeScreen("RMQTCNJJViewController"));
}
