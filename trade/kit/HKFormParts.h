#pragma once
// The pieces the Hong Kong connect forms build their rows from, so the order, vote and corporate-action
// pages look alike: the row name, the bordered input box, the grey stock-name label and the bottom buttons
// on their pictures. Main thread only.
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
