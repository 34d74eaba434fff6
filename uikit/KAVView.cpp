/*
 * Slides a view into a host and out again by animating its transform. showInview places the frame
 * just outside one edge and animates a translation inwards; hideWithAnimation animates back to the
 * identity, and endOfHide then leaves the host. The delegate hears of each stage and is held
 * weakly.
 */
#include "uikit/KAVView.h"

KAVView::KAVView(const CGRect& frame)
    : UIView(frame)
{
}

void KAVView::showInview(UIView& host, int direction)
{
    if (superview() == &host)
        return;
    // Adding to the host needs a shared pointer, so a view not owned by one is not shown.
    auto self = sharedAs<KAVView>();
    if (!self)
        return;
    if (superview())
        UIView::removeFromSuperview();

    if (auto delegate = m_delegate.lock())
        delegate->myViewWillShown(*this);
    host.addSubview(self);

    const CGSize size = bounds().size;
    const CGRect h = host.bounds();
    CGRect start;
    CGAffineTransform move;
    switch (direction) {
    case FromTop:
        // In a host 320 wide at origin 0, a view of 200 by 100 starts at x 60, y -100 and slides
        // down by 100 to y 0.
        start = CGRectMake(h.origin.x + (h.size.width - size.width) / 2, h.origin.y - size.height, size.width, size.height);
        move = CGAffineTransformMakeTranslation(0, size.height);
        break;
    case FromBottom:
        start = CGRectMake(h.origin.x + (h.size.width - size.width) / 2, h.origin.y + h.size.height, size.width, size.height);
        move = CGAffineTransformMakeTranslation(0, -size.height);
        break;
    case FromLeft:
        start = CGRectMake(h.origin.x - size.width, h.origin.y + h.size.height - size.height, size.width, size.height);
        // The extra 10 leaves a margin: a view 100 wide starts at -100 and rests at x 10.
        move = CGAffineTransformMakeTranslation(size.width + 10, 0);
        break;
    default:
        start = CGRectMake(h.origin.x + h.size.width, h.origin.y + h.size.height - size.height, size.width, size.height);
        move = CGAffineTransformMakeTranslation(-size.width - 10, 0);
        break;
    }
    // Reset before the frame is set, because a frame is only meaningful under the identity
    // transform.
    setTransform(CGAffineTransformIdentity);
    setFrame(start);

    std::weak_ptr<KAVView> weak = self;
    UIView::animateWithDuration(m_showDuration, [this, move] { setTransform(move); }, [weak](bool) {
        if (auto view = weak.lock())
            view->endShown();
    });
}

void KAVView::endShown()
{
    if (auto delegate = m_delegate.lock())
        delegate->myViewDidShown(*this);
}

void KAVView::hideWithAnimation(bool animated)
{
    if (!superview())
        return;
    auto self = sharedAs<KAVView>();
    if (auto delegate = m_delegate.lock())
        delegate->myViewWillHidden(*this);
    if (!animated || !self) {
        setTransform(CGAffineTransformIdentity);
        endOfHide();
        return;
    }
    // The completion holds a strong reference, so the view lives until endOfHide has run.
    UIView::animateWithDuration(m_hideDuration, [this] { setTransform(CGAffineTransformIdentity); }, [self](bool) { self->endOfHide(); });
}

void KAVView::endOfHide()
{
    // The host may own the last reference; this one keeps the view valid for the delegate call
    // after the removal.
    auto keep = sharedAs<KAVView>();
    UIView::removeFromSuperview();
    if (auto delegate = m_delegate.lock())
        delegate->myViewDidHiden(*this);
}
