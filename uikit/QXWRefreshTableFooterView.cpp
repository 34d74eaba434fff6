/*
 * Watches how far the list is pulled past its end and asks for the next page on release. During a
 * drag the scroll handler switches between kNormal and kPulling around the trigger distance; the
 * end of the drag starts the load, and kLoading lasts until the base class's finish method sets
 * kNormal.
 */
#include "uikit/QXWRefreshTableFooterView.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {

constexpr double kTrigger = 65;

// How far the bottom of the view lies below the end of the content, minus the trigger distance.
double beyondTrigger(const UIScrollView& scrollView)
{
    // With offset 700, view height 400 and content height 1000 this gives 1100 - 1065 = 35, so
    // letting go would trigger.
    return scrollView.contentOffset().y + scrollView.frame().size.height - (scrollView.contentSize().height + kTrigger);
}

}

QXWRefreshTableFooterView::QXWRefreshTableFooterView(const CGRect& frame)
    : QXWRefreshTableFooterView(frame, "blueArrow.png", UIColor::rgb255(87, 108, 137))
{
}

QXWRefreshTableFooterView::QXWRefreshTableFooterView(const CGRect& frame, const std::string& arrowImageName, const UIColor& textColor)
    : QXWRefreshStripView(frame, arrowImageName, textColor, 40, 20, 20, 20)
{
    setState(kNormal);
}

void QXWRefreshTableFooterView::setState(int state)
{
    switch (state) {
    case kPulling:
        _statusLabel->setText("松开刷新数据...");
        // Turns the arrow back from the half turn that the normal state gives it.
        turnArrow(false, 0.18);
        break;
    case kNormal:
        // The arrow points up: the list is pulled up to turn the page.
        showNormal(m_normalText, true);
        break;
    case kLoading:
        showLoading();
        break;
    default:
        break;
    }
    _state = state;
}

void QXWRefreshTableFooterView::qxwRefreshScrollViewDidScroll(UIScrollView& scrollView)
{
    if (_state == kLoading) {
        scrollView.setContentInset(UIEdgeInsetsMake(0, 0, kTrigger, 0));
        return;
    }
    if (!scrollView.isDragging())
        return;
    // A load under way, even one the other strip started, blocks both changes below. A distance of
    // exactly 0 changes nothing either.
    bool loading = isLoading();
    double beyond = beyondTrigger(scrollView);
    if (_state == kPulling && beyond < 0 && scrollView.contentOffset().y > 0 && !loading)
        setState(kNormal);
    else if (_state == kNormal && beyond > 0 && !loading)
        setState(kPulling);
    if (scrollView.contentInset().top != 0)
        scrollView.setContentInset(UIEdgeInsetsZero);
}

void QXWRefreshTableFooterView::qxwRefreshScrollViewDidEndDragging(UIScrollView& scrollView)
{
    if (isLoading() || !(beyondTrigger(scrollView) > 0))
        return;
    // The delegate is called before the state changes, so the load must finish after this method
    // returns: a finish reported from inside the call would be overwritten by kLoading.
    if (auto d = delegate())
        d->qxwRefreshTableDidTriggerRefresh(1);
    setState(kLoading);
    UIView::animateWithDuration(0.2, [&scrollView] { scrollView.setContentInset(UIEdgeInsetsMake(0, 0, kTrigger, 0)); });
}
