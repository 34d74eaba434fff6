/*
 * Puts a bar of date buttons above the inherited query table and supplies the request text for the
 * current step. viewWillDidLoad sets the inherited options, makes room for the bar and sends the
 * opening request. Choosing a date takes two methods: chooseDate opens a sheet, and
 * actionSheetClickedButtonAtIndex takes the result over, linked to it by the sheet's tag and the
 * kept picker. frameStatus decides what buildRequestString returns. Both dates are held as text in
 * one format, which formatting, parsing and the range check share.
 */
#include "trade/StockTrade/RMQTBankHistoryViewController.h"

#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/KAVSheetPicker.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>

namespace {

constexpr const char* kBankDateFormat = "yyyy/MM/dd";

}

// Runs in two stages: without a loaded view it only causes the view to load and returns, since the
// code below adds subviews and needs that view. With a loaded view it sets the options and builds
// the bar once.
void RMQTBankHistoryViewController::viewWillDidLoad()
{
    if (!isViewLoaded()) {
        view();
        return;
    }
    KAVTradeQueryViewController::viewWillDidLoad();
    encryptData = true;
    compressData = true;
    T_pageSize = 100;
    willRequestDidLoad = false;
    // The bar doubles as the mark that the screen is built. Without this return a further call
    // would shrink the table by another 72 points and send the opening request again.
    if (m_bar)
        return;
    const double h = kBarHeight;
    // The table moves down by the bar's height and loses the same height, so its bottom edge stays
    // put: y 0 and height 500 become y 72 and height 428.
    if (m_tableView) {
        CGRect frame = m_tableView->frame();
        frame.origin.y += h;
        frame.size.height -= h;
        m_tableView->setFrame(frame);
    }
    // Step 0 has to be set before makeRequest, as it selects the opening request. That request
    // uses neither date, so it can go out before they are filled in.
    frameStatus = 0;
    makeRequest();

    NSDateFormatter formatter(kBankDateFormat);
    // The range starts out as the last 30 days; the interval is in seconds and negative to reach
    // back.
    startDate = formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-30 * 86400.0));
    stopDate = formatter.stringFromDate(NSDate::date());
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    // The two date buttons share what the fixed parts leave over. On a width of 320 each gets 100:
    // start spans 30 to 130, the second label begins at 135, end spans 160 to 260 and the query
    // button 270 to 310.
    const double w = (screenWidth - 120) / 2;
    m_bar = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth, h));
    m_bar->setBackgroundColor(UIColor::rgb255(240, 240, 240));
    m_bar->addSubview(makeQueryBarLabel("始", CGRectMake(5, 0, 20, h / 2)));
    startBtn = makeQueryDateButton(startDate, CGRectMake(30, 5, w, h / 2 - 6));
    startBtn->addTarget(this, &RMQTBankHistoryViewController::chooseBeginDate, UIControlEventTouchUpInside);
    m_bar->addSubview(startBtn);
    m_bar->addSubview(makeQueryBarLabel("止", CGRectMake(w + 35, 0, 20, h / 2)));
    stopBtn = makeQueryDateButton(stopDate, CGRectMake(w + 60, 5, w, h / 2 - 6));
    stopBtn->addTarget(this, &RMQTBankHistoryViewController::chooseEndDate, UIControlEventTouchUpInside);
    m_bar->addSubview(stopBtn);
    m_queryButton = UIButton::buttonWithType(UIButtonType::System);
    m_queryButton->setFrame(CGRectMake(screenWidth - 50, 5, 40, h / 2 - 6));
    m_queryButton->setTitle("查询", UIControlStateNormal);
    m_queryButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_queryButton->setBackgroundImage(UIImage::imageNamed("button_red_short.png"), UIControlStateNormal);
    m_queryButton->addTarget(this, &RMQTBankHistoryViewController::searchData, UIControlEventTouchUpInside);
    m_bar->addSubview(m_queryButton);
    m_bar->addSubview(makeQueryBarLabel("查询银行", CGRectMake(3, h / 2, 80, h / 2)));
    auto box = makeTradeChooserBox(CGRectMake(80, 40, screenWidth - 100, 30), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    box.button->addTarget(this, &RMQTBankHistoryViewController::showBankList, UIControlEventTouchUpInside);
    m_bankNameLabel = box.label;
    m_bar->addSubview(box.view);
    view()->addSubview(m_bar);
}

std::optional<std::string> RMQTBankHistoryViewController::buildRequestString()
{
    if (frameStatus == 0)
        return makeTradeRequestString(20);
    if (frameStatus != 1)
        return std::nullopt;
    // Step 1 extends the inherited query text with the dates; if the base class yields no text,
    // there is no request either.
    auto request = KAVTradeQueryViewController::buildRequestString();
    if (!request)
        return std::nullopt;
    return *request + "&" + stringWithFormat("begin_date=%@&enddate=%@&begin_date=%@", textWithout(startDate, '.'), textWithout(stopDate, '.'),
        textWithout(startDate, '.'));
}

void RMQTBankHistoryViewController::searchData(UIButton*)
{
    // A range that fails the check ends here, so the table and the request stay untouched.
    if (!checkQueryDateRange(startDate, stopDate, kBankDateFormat))
        return;
    if (m_tableView)
        m_tableView->startQuery(startDate + "|" + stopDate);
    makeRequest();
}

void RMQTBankHistoryViewController::chooseBeginDate(UIButton*) { chooseDate(1, startDate); }
void RMQTBankHistoryViewController::chooseEndDate(UIButton*) { chooseDate(2, stopDate); }

// The tag tells the sheet's answer which date is meant, 1 for the start and 2 for the end. The
// picker is a member because its date is read later, when the sheet is answered.
void RMQTBankHistoryViewController::chooseDate(int tag, const std::string& text)
{
    m_datePicker = std::make_shared<UIDatePicker>();
    m_datePicker->setDatePickerMode(UIDatePickerMode::Date);
    m_datePicker->setLocale("zh_CN");
    // If the text can't be parsed, the picker keeps its own initial date.
    if (auto date = NSDateFormatter(kBankDateFormat).dateFromString(text))
        m_datePicker->setDate(*date);
    auto sheet = std::make_shared<KAVSheetPicker>("请选择起始时期", m_datePicker, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->setTag(tag);
    sheet->showInView(contentView.get());
}

// Only button index 0 takes the picked date over. Text and button title change together, so the
// bar shows what the next query checks; choosing a date sends nothing by itself.
void RMQTBankHistoryViewController::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    if (!actionSheet || buttonIndex != 0 || !m_datePicker)
        return;
    std::string text = NSDateFormatter(kBankDateFormat).stringFromDate(m_datePicker->date());
    if (actionSheet->tag() == 1) {
        startDate = text;
        startBtn->setTitle(text, UIControlStateNormal);
    } else if (actionSheet->tag() == 2) {
        stopDate = text;
        stopBtn->setTitle(text, UIControlStateNormal);
    }
}
