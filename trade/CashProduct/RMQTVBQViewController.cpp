/*
 * Shows a fixed menu as a table and opens the cash-product container for the chosen row.
 * viewDidLoad sets up the navigation bar, fills optionsArray and then builds the table, whose rows
 * are read back from that array. A tap passes its row index unchanged to showControllerWithType,
 * so the position of a name decides what opens.
 */
#include "trade/CashProduct/RMQTVBQViewController.h"

#include "network/KAVScreenRegistry.h"
#include "network/RMQTUIUtility.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/CashProduct/RMQTVBQContentViewController.h"
#include "trade/kit/TradeMenuTable.h"

void RMQTVBQViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    navigationItem().setTitle("Fenwood");
    setNavigationRightExitButton();
    setNavigationBackButton();
    // The names come before the table, because the table takes its row count and texts from them.
    initializeData();
    initializeUI();
    createDropdownButtonOnTitle("Fenwood");
}

void RMQTVBQViewController::setNavigationRightExitButton()
{
    setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade);
}

void RMQTVBQViewController::initializeData()
{
    // Order carries meaning here: inserting or moving a name shifts the type that every later row
    // passes on.
    optionsArray = { "电子签名", "电子合同", "理财产品登记", "理财产品修改", "理财产品解约", "理财产品取款", "理财产品撤单", "理财产品查询",
        "理财产品委托查询" };
}

void RMQTVBQViewController::initializeUI()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_tableView = RMQTUIUtility::createTableView(CGRectMake(10, 0, width - 20, 400), UITableViewStyle::Plain, UIColor::whiteColor(),
        sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    contentView->addSubview(m_tableView);
}

std::shared_ptr<UITableViewCell> RMQTVBQViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const bool inside = indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < optionsArray.size();
    return TradeMenuTable::cell(tableView, kCellIdentifier, inside ? optionsArray[indexPath.row] : std::string());
}

void RMQTVBQViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Deselecting comes before the range check, so the highlight goes away even when nothing
    // opens.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= optionsArray.size())
        return;
    showControllerWithType(indexPath.row);
}

void RMQTVBQViewController::showControllerWithType(int64_t type)
{
    auto container = std::make_shared<RMQTVBQContentViewController>();
    container->initWithType(type);
    // The container has its type before it is pushed; without a navigation stack it is simply
    // dropped.
    if (auto* stack = navigationController())
        stack->pushViewController(container, true);
}

void RMQTVBQViewController::exitTradeLogin(UIButton*)
{
    if (auto login = KAVScreenRegistry::makeScreen("RMQTTradeLoginViewController"))
        pushControllerOnMainNavigation(login);
}
