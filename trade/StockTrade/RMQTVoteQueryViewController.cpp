/*
 * Turns one server answer into a table of cast votes. viewDidAppear sends the request that
 * buildRequestString words; parsResponseWithData decodes the answer into m_voteCompanyInfo,
 * creates the table if there is none yet and reloads it. The table methods then read that vector
 * by row index. Drawing and measuring both go through filledCastVoteCell, so a row's height always
 * comes from the same filling that is displayed.
 */
#include "trade/StockTrade/RMQTVoteQueryViewController.h"

#include "network/KAVParamter.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/RMQTVoteFirstTableViewCell.h"
#include "trade/kit/TradeFormParts.h"


namespace {

std::shared_ptr<RMQTVoteFirstTableViewCell> filledCastVoteCell(std::shared_ptr<RMQTVoteFirstTableViewCell> cell, const ValueDictionary& row)
{
    // voteInfo fills the cell and returns the height its content needs, so it has to run before
    // the frame is set. With 120 returned, the cell becomes 140 high and as wide as the screen.
    const double height = cell->voteInfo(row) + 20;
    cell->setLabelHide();
    CGRect frame = cell->frame();
    frame.size.width = UIScreen::mainScreen().bounds().size.width;
    frame.size.height = height;
    cell->setFrame(frame);
    return cell;
}

}

void RMQTVoteQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    navigationItem().setTitle("已投信息");
    m_voteCompanyInfo.clear();
}

void RMQTVoteQueryViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    encryptData = true;
    compressData = true;
    makeRequest();
}

std::optional<std::string> RMQTVoteQueryViewController::buildRequestString()
{
    // Market and stock code go as one blank each: all votes of the account.
    return "tc_mfuncno=500&tc_sfuncno=275&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("")
        + "&exchange_type= &stock_code= &request_num=1000";
}

void RMQTVoteQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    // On an answer that gives no set the method leaves early, and the rows already in
    // m_voteCompanyInfo stay as they were.
    m_tableData = firstAnswerSet(data, kUndecodable);
    if (!m_tableData)
        return;
    // Keyed by description: the cards read the titles.
    auto fields = votePickedFields(*m_tableData, { "company_name", "stkcode", "vote_motion", "vote_info", "meeting_name" },
        [](const std::string&) { return true; });
    m_voteCompanyInfo = voteFieldRows(*m_tableData, fields);
    // The table is made on the first decoded answer and reused later; the rows are stored first,
    // so the reload finds them.
    initUI();
    m_tableView->reloadData();
}

void RMQTVoteQueryViewController::initUI()
{
    if (m_tableView)
        return;
    m_tableView = addVoteListTable(*this, CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, view()->bounds().size.height));
}

int RMQTVoteQueryViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_voteCompanyInfo.size());
}

std::shared_ptr<UITableViewCell> RMQTVoteQueryViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RMQTVoteFirstTableViewCell>(tableView.dequeueReusableCellWithIdentifier(RMQTVoteFirstTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<RMQTVoteFirstTableViewCell>(UITableViewCellStyle::Default, RMQTVoteFirstTableViewCell::kReuseIdentifier);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_voteCompanyInfo.size())
        return cell;
    return filledCastVoteCell(cell, m_voteCompanyInfo[indexPath.row]);
}

double RMQTVoteQueryViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_voteCompanyInfo.size())
        return 0;
    // A separate cell is filled just for measuring, so no cell of the table's reuse queue is
    // touched.
    auto cell = std::make_shared<RMQTVoteFirstTableViewCell>(UITableViewCellStyle::Default, RMQTVoteFirstTableViewCell::kReuseIdentifier);
    return filledCastVoteCell(cell, m_voteCompanyInfo[indexPath.row])->frame().size.height;
}

void RMQTVoteQueryViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
