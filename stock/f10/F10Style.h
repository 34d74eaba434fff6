#pragma once
// The look shared by the F10 rows, pages and news screens: grey levels given as one value for red, green
// and blue, the screen width the rows lay out against, and the labels and bands they are built from.
#include "platform/graphics/UIColor.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"

#include <memory>
#include <string>

class UILabel;
class UIView;
struct CGRect;

namespace F10Style {

inline UIColor grey(double level) { return UIColor::rgb255(level, level, level); }
// Text 85, secondary text 153, header rows and separators 243, buttons and row selection 246.
inline UIColor text() { return grey(85); }
inline UIColor secondaryText() { return grey(153); }
inline UIColor band() { return grey(243); }
inline UIColor button() { return grey(246); }

// The width of the main screen's bounds, which row geometry follows whatever the row's own width.
double screenWidth();

// A label with clear background, the given text colour, size and alignment on one line.
std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& text, const UIColor& colour, const UIFont& font,
    NSTextAlignment alignment = NSTextAlignmentLeft);
// A separator or band of a grey level.
std::shared_ptr<UIView> line(const CGRect& frame, double level);
// The first ten characters of a date text; a shorter text as it is.
std::string dateText(const std::string& date);

}
