#pragma once
// The pieces the money-transfer forms share: the chooser box (the "input1" field with the pull-down
// arrow, a label and an invisible button over it), the right-aligned row label, the grey "重 置" and red
// "确 定" buttons under a form, and putting the keyboard away from whichever field has it. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"

#include <memory>
#include <string>

class UIButton;
class UILabel;
class UIView;

struct TransferChooserBox {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UILabel> label;
    // Covers the box; the form adds its action.
    std::shared_ptr<UIButton> button;
};

// The box at the frame; its label inset 5 points, left-aligned.
TransferChooserBox makeTransferChooserBox(const CGRect& frame, const UIColor& textColor, const UIFont& font);
// A row's name: right-aligned in the default font.
std::shared_ptr<UILabel> makeTransferRowLabel(const std::string& text, const CGRect& frame);
// "重 置" on the grey picture or "确 定" on the red one, 45 points high.
std::shared_ptr<UIButton> makeTransferFormButton(const std::string& title, const CGRect& frame, bool confirming);
// The keyboard goes away, whichever field of the application has it.
void resignKeyboardEverywhere();
