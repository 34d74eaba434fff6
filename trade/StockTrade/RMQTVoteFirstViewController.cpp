/*
 * Lists the shareholder meetings still open to a vote and leads from a chosen one to its vote
 * codes. Each appearance requests the list again, so returning from another screen refreshes it.
 * The answer becomes m_voteCompanyInfo, which the row count, cells, heights and selection all
 * index by row number. Row heights come from filling a real cell, so cell and height share
 * filledCell.
 */
#include "trade/StockTrade/RMQTVoteFirstViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVScreenRegistry.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/RMQTVoteFirstTableViewCell.h"
#include "trade/StockTrade/VoteNeighbours.h"
#include "trade/kit/TradeFormParts.h"

#include <algorithm>
#include <array>

namespace {

// Adds 20 to the card's height: the card starts 5 down in the cell, so 15 remains below it. A card
// of 160 makes a row of 180. Cell and row height both depend on this sum, so change it only here.
std::shared_ptr<RMQTVoteFirstTableViewCell> filledCell(std::shared_ptr<RMQTVoteFirstTableViewCell> cell, const ValueDictionary& row)
{
    const double height = cell->assignmentLabel(row) + 20;
    CGRect frame = cell->frame();
    frame.size.width = UIScreen::mainScreen().bounds().size.width;
    frame.size.height = height;
    cell->setFrame(frame);
    return cell;
}

}

void RMQTVoteFirstViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    navigationItem().setTitle("股东大会投票");
    setNavigationRightButton();
    m_voteCompanyInfo.clear();
}

void RMQTVoteFirstViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    encryptData = true;
    compressData = true;
    makeRequest();
}

void RMQTVoteFirstViewController::setNavigationRightButton()
{
    m_queryButton = putVoteQueryButton(*this);
}

void RMQTVoteFirstViewController::searchVote(UIButton*)
{
    openVoteQuery();
}

// MARK: Request

std::optional<std::string> RMQTVoteFirstViewController::buildRequestString()
{
    // The list goes until its answer builds it again.
    if (m_tableView) {
        // The pointer is cleared along with the view, since initUI keeps a table that is still
        // held and builds one only from null.
        m_tableView->removeFromSuperview();
        m_tableView = nullptr;
    }
    // Apart from the user's part the text is fixed, so there is nothing to check and a string
    // always results. No later page is requested: each answer replaces the whole list.
    return "tc_mfuncno=500&tc_sfuncno=274&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("")
        + "&exchange_type= &stock_code= &request_num=1000";
}

void RMQTVoteFirstViewController::parsResponseWithData(const Bytes& data, int)
{
    // Without an answer set the old rows stay in the array, but the table that showed them is
    // already gone.
    m_tableData = firstAnswerSet(data, kUndecodable);
    if (!m_tableData)
        return;
    // "market" is keyed by its name, the rest by description; meetings dealt with are left out.
    auto fields = votePickedFields(*m_tableData, { "company_name", "stkcode", "begin_date", "enddate", "meeting_name", "market", "meeting_seq",
        "sort_name" }, [](const std::string& name) { return name != "market"; });
    // The status is read from the answer set itself, as it is not among the picked fields and so
    // not in the rows. Only "1" leaves a meeting out; a missing status reads as different from "1"
    // and the meeting stays.
    m_voteCompanyInfo = voteFieldRows(*m_tableData, fields,
        [](RMQTTCRS& set) { return set.toStringWithFieldName("deal_status").value_or("") == "1"; });
    // The table must exist before reloadData, and buildRequestString has set the pointer to null.
    initUI();
    m_tableView->reloadData();
}

void RMQTVoteFirstViewController::initUI()
{
    if (m_tableView)
        return;
    m_tableView = addVoteListTable(*this, CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, view()->bounds().size.height));
}

// MARK: Table

int RMQTVoteFirstViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_voteCompanyInfo.size());
}

std::shared_ptr<UITableViewCell> RMQTVoteFirstViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<RMQTVoteFirstTableViewCell>(tableView.dequeueReusableCellWithIdentifier(RMQTVoteFirstTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<RMQTVoteFirstTableViewCell>(UITableViewCellStyle::Default, RMQTVoteFirstTableViewCell::kReuseIdentifier);
    // An index outside the rows still returns a cell, only unfilled, because the table needs one.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_voteCompanyInfo.size())
        return cell;
    return filledCell(cell, m_voteCompanyInfo[indexPath.row]);
}

double RMQTVoteFirstViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_voteCompanyInfo.size())
        return 0;
    // A throwaway cell is built and filled for each height asked, so work added to the cell's
    // constructor is paid here too. Filling it as cellForRowAtIndexPath does keeps the row as high
    // as its contents.
    auto cell = std::make_shared<RMQTVoteFirstTableViewCell>(UITableViewCellStyle::Default, RMQTVoteFirstTableViewCell::kReuseIdentifier);
    return filledCell(cell, m_voteCompanyInfo[indexPath.row])->frame().size.height;
}

void RMQTVoteFirstViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_voteCompanyInfo.size())
        return;
    const ValueDictionary& row = m_voteCompanyInfo[indexPath.row];
    // Made by name, so this code depends only on the services interface. If no screen comes back,
    // or it lacks that interface, the tap does nothing more.
    auto codes = KAVScreenRegistry::makeScreen("RMQTVoteCodeViewController");
    auto* services = dynamic_cast<RMQTVoteCodeViewControllerServices*>(codes.get());
    if (!services)
        return;
    // The keys follow the choice made when parsing: "market" is a field name, while the other two
    // are descriptions taken from the reply. If the reply words a description differently, the
    // lookup no longer finds its value.
    services->init(row.get("证券代码").toString());
    services->setExchange_type(row.get("market").toString());
    // Set before the push, because the code list sends its request on appearing and reads the
    // meeting number then.
    services->setMeeting_seq(row.get("股东大会编码").toString());
    if (auto stack = KAVMainNavigation::navigationController())
        stack->pushViewController(codes, true);
}
