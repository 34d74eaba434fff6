/*
 * Passes began, moved and ended touches to the chart and runs the scroll view's own handling only
 * when no chart is set or the chart returns false.
 */
#include "stock/chartviews/KAVScrollView.h"

#include "stock/chartviews/KAVChartView.h"

void KAVScrollView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    if (!m_realDelegate || !m_realDelegate->chartViewTouchesBegan(touches, event))
        UIScrollView::touchesBegan(touches, event);
}

void KAVScrollView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    if (!m_realDelegate || !m_realDelegate->chartViewTouchesMoved(touches, event))
        UIScrollView::touchesMoved(touches, event);
}

void KAVScrollView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    if (!m_realDelegate || !m_realDelegate->chartViewTouchesEnded(touches, event))
        UIScrollView::touchesEnded(touches, event);
}

void KAVScrollView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    // A cancel goes to both: the chart gets it as an ordinary end and its result is ignored.
    if (m_realDelegate)
        m_realDelegate->chartViewTouchesEnded(touches, event);
    UIScrollView::touchesCancelled(touches, event);
}
