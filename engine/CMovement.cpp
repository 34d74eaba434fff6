/*
 * Turns touches on a grid into scrolling, and lets the grid glide on and settle after the finger
 * lifts. The begin notes which ends the grid already rests at, the moves pick an axis and scroll
 * by the finger's steps, and the end classifies the drag, jumps to 0 or starts a glide, and clears
 * the state. Glides run on one process-wide timer, which constructing a CMovement replaces and
 * destroying one drops; shared() makes a new one when needed.
 */
#include "engine/CMovement.h"

#include "engine/CGridCtrl.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::shared_ptr<MovementTimer> s_timer;
int32_t s_killed = 0;

} // namespace

// ---- MovementTimer ----

std::shared_ptr<MovementTimer> MovementTimer::shared()
{
    if (!s_timer) {
        s_timer = std::make_shared<MovementTimer>();
        s_timer->init();
    }
    return s_timer;
}

void MovementTimer::release() { s_timer.reset(); }

void MovementTimer::renew()
{
    release();
    shared();
}

void MovementTimer::init()
{
    m_step = 5;
    m_bRuningTimer = false;
}

void MovementTimer::OnTimer()
{
    if (!m_pGridCtrl)
        return;
    int32_t p = m_pGridCtrl->GetScrollPos(m_bHor);
    // Each tick takes an equal share of what is left, so rounding loses nothing: a delta of 53
    // goes as 10, 10, 11, 11, 11. The tick after the fifth settles the grid and stops the timer.
    if (m_step != 0) {
        int32_t step = m_iDelta / m_step;
        m_iDelta -= step;
        --m_step;
        m_pGridCtrl->SetScrollPos(m_bHor, p - step, true);
        return;
    }
    OnMendscroll();
    m_iDelta = 0;
    m_step = 5;
    Killtimer();
}

void MovementTimer::Killtimer()
{
    if (!m_timerRef || !m_timerRef->isValid()) {
        std::fprintf(stderr, "NO.%d can't be kill\n", s_killed);
        return;
    }
    m_timerRef->invalidate();
    m_timerRef.reset();
    ++s_killed;
    m_bRuningTimer = false;
}

// Settles the grid by taking off any leftover offset. Vertically, a position outside the range
// goes back to the nearer end instead.
void MovementTimer::OnMendscroll()
{
    if (!m_pGridCtrl)
        return;
    CGridCtrl& grid = *m_pGridCtrl;
    if (grid.m_iHOffset != 0)
        grid.SetScrollPos(true, grid.GetScrollPos(true) - grid.m_iHOffset, true);
    int32_t v = grid.GetScrollPos(false), range = grid.GetScrollLimit(false);
    if (v < 0)
        grid.SetScrollPos(false, 0, true);
    else if (v > range)
        grid.SetScrollPos(false, range, true);
    else if (grid.m_iVOffset != 0)
        grid.SetScrollPos(false, v - grid.m_iVOffset, true);
}

// ---- CMovement ----

CMovement::CMovement() { MovementTimer::renew(); }

CMovement::~CMovement() { MovementTimer::release(); }

void CMovement::OnTouchBegin(int32_t x, int32_t y)
{
    m_bmousedown = m_bmove = m_bfast = m_bNeedDirect = 0;
    m_rState = {};
    m_iVx = m_iVy = m_iVscrollPos = m_iHscrollPos = 0;
    m_ixstart = m_ipreX = m_icurX = x;
    m_iystart = m_ipreY = m_icurY = y;
    // The ends are noted before any scrolling, because slip() reports an overshoot only for a
    // touch that began at that end.
    if (m_pGridctrl) {
        CGridCtrl& grid = *m_pGridctrl;
        int32_t v = grid.GetScrollPos(false), vRange = grid.GetScrollLimit(false);
        int32_t h = grid.GetScrollPos(true), hRange = grid.GetScrollLimit(true);
        m_bGridLayBottomV = v >= vRange;
        m_bGridLayTopV = v <= 0;
        m_bGridLayRightH = h >= hRange;
        m_bGridLayLeftH = h <= 0;
    }
    m_bmousedown = 1;
    m_bNeedDirect = 1;
}

void CMovement::OnTouchMove(int32_t x, int32_t y)
{
    // Measured from the start point each time, so returning close to it makes the touch a tap
    // again, whereas m_bfast stays set once a single step was large.
    m_bmove = std::abs(x - m_ixstart) > kMoveSlop || std::abs(y - m_iystart) > kMoveSlop;
    if (m_bmove && m_icurX != 0 && m_icurY != 0 && (std::abs(x - m_icurX) > kFastStep || std::abs(y - m_icurY) > kFastStep))
        m_bfast = 1;
    m_bmousedown = 1;
    if (x == m_icurX && y == m_icurY)
        return;
    if (m_pGridctrl) {
        CGridCtrl& grid = *m_pGridctrl;
        int32_t dx = x - m_ixstart, dy = y - m_iystart;
        // The axis is decided once per touch, and a tie counts as vertical. Until then m_bMoveOnH
        // is unset and moves scroll vertically where allowed.
        if (m_bNeedDirect && (std::abs(dx) > kDirectionThreshold || std::abs(dy) > kDirectionThreshold)) {
            if (std::abs(dx) > std::abs(dy)) {
                m_bMoveOnH = 1;
            } else if (m_bShowVscrollbar) {
                grid.m_bShowHScroll = 0;
                grid.m_bShowVScroll = 1;
                grid.SetRect(grid.RectAddOrigin(grid.m_rectClient));
            }
            m_bNeedDirect = 0;
        }
        if (m_bMoveOnH && m_bAllowHorMove)
            grid.SetScrollPos(true, grid.GetScrollPos(true) + (m_icurX - x), true);
        else if (!m_bMoveOnH && m_bAllowVerMove)
            grid.SetScrollPos(false, grid.GetScrollPos(false) + (m_icurY - y), true);
    }
    m_icurX = x;
    m_icurY = y;
}

// Gives 0 for no overshoot, 1 or 2 at the start and 3 or 4 at the end, plus 4 when vertical; the
// even codes mean past the limit. With a 300-point width the limit is 30, so a horizontal position
// of -40 gives 2 and -20 gives 1. Needs a grid.
int32_t CMovement::slip()
{
    CGridCtrl& grid = *m_pGridctrl;
    bool horizontal = m_bMoveOnH != 0;
    int32_t p = grid.GetScrollPos(horizontal), range = grid.GetScrollLimit(horizontal);
    int32_t limit = horizontal ? static_cast<int32_t>((grid.m_rectClient.right - grid.m_rectClient.left) / 10)
                               : 2 * grid.GetRowHeight(1);
    bool atEnd = horizontal ? m_bGridLayRightH : m_bGridLayBottomV;
    bool atStart = horizontal ? m_bGridLayLeftH : m_bGridLayTopV;
    int32_t base = horizontal ? 0 : 4;
    if (p - range > 0 && atEnd)
        return base + (p - range > limit ? 4 : 3);
    if (p <= 0 && atStart)
        return base + (-p > limit ? 2 : 1);
    return 0;
}

void CMovement::glide(bool horizontal, int32_t x, int32_t y)
{
    auto timer = MovementTimer::shared();
    bool leftTop = horizontal ? x > m_ixstart : y > m_iystart;
    // The signed length of the whole drag, positive to the right or down; OnTimer subtracts its
    // shares from the scroll position, so the glide continues the finger's direction.
    int32_t delta = horizontal ? x - m_ixstart : y - m_iystart;
    timer->SetTimer(m_pGridctrl, delta, horizontal, leftTop);
}

_Result CMovement::OnTouchEnd(int32_t x, int32_t y)
{
    if (m_bmousedown) {
        // 1 is a tap, 2 a fast drag, 3 a slow one; a tap neither scrolls nor glides.
        m_rState.e_Move = !m_bmove ? 1 : m_bfast ? 2 : 3;
        if (m_rState.e_Move != 1 && m_pGridctrl && m_bSupportPageDown)
            m_rState.e_Slip = slip();
    }
    if (m_rState.e_Move != 1 && m_pGridctrl) {
        CGridCtrl& grid = *m_pGridctrl;
        int32_t s = m_rState.e_Slip;
        if (m_bMoveOnH) {
            // A drag far past either end goes to position 0 instead of gliding, unless
            // m_bIgnoreHResume leaves the position alone.
            if (s == 2 || s == 4) {
                if (!m_bIgnoreHResume)
                    grid.SetScrollPos(true, 0, true);
            } else {
                glide(true, x, y);
            }
        } else if (m_bSupportPageDown && (s == 6 || s == 8)) {
            grid.SetScrollPos(false, 0, true);
        } else {
            glide(false, x, y);
        }
    }
    // Copied first because clear() wipes m_rState.
    _Result result = m_rState;
    clear();
    return result;
}

void CMovement::clear()
{
    // OnTouchBegin does not reset m_bMoveOnH, so this keeps a horizontal drag from making the next
    // touch horizontal.
    m_bmousedown = m_bmove = m_bfast = m_bMoveOnH = m_bNeedDirect = 0;
    m_bGridLayBottomV = m_bGridLayTopV = m_bGridLayRightH = m_bGridLayLeftH = 0;
    m_rState = {};
    m_ixstart = m_iystart = m_ipreX = m_ipreY = m_icurX = m_icurY = 0;
    m_iVx = m_iVy = m_iVscrollPos = m_iHscrollPos = 0;
}
