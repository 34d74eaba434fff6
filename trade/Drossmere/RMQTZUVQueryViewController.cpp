/*
 * Runs eight kinds of query through one request-and-answer path and shows the result in a grid.
 * initWithType stores the type, takes its field list and then loads the view; viewDidLoad builds
 * the grid and either asks or puts up the date bar. buildRequestString empties the grid and
 * m_gridRows and writes the request for the type, and parsResponseWithData fills both again,
 * drawing titles and cells from the same field list. Dates and stock code are read when the
 * request is built, so a changed input counts from the next makeRequest on.
 */
#include "trade/Drossmere/RMQTZUVQueryViewController.h"

#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "trade/Drossmere/PledgeConventions.h"
#include "trade/kit/NewShareFormParts.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/RMQTTableView.h"

namespace {

// The types that need their own titles or conversions. The values are also positions in
// fieldsOfType and cases in buildRequestString, so a type is renumbered in all three places or in
// none.
constexpr int kEligibleType = 2;
constexpr int kRateType = 3;
constexpr int kFunderType = 6;

// What a market code reads as in the lists.
std::string queryMarketName(const std::string& market) { return market == "0" ? "深圳" : market == "1" ? "上海" : market; }

}

// The position of a list is the type it serves, and the order inside it is the column order.
// Fields that go to the first column are listed too and taken out while titles and rows are made:
// type 2 has 7 fields, loses stkcode and stock_name, and shows 5 columns.
const std::vector<std::string>& RMQTZUVQueryViewController::fieldsOfType(int type)
{
    static const std::vector<std::vector<std::string>> kFields {
        { "contract_id", "join_contract_id", "stkcode", "stock_name", "expire_year_rate", "init_date", "qty", "entrust_balance", "back_balance",
            "date_back", "srp_contract_status", "real_back_balance", "real_date_back", "real_year_rate", "bonus_amount", "bonus_balance",
            "sum_back_amount", "sum_back_balance", "interest_date", "report_id", "surplus_term", "market_value", "assure_price", "rate_mode",
            "stock_property", "margin_alert_ratio", "margin_treat_ratio", "market" },
        { "market", "init_date", "contract_id", "join_contract_id", "branch_no", "fund_account", "client_id", "stock_account", "stkcode", "stock_name",
            "expire_year_rate", "entrust_date", "qty", "entrust_balance", "back_balance", "date_back", "real_back_balance", "real_date_back",
            "real_year_rate", "bonus_amount", "bonus_balance", "sum_back_amount", "sum_back_balance", "report_id", "assure_price", "rate_mode",
            "stock_property", "assure_ratio", "margin_alert_ratio", "margin_treat_ratio" },
        { "market", "stkcode", "stock_name", "asset_price", "srp_assure_ratio", "margin_alert_ratio", "margin_treat_ratio" },
        { "market", "srp_kind_days", "srp_kind_name", "srp_interest_ratio" },
        { "ordersno", "curr_time", "entrust_status", "stkcode", "stock_name", "contract_id", "report_id", "qty", "entrust_balance", "back_balance",
            "date_back", "secuid", "entrust_type", "entrust_prop" },
        { "ordersno", "curr_date", "entrust_type", "secuid", "stkcode", "stock_name", "contract_id", "report_id", "qty", "entrust_balance",
            "back_balance", "date_back" },
        { "account_no", "funder_no", "funder_name", "pledgee_name", "company_no", "status" },
        { "stock_name", "stkcode", "secuid", "~bsflag", "price", "qty", "ordersno", "~market", "~entrust_status" },
    };
    static const std::vector<std::string> kNone;
    // A type outside 0 to 7 gets the empty list, as buildRequestString gives it no request.
    return type >= 0 && type < static_cast<int>(kFields.size()) ? kFields[static_cast<size_t>(type)] : kNone;
}

// MARK: Set-up

RMQTZUVQueryViewController::~RMQTZUVQueryViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this()));
}

void RMQTZUVQueryViewController::initWithType(int type, int status)
{
    m_emType = type;
    m_emStatus = status;
    m_arrayTitles.clear();
    // Type, status and fields must be in place before view() below, because loading the view runs
    // viewDidLoad, which reads them and may already send the request.
    m_arrayEnglishTitles = fieldsOfType(type);
    std::weak_ptr<const void> owner = weak_from_this();
    auto& centre = NSNotificationCenter::defaultCenter();
    // Keyboard notifications reach every observer, whichever screen the keyboard belongs to; both
    // handlers therefore check isTopScreen before they act.
    centre.addObserver(owner, UIKeyboardWillShowNotification, [this](const NSNotification&) { PreKeyboardWillShow(); });
    centre.addObserver(owner, UIKeyboardDidHideNotification, [this](const NSNotification&) { keyboardWillHide(); });
    view();
}

void RMQTZUVQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    compressData = true;
    setNavigationBackButton();
    removeToolbarForContent();
    view()->setBackgroundColor(UIColor::whiteColor());
    const double width = UIScreen::mainScreen().bounds().size.width;
    double top = 0;
    // Only this type gets the code field and m_keys. Both stay null for the others, which is why
    // the handlers below test them.
    if (m_emType == kEligibleType) {
        // Fills x 10 to 18, where the field begins, so the two look like one white box with a
        // margin before the icon.
        auto strip = std::make_shared<UIView>(CGRectMake(10, 2, 8, 34));
        strip->setBackgroundColor(UIColor::whiteColor());
        view()->addSubview(strip);
        m_textFieldStockCode = std::make_shared<UITextField>(CGRectMake(18, 2, 295, 34));
        m_textFieldStockCode->setBackgroundColor(UIColor::whiteColor());
        m_textFieldStockCode->setEnabled(true);
        auto icon = std::make_shared<UIImageView>(CGRectMake(0, 0, 20, 20));
        icon->setImage(UIImage::imageNamed("search_edittext_left_icon.png"));
        m_textFieldStockCode->setLeftView(icon);
        m_textFieldStockCode->setLeftViewMode(UITextFieldViewMode::Always);
        m_textFieldStockCode->setDelegate(sharedAs<UITextFieldDelegate>());
        m_textFieldStockCode->setTextColor(UIColor::blackColor());
        m_textFieldStockCode->setFont(UIFont::systemFontOfSize(18));
        m_textFieldStockCode->setClearButtonMode(UITextFieldViewMode::WhileEditing);
        m_textFieldStockCode->setPlaceholder("输入股票代码");
        m_textFieldStockCode->setKeyboardType(UIKeyboardType::NumberPad);
        view()->addSubview(m_textFieldStockCode);
        m_keys = std::make_unique<NewShareFormKeys>(*this, UIControl::Action(this, &RMQTZUVQueryViewController::Done));
        top = 34;
    }
    // The grid fills what the navigation bar leaves, below the code field when there is one.
    const double height = UIScreen::mainScreen().applicationFrame().size.height - 44 - top;
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, top, width, height));
    m_tableView->setTitleName("");
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setTileAligmentCenter(true);
    m_tableView->showTitleArrow(false);
    view()->addSubview(m_tableView);
    // Both branches need the grid made above: the bar shortens it, and building a request empties
    // it. With the bar no request goes out here, since the dates are first there to be chosen.
    if (m_emStatus == 1) {
        createTopDataView(kDateBarHeight);
        resetQueryDateViewFrame(kDateBarHeight);
    } else {
        makeRequest();
    }
}

void RMQTZUVQueryViewController::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

// MARK: Date bar

void RMQTZUVQueryViewController::createTopDataView(double h)
{
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    // Placed from the bottom up: on a screen 568 high a bar of 40 starts at 568 - 40 - 44 - 20 =
    // 464. A grid from 0 with a height of 504 ends there too once resetQueryDateViewFrame has
    // taken off 40.
    m_pickerViewDate = std::make_shared<UIView>(CGRectMake(0, screen.height - h - 44 - 20, screen.width, h));
    m_pickerViewDate->setBackgroundColor(UIColor::colorWithWhite(240.0 / 255, 1));
    NSDateFormatter formatter(kDateFormat);
    // The range starts 30 times 86400 seconds back: on 2024/03/31 it reads 2024/03/01 to
    // 2024/03/31.
    m_strStartDate = formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-30 * 86400.0));
    m_strStopDate = formatter.stringFromDate(NSDate::date());
    // The two date buttons share what 120 points of labels, gaps and query button leave. On a
    // width of 320 each is 100 wide: the start button covers 30 to 130, the stop button 160 to
    // 260, and the query button 270 to 310.
    const double u = (screen.width - 120) / 2;
    m_pickerViewDate->addSubview(makeQueryBarLabel("始", CGRectMake(5, 0, 20, h)));
    startBtn = makeQueryDateButton(m_strStartDate, CGRectMake(30, 5, u, h - 10));
    startBtn->addTarget(this, &RMQTZUVQueryViewController::chooseBeginDate, UIControlEventTouchUpInside);
    m_pickerViewDate->addSubview(startBtn);
    m_pickerViewDate->addSubview(makeQueryBarLabel("止", CGRectMake(u + 35, 0, 20, h)));
    stopBtn = makeQueryDateButton(m_strStopDate, CGRectMake(u + 60, 5, u, h - 10));
    stopBtn->addTarget(this, &RMQTZUVQueryViewController::chooseEndDate, UIControlEventTouchUpInside);
    m_pickerViewDate->addSubview(stopBtn);
    m_queryButton = UIButton::buttonWithType(UIButtonType::System);
    m_queryButton->setFrame(CGRectMake(screen.width - 50, 5, 40, h - 10));
    m_queryButton->setTitle("查询", UIControlStateNormal);
    m_queryButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_queryButton->setBackgroundImage(UIImage::imageNamed("button_red_short.png"), UIControlStateNormal);
    m_queryButton->addTarget(this, &RMQTZUVQueryViewController::searchData, UIControlEventTouchUpInside);
    m_pickerViewDate->addSubview(m_queryButton);
    view()->addSubview(m_pickerViewDate);
}

void RMQTZUVQueryViewController::resetQueryDateViewFrame(double height)
{
    CGRect frame = m_tableView->frame();
    // Takes the height off the present frame, so a second call would shorten the grid again; call
    // it once for each bar.
    frame.size.height -= height;
    m_tableView->setFrame(frame);
}

// Slot 1 is the start date and slot 2 the stop date; choicePickViewContent goes by the same
// numbers.
void RMQTZUVQueryViewController::chooseBeginDate(UIButton*) { openTradeDatePanel(*this, 1, m_strStartDate, kDateFormat, 0); }
void RMQTZUVQueryViewController::chooseEndDate(UIButton*) { openTradeDatePanel(*this, 2, m_strStopDate, kDateFormat, 0); }

void RMQTZUVQueryViewController::choicePickViewContent(int slot)
{
    auto picker = datePicker(slot);
    // Other slots end here, because the choices below treat whatever is not 1 as the stop date.
    // The new date is only stored and shown; it is sent when the query button is pressed.
    if (!picker || (slot != 1 && slot != 2))
        return;
    const std::string text = NSDateFormatter(kDateFormat).stringFromDate(picker->date());
    (slot == 1 ? m_strStartDate : m_strStopDate) = text;
    (slot == 1 ? startBtn : stopBtn)->setTitle(text, UIControlStateNormal);
}

void RMQTZUVQueryViewController::searchData(UIButton* sender)
{
    makeRequest();
    // Called without a sender, the rest falls on the bar's own button.
    restQueryButton(sender ? sender : m_queryButton.get(), kQueryRest);
}

// MARK: Stock code

void RMQTZUVQueryViewController::textFieldDidBeginEditing(UITextField& textField)
{
    if (&textField == m_textFieldStockCode.get()) {
        // Leaves word for PreKeyboardWillShow that the coming keyboard belongs to the code field
        // and needs the extra key. Another field withdraws that and has the key removed, if there
        // is one.
        m_bAddDone = true;
    } else if (m_keys) {
        m_bAddDone = false;
        m_keys->removeKey();
    }
}

void RMQTZUVQueryViewController::textFieldDidEndEditing(UITextField& textField)
{
    // Editing can end without the extra key being pressed; passing through Done takes the key away
    // in that case too.
    if (&textField == m_textFieldStockCode.get())
        Done();
}

// Judges only the text being put in, not the code that results, so no length is enforced here.
// Other fields take whatever is typed.
bool RMQTZUVQueryViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange, const std::string& replacement)
{
    // The code travels in the request: digits only.
    return &textField != m_textFieldStockCode.get() || Pledge::isDigits(replacement);
}

void RMQTZUVQueryViewController::PreKeyboardWillShow()
{
    if (!m_bAddDone || !m_keys || !isTopScreen())
        return;
    // The flag is used up at once: one start of editing brings one key, and a further keyboard
    // notification adds none.
    m_bAddDone = false;
    // The condition is handed over to be asked when the key is due, as the focus may have left the
    // code field by then.
    m_keys->showKeySoon([this] { return m_textFieldStockCode && m_textFieldStockCode->isFirstResponder(); });
}

void RMQTZUVQueryViewController::keyboardWillHide()
{
    // A keyboard put away on another screen is none of this one's business.
    if (!isTopScreen())
        return;
    // This is what sends a typed code. Done makes no request itself; it ends the editing, the
    // keyboard goes, and the notification leads here.
    makeRequest();
}

void RMQTZUVQueryViewController::Done(UIButton*)
{
    if (m_keys)
        m_keys->endEditing({ m_textFieldStockCode.get() });
}

bool RMQTZUVQueryViewController::isTopScreen()
{
    auto* stack = navigationController();
    // isViewLoaded comes first so that the test does not go on for a screen whose view is not
    // there yet; without a navigation controller the answer is no.
    return isViewLoaded() && stack && stack->topViewController().get() == this;
}

// MARK: Request and answer

std::optional<std::string> RMQTZUVQueryViewController::buildRequestString()
{
    // The old rows go when the request is built, not when the answer comes. parsResponseWithData
    // only appends, so it relies on this, and after a failed or empty answer m_gridRows stays
    // empty.
    if (m_tableView)
        m_tableView->RemoveAllContents();
    m_gridRows.clear();
    // The dates are kept as shown and lose their slashes for the request: 2024/03/31 is sent as
    // 20240331. Only types 1 and 5 use them, and they are empty unless the date bar was built.
    const std::string start = textWithout(m_strStartDate, '/');
    const std::string stop = textWithout(m_strStopDate, '/');
    switch (m_emType) {
    case 0:
        return Pledge::Request(406).add("srp_kind", "1").add("request_num", "50").text();
    case 1:
        return Pledge::Request(407).add("begin_date", start).add("end_date", stop).add("srp_kind", "1").add("request_num", "50").text();
    case 2:
        return Pledge::Request(401)
            .add("stock_code", m_textFieldStockCode ? m_textFieldStockCode->text() : std::string())
            .add("srp_kind", "1")
            .add("request_num", "50")
            .text();
    case 3:
        return Pledge::Request(411).add("srp_kind", "1").add("request_num", "50").text();
    case 4:
        return Pledge::Request(408).add("srp_kind", "1").add("request_num", "50").text();
    case 5:
        return Pledge::Request(409).add("srp_kind", "1").add("begin_date", start).add("end_date", stop).add("request_num", "50").text();
    case 6:
        return Pledge::Request(410).add("srp_kind", "1").add("request_num", "50").text();
    case 7:
        // The one request that starts from a ready text with the session added, instead of from a
        // function number. Its sign and unlist parts use names that the type's field list reads
        // back or marks with "~".
        return Pledge::Request::withStart("unlist=|market|&tc_mfuncno=500&sign=~bsflag&sort_direction=1&tc_sfuncno=15&" + Pledge::session())
            .add("request_num", "50")
            .text();
    default:
        return std::nullopt;
    }
}

void RMQTZUVQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = Pledge::answerSet(data);
    if (!set)
        return;
    // The titles, afresh for every answer. The first column shows the stock (or the market, or the
    // capital account), so its fields have no title; the rate list's titles stand over its own three columns.
    m_arrayTitles.clear();
    // The skips here must match the fields that the row loop below puts into name or code instead
    // of cells. If one side changed alone, the titles would stand over the wrong columns. Type 6
    // has 6 fields, skips account_no and gets 5 titles for 5 cells.
    for (auto& name : m_arrayEnglishTitles) {
        if (name == "stock_name" || name == "stkcode" || (m_emType == kRateType && name == "market") || (m_emType == kFunderType && name == "account_no"))
            continue;
        // The eligible stocks use fixed titles for these three ratios; in the other types the same
        // fields take the description that comes with the answer.
        if (m_emType == kEligibleType && name == "srp_assure_ratio") {
            m_arrayTitles.push_back("折算率");
        } else if (m_emType == kEligibleType && name == "margin_alert_ratio") {
            m_arrayTitles.push_back("警戒线");
        } else if (m_emType == kEligibleType && name == "margin_treat_ratio") {
            m_arrayTitles.push_back("处置线");
        } else {
            const int64_t field = set->fieldsIndexWithName(name);
            // A field missing from the answer keeps its place with an empty title, as its cell
            // does with an empty text.
            m_arrayTitles.push_back(field < 0 ? std::string() : set->getFieldDescAtIndex(field));
        }
    }
    // Ends before the grid is given titles or loaded: m_arrayTitles is already new, but there are
    // no rows to put under it.
    if (set->rowsAffected() == 0) {
        showAlertMessage(kNoRecords, std::nullopt);
        return;
    }
    // Read once from the login answer and used for each funder row; the account_no in the record
    // itself is not shown.
    const std::string capitalAccount = m_emType == kFunderType ? KAVTradeLoginAnswer::fundAccountOfKind("0").value_or("") : std::string();
    // Lives across the records, while name starts empty in each one. Types 3 and 6 list no
    // stkcode, so their code stays empty throughout.
    std::string code;
    for (bool more = set->fetchFirst(); more && !set->isEOF(); more = set->fetchNext()) {
        std::string name;
        std::vector<std::string> cells;
        for (auto& field : m_arrayEnglishTitles) {
            const auto value = set->toStringWithFieldName(field);
            if (field == "stock_name") {
                name = value.value_or("");
            } else if (field == "stkcode") {
                // A record without a code keeps the one before it.
                if (value && set->fieldsIndexWithName(field) >= 0)
                    code = *value;
            } else if (m_emType == kFunderType && field == "account_no") {
                name = capitalAccount;
            } else if (field == "market") {
                // The rate list has no stock to name, so the market takes the first column;
                // elsewhere it is an ordinary cell. Type 7's "~market" is a different name and is
                // listed as received.
                if (m_emType == kRateType)
                    name = queryMarketName(value.value_or(""));
                else
                    cells.push_back(queryMarketName(value.value_or("")));
            } else if (m_emType == kFunderType && field == "status") {
                // Only "0" is put into words; another status is shown as it came.
                cells.push_back(value.value_or("") == "0" ? "正常" : value.value_or(""));
            } else {
                cells.push_back(value.value_or(""));
            }
        }
        m_tableView->appendRowItems(cells, -1, name, code, std::vector<UIColor>(cells.size(), UIColor::darkGrayColor()));
        // After the grid has its row, since name and code were passed to it separately. For type 2
        // the grid gets 5 cells and m_gridRows 7 texts.
        cells.insert(cells.begin(), { name, code });
        m_gridRows.push_back(std::move(cells));
    }
    set->fetchFirst();
    // Names what the loop above has put into name: the market, the capital account or the stock.
    m_tableView->setTitleName(m_emType == kRateType ? "市场" : m_emType == kFunderType ? "资产账号" : "名称");
    m_tableView->appendTopTitles(m_arrayTitles);
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(m_arrayTitles);
    m_tableView->loadData();
}
