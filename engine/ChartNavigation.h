#pragma once
// The touch bookkeeping both chart drawers share for their cross-hair and their drags: where the current
// touch began and last moved, which way a drag goes once it has gone far enough, and whether a long press
// ended where it began. The drawers derive from it and keep their own panning, zooming and selection.
// Main thread only.
#include "engine/PhTypes.h"

#include <cstdint>

// The points of the current drag: where it began and the last point panning or zooming used (0 = none).
struct _movePoint {
    int32_t x_start { 0 };
    int32_t y_start { 0 };
    int32_t x_pre { 0 };
    int32_t y_pre { 0 };
};

class ChartNavigation {
public:
    // A drag this far from its start decides its direction.
    static constexpr int32_t kDirectionThreshold = 10;
    // A long press that ends this close to its start selects what lies under it.
    static constexpr int32_t kPressSlop = 4;

    // A touch comes down: the drag begins and ends there.
    int32_t OnTouchBegin(int32_t x, int32_t y);

    T_phPoint m_pointCur;
    _movePoint m_mPoint;
    uint8_t m_bDirected { 0 };
    uint8_t m_bMoveOnHor { 0 };
    int32_t m_movedistance_l { 0 };
    int32_t m_movedistance_r { 0 };

protected:
    // Whether a long press ending here stayed within the slop of its start.
    bool pressStayedInPlace(int32_t x, int32_t y) const;
    // The drag is over: the next one decides its direction afresh.
    void forgetDrag();
    // The first move past the threshold decides whether the drag is horizontal; true for that move.
    bool decideDirection(int32_t x, int32_t y);
};
