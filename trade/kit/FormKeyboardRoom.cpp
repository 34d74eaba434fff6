#include "trade/kit/FormKeyboardRoom.h"

#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScrollView.h"

#include <algorithm>

namespace {

// The vertical offset within the content's range.
double withinRange(const UIScrollView& content, double y)
{
    const double low = content.minimumContentOffset().y;
    return std::clamp(y, low, std::max(content.maximumContentOffset().y, low));
}

}

void FormKeyboardRoom::showAboveKeyboard(UIScrollView& content, const CGRect& rect, double visibleTop)
{
    const double offset = content.contentOffset().y;
    // Window heights of the content view's top and bottom edges, and of the keyboard's top.
    const double top = content.convertPointToView(CGPointMake(0, offset), nullptr).y;
    const double bottom = top + content.bounds().size.height;
    const double keyboardTop = UIKeyboard::shared().frame().origin.y;
    if (keyboardTop >= bottom)
        return;
    if (!m_restingOffset)
        m_restingOffset = content.contentOffset();
    UIEdgeInsets inset = content.contentInset();
    inset.bottom = bottom - keyboardTop;
    content.setContentInset(inset);
    // At offset o the room shows content heights from (roomTop - top + o) to (keyboardTop - top + o).
    const double roomTop = std::max(visibleTop, top);
    const double least = CGRectGetMaxY(rect) - (keyboardTop - top);
    const double most = rect.origin.y - (roomTop - top);
    double wanted = std::min(std::max(offset, least), most);
    wanted = withinRange(content, wanted);
    if (wanted != offset)
        content.setContentOffset(CGPointMake(content.contentOffset().x, wanted));
}

void FormKeyboardRoom::close(UIScrollView& content)
{
    if (!m_restingOffset)
        return;
    const CGPoint resting = *m_restingOffset;
    m_restingOffset.reset();
    UIEdgeInsets inset = content.contentInset();
    inset.bottom = 0;
    content.setContentInset(inset);
    // Scrolled for the keyboard, not by the customer: the form comes back down to where it stood.
    content.setContentOffset(CGPointMake(content.contentOffset().x, withinRange(content, resting.y)));
}
