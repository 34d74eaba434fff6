// Moving a grid by finger: taps and drags, the axis lock, pulls past the vertical ends that ask for the
// next or previous page, and the shared glide timer that each movement renews.
#include "engine/CMovement.h"
#include "tests/engine/GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MovementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layOut(grid, 200, 221);
        grid.SetRowCount(26);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        for (int32_t r = 0; r < 26; ++r)
            grid.SetRowHeight(r, 20);
        for (int32_t c = 0; c < 3; ++c)
            grid.SetColumnWidth(c, 100);
        grid.SetRect({ 0, 0, 200, 221 });
        movement.m_pGridctrl = &grid;
        movement.m_bSupportPageDown = 1;
    }
    // A vertical drag from (100, 100) by dy in steps of 5 points.
    _Result dragVertically(int32_t dy)
    {
        movement.OnTouchBegin(100, 100);
        int32_t step = dy > 0 ? 5 : -5;
        for (int32_t d = step; std::abs(d) <= std::abs(dy); d += step)
            movement.OnTouchMove(100, 100 + d);
        movement.OnTouchMove(100, 100 + dy);
        return movement.OnTouchEnd(100, 100 + dy);
    }

    FakeHost host;
    CGridCtrl grid { &host };
    CMovement movement;
};

TEST_F(MovementTest, TapsDragsAndTheAxisLock)
{
    movement.m_pGridctrl = nullptr;
    struct Case {
        int32_t dx, dy;
        int32_t move;
    };
    // Within five points a release is a tap; a single step longer than 20 points makes a drag fast.
    for (Case c : { Case { 5, 5, 1 }, Case { 6, 0, 3 }, Case { 0, -6, 3 } }) {
        movement.OnTouchBegin(50, 50);
        movement.OnTouchMove(50 + c.dx, 50 + c.dy);
        EXPECT_EQ(movement.OnTouchEnd(50 + c.dx, 50 + c.dy).e_Move, c.move) << c.dx << "," << c.dy;
    }
    movement.OnTouchBegin(50, 50);
    movement.OnTouchMove(60, 50);
    movement.OnTouchMove(90, 50);
    EXPECT_EQ(movement.OnTouchEnd(90, 50).e_Move, 2);

    movement.m_pGridctrl = &grid;
    movement.OnTouchBegin(100, 100);
    movement.OnTouchMove(108, 108);
    EXPECT_TRUE(movement.m_bNeedDirect) << "8 and 8 decide nothing yet";
    movement.OnTouchMove(109, 103);
    EXPECT_FALSE(movement.m_bNeedDirect);
    EXPECT_TRUE(movement.m_bMoveOnH) << "9 sideways and 3 down lock horizontally";
    movement.OnTouchEnd(109, 103);
    EXPECT_FALSE(movement.m_bMoveOnH) << "the release clears the gesture";
}

TEST_F(MovementTest, PullsPastTheVerticalEndsAskForPages)
{
    int32_t range = grid.GetScrollLimit(false);
    ASSERT_EQ(range, 300);
    struct Case {
        int32_t pressedAt, releasedAt, slip, after;
    };
    const Case cases[] = {
        { 300, 341, 8, 0 },   // more than two rows past the end: next page, back to the top
        { 300, 330, 7, 330 }, // less: stays where the finger left it
        { 0, -41, 6, 0 },     // before the start: previous page
        { 0, -30, 5, -30 },
        { 150, 200, 0, 200 }, // an ordinary drag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        grid.SetScrollPos(false, c.pressedAt, false);
        _Result r = dragVertically(c.pressedAt - c.releasedAt);
        EXPECT_EQ(r.e_Move, 3);
        EXPECT_EQ(r.e_Slip, c.slip);
        EXPECT_EQ(grid.GetScrollPos(false), c.after);
    }
    // Without page support a pull is only a drag.
    movement.m_bSupportPageDown = 0;
    grid.SetScrollPos(false, 300, false);
    EXPECT_EQ(dragVertically(-45).e_Slip, 0);
}

TEST_F(MovementTest, EachMovementRenewsTheSharedTimer)
{
    auto first = MovementTimer::shared();
    {
        CMovement other;
        EXPECT_NE(MovementTimer::shared(), first);
    }
    auto timer = MovementTimer::shared();
    EXPECT_EQ(timer->m_step, 5);
    EXPECT_FALSE(timer->m_bRuningTimer);
    // A tick walks a fifth of the distance, then a quarter of the rest, ...
    grid.SetScrollPos(false, 200, false);
    timer->m_pGridCtrl = &grid;
    timer->m_bHor = false;
    timer->m_iDelta = 100;
    timer->OnTimer();
    EXPECT_EQ(grid.GetScrollPos(false), 180);
    EXPECT_EQ(timer->m_iDelta, 80);
    EXPECT_EQ(timer->m_step, 4);
}

} // namespace
