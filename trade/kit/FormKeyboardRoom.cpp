#include "trade/kit/FormKeyboardRoom.h"

#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScrollView.h"

#include <algorithm>

void showAboveKeyboard(UIScrollView& content, const CGRect& rect, double visibleTop)
{
    const double offset = content.contentOffset().y;
    // Window heights of the content view's top and bottom edges, and of the keyboard's top.
    const double top = content.convertPointToView(CGPointMake(0, offset), nullptr).y;
    const double bottom = top + content.bounds().size.height;
    const double keyboardTop = UIKeyboard::shared().frame().origin.y;
    if (keyboardTop >= bottom)
        return;
    UIEdgeInsets inset = content.contentInset();
    inset.bottom = bottom - keyboardTop;
    content.setContentInset(inset);
    // At offset o the room shows content heights from (roomTop - top + o) to (keyboardTop - top + o).
    const double roomTop = std::max(visibleTop, top);
    const double least = CGRectGetMaxY(rect) - (keyboardTop - top);
    const double most = rect.origin.y - (roomTop - top);
    double wanted = std::min(std::max(offset, least), most);
    wanted = std::clamp(wanted, content.minimumContentOffset().y, std::max(content.maximumContentOffset().y, content.minimumContentOffset().y));
    if (wanted != offset)
        content.setContentOffset(CGPointMake(content.contentOffset().x, wanted));
}

void closeKeyboardRoom(UIScrollView& content)
{
    UIEdgeInsets inset = content.contentInset();
    if (inset.bottom == 0)
        return;
    inset.bottom = 0;
    content.setContentInset(inset);
}
