/*
 * Keeps a scroll position and a thumb offset in step and turns presses into commands for the
 * callback. SetScrollPos and SetRect derive the thumb from the position, while a press on the bare
 * track derives the position from the thumb; both ways rest on track and trackStart, so these two
 * must change together. SetRange leaves the thumb where it is until the next of those calls places
 * it for the new range. Painting builds its rectangles in the bar's coordinates and passes them
 * through toHost before drawing.
 */
#include "engine/CXScrollBar.h"

#include "engine/ICoorTrans.h"
#include "engine/IDrawContainer.h"
#include "engine/IScrollBarCallback.h"
#include "engine/PhColor.h"

#include <cmath>
#include <cstdlib>

namespace {

// Cuts towards zero, so adding 0.5 beforehand rounds a value that is not negative to the nearest
// integer. The value must fit in 32 bits.
int32_t trunc32(double value) { return static_cast<int32_t>(value); }

}

// The three pointers are kept without ownership, and each may be null: scroll, invalidate and
// toHost test theirs before use.
CXScrollBar::CXScrollBar(IScrollBarCallback* callback, IDrawContainer* container, ICoorTrans* coorTrans, bool horizontal)
    : m_bHorizontal(horizontal ? 1 : 0)
    , m_pCallback(callback)
    , m_pDrawContainer(container)
    , m_pCoorTrans(coorTrans)
{
}

void CXScrollBar::invalidate()
{
    if (m_pDrawContainer)
        m_pDrawContainer->Invalidate(nullptr);
}

T_phRect CXScrollBar::toHost(const T_phRect& rect) const
{
    // Without a transform the bar's coordinates already count as the host's.
    return m_pCoorTrans ? m_pCoorTrans->RectAddOrigin(rect) : rect;
}

double CXScrollBar::length() const
{
    // Both edges belong to the bar, hence the + 1: left 0 and right 99 make a length of 100. The
    // initial rectangle of -1 on all sides has length 1.
    const T_phRect& r = m_rectBar;
    return m_bHorizontal ? double(r.right) - r.left + 1 : double(r.bottom) - r.top + 1;
}

void CXScrollBar::SetRange(int32_t min, int32_t max, bool repaint)
{
    m_iMin = min;
    m_iMax = max;
    m_iRange = std::abs(max - min);
    m_bRedraw = 1;
    if (repaint)
        invalidate();
}

int32_t CXScrollBar::SetScrollPos(int32_t pos, bool repaint)
{
    int32_t old = m_iPos;
    m_iPos = pos;
    // The new position must be stored before this call, which reads it to place the thumb.
    ThumbFromPos();
    m_bRedraw = 1;
    if (repaint)
        invalidate();
    return old;
}

void CXScrollBar::SetRect(const T_phRect& rect, bool repaint)
{
    m_rectBar = rect;
    // Setting the same position again recomputes the thumb for the new length.
    SetScrollPos(m_iPos, repaint);
}

// How far the thumb's leading edge can travel, and where it starts: after the back button, and
// before the forward button and the thumb itself. A bar too short for its parts (or one without a
// rectangle yet) has no track: its thumb stays at the start and every thumb maps to position 0.
double CXScrollBar::track() const
{
    double len = length();
    // The three widths are the two buttons and the thumb, which is as wide as a button on a
    // horizontal bar. A length of 100 with widths of 10 leaves 70.
    if (m_bHorizontal)
        return len - 3.0 * m_iButtonWidth;
    return m_bNoArrows ? len - m_iThumbLength : len - 2.0 * m_iButtonHeight - m_iThumbLength;
}

int32_t CXScrollBar::trackStart() const
{
    return m_bHorizontal ? m_iButtonWidth : m_bNoArrows ? 0 : m_iButtonHeight;
}

void CXScrollBar::ThumbFromPos()
{
    // An empty range counts as 1 to avoid dividing by zero.
    double range = m_iRange ? m_iRange : 1;
    double travel = track();
    // With length 100, parts of 10 and range 50, position 25 gives 25 * 70 / 50 + 0.5 = 35.5, cut
    // to 35, and the start of 10 puts the thumb at 45.
    int32_t lead = (travel > 0 ? trunc32(m_iPos * travel / range + 0.5) : 0) + trackStart();
    if (m_bHorizontal) {
        m_iThumbX = lead;
        ClampThumb();
    } else {
        m_iThumbY = lead;
    }
    m_bRedraw = 1;
    invalidate();
}

void CXScrollBar::ClampThumb()
{
    if (!m_bHorizontal)
        return;
    double len = length();
    // Keeps the thumb clear of the forward button: at length 100 and width 10 its left edge goes
    // no further than 80.
    if (m_iThumbX + m_iButtonWidth > len - m_iButtonWidth)
        m_iThumbX = trunc32(len - 2.0 * m_iButtonWidth);
    if (m_iThumbX < m_rectBar.left + m_iButtonWidth)
        m_iThumbX = trunc32(m_rectBar.left + m_iButtonWidth);
}

void CXScrollBar::PosFromThumb()
{
    ClampThumb();
    double travel = track();
    // Undoes ThumbFromPos: a thumb at 45 leads by 35, and 35 * 50 / 70 + 0.5 = 25.5 gives position
    // 25 again.
    double lead = (m_bHorizontal ? m_iThumbX : m_iThumbY) - trackStart();
    m_iPos = travel > 0 ? trunc32(lead * m_iRange / travel + 0.5) : 0;
}

void CXScrollBar::scroll(int32_t code)
{
    if (!m_pCallback)
        return;
    if (m_bHorizontal)
        m_pCallback->OnHScroll(code);
    else
        m_pCallback->OnVScroll(code);
}

void CXScrollBar::OnTouchDown(const T_phPoint& point)
{
    const T_phRect& r = m_rectBar;
    T_phRect back = r, forward = r, thumb = r;
    if (m_bHorizontal) {
        // Edges are inclusive, so a button of width 10 at left 0 covers 0 to 9, and the forward
        // one on a bar ending at 99 covers 90 to 99.
        back.right = r.left + m_iButtonWidth - 1;
        forward.left = r.right - (m_iButtonWidth - 1);
        thumb.left = r.left + m_iThumbX;
        thumb.right = thumb.left + m_iButtonWidth - 1;
    } else {
        back.bottom = r.top + m_iButtonHeight - 1;
        forward.top = r.bottom - (m_iButtonHeight - 1);
        thumb.top = r.top + m_iThumbY;
        thumb.bottom = thumb.top + m_iButtonHeight - 1;
    }
    // The thumb is tested before the buttons, so it wins where they overlap on a short bar.
    // Pressing it sends no command.
    if (phPtInRect(thumb, point)) {
        m_bThumbPressed = 1;
        return;
    }
    if (phPtInRect(forward, point)) {
        scroll(1);
        // Runs after the command so that the thumb follows a position the callback may have set.
        ThumbFromPos();
        return;
    }
    if (phPtInRect(back, point)) {
        scroll(0);
        ThumbFromPos();
        return;
    }
    if (m_bHorizontal)
        m_iThumbX = point.x;
    else
        m_iThumbY = point.y;
    // The position has to be ready before code 5 goes out, because that code tells the grid to
    // take it from the thumb.
    PosFromThumb();
    m_bRedraw = 1;
    invalidate();
    scroll(5);
}

void CXScrollBar::Draw(CDCPh& dc)
{
    if (!m_bRedraw)
        return;
    if (m_bHorizontal)
        DrawHorizontal(dc);
    else
        DrawVertical(dc);
}

// A button's outline and its chevron from end a over the tip to end b, drawn twice: the second time the
// tip moves by tipStep and the ends one point towards each other.
void CXScrollBar::drawButton(CDCPh& dc, const T_phRect& button, T_phPoint a, T_phPoint tip, T_phPoint b, T_phPoint tipStep)
{
    dc.SetPenColor(m_uiColorFrame);
    dc.FrameRect(button);
    dc.SetPenColor(m_uiColorArrow);
    // The direction from a to b as -1, 0 or 1 per axis. For ends one above the other it is (0, 1),
    // so the second pass pulls them together vertically and leaves x alone.
    T_phPoint span { (b.x > a.x) - (b.x < a.x), (b.y > a.y) - (b.y < a.y) };
    dc.MoveTo(a.x, a.y);
    dc.LineTo(tip.x, tip.y);
    dc.LineTo(b.x, b.y);
    dc.MoveTo(a.x + span.x, a.y + span.y);
    dc.LineTo(tip.x + tipStep.x, tip.y + tipStep.y);
    dc.LineTo(b.x - span.x, b.y - span.y);
}

void CXScrollBar::DrawHorizontal(CDCPh& dc)
{
    const T_phRect& bar = m_rectBar;
    T_phRect R = toHost(bar);
    dc.SetBrushColor(m_uiColorBack);
    dc.FillRect(R);

    int32_t bw = m_iButtonWidth;
    T_phRect left = toHost({ bar.left, bar.top, bar.left + bw - 1, bar.bottom });
    T_phRect right = toHost({ bar.right - (bw - 1), bar.top, bar.right, bar.bottom });
    T_phRect thumb = toHost({ bar.left + m_iThumbX, bar.top, bar.left + m_iThumbX + bw - 1, bar.bottom });

    int32_t steps = trunc32(R.bottom - R.top + 1);
    // Each row gets one shade across both buttons and the thumb, so their ramps line up. The
    // outlines and arrows come later because the ramp would cover them.
    for (int32_t y = trunc32(R.top); y <= R.bottom; ++y) {
        dc.SetPenColor(blendColor(m_uiColorFrom, m_uiColorTo, trunc32(y - R.top), steps));
        for (const T_phRect* part : { &left, &right, &thumb }) {
            dc.MoveTo(trunc32(part->left), y);
            dc.LineTo(trunc32(part->right), y);
        }
    }

    double h = (R.bottom - R.top + 1) / 2.0;
    int32_t mid = trunc32(R.top + h);
    // The chevron's size follows the bar's height: for rows 0 to 19, h is 10, mid 10 and s 8, so
    // its ends lie at 3 and 17.
    int32_t s = trunc32(h - 2);
    int32_t yTop = mid - (s - 1), yBottom = mid + (s - 1);

    int32_t x0 = trunc32(left.left + (bw - s) / 2.0), x1 = x0 + s - 1;
    drawButton(dc, left, { x1, yTop }, { x0, mid }, { x1, yBottom }, { 1, 0 });
    // Mirrors the left button from the right edge; the tip step changes sign as well, so both
    // arrows thicken inwards.
    x0 = trunc32(right.right - (bw - s) / 2.0);
    x1 = x0 - (s - 1);
    drawButton(dc, right, { x1, yTop }, { x0, mid }, { x1, yBottom }, { -1, 0 });

    dc.SetPenColor(m_uiColorFrame);
    dc.FrameRect(thumb);
    dc.SetPenColor(m_uiColorArrow);
    // The two grip lines sit 2 points either side of the middle: a thumb from 40 to 49 has them at
    // 43 and 47.
    int32_t grip = trunc32(thumb.left + (thumb.right - thumb.left + 1) / 2.0);
    dc.DrawLine(grip - 2, yTop, grip - 2, yBottom);
    dc.DrawLine(grip + 2, yTop, grip + 2, yBottom);
}

void CXScrollBar::DrawVertical(CDCPh& dc)
{
    const T_phRect& bar = m_rectBar;
    T_phRect R = toHost(bar);
    dc.SetBrushColor(m_uiColorBack);
    dc.FillRect(R);

    int32_t bh = m_iButtonHeight;
    bool arrows = !m_bNoArrows;
    // Needed even without arrow buttons, since its left edge is the origin of the colour ramp
    // below.
    T_phRect up = toHost({ bar.left, bar.top, bar.right, bar.top + bh - 1 });
    T_phRect down = toHost({ bar.left, bar.bottom - (bh - 1), bar.right, bar.bottom });
    T_phRect thumb = toHost({ bar.left, bar.top + m_iThumbY, bar.right, bar.top + m_iThumbY + m_iThumbLength - 1 });

    // Without arrows the up button is empty, so the ramp has no steps and stays at its first colour.
    int32_t steps = arrows ? trunc32(up.right - up.left + 1) : 0;
    for (int32_t x = trunc32(thumb.left); x <= thumb.right; ++x) {
        dc.SetPenColor(blendColor(m_uiColorFrom, m_uiColorTo, trunc32(x - up.left), steps));
        if (arrows) {
            dc.DrawLine(x, trunc32(up.top), x, trunc32(up.bottom));
            dc.DrawLine(x, trunc32(down.top), x, trunc32(down.bottom));
        }
        dc.DrawLine(x, trunc32(thumb.top), x, trunc32(thumb.bottom));
    }
    if (!arrows)
        return;

    double w = (R.right - R.left + 1) / 2.0;
    int32_t mid = trunc32(R.left + w);
    // Same sizing as in DrawHorizontal, with the bar's width in place of its height and the tips
    // pointing up and down.
    int32_t s = trunc32(w - 2);
    int32_t xLeft = mid - (s - 1), xRight = mid + (s - 1);

    int32_t y0 = trunc32(up.top + (bh - s) / 2.0), y1 = y0 + s - 1;
    drawButton(dc, up, { xLeft, y1 }, { mid, y0 }, { xRight, y1 }, { 0, 1 });
    y0 = trunc32(down.bottom - (bh - s) / 2.0);
    y1 = y0 - (s - 1);
    drawButton(dc, down, { xLeft, y1 }, { mid, y0 }, { xRight, y1 }, { 0, -1 });
}
