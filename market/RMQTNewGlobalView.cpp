/*
 * Shows a fixed column of region rows and ties each one to the configuration submenu at the same
 * index. initWithFrame loads the menu and then builds the table, whose data source and delegate
 * are the view itself. A tap picks the submenu by row number, hands it to a new screen and pushes
 * that screen. The row builder marketListTitleCell also serves RMQTNewListViewController.
 */
#include "market/RMQTNewGlobalView.h"

#include "market/RMQTGlobalMarketViewController.h"
#include "market/RMQTZSViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVMenu.h"
#include "network/KAVUIFactory.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

std::shared_ptr<UITableViewCell> marketListTitleCell(UITableView& tableView, const std::string& title)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("listcell");
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "listcell");
        cell->setFrame(CGRectMake(0, 0, tableView.frame().size.width, RMQTNewGlobalView::kRowHeight));
        // The line is added only when a cell is created, since a reused cell already carries it.
        // It starts at 59.5 and is 0.5 high, so it ends exactly at the row edge of 60.
        auto line = std::make_shared<UIView>(CGRectMake(5, 59.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::colorWithWhite(238 / 255.0));
        cell->contentView()->addSubview(line);
    }
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->textLabel()->setText(title);
    return cell;
}

std::shared_ptr<RMQTNewGlobalView> RMQTNewGlobalView::initWithFrame(const CGRect& frame)
{
    // initUI asks for a shared pointer to the page, so it runs after make_shared has returned and
    // not in the constructor.
    auto page = std::make_shared<RMQTNewGlobalView>(frame);
    page->initData();
    page->initUI();
    return page;
}

RMQTNewGlobalView::RMQTNewGlobalView(const CGRect& frame)
    : UIView(frame)
{
}

void RMQTNewGlobalView::initData()
{
    const Value items = KAVUIFactory::GetCfgValue("BlockMenuItems");
    auto array = items.arrayValue();
    // Both members are emptied before the checks, so a configuration with three or fewer entries
    // leaves no menu and no submenus, and taps then open nothing.
    m_menuGlobal = nullptr;
    m_globalSubMenus.clear();
    if (!array || array->size() <= 3 || !(*array)[3].dictionaryValue())
        return;
    m_menuGlobal = KAVMenu::initWithItem(*(*array)[3].dictionaryValue());
    m_globalSubMenus = getVisibleMenuItems(m_menuGlobal->m_id()).value_or(std::vector<std::shared_ptr<KAVMenu>> {});
}

void RMQTNewGlobalView::initUI()
{
    m_arrayGlobalIndexData = { "沪深指数", "美洲股市", "欧洲股市", "澳洲股市", "亚洲股市", "非洲股市" };
    // Six rows of 60 make the table 360 high; the 6 has to follow the number of titles above.
    m_tableView = std::make_shared<UITableView>(CGRectMake(5, 0, frame().size.width - 10, 6 * kRowHeight), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    auto self = sharedAs<RMQTNewGlobalView>();
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    addSubview(m_tableView);
}

std::shared_ptr<UITableViewCell> RMQTNewGlobalView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    return marketListTitleCell(tableView, m_arrayGlobalIndexData[size_t(indexPath.row)]);
}

void RMQTNewGlobalView::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // A server menu with fewer regions than the page shows opens nothing for the missing ones.
    if (indexPath.row < 0 || size_t(indexPath.row) >= m_globalSubMenus.size())
        return;
    const auto& menu = m_globalSubMenus[size_t(indexPath.row)];
    std::shared_ptr<KAVViewControllers> screen;
    if (indexPath.row == 0)
        screen = std::make_shared<RMQTZSViewController>();
    else
        screen = std::make_shared<RMQTGlobalMarketViewController>();
    // The menu and title go in before the push, so the screen has both by the time it is shown.
    screen->setViewMenu(menu);
    screen->setTitle(menu->title());
    pushControllerOnMainNavigation(screen);
}
