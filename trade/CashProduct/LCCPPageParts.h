#pragma once
// What the cash product's signing pages share: their red (or grey) picture buttons with white titles,
// their clear labels, and the reading of a reply (the first record set, or none after the user was told
// "数据解析错误" or the error set's text). Main thread only.
#include "platform/foundation/Bytes.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

#include <memory>
#include <string>

class KAVTCRS;
class UIButton;
class UITextField;
class UIView;

namespace LCCPPageParts {

inline constexpr const char* kUndecodable = "数据解析错误";

// A button with the background picture `image` (and "<image>_pressed" while pressed), added to `parent`.
std::shared_ptr<UIButton> button(UIView& parent, const std::string& title, CGRect frame, int tag, const std::string& image);
// A clear, left-aligned label (grey when asked), added to `parent`.
std::shared_ptr<UILabel> label(UIView& parent, const std::string& text, CGRect frame, const UIFont& font, bool grey = false,
    NSTextAlignment alignment = NSTextAlignmentLeft);
// The forms' bordered white field (grey hairline, 5-point left inset, application font), added to `parent`.
std::shared_ptr<UITextField> field(UIView& parent, CGRect frame);
// The reply's first record set at its first record; null, after an alert, when nothing decodes or any
// set is an error set; the forms' alert for nothing decoded is `undecodable`.
std::shared_ptr<KAVTCRS> readReply(const Bytes& data, const char* undecodable = kUndecodable);

}
