/*
 * Lays out the rename dialog in fixed coordinates and passes its button taps to a weakly held
 * delegate. The constructor builds the subviews, and make then attaches the tap recogniser that
 * ends editing. The delegate receives only a button index, so the typed name has to be read from
 * the public m_txtField.
 */
#include "market/RenameGroupNameView.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"

RenameGroupNameView::RenameGroupNameView(const CGRect& frame)
    : UIView(frame)
{
    auto back = std::make_shared<UIImageView>(bounds());
    back->setImage(UIImage::imageNamed("groupstock_content.png"));
    addSubview(back);

    auto title = std::make_shared<UILabel>(CGRectMake(85, 0, 120, 40));
    title->setText("修改分组名称");
    title->setTextColor(UIColor::whiteColor());
    title->setFont(UIFont::systemFontOfSize(22));
    title->setTextAlignment(NSTextAlignmentCenter);
    addSubview(title);

    m_txtField = std::make_shared<UITextField>(CGRectMake(10, 45, 270, 26));
    m_txtField->setTextColor(UIColor::blackColor());
    m_txtField->setBackgroundColor(UIColor::whiteColor());
    m_txtField->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    addSubview(m_txtField);

    // The array position becomes the button's tag, which clickAction tests and the delegate
    // receives, so reordering the entries changes what 0 and 1 mean.
    const std::pair<const char*, CGRect> buttons[] = { { "确定", CGRectMake(15, 110, 120, 40) }, { "取消", CGRectMake(155, 110, 120, 40) } };
    for (int i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setFrame(buttons[i].second);
        button->setTitle(buttons[i].first, UIControlStateNormal);
        button->setTag(i);
        button->addTarget(this, &RenameGroupNameView::clickAction, UIControlEventTouchUpInside);
        addSubview(button);
    }
}

std::shared_ptr<RenameGroupNameView> RenameGroupNameView::make(const CGRect& frame)
{
    auto view = std::make_shared<RenameGroupNameView>(frame);
    // Done after make_shared because the setup asks the view for a shared pointer to itself, which
    // no owner can supply while the constructor runs.
    view->setupHideKeyboardHandler();
    return view;
}

void RenameGroupNameView::clickAction(UIButton* sender)
{
    // Only tag 0 is checked, so cancelling works with an overlong text. The length counts UTF-16
    // units: ten pass, eleven are refused, and a character outside the basic plane uses two. An
    // empty name passes.
    if (sender->tag() == 0 && utf16Length(m_txtField->text()) > 10) {
        auto alert = std::make_shared<UIAlertView>("警告", "长度不能超过十个字！", std::weak_ptr<UIAlertViewDelegate>(), "确定");
        alert->show();
        return;
    }
    if (auto delegate = m_delegate.lock())
        delegate->renameGroupNameViewClickIndex(sender->tag());
}

void RenameGroupNameView::setupHideKeyboardHandler()
{
    hideKeyboardRecognizer = std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RenameGroupNameView::hideKeyboardForCountField));
    // Touches still reach the view under the finger, so the buttons keep working while the
    // recogniser watches the whole dialog.
    hideKeyboardRecognizer->setCancelsTouchesInView(false);
    hideKeyboardRecognizer->setDelaysTouchesEnded(false);
    hideKeyboardRecognizer->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedAs<RenameGroupNameView>()));
    addGestureRecognizer(hideKeyboardRecognizer);
}

void RenameGroupNameView::cleanupHideKeyboardHandler()
{
    // Detach before dropping the pointer; a repeated call finds null and removes nothing.
    if (hideKeyboardRecognizer)
        removeGestureRecognizer(hideKeyboardRecognizer.get());
    hideKeyboardRecognizer = nullptr;
}

void RenameGroupNameView::hideKeyboardForCountField(UIGestureRecognizer*)
{
    m_txtField->resignFirstResponder();
}

void RenameGroupNameView::hideKeyboardForPriceField()
{
    m_txtField->resignFirstResponder();
}
