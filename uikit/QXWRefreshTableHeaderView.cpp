/*
 * Watches how far the list is pulled down past its top and asks for the previous page on release.
 * Pulling down makes the vertical offset negative, so the thresholds are compared with minus
 * signs. The scroll handler only changes the look and the inset; the request is made at the end of
 * the drag.
 */
#include "uikit/QXWRefreshTableHeaderView.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

#include <algorithm>

namespace {

constexpr double kHeaderTrigger = 65;
constexpr double kLoadingInset = 60;

}

QXWRefreshTableHeaderView::QXWRefreshTableHeaderView(const CGRect& frame)
    : QXWRefreshTableHeaderView(frame, "blueArrow.png", UIColor::rgb255(87, 108, 137))
{
}

// Rows are measured from the bottom edge, the part that comes into view first. In a strip 400 high
// the date line is at 370, the status at 352, the arrow at 335 and the spinner at 362.
QXWRefreshTableHeaderView::QXWRefreshTableHeaderView(const CGRect& frame, const std::string& arrowImageName, const UIColor& textColor)
    : QXWRefreshStripView(frame, arrowImageName, textColor, frame.size.height - 30, frame.size.height - 48, frame.size.height - 65,
        frame.size.height - 38)
{
    setState(kNormal);
}

void QXWRefreshTableHeaderView::setState(int state)
{
    switch (state) {
    case kPulling:
        _statusLabel->setText("松开立即刷新数据");
        turnArrow(true, 0.18);
        break;
    case kNormal:
        if (_state == kPulling)
            turnArrow(false, 0.18);
        showNormal(m_normalText, false);
        break;
    case kLoading:
        showLoading();
        break;
    default:
        break;
    }
    _state = state;
}

void QXWRefreshTableHeaderView::qxwRefreshScrollViewDidScroll(UIScrollView& scrollView)
{
    double y = scrollView.contentOffset().y;
    // The top inset follows the pull but stays between 0 and 60: an offset of -30 gives 30, -80
    // gives 60, and 20 gives 0.
    if (_state == kLoading) {
        // Keeps the strip in view while the page loads.
        scrollView.setContentInset(UIEdgeInsetsMake(std::min(std::max(-y, 0.0), kLoadingInset), 0, 0, 0));
        return;
    }
    if (!scrollView.isDragging())
        return;
    bool loading = isLoading();
    // A pull to -70 turns kNormal into kPulling, and easing back to -40 turns it to kNormal again.
    // At exactly -65 the state stays as it is.
    if (_state == kPulling && y > -kHeaderTrigger && y < 0 && !loading)
        setState(kNormal);
    else if (_state == kNormal && y < -kHeaderTrigger && !loading)
        setState(kPulling);
    if (scrollView.contentInset().top != 0)
        scrollView.setContentInset(UIEdgeInsetsZero);
}

void QXWRefreshTableHeaderView::qxwRefreshScrollViewDidEndDragging(UIScrollView& scrollView)
{
    // Decides by the offset at release, not by the state; exactly -65 is enough to trigger.
    if (isLoading() || scrollView.contentOffset().y > -kHeaderTrigger)
        return;
    if (auto d = delegate())
        d->qxwRefreshTableDidTriggerRefresh(0);
    setState(kLoading);
    UIView::animateWithDuration(0.2, [&scrollView] { scrollView.setContentInset(UIEdgeInsetsMake(kLoadingInset, 0, 0, 0)); });
}
