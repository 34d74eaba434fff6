/*
 * Keeps a paint function and runs it at each redraw while the drawing context is attached.
 */
#include "engine/CDCPhView.h"

#include "engine/CDCPhCairo.h"

void CDCPhView::setPaint(Paint paint)
{
    m_paint = std::move(paint);
    setNeedsDisplay();
}

void CDCPhView::drawRect(CGContext& context)
{
    CGRect b = bounds();
    T_phRect rect { float(b.origin.x), float(b.origin.y), float(b.origin.x + b.size.width), float(b.origin.y + b.size.height) };
    // Must stay in scope until OnPaint returns, because its destructor detaches m_dc.
    CDCPhRedraw redraw(m_dc, context);
    OnPaint(m_dc, rect);
}

void CDCPhView::OnPaint(CDCPh& dc, const T_phRect& bounds)
{
    if (m_paint)
        m_paint(dc, bounds);
}
