#pragma once
// The pieces the Hong Kong connect forms build their rows from, so the order, vote and corporate-action
// pages look alike: the row name, the bordered input box, the grey stock-name label and the bottom buttons
// on their pictures; and the Hong Kong price-step table the price buttons step by. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/UITextField.h"

#include <memory>
#include <string>

class UIButton;
class UILabel;
class UIScrollView;
class UITouch;
class UIView;

// The Hong Kong price step at a price: 0.001 from 0.01, 0.005 from 0.25, 0.01 from 0.5 ... 5 from 5000
// below 9995; 0 outside the table.
double hkPriceStep(double price);
// The price one step up or down from `price` by the step at `price`, wherever that lands on the step of
// its band; a price off its step (as typed), or a step down that would land off it, goes to the nearest
// price on the step that way instead, so the exchange takes what the buttons give. Where the step is 0
// the price stays.
double hkSteppedPrice(double price, bool up);

// A half-point border of the colour with a corner radius of 1.
void hkBorder(UIView& view, const UIColor& color);
// The row's name at (10, y), 80 x 38, in the default font, added to the form.
std::shared_ptr<UILabel> makeHKRowLabel(UIScrollView& form, const std::string& text, double y);
// A white input box with a grey border, its text 5 points in, added to the form.
std::shared_ptr<UITextField> makeHKInputBox(UIView& form, const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard,
    std::weak_ptr<UITextFieldDelegate> delegate);
// Whether a touch lands on the bare form: no control (nor the `kept` view) from the touched view up to
// the form's root, so a tap there may put the keyboard away while the fields and buttons keep their taps.
bool touchOnBareForm(UITouch* touch, const UIView* root, const UIView* kept = nullptr);
// The stock name's label: light-grey border on a pale grey, added to the form.
std::shared_ptr<UILabel> makeHKNameLabel(UIScrollView& form, const CGRect& frame);
// A bottom button: the title in white bold 20 on the picture, added to the form.
std::shared_ptr<UIButton> makeHKBottomButton(UIScrollView& form, const std::string& title, const CGRect& frame, const char* picture);
