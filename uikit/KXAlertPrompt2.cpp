/*
 * Lays out a login panel of fixed size and decides when a button press may go on to the delegate.
 * The constructor builds the parts with the helpers below and ends by attaching the tap
 * recognizer. Both buttons lead to clickAction, which tells them apart by tag and checks the texts
 * only for tag 0. The delegate is handed the panel and the tag but no texts, so those are to be
 * read from the panel's fields.
 */
#include "uikit/KXAlertPrompt2.h"

#include "network/LinkParameters.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"

namespace {

std::shared_ptr<UILabel> whiteLabel(const CGRect& frame, const std::string& text)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::whiteColor());
    label->setText(text);
    return label;
}

std::shared_ptr<UITextField> inputField(const CGRect& frame)
{
    auto field = std::make_shared<UITextField>(frame);
    field->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    field->layer().setBorderWidth(0.5);
    field->layer().setBorderColor(UIColor::grayColor());
    field->layer().setCornerRadius(1);
    field->setBackgroundColor(UIColor::whiteColor());
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    // The text starts 5 points in from the border.
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, frame.size.height)));
    // A left view is hidden by default, so without this mode the 5-point gap would not show.
    field->setLeftViewMode(UITextFieldViewMode::Always);
    return field;
}

// Takes the highlighted picture's name from the normal one: yellow_popup needs a
// yellow_popup_pressed beside it. The tag is what clickAction later reads.
std::shared_ptr<UIButton> pictureButton(const CGRect& frame, int tag, const std::string& title, const std::string& picture)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTag(tag);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(picture + "_pressed"), UIControlStateHighlighted);
    return button;
}

void warn(const std::string& message)
{
    auto alert = std::make_shared<UIAlertView>("警告", message, std::weak_ptr<UIAlertViewDelegate>(), "确定");
    alert->show();
}

}

// Child frames are fixed and do not follow the frame passed in. The buttons reach down to y = 115
// + 40 = 155, so a lower panel would leave part of them outside its bounds, where touches do not
// arrive.
KXAlertPrompt2::KXAlertPrompt2(const CGRect& frame)
    : UIView(frame)
{
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("groupstock_content.png"));
    background->setFrame(CGRectMake(0, 0, 290, 170));
    addSubview(background);

    auto title = whiteLabel(CGRectMake(85, 0, 160, 35), "担保品划转登录");
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setFont(UIFont::systemFontOfSize(22));
    addSubview(title);

    addSubview(whiteLabel(CGRectMake(20, 40, 60, 30), "帐号："));
    m_plainTextField = inputField(CGRectMake(70, 43, 190, 26));
    m_plainTextField->setTextColor(UIColor::grayColor());
    // The caller fills the account in; it cannot be edited here.
    m_plainTextField->setUserInteractionEnabled(false);
    addSubview(m_plainTextField);

    addSubview(whiteLabel(CGRectMake(20, 75, 60, 30), "密码："));
    m_secretTextField = inputField(CGRectMake(70, 78, 190, 26));
    m_secretTextField->setTextColor(UIColor::blackColor());
    m_secretTextField->setSecureTextEntry(true);
    // The return key closes the keyboard, as a tap on the panel does; it does not confirm.
    m_secretTextField->addTarget(UIControl::Action(lifetimeToken(), [this](UIControl*) { hideKeyboardForPriceField(); }),
        UIControlEventEditingDidEndOnExit);
    addSubview(m_secretTextField);

    auto ok = pictureButton(CGRectMake(155, 115, 120, 40), 0, "确定", "yellow_popup");
    ok->addTarget(this, &KXAlertPrompt2::clickAction, UIControlEventTouchUpInside);
    addSubview(ok);
    auto cancel = pictureButton(CGRectMake(15, 115, 120, 40), 1, "取消", "black_popup");
    cancel->addTarget(this, &KXAlertPrompt2::clickAction, UIControlEventTouchUpInside);
    addSubview(cancel);

    setupHideKeyboardHandler();
}

// A failed check warns and returns, so the delegate hears nothing and the typed text stays for
// another try. A tag other than 0 skips the checks.
void KXAlertPrompt2::clickAction(UIButton* button)
{
    if (!button)
        return;
    if (button->tag() == 0) {
        std::string account = m_plainTextField->text();
        std::string password = m_secretTextField->text();
        // The account is checked first, so with both fields empty this is the one warning shown.
        if (account.empty()) {
            warn("请输入帐号");
            return;
        }
        if (password.empty()) {
            warn("请输入密码");
            return;
        }
        // Both go into the login request, which has no escaping.
        if (utf16Length(password) > kMaxInputLength || utf16Length(account) > kMaxInputLength
            || !requestParameterValue(account) || !requestParameterValue(password)) {
            // One message covers either field and either cause: a length of 51 by utf16Length (50
            // still passes), or a text that requestParameterValue turns down.
            warn("帐号或密码非法输入");
            return;
        }
    }
    // The locked pointer keeps the delegate alive during the call; if it is already gone, the
    // press has no effect.
    if (auto d = delegate())
        d->fromKXAlertPrompt2(*this, button->tag());
}

// Call cleanupHideKeyboardHandler before calling this again: the member keeps just the latest
// recognizer, so an earlier one would stay on the view with nothing left to remove it by.
void KXAlertPrompt2::setupHideKeyboardHandler()
{
    m_hideKeyboardRecognizer = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &KXAlertPrompt2::hideKeyboardForCountField));
    m_hideKeyboardRecognizer->setNumberOfTapsRequired(1);
    // By default a recognized tap cancels the touch in the view under it, and the buttons would
    // miss their touch-up.
    m_hideKeyboardRecognizer->setCancelsTouchesInView(false);
    m_hideKeyboardRecognizer->setDelaysTouchesBegan(false);
    m_hideKeyboardRecognizer->setDelaysTouchesEnded(false);
    m_hideKeyboardRecognizer->setDelegate(weakRef<UIGestureRecognizerDelegate>(this));
    addGestureRecognizer(m_hideKeyboardRecognizer);
}

void KXAlertPrompt2::cleanupHideKeyboardHandler()
{
    if (!m_hideKeyboardRecognizer)
        return;
    removeGestureRecognizer(m_hideKeyboardRecognizer.get());
    // Emptying the member makes a second call return at the check above.
    m_hideKeyboardRecognizer.reset();
}

// The tap recognizer's action. Passing true makes a field give up the keyboard even if its own
// delegate would refuse.
void KXAlertPrompt2::hideKeyboardForCountField(UIGestureRecognizer*)
{
    m_plainTextField->endEditing(true);
    m_secretTextField->endEditing(true);
}

void KXAlertPrompt2::hideKeyboardForPriceField()
{
    m_secretTextField->endEditing(true);
    m_plainTextField->endEditing(true);
}
