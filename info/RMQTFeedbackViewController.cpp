/*
 * Collects a feedback type, a phone number and a text, sends them and reports the outcome in a
 * small notice box. submit checks the input, opens a notice that stays up and calls makeRequest,
 * so each outcome has to close that notice again. After a confirmed reply a chain of delayed calls
 * runs from NowIsSend through FeedbackSuccess to onBack. The text view holds its placeholder as
 * ordinary text; m_isinput records whether it has been cleared for typing, and the keyboard
 * handlers switch between the two states.
 */
#include "info/RMQTFeedbackViewController.h"

#include "network/KAVCoder.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"

#include <algorithm>

namespace {

// Blank means space, tab, CR and LF here. In "  ab \n" the first kept index is 2 and the last 3,
// so 3 - 2 + 1 = 2 characters are copied. Once a first one is found a last one exists too, hence
// the single npos test.
std::string trimmedFeedback(const std::string& text)
{
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

// The notice is shown as a window of its own, outside this controller's view, so it has to be
// closed here if the screen goes away while it is up.
RMQTFeedbackViewController::~RMQTFeedbackViewController()
{
    closeBox(showTradeControllerAlertView2);
}

// MARK: Set-up

void RMQTFeedbackViewController::viewWillDidLoad()
{
    fontSize = 16;
    setNavigationBackButton();
    CGRect frame = contentView->frame();
    frame.size.height += toolbar->frame().size.height;
    contentView->setFrame(frame);
    m_scrollView = std::make_shared<UIScrollView>(contentView->bounds());
    m_scrollView->setBackgroundColor(UIColor::whiteColor());
    m_scrollView->setScrollEnabled(true);
    m_scrollView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTFeedbackViewController::handleSingleTapFrom)));
    contentView->addSubview(m_scrollView);
    setTitle("问题反馈");
    buildControls();
    m_isinput = false;
    auto& centre = NSNotificationCenter::defaultCenter();
    // The handlers capture a bare this; selfOwner() supplies the weak pointer that goes with them.
    // That pointer is empty until a shared_ptr owns the controller, so this step can't move into a
    // constructor.
    centre.addObserver(selfOwner(), UIKeyboardDidShowNotification, [this](const NSNotification& n) { keyboardWasShown(n); });
    centre.addObserver(selfOwner(), UIKeyboardWillHideNotification, [this](const NSNotification& n) { keyboardWillBeHidden(n); });
}

void RMQTFeedbackViewController::buildControls()
{
    // The rows are placed by fixed offsets: type 15 to 55, phone 65 to 105, caption 105 to 145,
    // text 145 to 295. Changing one height means shifting those below. The submit button hangs
    // from the screen's height instead, at H - 120.
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double W = screen.width, H = screen.height;

    auto typeRow = std::make_shared<UIView>(CGRectMake(15, 15, W - 30, 40));
    auto background = std::make_shared<UIImageView>(typeRow->bounds());
    background->setImage(UIImage::imageNamed("input1")->stretchableImageWithLeftCapWidth(10, 10));
    typeRow->addSubview(background);
    auto mark = std::make_shared<UIImageView>(CGRectMake(W - 50, 14, 14, 10));
    mark->setImage(UIImage::imageNamed("input_pulldown.png"));
    typeRow->addSubview(mark);
    auto caption = std::make_shared<UILabel>(CGRectMake(5, 3, 86, 34));
    caption->setText("反馈类型");
    caption->setFont(UIFont::systemFontOfSize(15));
    caption->setTextColor(UIColor::colorWithWhite(0.6, 1));
    caption->setBackgroundColor(UIColor::whiteColor());
    typeRow->addSubview(caption);
    m_txtfieldTitle = std::make_shared<UILabel>(CGRectMake(80, 3, 180, 34));
    m_txtfieldTitle->setFont(UIFont::systemFontOfSize(14));
    m_txtfieldTitle->setTextColor(UIColor::colorWithWhite(0.2, 1));
    m_txtfieldTitle->setBackgroundColor(UIColor::whiteColor());
    m_txtfieldTitle->setText(kFeedbackTypes[0]);
    typeRow->addSubview(m_txtfieldTitle);
    auto typeButton = UIButton::buttonWithType(UIButtonType::Custom);
    typeButton->setFrame(typeRow->bounds());
    typeButton->setBackgroundColor(UIColor::clearColor());
    typeButton->titleLabel()->setFont(UIFont::systemFontOfSize(fontSize));
    typeButton->addTarget(this, &RMQTFeedbackViewController::selectTypeForTitle, UIControlEventTouchUpInside);
    typeRow->addSubview(typeButton);
    m_scrollView->addSubview(typeRow);

    m_textFieldPhone = std::make_shared<UITextField>(CGRectMake(15, 65, W - 30, 40));
    m_textFieldPhone->setBackgroundColor(UIColor::whiteColor());
    m_textFieldPhone->setKeyboardType(UIKeyboardType::NumberPad);
    m_textFieldPhone->setPlaceholder("请输入手机号码");
    m_textFieldPhone->setFont(UIFont::systemFontOfSize(15));
    m_textFieldPhone->setTextColor(UIColor::colorWithWhite(0.2, 1));
    // The empty 80-point left view pushes the typed text clear of the caption, which spans 5 to
    // 75.
    m_textFieldPhone->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 80, 40)));
    m_textFieldPhone->setLeftViewMode(UITextFieldViewMode::Always);
    m_textFieldPhone->layer().setBorderWidth(0.5);
    m_textFieldPhone->layer().setBorderColor(UIColor::grayColor());
    m_textFieldPhone->layer().setCornerRadius(2);
    m_textFieldPhone->setDelegate(sharedAs<UITextFieldDelegate>());
    auto phoneCaption = std::make_shared<UILabel>(CGRectMake(5, 0, 70, 40));
    phoneCaption->setText("手机号码");
    phoneCaption->setFont(UIFont::systemFontOfSize(15));
    phoneCaption->setTextColor(UIColor::colorWithWhite(0.6, 1));
    phoneCaption->setBackgroundColor(UIColor::clearColor());
    m_textFieldPhone->addSubview(phoneCaption);
    auto stored = KAVUserDefoult::standerDefoult().getStringForKey("your phone number");
    if (stored && !stored->empty())
        m_textFieldPhone->setText(plainParameterValue(*stored));
    m_scrollView->addSubview(m_textFieldPhone);

    auto contentCaption = std::make_shared<UILabel>(CGRectMake(15, 105, 100, 40));
    contentCaption->setText("反馈内容");
    contentCaption->setFont(UIFont::fontWithName("Helvetica-Bold", 15));
    contentCaption->setTextColor(UIColor::colorWithWhite(0.2, 1));
    contentCaption->setBackgroundColor(UIColor::clearColor());
    m_scrollView->addSubview(contentCaption);

    m_txtViewForContent = std::make_shared<UITextView>(CGRectMake(15, 145, W - 30, 150));
    m_txtViewForContent->setFont(UIFont::fontWithName("Helvetica-Bold", 14));
    m_txtViewForContent->layer().setCornerRadius(2);
    m_txtViewForContent->layer().setBorderWidth(0.5);
    m_txtViewForContent->layer().setBorderColor(UIColor::grayColor());
    m_txtViewForContent->setDelegate(sharedAs<UITextViewDelegate>());
    showPlaceholder();
    m_scrollView->addSubview(m_txtViewForContent);

    auto submitButton = UIButton::buttonWithType(UIButtonType::Custom);
    submitButton->setFrame(CGRectMake(10, H - 120, W - 20, 40));
    submitButton->setBackgroundImage(UIImage::imageNamed("button_red_long.png"), UIControlStateNormal);
    submitButton->setTitle("提交记录", UIControlStateNormal);
    submitButton->addTarget(this, &RMQTFeedbackViewController::submit, UIControlEventTouchUpInside);
    m_scrollView->addSubview(submitButton);
}

// The placeholder is real content of the text view: submit has to compare against it, and
// m_isinput = false makes the next keyboard clear it.
void RMQTFeedbackViewController::showPlaceholder()
{
    m_txtViewForContent->setText(kPlaceholderText);
    m_txtViewForContent->setTextColor(UIColor::colorWithWhite(0.8, 1));
    m_isinput = false;
}

// MARK: Request

std::optional<std::string> RMQTFeedbackViewController::buildRequestString()
{
    const std::string phone = plainParameterValue(m_textFieldPhone->text());
    const std::string type = requestTextGBK(m_txtfieldTitle->text());
    const std::string content = requestTextGBK(m_txtViewForContent->text());
    // The content is read before it is cleared here, so building the request has a side effect: a
    // second call would find the field empty.
    m_txtViewForContent->setText("");
    auto& device = UIDevice::currentDevice();
    return "tc_mfuncno=501&tc_sfuncno=23&Usr_id=" + phone + "&Feedback_type=" + type + "&Feedback_content=" + content
        + "&Model=" + phone + "&Client_type=" + device.systemName() + "-" + device.systemVersion() + "-" + device.model()
        + "&Version=" + plainParameterValue(KAVUserDefoult::getConstantVersion());
}

void RMQTFeedbackViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        clearCachesSuccess();
        showAlertMessage("数据解析错误", std::nullopt);
        return;
    }
    sets[0]->fetchFirst();
    // The result is read from the first record, hence the fetchFirst before it. A missing ER_Int
    // becomes "" and counts as a failure, like any value but "1".
    if (sets[0]->toStringWithFieldName("ER_Int").value_or("") != "1") {
        clearCachesSuccess();
        showAlertMessage(std::nullopt, "反馈信息发送失败，请稍后再试");
        return;
    }
    // Timed from the reply: 0.4 s until the sending notice closes, 0.8 s until the thanks appear,
    // about 1.3 s until they close and the screen is popped.
    PerformRequest::performAfterDelay(selfOwner(), 0.4, [this] { NowIsSend(); });
}

void RMQTFeedbackViewController::requestErrorWithError(const NSError& error)
{
    clearCachesSuccess();
    KAVViewControllers::requestErrorWithError(error);
}

// MARK: Actions

void RMQTFeedbackViewController::submit(UIButton*)
{
    if (m_textFieldPhone->text().empty()) {
        showClearSuccess("请输入手机号码", false);
        return;
    }
    // Trimming serves only this check; buildRequestString takes the text view's content as it
    // stands. The placeholder counts as no text.
    const std::string text = trimmedFeedback(m_txtViewForContent->text());
    if (text.empty() || text == kPlaceholderText) {
        showClearSuccess("多说两句吧", false);
        return;
    }
    showClearSuccess("正在发送", true);
    // The text is not blank at this point, so hiding the keyboard does not put the placeholder
    // back before the request is built.
    m_txtViewForContent->resignFirstResponder();
    makeRequest();
}

void RMQTFeedbackViewController::selectTypeForTitle(UIButton*)
{
    if (auto window = UIApplication::sharedApplication().keyWindow())
        window->endEditing(true);
    // The leading 1 is the slot that choicePickViewContent answers to; the two must change
    // together.
    InitContentOfPullDown(1, -10, nullptr, 0, -2);
}

std::string RMQTFeedbackViewController::titleForRow(UIPickerView&, int row, int)
{
    return row >= 0 && row < int(kFeedbackTypes.size()) ? kFeedbackTypes[size_t(row)] : "";
}

void RMQTFeedbackViewController::choicePickViewContent(int slot)
{
    auto picker = listPicker(1);
    if (slot != 1 || !picker || picker->numberOfRowsInComponent(0) <= 0)
        return;
    const int row = picker->selectedRowInComponent(0);
    if (row >= 0 && row < int(kFeedbackTypes.size()))
        m_txtfieldTitle->setText(kFeedbackTypes[size_t(row)]);
}

void RMQTFeedbackViewController::handleSingleTapFrom(UIGestureRecognizer*)
{
    m_textFieldPhone->resignFirstResponder();
    m_txtViewForContent->resignFirstResponder();
}

bool RMQTFeedbackViewController::shouldChangeTextInRange(UITextView& textView, NSRange range, const std::string& replacement)
{
    // Ranges and lengths are in UTF-16 units. With 498 units and 5 pasted at the end the result is
    // 503: the first 500 are set here, and false stops the view from inserting the paste again. A
    // paste in the middle pushes the end of the old text out instead. If utf16Replace gives no
    // result, the view is left to apply the edit itself.
    auto changed = utf16Replace(textView.text(), range.location, range.length, replacement);
    if (!changed || utf16Length(*changed) <= kMaximumLength)
        return true;
    textView.setText(utf16Substring(*changed, 0, kMaximumLength));
    return false;
}

bool RMQTFeedbackViewController::shouldChangeCharactersInRange(UITextField&, NSRange, const std::string& replacement)
{
    // A deletion arrives as an empty replacement, for which all_of is true, so it passes. A paste
    // of "12 34" is refused whole because of the space.
    return std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// MARK: Keyboard

void RMQTFeedbackViewController::keyboardWasShown(const NSNotification& notification)
{
    // Runs for the phone field's keyboard as well. Only the first showing after showPlaceholder
    // clears the text; with m_isinput set, later ones leave what has been typed.
    if (!m_isinput) {
        m_txtViewForContent->setText("");
        m_txtViewForContent->setTextColor(UIColor::blackColor());
        m_isinput = true;
    }
    const CGRect keyboard = UIKeyboard::rectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    CGRect frame = m_scrollView->frame();
    frame.size.height = contentView->frame().size.height - keyboard.size.height;
    m_scrollView->setFrame(frame);
    // The content stays as tall as the full view while the frame shrinks, which lets the form
    // scroll above the keyboard.
    m_scrollView->setContentSize(contentView->frame().size);
    const double top = m_txtViewForContent->frame().origin.y - 3;
    UIView::animateWithDuration(0.5, [this, top] { m_scrollView->setContentOffset(CGPointMake(0, top)); });
}

void RMQTFeedbackViewController::keyboardWillBeHidden(const NSNotification&)
{
    UIView::animateWithDuration(0.5, [this] {
        m_scrollView->setFrame(contentView->bounds());
        m_scrollView->setContentOffset(CGPointMake(0, 0));
    });
    if (isBlankString(m_txtViewForContent->text()))
        showPlaceholder();
}

bool RMQTFeedbackViewController::isBlankString(const std::optional<std::string>& text)
{
    if (!text)
        return true;
    // Line breaks count as content here, unlike in trimmedFeedback: "\n" alone keeps the
    // placeholder away, yet submit refuses it.
    return text->find_first_not_of(" \t") == std::string::npos;
}

// MARK: Notices and the steps after success

void RMQTFeedbackViewController::showClearSuccess(const std::string& text, bool staysOpen)
{
    // One notice at most is up: the old box closes before the member is overwritten, or the
    // pointer needed to close it would be lost.
    closeBox(showTradeControllerAlertView2);
    showTradeControllerAlertView2 = makeNoteBox(200, text, 19);
    showTradeControllerAlertView2->setWindowLevel(UIWindowLevelStatusBar);
    showTradeControllerAlertView2->show();
    if (!staysOpen)
        PerformRequest::performAfterDelay(selfOwner(), 0.5, [this] { clearCachesSuccess(); });
}

void RMQTFeedbackViewController::clearCachesSuccess()
{
    closeBox(showTradeControllerAlertView2);
}

void RMQTFeedbackViewController::NowIsSend()
{
    clearCachesSuccess();
    PerformRequest::performAfterDelay(selfOwner(), 0.4, [this] { FeedbackSuccess(); });
}

void RMQTFeedbackViewController::FeedbackSuccess()
{
    showClearSuccess("反馈成功", false);
    PerformRequest::performAfterDelay(selfOwner(), 0.5, [this] { onBack(); });
}

void RMQTFeedbackViewController::onBack()
{
    // Popping may drop the last owner of this controller, so no member should be used after it.
    if (auto navigation = AppDelegate::shared()->navigationController())
        navigation->popViewControllerAnimated(true);
}
