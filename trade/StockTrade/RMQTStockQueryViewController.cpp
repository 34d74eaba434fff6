/*
 * Asks for one kind of deal or order record and turns the answer into two parallel lists: short
 * cards for the table and full value rows for the detail screen. m_emQueryType chooses the
 * request, the card fields and whether there is a date bar. The bar's buttons write m_startDate
 * and m_stopDate, searchData checks them and calls makeRequest, and buildRequestString puts them
 * into the query. parsResponseWithData refills the lists and reloads the table. The field names
 * must be set with setArrayEnglishTitles before an answer arrives, because the lists are built
 * from them.
 */
#include "trade/StockTrade/RMQTStockQueryViewController.h"
#include "trade/kit/TradeFormParts.h"

#include "network/InfoReply.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "shell/ShellScreens.h"
#include "trade/StockTrade/RMQTTradeTableViewCell.h"
#include "trade/kit/KAVTradeQueryViewController.h"
#include "trade/kit/StockTradeNeighbours.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeRecordText.h"

#include <algorithm>

namespace {

std::shared_ptr<UILabel> barLabel(const std::string& text, CGRect frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(18));
    label->setTextColor(UIColor::rgb255(204, 204, 204));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> dateButton(const std::string& date, CGRect frame)
{
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setTitle(date, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(18));
    button->setTitleColor(UIColor::rgb255(51, 51, 51), UIControlStateNormal);
    button->setBackgroundColor(UIColor::clearColor());
    return button;
}

std::shared_ptr<UIImageView> editMark(double x)
{
    auto mark = std::make_shared<UIImageView>(CGRectMake(x, 41.5, 12, 12));
    mark->setImage(UIImage::imageNamed("trade_edit"));
    return mark;
}

}

std::shared_ptr<RMQTStockQueryViewController> RMQTStockQueryViewController::initWithType(int64_t kind)
{
    return std::make_shared<RMQTStockQueryViewController>(kind);
}

// MARK: Screen

void RMQTStockQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    compressData = true;
    const double width = UIScreen::mainScreen().bounds().size.width;
    double top = 0;
    if (isHistory()) {
        buildDateBar();
        top = kDateBarHeight;
    }
    // The table takes what the date bar leaves: with a content height of 500 it is 460 high from y
    // 0 for today's kinds, and 390 high from y 70 for history.
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, top, width, contentView->bounds().size.height - 40 - top), UITableViewStyle::Plain);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    contentView->addSubview(m_tableView);
}

void RMQTStockQueryViewController::buildDateBar()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const UIFont font = UIFont::systemFontOfSize(18);
    const double a = getFontSize("起始时间", font).width;
    const double l = getFontSize("0000-00-00", font).width;
    // With a width of 320 and a caption width a of 72, c is (320 - 36) / 2 = 142, the left edge of
    // the end date's column.
    const double c = (width - a / 2) / 2;

    m_viewDate = std::make_shared<UIView>(CGRectMake(0, 0, width, kDateBarHeight));
    m_viewDate->setBackgroundColor(UIColor::whiteColor());
    auto line = std::make_shared<UIView>(CGRectMake(0, 69, width, 1));
    line->setBackgroundColor(UIColor::rgb255(200, 200, 200));
    m_viewDate->addSubview(line);
    m_viewDate->addSubview(barLabel("起始时间", CGRectMake(10, 10, a, 25)));
    m_viewDate->addSubview(barLabel("截止时间", CGRectMake(c, 10, a, 25)));

    // The dates are set before the buttons are made, since their titles are taken from them. The
    // start is 30 times 86400 seconds before now, so the first search covers the last 30 days.
    NSDateFormatter formatter(kDateFormat);
    m_startDate = formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-30 * 86400.0));
    m_stopDate = formatter.stringFromDate(NSDate::date());
    m_btnStart = dateButton(m_startDate, CGRectMake(10, 35, l, 25));
    m_btnStart->addTarget(this, &RMQTStockQueryViewController::chooseBeginDate, UIControlEventTouchUpInside);
    m_viewDate->addSubview(m_btnStart);
    m_btnEnd = dateButton(m_stopDate, CGRectMake(c, 35, l, 25));
    m_btnEnd->addTarget(this, &RMQTStockQueryViewController::chooseEndDate, UIControlEventTouchUpInside);
    m_viewDate->addSubview(m_btnEnd);
    // Each mark sits 2 points right of its date: the start button spans 10 to l + 10 and the end
    // button c to c + l.
    m_viewDate->addSubview(editMark(l + 12));
    m_viewDate->addSubview(editMark(c + l + 2));

    // Halfway between the end date's mark and the bar's right margin.
    const double searchX = ((c + l + 2) + (width - 12)) / 2;
    m_btnSearch = std::make_shared<UIButton>(CGRectMake(searchX, 20, 30, 30), UIButtonType::Custom);
    m_btnSearch->setBackgroundImage(UIImage::imageNamed("trade_search"), UIControlStateNormal);
    m_btnSearch->addTarget(this, &RMQTStockQueryViewController::searchData, UIControlEventTouchUpInside);
    m_viewDate->addSubview(m_btnSearch);
    contentView->addSubview(m_viewDate);
}

// MARK: Date choice

void RMQTStockQueryViewController::chooseBeginDate(UIButton*) { chooseDate(1, m_startDate); }
void RMQTStockQueryViewController::chooseEndDate(UIButton*) { chooseDate(2, m_stopDate); }

// The slot number ties the panel to its field: 1 is the start date, 2 the end date.
// choicePickViewContent gets a slot back and stores the choice.
void RMQTStockQueryViewController::chooseDate(int slot, const std::string& text)
{
    openTradeDatePanel(*this, slot, text, kDateFormat, 0);
}

// Copies the picked date into both the member and the button title, so what is shown is what
// searchData sends. It sends nothing itself, and an unknown slot or a missing picker changes
// nothing.
void RMQTStockQueryViewController::choicePickViewContent(int slot)
{
    auto picker = datePicker(slot);
    if (!picker || (slot != 1 && slot != 2))
        return;
    const std::string text = NSDateFormatter(kDateFormat).stringFromDate(picker->date());
    if (slot == 1) {
        m_startDate = text;
        m_btnStart->setTitle(text, UIControlStateNormal);
    } else {
        m_stopDate = text;
        m_btnEnd->setTitle(text, UIControlStateNormal);
    }
}

void RMQTStockQueryViewController::searchData(UIButton* sender)
{
    // A range that fails the check sends nothing and leaves the button usable, so the user can
    // correct the dates and search at once. After a request the button rests for 3 seconds.
    if (!checkQueryDateRange(m_startDate, m_stopDate, kDateFormat))
        return;
    makeRequest();
    restQueryButton(sender, kSearchLockSeconds);
}

// MARK: Request and answer

std::optional<std::string> RMQTStockQueryViewController::buildRequestString()
{
    if (frameStatus != 0)
        return std::nullopt;
    const std::string session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    // The dates lose their dashes, yyyy-MM-dd becoming yyyyMMdd, and the start goes in under two
    // names, strdate and begin_date. For today's kinds the date bar is not built, both dates are
    // empty and the range is left out of the request.
    const std::string range = stringWithFormat("strdate=%@&enddate=%@&begin_date=%@", textWithout(m_startDate, '-'), textWithout(m_stopDate, '-'),
        textWithout(m_startDate, '-'));
    switch (m_emQueryType) {
    case TodayDeals:
        return "tc_mfuncno=500&tc_sfuncno=628&" + session + "&request_num=" + std::to_string(kMaxRecords);
    case HistoryDeals:
        return "tc_mfuncno=500&tc_sfuncno=10&" + session + "&" + range + "&count=" + std::to_string(kMaxRecords);
    case TodayOrders:
        return "tc_mfuncno=500&tc_sfuncno=627&" + session + "&request_num=" + std::to_string(kMaxRecords);
    case HistoryOrders:
        return "tc_mfuncno=500&tc_sfuncno=18&" + session + "&" + range + "&count=" + std::to_string(kMaxRecords);
    default:
        return std::nullopt;
    }
}

// Maps the card's fixed keys to the record fields of each kind: count, for example, is
// business_amount for today's deals, occur_amount for history deals and qty for both order kinds.
// An unknown key gives an empty name, which the parser skips like a key the kind lacks.
std::string RMQTStockQueryViewController::fieldForCardKey(const std::string& key) const
{
    if (key == "name")
        return "stock_name";
    if (key == "code")
        return "stkcode";
    if (key == "bs")
        return "~bsflag";
    const bool deals = m_emQueryType == TodayDeals || m_emQueryType == HistoryDeals;
    if (key == "price")
        return deals ? "business_price" : "price";
    if (key == "count")
        return m_emQueryType == TodayDeals ? "business_amount" : m_emQueryType == HistoryDeals ? "occur_amount" : "qty";
    if (key == "time") {
        switch (m_emQueryType) {
        case TodayDeals: return "business_time";
        case HistoryDeals: return "init_date";
        case TodayOrders: return "entrust_time";
        default: return "entrust_date";
        }
    }
    if (key == "status")
        return deals ? std::string() : "~entrust_status";
    if (key == "fare0")
        return m_emQueryType == HistoryDeals ? "fare0" : std::string();
    return {};
}

void RMQTStockQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    InfoReply reply = InfoReply::read(data, false);
    // On an error the lists are left as they were, so the cards of the last good answer stay on
    // screen.
    if (reply.error) {
        customAlert(*reply.error, "错误提示", "确定", std::nullopt);
        return;
    }
    auto& set = *reply.set;
    set.fetchFirst();
    if (frameStatus != 0)
        return;
    m_arrayChineseTitles.clear();
    m_arrayQueryList.clear();
    m_arrayQueryListMore.clear();
    // The lists are already empty here, so the reload clears old cards before the no-records
    // message shows.
    if (set.rowsAffected() == 0) {
        m_tableView->reloadData();
        showClearSuccess(KAVTradeQueryViewController::kNoRecords);
        return;
    }
    for (auto& name : m_arrayEnglishTitles) {
        // A field the answer lacks still gets an empty title, so title n keeps standing for value
        // n on the detail screen.
        const int64_t index = set.fieldsIndexWithName(name);
        m_arrayChineseTitles.push_back(index >= 0 ? set.getFieldDescAtIndex(index) : std::string());
    }
    static const char* const cardKeys[] = { "name", "code", "bs", "price", "count", "time", "status", "fare0" };
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        std::vector<std::string> values;
        // The detail row holds text passed through tradeFieldText; the card below takes the raw
        // field text.
        for (auto& name : m_arrayEnglishTitles)
            values.push_back(tradeFieldText(name, set.toStringWithFieldName(name).value_or("")));
        ValueDictionary card;
        for (const char* key : cardKeys) {
            const std::string field = fieldForCardKey(key);
            // A card key is filled only if the kind has a field for it and the creator asked for
            // that field; otherwise the key is absent from the card rather than empty.
            if (field.empty() || std::find(m_arrayEnglishTitles.begin(), m_arrayEnglishTitles.end(), field) == m_arrayEnglishTitles.end())
                continue;
            card.set(key, Value(set.toStringWithFieldName(field).value_or("")));
        }
        // Both lists grow by one per record, so a table row is a valid index into either.
        m_arrayQueryListMore.push_back(std::move(values));
        m_arrayQueryList.push_back(std::move(card));
    }
    m_tableView->reloadData();
}

// MARK: Cards

int RMQTStockQueryViewController::numberOfRowsInSection(UITableView&, int)
{
    return static_cast<int>(m_arrayQueryList.size());
}

std::shared_ptr<UITableViewCell> RMQTStockQueryViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "stockquerycell";
    auto cell = std::dynamic_pointer_cast<RMQTTradeTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = RMQTTradeTableViewCell::initWithStyle(UITableViewCellStyle::Default, identifier, m_emQueryType, kCardHeight);
    const size_t row = static_cast<size_t>(indexPath.row);
    if (row < m_arrayQueryList.size())
        cell->setData(m_arrayQueryList[row]);
    return cell;
}

void RMQTStockQueryViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A tap that lands while the list is being dragged deselects the row but opens nothing.
    if (tableView.isDragging())
        return;
    const size_t row = static_cast<size_t>(indexPath.row);
    if (row >= m_arrayQueryListMore.size())
        return;
    std::shared_ptr<UIViewController> screen;
    if (auto detail = ShellScreens::makeAs<RMQTStockQueryMoreViewControllerServices>("RMQTStockQueryMoreViewController", &screen)) {
        detail->setArrayTitles(m_arrayChineseTitles);
        detail->setArrayData(m_arrayQueryListMore[row]);
    }
    pushControllerOnMainNavigation(screen);
}
