#pragma once
// Keeps what the user works with in a form visible while the keyboard covers the lower part of the
// screen: the form's scrolling content view opens a bottom inset as deep as the keyboard reaches into it
// and scrolls by the least amount that shows a given part of the form above the keyboard; once the
// keyboard has gone the content rests where it was before. One per form's content view. Main thread only.
#include "platform/graphics/Geometry.h"

#include <optional>

class UIScrollView;

class FormKeyboardRoom {
public:
    // Shows `rect` (in the content's coordinates) between the window height `visibleTop` (under the bars
    // and any clipping page above the form) and the top of the keyboard; when the rect is taller than that
    // room its top wins. Nothing happens while the keyboard would not reach the content.
    void showAboveKeyboard(UIScrollView& content, const CGRect& rect, double visibleTop);
    // The keyboard has gone: the inset it opened closes and the content goes back to the offset it had
    // before the room opened (within its range).
    void close(UIScrollView& content);

private:
    // Where the content rested when the room opened; none while it is closed.
    std::optional<CGPoint> m_restingOffset;
};
