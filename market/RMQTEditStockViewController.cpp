/*
 * Edits one watch-list group through stocksArray, which is both the table's content and the source
 * of what is saved. A reply fills the array; a delete or a move changes it and then
 * saveAfterReordered writes the whole group again from it. m_selectedGroupKeyName ties request and
 * save to the same group, and m_groupName, set while the request is built, supplies the name that
 * an extra group's entry starts with. The guide steps run beside this, driven by the counter
 * iNewGuideImage in AppDelegate.
 */
#include "market/RMQTEditStockViewController.h"

#include "market/RMQTZXViewController.h"
#include "shell/RMQTNewGuideView.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/WatchLists.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/AppDelegate.h"

RMQTEditStockViewController::~RMQTEditStockViewController()
{
    // Requests made for this object are cancelled here so that no reply is delivered to it after
    // it is gone.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
}

void RMQTEditStockViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    stocksArray.clear();
    setTitle("编辑自选");
    setNavigationLeftBtn();
    setNavigationRightBtn();
    // Read once, when the view loads: requests and saves keep to this group even if the current
    // group changes while the screen is open.
    m_selectedGroupKeyName = watchListCurrentGroupKey();

    const CGRect screen = UIScreen::mainScreen().bounds();
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 20 - 44), UITableViewStyle::Grouped);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedAs<RMQTEditStockViewController>()));
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedAs<RMQTEditStockViewController>()));
    m_tableView->setEditing(true, true);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setSeparatorInset(UIEdgeInsetsZero);
    m_tableView->setBackgroundView(nullptr);
    m_tableView->setTableHeaderView(std::make_shared<UIView>(CGRectMake(0, 0, 1, 1)));
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    view()->addSubview(m_tableView);
}

void RMQTEditStockViewController::setNavigationLeftBtn()
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(-2, 0, 58, 34));
    button->setImage(UIImage::imageNamed("check.png"), UIControlStateNormal);
    // The insets leave the picture 31 by 18 points inside the 58 by 34 button, so the area that
    // takes the tap is larger than the picture.
    button->setImageEdgeInsets(UIEdgeInsetsMake(8, 8, 8, 19));
    button->addTarget(static_cast<KAVViewControllers*>(this), &KAVViewControllers::backAction, UIControlEventTouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button), true);
}

void RMQTEditStockViewController::setNavigationRightBtn()
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, 50.6, 44));
    button->setImage(UIImage::imageNamed("function_add.png"), UIControlStateNormal);
    // The picture gets 23 by 20 points: 50.6 less 23.6 and 4 across, 44 less 12 and 12 down.
    button->setImageEdgeInsets(UIEdgeInsetsMake(12, 23.6, 12, 4));
    button->addTarget(static_cast<KAVViewControllers*>(this), &KAVViewControllers::showTheStockFinderForZixuan, UIControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

void RMQTEditStockViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    makeRequest();
}

void RMQTEditStockViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Only step 3 starts the guide here; the later steps are reached from the callback of each
    // picture, so appearing again at step 4 or 5 shows nothing.
    if (auto app = AppDelegate::shared(); app && app->iNewGuideImage == 3)
        showGuideView();
}

std::optional<std::string> RMQTEditStockViewController::buildRequestString()
{
    if (frameStatus != 0 || !viewMenu())
        return std::nullopt;
    // Cleared first, so a name from an earlier request is not saved again when the group is now
    // the default one or has no name.
    m_groupName = std::nullopt;
    if (m_selectedGroupKeyName != kWatchListDefaultGroup)
        if (std::string name = watchListGroupName(watchListGroup(m_selectedGroupKeyName)); !name.empty())
            m_groupName = name;
    return RMQTZXViewController::quoteRequestForGroup(m_selectedGroupKeyName);
}

void RMQTEditStockViewController::parsResponseWithData(const Bytes& data, int status)
{
    auto reply = RMQTZXViewController::quoteSetOfReply(data);
    // Returns before the array is cleared, so a reply that can't be read leaves the present rows,
    // and any later save, untouched.
    if (!reply || frameStatus != 0)
        return;
    stocksArray.clear();
    auto& set = *reply;
    for (int i = 0; i < set.rowsAffected(); ++i) {
        set.moveToIndex(i);
        // A missing code or name becomes an empty text, so the row count always equals the number
        // of records in the reply.
        stocksArray.push_back(std::make_shared<KAVStock>(set.toStringWithFieldName("code").value_or(""),
            set.toStringWithFieldName("name").value_or(""), set.toIntWithFieldName("exchid"), set.toIntWithFieldName("classid")));
    }
    m_tableView->reloadData();
}

std::shared_ptr<UITableViewCell> RMQTEditStockViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kCellIdentifier);
    // A reused cell loses the badge of the stock it showed before.
    if (auto old = cell->contentView()->viewWithTag(kBadgeTag))
        old->removeFromSuperview();
    // Checked after the old badge is removed, so a reused cell returned from here carries no badge
    // either.
    if (indexPath.row < 0 || size_t(indexPath.row) >= stocksArray.size())
        return cell;
    const auto& stock = stocksArray[size_t(indexPath.row)];
    // The leading spaces keep the name clear of the badge, which is drawn over the same row from x
    // 20 to 35.
    cell->textLabel()->setText("       " + stock->name() + "  " + stock->code());
    cell->textLabel()->setFont(getDefaultFont());
    // Market 3 and market 6 have a picture each; any other market gives null and the row stays
    // without a badge.
    const char* badge = stock->marketID() == 3 ? "maket_hk" : stock->marketID() == 6 ? "market_hgt" : nullptr;
    if (badge) {
        auto holder = std::make_shared<UIView>(CGRectMake(20, 19, 15, 12));
        // The tag is what lets the next use of this cell find the badge and remove it.
        holder->setTag(kBadgeTag);
        auto image = std::make_shared<UIImageView>(CGRectMake(0, 0, 15, 12));
        image->setImage(UIImage::imageNamed(badge));
        holder->addSubview(image);
        cell->contentView()->addSubview(holder);
    }
    return cell;
}

void RMQTEditStockViewController::commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath)
{
    if (style != UITableViewCellEditingStyle::Delete || indexPath.row < 0 || size_t(indexPath.row) >= stocksArray.size())
        return;
    // The array shrinks before the table is told, because the table compares its row count after
    // the deletion with numberOfRowsInSection.
    stocksArray.erase(stocksArray.begin() + indexPath.row);
    tableView.deleteRowsAtIndexPaths({ indexPath }, UITableViewRowAnimation::Fade);
    tableView.reloadData();
    saveAfterReordered();
}

void RMQTEditStockViewController::moveRowAtIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to)
{
    // A drop on the same row changes nothing, so the archive is not written.
    if (from.row == to.row || from.row < 0 || size_t(from.row) >= stocksArray.size())
        return;
    // The target row counts positions after the stock has been taken out. With A, B, C, D, moving
    // row 0 to row 2 leaves B, C, D and then gives B, C, A, D. Moving it to row 3 finds only three
    // stocks left, so A is appended at the end. The copied pointer keeps the stock alive between
    // erase and insert.
    auto stock = stocksArray[size_t(from.row)];
    stocksArray.erase(stocksArray.begin() + from.row);
    if (to.row < 0 || size_t(to.row) >= stocksArray.size())
        stocksArray.push_back(stock);
    else
        stocksArray.insert(stocksArray.begin() + to.row, stock);
    saveAfterReordered();
}

void RMQTEditStockViewController::saveAfterReordered()
{
    ValueArray group;
    // The name has to come before the stocks in an extra group; the default group's array begins
    // directly with its stocks.
    if (m_groupName && m_selectedGroupKeyName != kWatchListDefaultGroup)
        group.push_back(Value(*m_groupName));
    // The group is rebuilt in table order and replaces the stored array whole, so a stock missing
    // from stocksArray is dropped from the group. An empty table leaves just the name, or an empty
    // array for the default group.
    for (const auto& stock : stocksArray)
        group.push_back(Value(watchListEntry(stock->code(), stock->marketID(), stock->typeID())));
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setArray(std::move(group), m_selectedGroupKeyName);
    settings.saveToFile();
}

void RMQTEditStockViewController::showGuideView()
{
    auto app = AppDelegate::shared();
    if (!app)
        return;
    // Each call does one step. The counter moves on before the picture is shown, so the picture's
    // callback, which calls this method again, finds the next case: 3 shows "03", 4 shows "04",
    // and 5 closes the screen.
    switch (app->iNewGuideImage) {
    case 3:
        app->iNewGuideImage = 4;
        showGuideImage("03");
        break;
    case 4:
        app->iNewGuideImage = 5;
        showGuideImage("04");
        break;
    case 5:
        // Outstanding requests are cancelled before the screen is popped. The counter stays at 5,
        // so viewDidAppear does not start these steps again.
        KAVNetwork::shareNetwork().cancel();
        popControllersOnMainNavigation(1);
        break;
    default:
        break;
    }
}

void RMQTEditStockViewController::showGuideImage(const std::string& name)
{
    // The callback holds only a weak pointer: it does not keep a closed screen alive, and it does
    // nothing if the screen is gone when it runs.
    std::weak_ptr<RMQTEditStockViewController> weak = sharedAs<RMQTEditStockViewController>();
    RMQTNewGuideView::showOverScreen(name, 1, [weak] {
        if (auto screen = weak.lock())
            screen->showGuideView();
    });
}
