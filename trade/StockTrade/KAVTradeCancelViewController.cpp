/*
 * Shows cancellable orders as cards and cancels the ticked ones in sequence. frameStatus tells
 * both the request builder and the answer handler which step is on, so it is set before
 * makeRequest. Ticks reach the screen as notifications from the cards and gather in a list shared
 * with them; on confirmation a copy of that list becomes the run, and an index moves through it
 * with each good answer. The last answer asks for the list again, while an error ends the run and
 * drops the ticks.
 */
#include "trade/StockTrade/KAVTradeCancelViewController.h"

#include "network/InfoReply.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/StockTrade/RMQTTradeTableViewCell.h"

#include <algorithm>

namespace {

// The card keys and the list fields they come from.
const std::pair<const char*, const char*> kCardFields[] = { { "name", "stock_name" }, { "code", "stkcode" }, { "bs", "~bsflag" },
    { "price", "price" }, { "count", "qty" }, { "time", "report_time" }, { "status", "~entrust_status" }, { "no", "ordersno" } };

// Works on either decoder because both offer the same cursor calls. The first row with this secuid
// wins, and the set's cursor stays where the search stopped, so callers must not rely on its
// position.
template<typename Set>
std::string fundIdOf(Set& set, const std::string& secuid)
{
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        if (set.toStringWithFieldName("secuid").value_or("") == secuid)
            return set.toStringWithFieldName("fundid").value_or("");
    }
    return {};
}

// The fund account of a shareholder account of the logged-in account; empty when it has none.
std::string fundIdForSecuid(const std::string& secuid)
{
    // The login's rows lie under one key but in one of two decoder types, so each type is asked
    // for in turn.
    auto& store = KAVParamter::shareParamter();
    if (auto set = store.getObjectForKey<KAVTCRS>("tradeUserTCRS"))
        return fundIdOf(*set, secuid);
    if (auto set = store.getObjectForKey<RMQTTCRS>("tradeUserTCRS"))
        return fundIdOf(*set, secuid);
    return {};
}

}

KAVTradeCancelViewController::~KAVTradeCancelViewController() = default;

void KAVTradeCancelViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    compressData = true;
    // Both the registration and the handler hold the screen weakly: observing does not keep it
    // alive, and a tick notice that comes after it has gone does nothing.
    std::weak_ptr<KAVTradeCancelViewController> weak = sharedAs<KAVTradeCancelViewController>();
    NSNotificationCenter::defaultCenter().addObserver(weak, RMQTTradeTableViewCell::kCheckedNotification, [weak](const NSNotification& note) {
        if (auto screen = weak.lock())
            screen->orderSNoChecked(note);
    });
    // The order matters: cancelRequest reads the stored rows by position, with ordersno at 5,
    // market at 8 and secuid at 9. A field moved or inserted here needs the same change there.
    m_arrayEnglishTitles = { "stock_name", "stkcode", "~bsflag", "price", "qty", "ordersno", "report_time", "~entrust_status", "market", "secuid" };

    const double width = UIScreen::mainScreen().bounds().size.width;
    // The table leaves 105 points for the button and its margins. With a content height of 505 it
    // is 400 high, and the button runs from 410 to 455.
    const double height = contentView->bounds().size.height - 40 - 45 - 20;
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, width, height), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    contentView->addSubview(m_tableView);

    m_cancelButton = std::make_shared<UIButton>(CGRectMake(10, height + 10, width - 20, 45), UIButtonType::Custom);
    m_cancelButton->setTitle("撤单", UIControlStateNormal);
    m_cancelButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_cancelButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    m_cancelButton->addTarget(this, &KAVTradeCancelViewController::confirmCommit, UIControlEventTouchUpInside);
    contentView->addSubview(m_cancelButton);
}

// MARK: Requests

void KAVTradeCancelViewController::queryCommit()
{
    // Must come before makeRequest, because buildRequestString and the answer handler choose by
    // it. The ticks are left alone, so they outlive a reload.
    frameStatus = kListStep;
    makeRequest();
}

void KAVTradeCancelViewController::confirmCommit(UIButton*)
{
    if (m_arrayNo->empty()) {
        setClickButtonCancel(nullptr);
        customAlert(kNothingTicked, "提示", "确定", std::nullopt);
        return;
    }
    std::string message = "您是要撤销单号为：";
    for (auto& number : *m_arrayNo)
        message += number + " ";
    message += "的委托单吗？";
    // The run walks the numbers ticked now; ticks changed while it runs count for the next run.
    auto numbers = *m_arrayNo;
    std::weak_ptr<KAVTradeCancelViewController> weak = sharedAs<KAVTradeCancelViewController>();
    // Nothing is sent before OK. The run and its index are set only here, so declining the box
    // changes no state.
    setClickButtonOK([weak, numbers] {
        if (auto screen = weak.lock()) {
            screen->m_runNumbers = numbers;
            screen->m_iCancelCount = 0;
            screen->callRequest();
        }
    });
    setClickButtonCancel(nullptr);
    customAlert(message, "信息确认", "确定", std::string("取消"));
}

// Sends the cancel for the number at the current index. An index outside the run does nothing,
// which also covers an empty run.
void KAVTradeCancelViewController::callRequest()
{
    if (m_iCancelCount < 0 || static_cast<size_t>(m_iCancelCount) >= m_runNumbers.size())
        return;
    m_strCancelNo = m_runNumbers[static_cast<size_t>(m_iCancelCount)];
    frameStatus = kCancelStep;
    // Built here just to test it: buildRequestString builds the same request for sending, but
    // could only return nothing, without a message to the user.
    if (!cancelRequest()) {
        // A value that would change the request's structure cannot be sent: the run stops.
        fail(InfoReply::kUndecodable);
        return;
    }
    makeRequest();
}

std::optional<std::string> KAVTradeCancelViewController::cancelRequest() const
{
    std::string market;
    std::string secuid;
    for (auto& row : m_arrayQueryListMore) {
        // The size test guards the fixed positions 5, 8 and 9. The first row with the number
        // supplies the market and shareholder account, as the ticks carry the number alone.
        if (row.size() == m_arrayEnglishTitles.size() && row[5] == m_strCancelNo) {
            market = row[8];
            secuid = row[9];
            break;
        }
    }
    // Each value that goes into the request is checked, and one refusal gives up the whole cancel
    // rather than sending it with a part left out.
    auto number = requestParameterValue(m_strCancelNo);
    auto safeMarket = requestParameterValue(market);
    auto safeSecuid = requestParameterValue(secuid);
    auto fundid = requestParameterValue(fundIdForSecuid(secuid));
    if (!number || !safeMarket || !safeSecuid || !fundid)
        return std::nullopt;
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    return "tc_mfuncno=500&tc_sfuncno=625&" + session + "&fundid=" + *fundid + "&ordersno=" + *number + "&market=" + *safeMarket
        + "&secuid=" + *safeSecuid;
}

std::optional<std::string> KAVTradeCancelViewController::buildRequestString()
{
    if (frameStatus == kListStep) {
        const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
        return "tc_mfuncno=500&tc_sfuncno=626&" + session + "&unlist=|market|&sign=~bsflag&position=poststr";
    }
    if (frameStatus == kCancelStep)
        return cancelRequest();
    return std::nullopt;
}

// MARK: Answers

void KAVTradeCancelViewController::parsResponseWithData(const Bytes& data, int)
{
    InfoReply reply = InfoReply::read(data, false);
    // Errors are handled before the step is looked at, so a failed list request drops the ticks
    // just as a failed cancel does.
    if (reply.error) {
        fail(*reply.error);
        return;
    }
    if (frameStatus == kListStep) {
        tradeCancelParsResponseWithData(reply.set);
        return;
    }
    if (frameStatus != kCancelStep)
        return;
    // The index still points at the order just answered. With 3 numbers, the answers at 0 and 1
    // give 1 and 2, so the run goes on; at 2 the sum is 3 and the run ends.
    if (static_cast<size_t>(m_iCancelCount + 1) >= m_runNumbers.size()) {
        setClickButtonCancel(nullptr);
        customAlert(kSubmitted, "提示", "确定", std::nullopt);
        // The run's orders are done; orders ticked while it ran stay ticked for the next run.
        auto& ticked = *m_arrayNo;
        // Must run before m_runNumbers is cleared, since it reads the numbers to remove from
        // there. queryCommit then puts frameStatus back to the list step.
        for (auto& number : m_runNumbers)
            ticked.erase(std::remove(ticked.begin(), ticked.end(), number), ticked.end());
        m_runNumbers.clear();
        queryCommit();
        return;
    }
    // Move on first: callRequest takes its number from the new index.
    ++m_iCancelCount;
    callRequest();
}

void KAVTradeCancelViewController::fail(const std::string& message)
{
    // Emptied in place, not replaced, because the cards hold this same vector and would go on
    // reading the old one.
    m_arrayNo->clear();
    m_runNumbers.clear();
    // The cards show the ticks just dropped.
    if (m_tableView)
        m_tableView->reloadData();
    setClickButtonCancel(nullptr);
    customAlert(message, "错误提示", "确定", std::nullopt);
}

// Builds two vectors in the same row order: the cards' values by key, and the raw values by
// position for cancelRequest. They replace the old ones only when complete. The set must not be
// null and the table must exist.
void KAVTradeCancelViewController::tradeCancelParsResponseWithData(const std::shared_ptr<RMQTTCRS>& set)
{
    std::vector<ValueDictionary> cards;
    std::vector<std::vector<std::string>> rows;
    for (bool more = set->fetchFirst(); more && !set->isEOF(); more = set->fetchNext()) {
        ValueDictionary card;
        for (auto& [key, field] : kCardFields)
            card.set(key, Value(set->toStringWithFieldName(field).value_or("")));
        std::vector<std::string> values;
        // A missing field becomes an empty string, so each row has one value per title and passes
        // the size test in cancelRequest.
        for (auto& field : m_arrayEnglishTitles)
            values.push_back(set->toStringWithFieldName(field).value_or(""));
        cards.push_back(std::move(card));
        rows.push_back(std::move(values));
    }
    m_arrayQueryList = std::move(cards);
    m_arrayQueryListMore = std::move(rows);
    m_tableView->reloadData();
}

void KAVTradeCancelViewController::orderSNoChecked(const NSNotification& notification)
{
    // Ticks are kept in the order they were made, which is also the order of the cancels.
    // Unticking removes every copy of the number.
    const std::string number = notification.userInfo.get("no").toString();
    auto& ticked = *m_arrayNo;
    if (notification.userInfo.boolForKey("check"))
        ticked.push_back(number);
    else
        ticked.erase(std::remove(ticked.begin(), ticked.end(), number), ticked.end());
}

// MARK: Table

int KAVTradeCancelViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_arrayQueryList.size());
}

std::shared_ptr<UITableViewCell> KAVTradeCancelViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "cancelcell";
    auto cell = std::dynamic_pointer_cast<RMQTTradeTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = RMQTTradeTableViewCell::initWithStyle(UITableViewCellStyle::Default, identifier, 4, kRowHeight);
    // A reused card still belongs to another order, so the tick list and the data are set on each
    // call, not just on a new card.
    cell->setArrayData(m_arrayNo);
    const size_t row = static_cast<size_t>(indexPath.row);
    if (row < m_arrayQueryList.size())
        cell->setData(m_arrayQueryList[row]);
    return cell;
}

void KAVTradeCancelViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A tap anywhere on the row toggles its tick.
    if (auto cell = std::dynamic_pointer_cast<RMQTTradeTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->clickCheckBox(nullptr);
}
