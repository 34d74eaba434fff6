/*
 * Sets a price alert for one stock: a high price, a low price and a daily percentage. On each
 * appearance setData fills the inputs from the app's alert list and a quote is requested for the
 * header. submitEdit checks the inputs, writes the alert to that list and sends it. frameStatus
 * selects both the request and the reading of its reply: 0 is the quote, 1 adds an alert, 2
 * changes one. setData decides between adding and changing through m_modify, so it has to run
 * before submitEdit.
 */
#include "market/RMQTYuJingEditViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/AppDelegate.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Images used as pattern colours: red for a rise, green for a fall, grey for no change and for two
// of the input borders.
constexpr const char* kAlertRed = "stocklist_bg_red.png";
constexpr const char* kAlertGreen = "stocklist_bg_green.png";
constexpr const char* kAlertGrey = "stocklist_bg_grey.png";

UIColor alertPattern(const char* name)
{
    return UIColor::colorWithPatternImage(UIImage::imageNamed(name));
}

double alertFloatValue(const std::string& text)
{
    // Reads as far as the text is a number and gives 0 when it does not start with one, so an
    // empty market id compares as 0.
    return std::strtod(text.c_str(), nullptr);
}

std::string alertText(const Value& dictionary, std::string_view key)
{
    return dictionary[key].toString();
}

// What an alert input may send: nothing, or digits with at most one "." (15 characters at most).
bool isAlertNumber(const std::string& value)
{
    // size() counts bytes, which here is the same as characters: any byte of a non-ASCII character
    // fails the digit test below. Empty text passes, because each target may be left out.
    if (value.size() > RMQTYuJingEditViewController::kMaximumInputLength)
        return false;
    bool point = false;
    for (char c : value) {
        if (c == '.' && !point)
            point = true;
        else if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::shared_ptr<UILabel> makeLabel(CGRect frame, const UIColor& colour, double size)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setTextColor(colour);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}

RMQTYuJingEditViewController::~RMQTYuJingEditViewController()
{
    // The network knows the requester by its plain address, so requests still under way have to be
    // cancelled before that address goes away.
    KAVNetwork::shareNetwork().cancelAllRequestOfTheObject(this);
    if (m_timerYuJingEdit)
        m_timerYuJingEdit->invalidate();
}

// MARK: Views

void RMQTYuJingEditViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("添加预警");
    setNavigationBackButton();
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 33, 23));
    holder->setBackgroundColor(UIColor::clearColor());
    auto search = UIButton::buttonWithType(UIButtonType::Custom);
    search->setFrame(CGRectMake(2, 0, 26, 23));
    search->setImage(UIImage::imageNamed("function_search.png"), UIControlStateNormal);
    // The button's target is cast to the base class because showTheStockFinder is a member of that
    // class.
    search->addTarget(static_cast<KAVViewControllers*>(this), &KAVViewControllers::showTheStockFinder, UIControlEventTouchUpInside);
    holder->addSubview(search);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(holder));
    layoutViews();
    // The decimal pad has no return key, so a tap on the view is what closes the keyboard.
    auto tap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTYuJingEditViewController::hideKeyBoard));
    view()->addGestureRecognizer(tap);
}

std::shared_ptr<UITextField> RMQTYuJingEditViewController::inputField(double y, const UIColor& borderColour)
{
    const double W = UIScreen::mainScreen().bounds().size.width;
    // The field runs from 134 to 25 points short of the right edge, 5 points below the top of its
    // row. On a 320-point screen that is 134 to 295, and the unit label that layoutViews adds
    // later covers its last 40 points.
    auto field = std::make_shared<UITextField>(CGRectMake(134, y + 5, W - 159, 36));
    // An empty view 5 points wide, shown at all times, keeps the text off the border.
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, 36)));
    field->setLeftViewMode(UITextFieldViewMode::Always);
    field->layer().setBorderWidth(0.5);
    field->layer().setCornerRadius(1);
    field->layer().setBorderColor(borderColour);
    field->setBackgroundColor(UIColor::whiteColor());
    field->setTextColor(UIColor::blackColor());
    field->setFont(UIFont::systemFontOfSize(18));
    field->setKeyboardType(UIKeyboardType::DecimalPad);
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    return field;
}

void RMQTYuJingEditViewController::layoutViews()
{
    // h is half the width, and b centres an 80-point block in the left half. For a width of 320, h
    // is 160 and b is 40: name and code start at 40, the price at 160, the change at 160 and the
    // percentage at 225.
    const double W = UIScreen::mainScreen().bounds().size.width, h = W / 2, b = (h - 80) / 2;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, W, 100));
    header->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    contentView->addSubview(header);
    m_labelName = makeLabel(CGRectMake(b, 20, h - b - 5, 30), UIColor::whiteColor(), 18);
    m_labelName->setNumberOfLines(0);
    m_labelName->setLineBreakMode(NSLineBreakByCharWrapping);
    m_labelCode = makeLabel(CGRectMake(b, 50, h - b, 30), UIColor::rgb255(102, 102, 102), 15);
    // The price label stays empty until a quote arrives, and submitEdit takes that emptiness to
    // mean that no quote has come yet.
    m_labelPrice = makeLabel(CGRectMake(h, 20, h, 30), UIColor::rgb255(236, 76, 72), 36);
    m_labelZD = makeLabel(CGRectMake(h, 50, (h - b) / 2, 30), UIColor::rgb255(85, 85, 85), 15);
    m_labelZDF = makeLabel(CGRectMake(h + (h - b) / 2 + 5, 50, (h - b) / 2, 30), UIColor::rgb255(85, 85, 85), 15);
    for (auto& label : { m_labelName, m_labelCode, m_labelPrice, m_labelZD, m_labelZDF })
        header->addSubview(label);

    const char* captions[] = { "股价上涨到", "股价下跌到", "日涨跌幅" };
    const char* units[] = { "元", "元", "%" };
    const double rows[] = { 120, 175, 230 };
    for (int i = 0; i < 3; ++i) {
        const double y = rows[i];
        auto caption = makeLabel(CGRectMake(25, y, 90, 40), UIColor::rgb255(51, 51, 51), 17);
        caption->setText(captions[i]);
        contentView->addSubview(caption);
        // Only the two price rows carry a sign; the percentage row has none.
        if (i < 2) {
            auto sign = makeLabel(CGRectMake(115, y, 14, 40), alertPattern(i == 0 ? kAlertRed : kAlertGreen), 17);
            sign->setText(i == 0 ? "+" : "－");
            sign->setAdjustsFontSizeToFitWidth(true);
            contentView->addSubview(sign);
        }
        // The row number decides which member the field is stored in: 0 is high, 1 low and 2
        // percent. The order of captions, units and rows above must keep to this, or a value is
        // sent as the wrong target.
        auto field = inputField(y, i == 0 ? UIColor::grayColor() : alertPattern(kAlertGrey));
        contentView->addSubview(field);
        (i == 0 ? m_textFieldHigh : i == 1 ? m_textFieldLow : m_textFieldPercent) = field;
        auto unit = makeLabel(CGRectMake(W - 65, y + 5, 40, 31), UIColor::grayColor(), 16);
        unit->setTextAlignment(NSTextAlignmentCenter);
        unit->setText(units[i]);
        contentView->addSubview(unit);
    }
    auto confirm = UIButton::buttonWithType(UIButtonType::Custom);
    confirm->setFrame(CGRectMake(10, 295, W - 20, 45));
    confirm->setBackgroundImage(UIImage::imageNamed("button_red_long.png"), UIControlStateNormal);
    confirm->setTitle("确认", UIControlStateNormal);
    confirm->addTarget(this, &RMQTYuJingEditViewController::submitEdit, UIControlEventTouchUpInside);
    contentView->addSubview(confirm);
}

void RMQTYuJingEditViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // Runs on each appearance, so text typed but not confirmed is replaced when the user comes
    // back from another screen.
    setData();
    frameStatus = 0;
    makeRequest();
}

void RMQTYuJingEditViewController::setData()
{
    // An alert counts as new until a match is found in the app's list below.
    m_modify = false;
    const std::string name = m_stock ? m_stock->name() : std::string();
    const std::string code = m_stock ? m_stock->code() : std::string();
    m_labelName->setText(name);
    m_labelCode->setText(code);
    // Counted in UTF-16 units, not bytes, since a Chinese character takes three bytes in UTF-8. A
    // name of 8 or more gets a 45-point label from 10 to 55, with room to wrap, and the code moves
    // down to start at 55.
    if (utf16Length(name) > 7) {
        CGRect f = m_labelName->frame();
        m_labelName->setFrame(CGRectMake(f.origin.x, 10, f.size.width, 45));
        CGRect c = m_labelCode->frame();
        m_labelCode->setFrame(CGRectMake(c.origin.x, 55, c.size.width, c.size.height));
    }
    // Cleared before the early return, so that without a stock or an app no input keeps an earlier
    // value.
    m_textFieldHigh->setText("");
    m_textFieldLow->setText("");
    m_textFieldPercent->setText("");
    auto app = AppDelegate::shared();
    if (!app || !m_stock)
        return;
    for (const auto& alert : app->arrayYuJing) {
        // The market id is compared as a number and the code as text. Both must match, because one
        // code can exist in several markets. The first match wins.
        if (int64_t(alertFloatValue(alertText(alert, "markid"))) != m_stock->marketID() || alertText(alert, "code") != code)
            continue;
        m_modify = true;
        // A target the alert does not have stays empty, so a change sends it empty as an add does.
        auto price = [&](const char* key) {
            // Prices are shown with three decimals, so "12.5" becomes "12.500", the most that
            // shouldChangeCharactersInRange lets the user type. The percentage below is shown as
            // stored.
            const std::string text = alertText(alert, key);
            return text.empty() ? text : stringWithFormat("%.3f", alertFloatValue(text));
        };
        m_textFieldHigh->setText(price("high"));
        m_textFieldLow->setText(price("low"));
        m_textFieldPercent->setText(alertText(alert, "percent"));
        break;
    }
}

// MARK: Requests

std::string RMQTYuJingEditViewController::alertCommand(const std::string& token, int64_t marketId, const std::string& code,
    const std::string& high, const std::string& low, const std::string& percent)
{
    // The values are told apart by position alone, so an empty target still keeps its comma, and
    // the percentage fills two places. Token T, market 1, code 600000, high 12.5, no low and 5
    // percent give "&cmdstr=T,1,600000,12.5,,5,5,15,1".
    return "&cmdstr=" + token + "," + std::to_string(marketId) + "," + code + "," + high + "," + low + "," + percent + "," + percent + ",15,1";
}

std::optional<std::string> RMQTYuJingEditViewController::buildRequestString()
{
    // No stock gives no request string at all, whereas an unknown status further down gives an
    // empty one.
    if (!m_stock)
        return std::nullopt;
    if (frameStatus == 0)
        return "tc_mfuncno=31000&tc_sfuncno=4&code=" + plainParameterValue(m_stock->code()) + "." + std::to_string(m_stock->marketID())
            + "&field=3|4|16|20|21|";
    if (frameStatus != 1 && frameStatus != 2)
        return std::string();
    // The inputs are read again from the fields here, so the request has to be built straight
    // after the checks in submitEdit. The code comes from the label, which the quote reply may
    // have rewritten since setData.
    auto app = AppDelegate::shared();
    const std::string token = app ? app->strTokenID : std::string();
    return std::string(frameStatus == 1 ? "tc_mfuncno=800&tc_sfuncno=3" : "tc_mfuncno=800&tc_sfuncno=6")
        + alertCommand(token, m_stock->marketID(), m_labelCode->text(), m_textFieldHigh->text(), m_textFieldLow->text(), m_textFieldPercent->text());
}

void RMQTYuJingEditViewController::showError(const std::string& message)
{
    customAlert(message, "错误提示", "确定", std::nullopt);
}

void RMQTYuJingEditViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    // An empty result means that the reply could not be read; an error sent by the server is a set
    // of its own and is shown with its own text. Both tests apply to quotes and confirmations
    // alike.
    if (sets.empty()) {
        showError("数据解析错误");
        return;
    }
    auto& set = *sets[0];
    if (set.isError()) {
        showError(set.getError().value_or(""));
        return;
    }
    if (frameStatus == 0) {
        set.moveToIndex(0);
        auto number = [&](std::string_view field) {
            auto value = set.toRMQTFloatWithFieldName(field);
            // A field missing from the reply counts as 0, which shows as unchanged.
            return value ? double(value->toFloat()) : 0.0;
        };
        const double z = number("zhd");
        // Changes within 0.000001 of zero count as unchanged, so rounding noise does not colour
        // the labels. The change decides the colour of all three labels and the plus sign of the
        // percentage: 0.12 with 1.2 percent shows "0.12" and "+1.20%" in red.
        const char* colour = z > 0.000001 ? kAlertRed : z < -0.000001 ? kAlertGreen : kAlertGrey;
        const std::string sign = z > 0.000001 ? "+" : "";
        for (auto& label : { m_labelPrice, m_labelZD, m_labelZDF })
            label->setTextColor(alertPattern(colour));
        m_labelName->setText(set.toStringWithFieldName("name").value_or(""));
        m_labelCode->setText(set.toStringWithFieldName("code").value_or(""));
        auto price = set.toRMQTFloatWithFieldName("zjcj");
        // A reply without a price leaves the label empty, and submitEdit goes on refusing to set
        // an alert.
        m_labelPrice->setText(price ? price->toString() : std::string());
        m_labelZD->setText(stringWithFormat("%.2f", z));
        m_labelZDF->setText(sign + stringWithFormat("%.2f%%", number("zdf")));
        return;
    }
    if (frameStatus == 1 || frameStatus == 2) {
        showClearSuccess(frameStatus == 1 ? "添加预警成功！" : "修改预警成功！");
        // Held weakly because the user may leave, and the screen be destroyed, before the delay is
        // over.
        std::weak_ptr<RMQTYuJingEditViewController> weak = self();
        PerformRequest::performAfterDelay(owner(), kLeaveDelay, [weak] {
            if (auto screen = weak.lock())
                screen->popSelfViewController();
        });
    }
}

void RMQTYuJingEditViewController::popSelfViewController()
{
    // Only the editor itself leaves: a user who went back already keeps the screen below.
    auto stack = KAVMainNavigation::navigationController();
    if (stack && stack->topViewController().get() == this)
        stack->popViewControllerAnimated(true);
}

// MARK: Confirm

void RMQTYuJingEditViewController::submitEdit(UIButton*)
{
    // Ends typing first, which also lets textFieldDidEndEditing move a lifted view back down.
    for (auto& field : { m_textFieldHigh, m_textFieldLow, m_textFieldPercent })
        field->endEditing(true);
    if (m_labelPrice->text().empty()) {
        showError("当前网络环境较差，请在价格显示后再设置预警");
        return;
    }
    const std::string high = m_textFieldHigh->text(), low = m_textFieldLow->text(), percent = m_textFieldPercent->text();
    // One target is enough; the others go out empty.
    if (high.empty() && low.empty() && percent.empty()) {
        showError("预警条件不能为空");
        return;
    }
    // The command is comma-separated inside one request value: only numbers may go into it.
    if (!isAlertNumber(high) || !isAlertNumber(low) || !isAlertNumber(percent)) {
        showError("预警条件只能填写数字");
        return;
    }
    auto app = AppDelegate::shared();
    const std::string token = app ? app->strTokenID : std::string();
    auto safeToken = requestParameterValue(token);
    // The token is the first value of the command, so a comma in it would shift all the values
    // after it. safeToken is used only to test whether the token can stand in a request. Without
    // an app the token is empty and the method ends here, which is why app needs no null check
    // below.
    if (token.empty() || !safeToken || token.find(',') != std::string::npos) {
        showError("未获取到推送标识，暂时无法设置预警");
        return;
    }
    ValueDictionary record;
    // The keys must be those that setData reads back, or the alert would not be found and shown
    // the next time.
    record.set("markid", Value(std::to_string(m_stock ? m_stock->marketID() : 0)));
    record.set("name", Value(m_labelName->text()));
    record.set("code", Value(m_labelCode->text()));
    record.set("price", Value(m_labelPrice->text()));
    record.set("high", Value(high));
    record.set("low", Value(low));
    record.set("percent", Value(percent));
    if (m_modify) {
        frameStatus = 2;
        // A changed alert is replaced where it stands, so the list keeps its order and gains no
        // second entry for the stock.
        for (auto& alert : app->arrayYuJing)
            if (alertText(alert, "markid") == alertText(Value(record), "markid") && alertText(alert, "code") == m_labelCode->text()) {
                alert = Value(record);
                break;
            }
    } else {
        frameStatus = 1;
        app->arrayYuJing.push_back(Value(std::move(record)));
    }
    // frameStatus is set by now, and buildRequestString picks the add or the change command by it.
    makeRequest();
}

void RMQTYuJingEditViewController::hideKeyBoard(UIGestureRecognizer*)
{
    for (auto& field : { m_textFieldHigh, m_textFieldLow, m_textFieldPercent })
        field->endEditing(true);
}

// MARK: Typing

bool RMQTYuJingEditViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange, const std::string& replacement)
{
    // Allows up to 15 characters with one point and three decimals. The range is not used: the
    // checks count the new text as added to the current one. With "12.3" present, a pasted "45"
    // passes (4 - 2 + 2 = 4) and "456" does not. A paste may hold digits only, so "12.5" is
    // refused as a paste.
    const std::string current = textField.text();
    const size_t point = current.find('.');
    // The flag is shared by the three fields, so it is cleared whenever the current text has no
    // point; otherwise a point typed in one field would block the next.
    if (point == std::string::npos)
        m_bHaveDian = false;
    // Empty text is a deletion and is allowed even at full length.
    if (replacement.empty())
        return true;
    // Every character is judged, so a pasted "1&=" is refused as a whole.
    if (replacement.size() > 1)
        return std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; })
            && current.size() + replacement.size() <= kMaximumInputLength && (point == std::string::npos || current.size() - point + replacement.size() <= 4);
    // Exactly one byte is left here; a typed non-ASCII character is longer in UTF-8 and has been
    // refused above.
    const char c = replacement[0];
    if ((c < '0' || c > '9') && c != '.')
        return false;
    if (current.size() >= kMaximumInputLength)
        return false;
    if (c == '.') {
        if (point != std::string::npos || m_bHaveDian)
            return false;
        m_bHaveDian = true;
        return true;
    }
    // The difference counts the point and the decimals present: "12.34" gives 3 and takes one more
    // digit, "12.345" gives 4 and takes none.
    return point == std::string::npos || current.size() - point < 4;
}

void RMQTYuJingEditViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // Taken once, before the first lift, so that a view already moved up is never mistaken for its
    // resting place.
    if (!m_restingY)
        m_restingY = view()->frame().origin.y;
    // Keeps the edited field above the bottom 216 points of the view. In a view 416 points high,
    // the percentage field at 235 gives 275 - 200 = 75 points of lift; the high field at 125 gives
    // -35 and nothing moves. The lift is taken from the resting position, so lifts do not add up.
    const double lift = (textField.frame().origin.y + 40) - (view()->frame().size.height - 216);
    if (lift <= 0)
        return;
    CGRect frame = view()->frame();
    frame.origin.y = *m_restingY - lift;
    UIView::animateWithDuration(0.3, [this, frame] { view()->setFrame(frame); });
}

bool RMQTYuJingEditViewController::textFieldShouldReturn(UITextField& textField)
{
    textField.endEditing(true);
    return true;
}

void RMQTYuJingEditViewController::textFieldDidEndEditing(UITextField&)
{
    // Unset means that no field has been edited yet, so there is nothing to move back.
    if (!m_restingY)
        return;
    CGRect frame = view()->frame();
    frame.origin.y = *m_restingY;
    UIView::animateWithDuration(0.3, [this, frame] { view()->setFrame(frame); });
}

// MARK: Timer

void RMQTYuJingEditViewController::startYuJingEditTimer()
{
    // If the timer already runs, a second start refreshes at once. A new timer first fires after
    // one full interval, and an interval of 0 or less means no automatic refresh.
    if (m_timerYuJingEdit) {
        m_timerYuJingEdit->fire();
        return;
    }
    if (autoRequestIntervel <= 0)
        return;
    std::weak_ptr<RMQTYuJingEditViewController> weak = self();
    m_timerYuJingEdit = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(), [weak](NSTimer&) {
        if (auto screen = weak.lock())
            screen->onTimerRefreshYJEdit();
    }, true);
}

void RMQTYuJingEditViewController::stopYuJingEditTimer()
{
    if (m_timerYuJingEdit) {
        m_timerYuJingEdit->invalidate();
        m_timerYuJingEdit = nullptr;
    }
    // Also cancels the delayed return that a successful confirm schedules, as it is registered for
    // the same owner.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(owner());
}

void RMQTYuJingEditViewController::onTimerRefreshYJEdit()
{
    auto app = AppDelegate::shared();
    // Skips this tick without a working network or while the left controller is shown; the timer
    // keeps running and the next tick tries again.
    if (!KAVNetwork::shareNetwork().isNetWorkingNormal() || (app && app->bShowLeftController))
        return;
    // Status 0 refreshes the header labels only, so whatever the user has typed in the inputs
    // stays.
    frameStatus = 0;
    makeRequest();
}
