#pragma once
// The parts the simulated-holdings panels share (the holdings screen's add panel and the editor's change
// panel): labels, the red and grey buttons, the bordered text fields, and the "温馨提示" alert.
#include "platform/graphics/UIColor.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

#include <memory>
#include <string>

class UIButton;

// The panel's box: tag and alert type.
constexpr int kHoldPanelTag = 100;
constexpr int kHoldPanelType = 3;

std::shared_ptr<UILabel> holdPanelLabel(const CGRect& frame, const std::string& text, double size, const UIColor& colour, NSTextAlignment alignment);
std::shared_ptr<UIButton> holdPanelButton(const CGRect& frame, const std::string& title, const char* image, const char* pressed);
// White, grey border 0.5 wide, corner radius 1, a 5-point left inset, the given delegate.
std::shared_ptr<UITextField> holdPanelField(const CGRect& frame, const std::string& placeholder, UIKeyboardType keyboard,
    std::weak_ptr<UITextFieldDelegate> delegate);
// The dark panel of the given frame.
std::shared_ptr<UIView> holdPanelView(const CGRect& frame);
void alertHold(const std::string& message);
