// The trend drawer's navigation: selecting a point (cross-hair) and publishing its values, and stepping
// through the points by horizontal drags.
#include "engine/CTreadDraw.h"

#include "engine/PhColor.h"
#include "engine/PhFormat.h"
#include "engine/PhText.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A vertical drag of this many points is taken up (the trend has no zoom).
constexpr int32_t kVerticalDragStep = 101;

int32_t signOf(float a, float b) { return a > b ? 1 : a < b ? -1 : 0; }

} // namespace

// The answer is whether the cross-hair is showing afterwards, not whether this press selected
// something: a press that moved too far leaves an existing selection as it was and still answers
// true.
bool CTreadDraw::OnLongPressEnd(int32_t x, int32_t y)
{
    if (pressStayedInPlace(x, y))
        SelectAtPoint(x, y);
    forgetDrag();
    return m_bShowCurTrend != 0;
}

int32_t CTreadDraw::OnTouchMove(int32_t x, int32_t y)
{
    T_phPoint point { x, y };
    const T_phRect& volume = m_ChartGridVolume.m_rectDraw;
    // A move outside both panes is refused before the drag state is touched, so the next move
    // inside is still measured from the last point used.
    if (!phPtInRect(m_ChartGridPrice.m_rectDraw, point) && !phPtInRect(volume, point))
        return 0;
    m_pointCur.y = y;
    // The move that settles the direction is used up here; x_pre and y_pre keep their old values,
    // so its distance counts in the next move.
    if (decideDirection(x, y))
        return 1;
    // While the cross-hair shows, a drag moves it instead of stepping. Over the volume pane the
    // selection stays as it is.
    if (m_bShowCurTrend) {
        if (!phPtInRect(volume, point))
            SelectAtPoint(x, y);
        return 1;
    }
    if (m_bMoveOnHor) {
        if (m_mPoint.x_pre != 0 && count() > 0) {
            // One step is the whole width: only a long drag moves the selection.
            auto step = static_cast<int32_t>(m_rectPaint.right);
            int32_t d = std::abs(x - m_mPoint.x_pre);
            // Dragging right goes back to earlier points and dragging left goes on to later ones.
            auto move = [&](bool right, int32_t times) {
                for (int32_t i = 0; i < times; ++i)
                    right ? PrevPoint() : NextPoint();
            };
            bool right = m_mPoint.x_pre < x;
            if (right && d == 1) {
                // A one-point move to the right only moves the drag point (finger jitter).
                m_mPoint.x_pre = x;
                m_mPoint.y_pre = y;
                return 1;
            }
            // Short moves add up per direction, and a move one way clears the other way's sum, so
            // a reversal starts from zero.
            int32_t& carried = right ? m_movedistance_r : m_movedistance_l;
            (right ? m_movedistance_l : m_movedistance_r) = 0;
            // This test must stay first: a paint rectangle without width would otherwise divide by
            // zero below.
            if (step <= 0) {
                move(right, 1);
            } else if (d >= step) {
                // With a width of 320, a single move of 330 gives 330 / 320 + 1 = 2 steps.
                move(right, d / step + 1);
            } else {
                carried += d;
                // With a width of 320, a sum of 310 plus a move of 15 gives 325: one step is taken
                // and 5 is kept. As d is below the width here, one step per move is enough.
                if (carried > step) {
                    move(right, 1);
                    carried -= step;
                }
            }
        }
    } else if (m_mPoint.y_pre != 0 && std::abs(y - m_mPoint.y_pre) < kVerticalDragStep) {
        return 1; // the distance accumulates from the last taken-up move
    }
    m_mPoint.x_pre = x;
    m_mPoint.y_pre = y;
    return 1;
}

void CTreadDraw::showStep()
{
    // The flag has to be set first because UpdateCrossHairValues refuses to work while it is
    // clear; it is taken back when there are no values to show.
    m_bShowCurTrend = 1;
    if (!UpdateCrossHairValues())
        m_bShowCurTrend = 0;
    Invalidate(nullptr);
}

void CTreadDraw::NextPoint()
{
    if (count() == 0)
        return;
    // Stepping past the last point wraps to the first: with 121 points, index 120 goes to 0. An
    // index of -1 also becomes 0.
    m_iCurTrend = m_iCurTrend + 1 >= count() || m_iCurTrend < -1 ? 0 : m_iCurTrend + 1;
    showStep();
}

void CTreadDraw::PrevPoint()
{
    if (count() == 0)
        return;
    // The mirror of NextPoint: index 0 wraps to the last point, and an index beyond the list is
    // brought back to the last point too.
    m_iCurTrend = m_iCurTrend <= 0 || m_iCurTrend > count() ? count() - 1 : m_iCurTrend - 1;
    showStep();
}

int32_t CTreadDraw::SelectAtPoint(int32_t x, int32_t y)
{
    m_pointCur.y = y;
    const int32_t* X = m_aiXTrend;
    const int32_t* Y = m_aiYTrend;
    T_phPoint point { x, y };
    // A point in this rectangle leaves both the selection and the cross-hair unchanged.
    if (phPtInRect({ float(X[1]), float(Y[0]), float(X[2] - 1), float(Y[1] - 1) }, point))
        return 1;
    if (auto index = m_ChartGridPrice.NodeAtPoint(point, count())) {
        // Index and flag are set before the call because UpdateCrossHairValues reads both.
        m_iCurTrend = *index;
        m_bShowCurTrend = 1;
        UpdateCrossHairValues();
        Invalidate(nullptr);
        return 1;
    }
    // No node lies under the point, so the cross-hair goes away; a repaint is requested just when
    // it was showing.
    if (m_bShowCurTrend) {
        m_bShowCurTrend = 0;
        Invalidate(nullptr);
    }
    return 1;
}

int32_t CTreadDraw::UpdateCrossHairValues()
{
    if (!m_pGridCtrlCurTrend || !m_bShowCurTrend || count() == 0 || m_iCurTrend < 0 || m_iCurTrend >= count())
        return 0;
    const TreadData& p = m_vTreadData.m_pData[m_iCurTrend];
    CGridCtrl& grid = *m_pGridCtrlCurTrend;
    // A negative count of decimals is raised to 0, since the conversion to unsigned would turn -1
    // into a huge number.
    auto decimals = static_cast<unsigned>(std::max<int8_t>(p.m_cDecimals, 0));
    auto colour = [](int32_t s) { return s > 0 ? 0x4e45c9u : s < 0 ? 0x349f3eu : 0u; };

    grid.SetItemText(1, 0, p.m_szTime);
    wideStrCopyN(m_treadData.time, 16, p.m_szTime);

    char16_t text[32];
    formatNumberWithUnit(decimals, text, false, true, false, p.m_fPrice);
    // The sign is taken against the previous close stored in the point itself, not against
    // m_fZrsp. m_treadData gets the sign, the grid the matching colour.
    m_treadData.Color[0] = signOf(p.m_fPrice, p.m_fPrevClose);
    grid.SetItemText(3, 0, text);
    grid.SetItemTextColor(3, 0, colour(m_treadData.Color[0]));
    wideStrCopyN(m_treadData.PricePri, 32, text);

    formatNumberWithUnit(decimals, text, false, true, false, p.m_fPrevClose);
    wideStrCopyN(m_treadData.PriceClose, 32, text);

    // For stock class 2 the average is replaced by dashes in the neutral colour, in the grid as
    // well as in m_treadData.
    if (m_stkClass == 2) {
        wideStrCopyN(text, 32, u"--");
        m_treadData.Color[2] = 0;
    } else {
        formatNumberWithUnit(decimals, text, false, true, false, p.m_fAvgPrice);
        m_treadData.Color[2] = signOf(p.m_fAvgPrice, p.m_fPrevClose);
    }
    grid.SetItemText(5, 0, text);
    grid.SetItemTextColor(5, 0, colour(m_treadData.Color[2]));
    wideStrCopyN(m_treadData.PriceAvg, 32, text);

    grid.SetItemText(7, 0, p.m_szVolume);
    wideStrCopyN(m_treadData.PriceDeal, 32, p.m_szVolume);
    m_treadData.Color[1] = 0;
    return 1;
}
