/*
 * Makes the styled views from which the holdings panels are put together. Each call returns a new
 * view that has no parent yet, so the caller adds it to its panel and wires up its actions.
 */
#include "market/HoldPanelParts.h"

#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"

std::shared_ptr<UILabel> holdPanelLabel(const CGRect& frame, const std::string& text, double size, const UIColor& colour, NSTextAlignment alignment)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    // Clear, so the panel's dark ground shows behind the text.
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> holdPanelButton(const CGRect& frame, const std::string& title, const char* image, const char* pressed)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // Set as a background image so that the title is drawn over it; a plain image would stand
    // beside the title.
    button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(pressed), UIControlStateHighlighted);
    return button;
}

// The delegate is taken as a weak pointer, so passing it here does not keep it alive; its owner
// has to.
std::shared_ptr<UITextField> holdPanelField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard,
    std::weak_ptr<UITextFieldDelegate> delegate)
{
    auto field = std::make_shared<UITextField>(frame);
    field->setPlaceholder(placeholder);
    field->setKeyboardType(keyboard);
    field->setBackgroundColor(UIColor::whiteColor());
    field->layer().setBorderColor(UIColor::grayColor());
    field->layer().setBorderWidth(0.5);
    field->layer().setCornerRadius(1);
    // An empty view 5 wide pushes the text away from the border. It needs the Always mode below,
    // since a left view is not shown by default.
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, frame.size.height)));
    field->setLeftViewMode(UITextFieldViewMode::Always);
    field->setDelegate(std::move(delegate));
    return field;
}

std::shared_ptr<UIView> holdPanelView(const CGRect& frame)
{
    auto panel = std::make_shared<UIView>(frame);
    // Only the ground lets what lies under it show through: the fields and buttons stay opaque.
    panel->setBackgroundColor(UIColor::rgb255(25, 25, 25, 0.9));
    return panel;
}

// Fixes the alert's title, so callers give only the message, for refused input and for success
// alike.
void alertHold(const std::string& message)
{
    showAlertMessage(std::string("温馨提示"), message);
}
