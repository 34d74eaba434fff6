/*
 * Passes the start and end of a touch on to the delegate, locking the weak pointer for each call,
 * so a delegate that has been destroyed is skipped.
 */
#include "uikit/RMQTView.h"

RMQTView::RMQTView(const CGRect& frame)
    : UIScrollView(frame)
{
    setContentSize(CGSizeMake(0, 0));
}

void RMQTView::touchesBegan(const UITouchSet&, UIEvent*)
{
    if (auto delegate = touchDelegate())
        delegate->TouchBegin();
}

void RMQTView::touchesEnded(const UITouchSet&, UIEvent*)
{
    if (auto delegate = touchDelegate())
        delegate->TouchEnd();
}
