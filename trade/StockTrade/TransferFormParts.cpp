/*
 * Builds the views that the transfer forms are laid out from and puts the keyboard away. The
 * chooser box comes back with its label and button exposed, so the form can fill in the text and
 * attach the action; placing the returned views in a form is left to the caller.
 */
#include "trade/StockTrade/TransferFormParts.h"

#include "network/SharedFunctions.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIResponder.h"

TransferChooserBox makeTransferChooserBox(const CGRect& frame, const UIColor& textColor, const UIFont& font)
{
    TransferChooserBox box;
    box.view = std::make_shared<UIView>(frame);
    box.view->setBackgroundColor(UIColor::clearColor());
    const double width = frame.size.width;
    const double height = frame.size.height;
    // Subviews stack in the order they are added: background, arrow, label, then the button over
    // them all.
    auto background = std::make_shared<UIImageView>(CGRectMake(0, 0, width, height));
    background->setImage(UIImage::imageNamed("input1"));
    box.view->addSubview(background);
    // Centred vertically and ending 9 points from the right edge: in a 200 by 30 box it spans x
    // 177 to 191 and y 10 to 20.
    auto arrow = std::make_shared<UIImageView>(CGRectMake(width - 23, (height - 10) / 2, 14, 10));
    arrow->setImage(UIImage::imageNamed("input_pulldown.png"));
    box.view->addSubview(arrow);
    // Stops 2 points short of the arrow, so text never runs under it: in a box 200 wide it spans 5
    // to 175.
    box.label = std::make_shared<UILabel>(CGRectMake(5, 0, width - 30, height));
    box.label->setTextColor(textColor);
    box.label->setFont(font);
    box.label->setTextAlignment(NSTextAlignmentLeft);
    box.label->setBackgroundColor(UIColor::clearColor());
    box.view->addSubview(box.label);
    box.button = UIButton::buttonWithType(UIButtonType::Custom);
    box.button->setFrame(CGRectMake(0, 0, width, height));
    box.button->setBackgroundColor(UIColor::clearColor());
    // Added last so that it lies on top and a tap anywhere in the box reaches it.
    box.view->addSubview(box.button);
    return box;
}

std::shared_ptr<UILabel> makeTransferRowLabel(const std::string& text, const CGRect& frame)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    // A long name shrinks to the label rather than lose its end.
    label->setFont(TextLayout::fontFittingWidth(text, getDefaultFont(), 10, frame.size.width));
    label->setTextAlignment(NSTextAlignmentRight);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> makeTransferFormButton(const std::string& title, const CGRect& frame, bool confirming)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(confirming ? "button_red_long" : "button_grey"), UIControlStateNormal);
    return button;
}

void resignKeyboardEverywhere()
{
    // Null when nothing has the focus, and then there is nothing to put away.
    if (auto* responder = UIResponder::currentFirstResponder())
        responder->resignFirstResponder();
}
