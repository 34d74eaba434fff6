/*
 * Asks for the bills of one meeting and reduces them to a list of distinct vote codes to choose
 * from. Each appearance sends a request, whose text drops the old table; the answer then refills
 * the bill rows and the codes before initUI makes a new table. Two arrays are kept side by side:
 * the table shows m_refcodeArray, while the voting screen receives all of m_infoArray with the
 * chosen code. The meeting number has to be set before the screen appears, because the request
 * reads it.
 */
#include "trade/StockTrade/RMQTVoteCodeViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/RMQTVoteViewController.h"
#include "trade/kit/TradeFormParts.h"

#include <algorithm>

// Loading the view here runs viewDidLoad before the caller has set the exchange type and meeting
// number, so viewDidLoad must not depend on those two.
void RMQTVoteCodeViewController::init(const std::string& stockCode)
{
    m_stockCode = stockCode;
    view();
}

void RMQTVoteCodeViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    navigationItem().setTitle("投票代码选择");
    m_infoArray.clear();
    m_refcodeArray.clear();
}

void RMQTVoteCodeViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    encryptData = true;
    compressData = true;
    makeRequest();
}

void RMQTVoteCodeViewController::setNavigationRightButton()
{
    putVoteQueryButton(*this);
}

void RMQTVoteCodeViewController::searchVote(UIButton*)
{
    openVoteQuery();
}

// MARK: Request

std::optional<std::string> RMQTVoteCodeViewController::buildRequestString()
{
    // The list goes until its answer builds it again.
    if (m_tableView) {
        // Clearing the pointer matters as much as removing the view: initUI makes a table only
        // when the pointer is null.
        m_tableView->removeFromSuperview();
        m_tableView = nullptr;
    }
    // Both values must pass before they are joined into the request. If either is refused, the
    // user gets an alert and the empty result stands for no request text.
    auto code = requestParameterValue(m_stockCode);
    auto seq = requestParameterValue(m_meetingSeq);
    if (!code || !seq) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    // A missing tradeUserInfo adds no text and does not stop the request from being built.
    return "tc_mfuncno=500&tc_sfuncno=273&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("") + "&stock_code=" + *code
        + "&meeting_seq=" + *seq;
}

void RMQTVoteCodeViewController::parsResponseWithData(const Bytes& data, int)
{
    // When no answer set comes back, the method stops here: the rows and codes of the previous
    // answer stay in their arrays, but the table has already been taken away.
    m_tableData = firstAnswerSet(data, kUndecodable);
    if (!m_tableData)
        return;
    // The false answer for each name keys the rows by field name, which is why the loop below can
    // look up "en_refcode" directly.
    auto fields = votePickedFields(*m_tableData, { "vote_motion", "vote_info", "en_refcode", "meeting_seq" },
        [](const std::string&) { return false; });
    m_infoArray = voteFieldRows(*m_tableData, fields);
    // Emptied first, because setValue only adds and codes from the last answer would otherwise
    // remain. Bills with codes A, B, A then give the list A, B, while m_infoArray keeps all three
    // rows.
    m_refcodeArray.clear();
    for (auto& row : m_infoArray) {
        if (row.contains("en_refcode"))
            setValue(row.get("en_refcode").toString());
    }
    // Has to precede reloadData, since the table pointer is normally null at this point.
    initUI();
    m_tableView->reloadData();
}

void RMQTVoteCodeViewController::setValue(const std::string& code)
{
    if (std::find(m_refcodeArray.begin(), m_refcodeArray.end(), code) == m_refcodeArray.end())
        m_refcodeArray.push_back(code);
}

void RMQTVoteCodeViewController::initUI()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    // The title and its line survive a new request, so they are made once and only the text
    // changes with each answer. The table is rebuilt below them, starting at 40.
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<UILabel>(CGRectMake(0, 0, width, 40));
        m_titleLabel->setBackgroundColor(UIColor::clearColor());
        m_titleLabel->setTextAlignment(NSTextAlignmentCenter);
        view()->addSubview(m_titleLabel);
        m_titleLine = std::make_shared<UIView>(CGRectMake(0, 39, width, 0.5));
        m_titleLine->setBackgroundColor(UIColor::lightGrayColor());
        view()->addSubview(m_titleLine);
    }
    m_titleLabel->setText(m_infoArray.empty() ? kNoCode : kChooseCode);
    if (m_tableView)
        return;
    m_tableView = addVoteListTable(*this, CGRectMake(0, 40, width, view()->bounds().size.height - 40));
}

// Works on a copy of the stack's list and sets it back whole, so a screen below the top can be
// removed, which an ordinary pop cannot do. Without a stack, or when the screen is not on it,
// nothing changes.
void RMQTVoteCodeViewController::popViewController(const std::shared_ptr<UIViewController>& screen)
{
    auto stack = KAVMainNavigation::navigationController();
    if (!stack || !screen)
        return;
    auto screens = stack->viewControllers();
    auto found = std::find(screens.begin(), screens.end(), screen);
    if (found == screens.end())
        return;
    screens.erase(found);
    stack->setViewControllers(screens, false);
}

// MARK: Table

int RMQTVoteCodeViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_refcodeArray.size());
}

std::shared_ptr<UITableViewCell> RMQTVoteCodeViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kCellIdentifier);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        // Added only when the cell is made; adding it on each use would pile up lines in reused
        // cells. At 49.5 it lies on the lower edge of a row 50 high.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.frame().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->addSubview(line);
    }
    cell->textLabel()->setTextAlignment(NSTextAlignmentCenter);
    if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < m_refcodeArray.size())
        cell->textLabel()->setText(m_refcodeArray[indexPath.row]);
    return cell;
}

void RMQTVoteCodeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= m_refcodeArray.size())
        return;
    auto vote = std::make_shared<RMQTVoteViewController>();
    vote->init(m_infoArray, m_refcodeArray[indexPath.row], m_stockCode);
    vote->setExchange_type(m_exchangeType);
    // The stack may hold the last owner of this screen, so this pointer keeps it alive until the
    // method has finished.
    auto keep = sharedAs<UIViewController>();
    // The push comes first, so a stack of meetings, codes becomes meetings, codes, voting and then
    // meetings, voting. Going back from the voting leads to the meetings.
    pushControllerOnMainNavigation(vote);
    popViewController(keep);
}
