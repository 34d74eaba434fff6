/*
 * Measures a touch against the start stored by OnTouchBegin. A decided direction holds until
 * forgetDrag clears it, as a new touch does not.
 */
#include "engine/ChartNavigation.h"

#include <cstdlib>

int32_t ChartNavigation::OnTouchBegin(int32_t x, int32_t y)
{
    m_pointCur.y = y;
    m_mPoint.x_start = m_mPoint.x_pre = x;
    m_mPoint.y_start = m_mPoint.y_pre = y;
    return 1;
}

bool ChartNavigation::pressStayedInPlace(int32_t x, int32_t y) const
{
    return std::abs(x - m_mPoint.x_start) <= kPressSlop && std::abs(y - m_mPoint.y_start) <= kPressSlop;
}

void ChartNavigation::forgetDrag()
{
    m_bDirected = 0;
    m_mPoint.x_pre = m_mPoint.y_pre = 0;
}

bool ChartNavigation::decideDirection(int32_t x, int32_t y)
{
    if (m_bDirected)
        return false;
    int32_t dx = x - m_mPoint.x_start, dy = y - m_mPoint.y_start;
    // Exactly 10 points is still undecided; 11 on either axis decides. A tie such as 12 by 12
    // counts as vertical.
    if (std::abs(dx) <= kDirectionThreshold && std::abs(dy) <= kDirectionThreshold)
        return false;
    m_bMoveOnHor = std::abs(dx) > std::abs(dy);
    m_bDirected = 1;
    return true;
}
