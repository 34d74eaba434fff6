#include "trade/kit/HKFormParts.h"

#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouch.h"

void hkBorder(UIView& view, const UIColor& color)
{
    view.layer().setBorderWidth(0.5);
    view.layer().setBorderColor(color);
    view.layer().setCornerRadius(1);
}

std::shared_ptr<UILabel> makeHKRowLabel(UIScrollView& form, const std::string& text, double y)
{
    auto label = std::make_shared<UILabel>(CGRectMake(10, y, 80, 38));
    label->setText(text);
    label->setFont(getDefaultFont());
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
    form.addSubview(label);
    return label;
}

std::shared_ptr<UITextField> makeHKInputBox(UIView& form, const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard,
    std::weak_ptr<UITextFieldDelegate> delegate)
{
    auto field = std::make_shared<UITextField>(frame);
    field->setBackgroundColor(UIColor::whiteColor());
    hkBorder(*field, UIColor::grayColor());
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, frame.size.height)));
    field->setLeftViewMode(UITextFieldViewMode::Always);
    field->setFont(getDefaultFont());
    field->setPlaceholder(placeholder);
    field->setKeyboardType(keyboard);
    field->setDelegate(std::move(delegate));
    form.addSubview(field);
    return field;
}

bool touchOnBareForm(UITouch* touch, const UIView* root, const UIView* kept)
{
    for (UIView* view = touch ? touch->view().get() : nullptr; view && view != root; view = view->superview()) {
        if (dynamic_cast<UIControl*>(view) || (kept && view == kept))
            return false;
    }
    return true;
}

std::shared_ptr<UILabel> makeHKNameLabel(UIScrollView& form, const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    hkBorder(*label, UIColor::lightGrayColor());
    label->setBackgroundColor(UIColor::rgb255(230, 230, 230).colorWithAlphaComponent(0.3));
    label->setFont(getDefaultFont());
    form.addSubview(label);
    return label;
}

std::shared_ptr<UIButton> makeHKBottomButton(UIScrollView& form, const std::string& title, const CGRect& frame, const char* picture)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    form.addSubview(button);
    return button;
}
