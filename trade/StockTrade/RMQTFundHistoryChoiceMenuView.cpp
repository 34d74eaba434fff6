/*
 * Draws a dimmed overlay with a white panel for picking a date range and a bank account, and turns
 * the choice into request pairs for a delegate. The constructor sets a default range, SetView
 * builds the controls from it, and SetBankData fills the account list. Call SetView before
 * SetBankData, because only an existing bank button receives the first bank's name. A date or bank
 * button opens a sheet carrying a tag, and actionSheetClickedButtonAtIndex uses that tag to decide
 * which value to store. ConfirmPressed reads the stored values, not the controls.
 */
#include "trade/StockTrade/RMQTFundHistoryChoiceMenuView.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeFormParts.h"

#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "uikit/KAVSheetPicker.h"

#include <algorithm>

namespace {

// The tags do two jobs: viewWithTag finds the fields and the bank button by them, and a sheet
// carries its opener's tag back to the click handler. They must stay distinct, and nonzero because
// 0 is the tag of an untagged view.
constexpr int kStartButtonTag = 1;
constexpr int kEndButtonTag = 2;
constexpr int kStartFieldTag = 3;
constexpr int kEndFieldTag = 4;
constexpr int kBankButtonTag = 5;

// If the named zone is not available, a fixed offset of 8 * 3600 = 28800 seconds east of GMT takes
// its place, so callers get a zone either way.
NSTimeZone shanghai() { return NSTimeZone::timeZoneWithName("Asia/Shanghai").value_or(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600)); }

// Gives the calendar day in Shanghai whatever zone the device is set to: 2024-03-01 17:00 GMT
// becomes "2024-03-02". The same text feeds the fields and, with the dashes removed, the request.
std::string dayText(const NSDate& date)
{
    NSDateFormatter formatter("yyyy-MM-dd");
    formatter.setTimeZone(shanghai());
    return formatter.stringFromDate(date);
}

}

RMQTFundHistoryChoiceMenuView::RMQTFundHistoryChoiceMenuView(const CGRect& frame) : UIView(frame)
{
    m_endDate = NSDate::date();
    // The start is derived from m_endDate rather than from a second clock reading, and in the same
    // zone that dayText prints in.
    m_startDate = NSCalendar(shanghai()).dateByAdding(m_endDate, 0, -1, 0);
    // The transparency belongs to the background colour alone; setting it on the view would fade
    // the panel too.
    setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.5));
}

void RMQTFundHistoryChoiceMenuView::SetView()
{
    // A second call must not build again, since it would stack another panel with the same tags on
    // top of the first.
    if (m_mainView)
        return;
    const CGSize size = bounds().size;
    const double width = size.width - 40;
    m_mainView = std::make_shared<UIView>(CGRectMake(20, (size.height - 200) / 2, width, 200));
    m_mainView->setBackgroundColor(UIColor::whiteColor());
    addSubview(m_mainView);

    auto header = std::make_shared<UIImageView>(CGRectMake(0, 0, width, 36));
    header->setImage(UIImage::imageNamed("tab"));
    m_mainView->addSubview(header);
    auto title = std::make_shared<UILabel>(CGRectMake(0, 0, width, 36));
    title->setText("历史转账查询");
    title->setTextColor(UIColor::whiteColor());
    title->setFont(UIFont::systemFontOfSize(22));
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setBackgroundColor(UIColor::clearColor());
    m_mainView->addSubview(title);

    // Lays out one row of label, field and button. With a panel width of 280 the label takes 56,
    // the field runs from 56 to 168, and the button from 173 to 275, leaving a 5 point margin on
    // each side of it.
    auto dateRow = [&](double y, const char* name, int fieldTag, int buttonTag, const NSDate& date) {
        auto label = std::make_shared<UILabel>(CGRectMake(0, y, width / 5, 30));
        label->setText(name);
        m_mainView->addSubview(label);
        auto field = std::make_shared<UITextField>(CGRectMake(width / 5, y, width * 2 / 5, 30));
        // The field is display only; its text changes through showDate, so it cannot drift from
        // the stored date by typing.
        field->setEnabled(false);
        field->setTag(fieldTag);
        field->setText(dayText(date));
        field->layer().setBorderWidth(0.5);
        field->layer().setBorderColor(UIColor::grayColor());
        field->layer().setCornerRadius(1);
        m_mainView->addSubview(field);
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(width * 3 / 5 + 5, y, width * 2 / 5 - 10, 30));
        button->setBackgroundImage(UIImage::imageNamed("buttonbg"), UIControlStateNormal);
        button->setTitle("选择日期", UIControlStateNormal);
        button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
        button->setTag(buttonTag);
        button->addTarget(this, &RMQTFundHistoryChoiceMenuView::ChooseDate, UIControlEventTouchUpInside);
        m_mainView->addSubview(button);
    };
    dateRow(42, " 起：", kStartFieldTag, kStartButtonTag, m_startDate);
    dateRow(82, " 至：", kEndFieldTag, kEndButtonTag, m_endDate);

    auto bankLabel = std::make_shared<UILabel>(CGRectMake(0, 122, width * 2 / 5, 30));
    bankLabel->setText(" 查询银行：");
    m_mainView->addSubview(bankLabel);
    auto bank = UIButton::buttonWithType(UIButtonType::Custom);
    bank->setFrame(CGRectMake(width * 2 / 5, 122, width * 3 / 5 - 5, 30));
    bank->setBackgroundImage(UIImage::imageNamed("pullDownButton"), UIControlStateNormal);
    bank->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    bank->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    bank->setTag(kBankButtonTag);
    bank->addTarget(this, &RMQTFundHistoryChoiceMenuView::ChooseBank, UIControlEventTouchUpInside);
    m_mainView->addSubview(bank);

    // Two half-width buttons at y 160 with height 40 fill the panel exactly to its bottom edge at
    // 200.
    auto panelButton = [&](const char* text, double x, void (RMQTFundHistoryChoiceMenuView::*action)(UIButton*)) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, 160, width / 2, 40));
        button->setBackgroundColor(UIColor::lightGrayColor());
        button->setTitle(text, UIControlStateNormal);
        button->addTarget(this, action, UIControlEventTouchUpInside);
        m_mainView->addSubview(button);
    };
    panelButton("取消", 0, &RMQTFundHistoryChoiceMenuView::CancelPressed);
    panelButton("确定", width / 2, &RMQTFundHistoryChoiceMenuView::ConfirmPressed);

    // The pickers are built once and reused by each sheet. One date picker serves both rows, so
    // the sheet's tag is what tells start from end.
    m_datePicker = std::make_shared<UIDatePicker>();
    m_datePicker->setDatePickerMode(UIDatePickerMode::Date);
    m_bankPicker = std::make_shared<UIPickerView>();
    m_bankPicker->setShowsSelectionIndicator(true);
    m_bankPicker->setDelegate(sharedAs<UIPickerViewDelegate>());
    m_bankPicker->setDataSource(sharedAs<UIPickerViewDataSource>());
}

void RMQTFundHistoryChoiceMenuView::setStartDate(NSDate date)
{
    m_startDate = date;
    showDate(kStartFieldTag, date);
}

void RMQTFundHistoryChoiceMenuView::setEndDate(NSDate date)
{
    m_endDate = date;
    showDate(kEndFieldTag, date);
}

// Before SetView there is no field to update and this does nothing; the date kept by the setter
// still appears, because SetView fills the rows from m_startDate and m_endDate.
void RMQTFundHistoryChoiceMenuView::showDate(int tag, NSDate date)
{
    if (auto field = std::dynamic_pointer_cast<UITextField>(m_mainView ? m_mainView->viewWithTag(tag) : nullptr))
        field->setText(dayText(date));
}

void RMQTFundHistoryChoiceMenuView::SetBankData(const std::vector<KAVBank>& banks)
{
    m_bankData = banks;
    // An index into the previous list means nothing in the new one, so the choice returns to the
    // first bank, which is also the name put on the button below.
    m_selectIndex = 0;
    if (m_bankPicker)
        m_bankPicker->reloadAllComponents();
    if (m_bankData.empty() || !m_mainView)
        return;
    if (auto button = std::dynamic_pointer_cast<UIButton>(m_mainView->viewWithTag(kBankButtonTag)))
        button->setTitle(stringWithFormat("  %@", m_bankData.front().name), UIControlStateNormal);
}

void RMQTFundHistoryChoiceMenuView::ChooseDate(UIButton* sender)
{
    if (!sender || !m_datePicker)
        return;
    auto sheet = std::make_shared<KAVSheetPicker>("请选择日期", m_datePicker, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    // The tapped button's tag, 1 or 2, travels with the sheet and later selects setStartDate or
    // setEndDate.
    sheet->setTag(sender->tag());
    sheet->showInView(this);
}

void RMQTFundHistoryChoiceMenuView::ChooseBank(UIButton*)
{
    if (!m_bankPicker)
        return;
    auto sheet = std::make_shared<KAVSheetPicker>("请选择账号", m_bankPicker, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->setTag(kBankButtonTag);
    sheet->showInView(this);
}

void RMQTFundHistoryChoiceMenuView::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    // Only button index 0 stores a choice; any other index leaves the dates and the bank as they
    // were.
    if (!actionSheet || buttonIndex != 0)
        return;
    switch (actionSheet->tag()) {
    case kStartButtonTag:
        setStartDate(m_datePicker->date());
        break;
    case kEndButtonTag:
        setEndDate(m_datePicker->date());
        break;
    case kBankButtonTag: {
        int row = m_bankPicker->selectedRowInComponent(0);
        // A picker with nothing selected reports -1, and the list may be empty. The sign is tested
        // first because a negative row cast to size_t would become a huge number.
        if (row < 0 || static_cast<size_t>(row) >= m_bankData.size())
            return;
        m_selectIndex = static_cast<size_t>(row);
        if (auto button = std::dynamic_pointer_cast<UIButton>(m_mainView->viewWithTag(kBankButtonTag)))
            button->setTitle(stringWithFormat("  %@", m_bankData[m_selectIndex].name), UIControlStateNormal);
        break;
    }
    default:
        break;
    }
}

std::string RMQTFundHistoryChoiceMenuView::titleForRow(UIPickerView&, int row, int)
{
    return row >= 0 && static_cast<size_t>(row) < m_bankData.size() ? m_bankData[row].name : std::string();
}

void RMQTFundHistoryChoiceMenuView::ConfirmPressed(UIButton*)
{
    // The range is checked here and not when a date is picked, so the user may pass through a
    // reversed range while changing both dates.
    if (!checkQueryDateRange(m_startDate, m_endDate))
        return;
    if (m_bankData.empty() || m_selectIndex >= m_bankData.size())
        return;
    // The delegate is held weakly; once it has been released, the press does nothing.
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    // The leading "&" lets the text be appended to other pairs. For 5 January to 5 February 2024
    // it starts "&strdate=20240105&enddate=20240205".
    delegate->Confirm(stringWithFormat("&strdate=%@&enddate=%@&fund_account=%@", textWithout(dayText(m_startDate), '-'), textWithout(dayText(m_endDate), '-'),
        plainParameterValue(m_bankData[m_selectIndex].fundAccound)));
}

void RMQTFundHistoryChoiceMenuView::CancelPressed(UIButton*)
{
    if (auto delegate = m_delegate.lock())
        delegate->Cancel();
}
