#pragma once
// The look shared by the F10 rows, pages and news screens: grey levels given as one value for red, green
// and blue, the screen width the rows lay out against, and the labels and bands they are built from.
#include "platform/graphics/UIColor.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"

#include <memory>
#include <string>
#include <vector>

class UIActivityIndicatorView;
class UIButton;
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

// The white layer a page shows until its first reply: a centred container with a running grey spinner
// and "正在加载".
struct LoadingOverlay {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UIView> container;
    std::shared_ptr<UIActivityIndicatorView> indicator;

    // Stops the spinner, hides the layer and takes it off the page.
    void remove();
};
LoadingOverlay loadingOverlay(double width, double height);

// Takes every subview off the page but those kept (placeholders still waiting for their replies).
void clearPageExcept(UIView& page, const std::vector<const UIView*>& kept);

// A white gap.
std::shared_ptr<UIView> spaceView(const CGRect& frame);
// A band "  title" (text 85 on 243, left-aligned).
std::shared_ptr<UILabel> bandLabel(const CGRect& frame, const std::string& title);
// "--无记录--" centred, text 85 on white, for an empty set.
std::shared_ptr<UILabel> noRecordLabel(const CGRect& frame);
// "暂无内容" near the top of an empty list.
std::shared_ptr<UILabel> emptyListLabel(double width);
// "查看更多" on a grey level.
std::shared_ptr<UIButton> moreButton(const CGRect& frame, double level);

}
