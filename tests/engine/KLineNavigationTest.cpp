// The K-line drawer's navigation: button, drag and strip zoom levels, pinch zoom, panning with carried
// distance, the direction lock, selection by long press and the published values of the selected record.
#include "engine/CGridCell.h"
#include "tests/engine/KLineTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives a CKLineDraw directly through its zoom, touch and selection calls and checks the visible
// window they leave: the level, the records per screen (n) and the index of the first visible
// record (start). With 320 records the newest one is in view when start is 320 - n, and many
// expected starts are that difference. SetUp builds the drawer, loads the records and paints,
// since candle positions are those of the last drawing. A test that needs another window sets it
// with window() before it zooms or touches.
class KLineNavigationTest : public KLineDrawTest {
protected:
    // 320 daily records at level 5 in a 320-point view: n 39, start 281.
    void SetUp() override
    {
        KLineDrawTest::SetUp();
        load(320);
    }
    // Writes the fields directly, so a test can start from a combination that loading does not
    // give, such as 40 records at level 5 instead of 39. The paint then brings the layout in line
    // with them.
    void window(int level, int n, int start)
    {
        draw.m_iStartSet = int16_t(level);
        draw.m_iNodeCountPerScreen = int16_t(n);
        draw.m_startPos = int16_t(start);
        paint();
    }
    std::u16string cellText(int row) const
    {
        char16_t text[32] {};
        draw.m_pGridCtrlCurKLine->GetCell(row, 0)->GetText(text, 32);
        return text;
    }
};

TEST_F(KLineNavigationTest, ButtonZoomLevels)
{
    struct Case {
        const char* name;
        int records, level, n, start;
        bool in;
        int level2, n2, start2;
    };
    // Zooming in from 281 keeps the newest record in view: 281 + 39 = 285 + 35 = 320. Zooming out
    // from there would end at 281 + 45 = 326, so the start drops to 320 - 45 = 275; from 100 the
    // 45 records fit and the start stays. With 15 records n is held at 15 and the start at 0,
    // while the level still moves within 0 to 10.
    const Case cases[] = {
        { "in from level 5", 320, 5, 39, 281, true, 6, 35, 285 },
        { "out from level 5 would pass the newest", 320, 5, 39, 281, false, 4, 45, 275 },
        { "out keeps the first record", 320, 5, 39, 100, false, 4, 45, 100 },
        { "in at level 10 moves to the newest", 320, 10, 24, 100, true, 10, 24, 296 },
        { "out at level 0", 320, 0, 159, 100, false, 0, 159, 100 },
        { "in with 15 records", 15, 3, 15, 0, true, 4, 15, 0 },
        { "in with 15 records at level 10", 15, 10, 15, 0, true, 10, 15, 0 },
        { "out with 15 records", 15, 5, 15, 0, false, 4, 15, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.records);
        window(c.level, c.n, c.start);
        c.in ? draw.ZoomIn() : draw.ZoomOut();
        EXPECT_EQ(draw.m_iStartSet, c.level2);
        EXPECT_EQ(draw.m_iNodeCountPerScreen, c.n2);
        EXPECT_EQ(draw.m_startPos, c.start2);
    }
}

TEST_F(KLineNavigationTest, PinchZoomKeepsTheRecordUnderTheCentre)
{
    struct Case {
        const char* name;
        int n, start;
        bool in;
        float r;
        int n2, start2;
    };
    // r is the pinch centre's place across the window, 0 at the left edge; the start shifts by
    // that share of the change in n. Out from 50, 10 % more is 55, which jumps to 79: 29 extra
    // records times 0.5, cut to 14, take 200 to 186. Out from 200, 20 * 0.9 = 18 gives 102, but
    // 102 + 220 passes 320, so the start becomes 100.
    const Case cases[] = {
        { "in by 5 %", 39, 281, true, 0.5f, 38, 281 },
        { "out by 10 % into the skipped steps", 50, 200, false, 0.5f, 79, 186 },
        { "in at the fewest", 20, 300, true, 0.5f, 20, 300 },
        { "out at the most", 240, 50, false, 0.5f, 240, 50 },
        { "out past the newest", 200, 120, false, 0.9f, 220, 100 },
        { "in near the fewest", 21, 100, true, 0.0f, 20, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window(5, c.n, c.start);
        c.in ? draw.PinchZoomIn(c.r) : draw.PinchZoomOut(c.r);
        EXPECT_EQ(draw.m_iNodeCountPerScreen, c.n2);
        EXPECT_EQ(draw.m_startPos, c.start2);
    }
}

TEST_F(KLineNavigationTest, HorizontalDragCarriesShortMovesUntilAStep)
{
    window(5, 40, 200); // a step of 320 / 40 = 8 points per record
    draw.OnTouchBegin(100, 100);
    EXPECT_EQ(draw.OnTouchMove(112, 100), 1);
    EXPECT_EQ(draw.m_bDirected, 1);
    EXPECT_EQ(draw.m_bMoveOnHor, 1);
    EXPECT_EQ(draw.m_startPos, 200) << "the deciding move does nothing else";
    // Distance counts from the touch point at 100, not from the deciding move at 112, so 103, 106
    // and 109 add 3 points each. The 9 points cover one step of 8 and leave 1 for the next move.
    draw.OnTouchMove(103, 100);
    draw.OnTouchMove(106, 100);
    EXPECT_EQ(draw.m_startPos, 200);
    draw.OnTouchMove(109, 100);
    EXPECT_EQ(draw.m_startPos, 199) << "9 points carried: one record towards older ones";
    EXPECT_EQ(draw.m_movedistance_r, 1);

    // A long move left pans d / step + 1 records towards newer ones.
    draw.OnTouchMove(89, 100);
    // From 109 to 89 is 20 points: 20 / 8 + 1 = 3 records, so 199 becomes 202.
    EXPECT_EQ(draw.m_startPos, 202);
    // Off both panes nothing happens.
    EXPECT_EQ(draw.OnTouchMove(50, 190), 0);
}

TEST_F(KLineNavigationTest, VerticalDragZoomsOncePerHundredAndOnePoints)
{
    draw.OnTouchBegin(100, 20);
    // The drag covers 250 points in small moves, enough for two spans of 101 but not for a third
    // at 303.
    for (int y = 25; y <= 270; y += 5)
        draw.OnTouchMove(100, y);
    EXPECT_EQ(draw.m_bMoveOnHor, 0);
    EXPECT_EQ(draw.m_iStartSet, 3) << "zoomed out twice";
    EXPECT_EQ(draw.m_iNodeCountPerScreen, 319 / 6);
}

TEST_F(KLineNavigationTest, NoRecordsNoPanning)
{
    draw.SetKLineData(phvector<CKLine>(), "", u"周线");
    paint();
    draw.OnTouchBegin(100, 100);
    draw.OnTouchMove(120, 100);
    // The direction is already decided, so these moves would pan. With 0 records per screen no
    // step width can be formed by division, yet each move must still be answered with 1.
    for (int x : { 130, 110, 131, 60, 200 })
        EXPECT_EQ(draw.OnTouchMove(x, 100), 1);
    EXPECT_EQ(draw.m_startPos, 0);
    EXPECT_EQ(draw.m_iNodeCountPerScreen, 0);
    draw.ZoomIn();
    draw.ZoomOut();
    draw.PinchZoomIn(0.5f);
    draw.PinchZoomOut(0.5f);
    EXPECT_EQ(draw.m_startPos, 0);
    EXPECT_EQ(draw.m_iNodeCountPerScreen, 0);
    // A return of 1 does not mean that a record was selected: the cross-hair stays off and there
    // are no values to publish.
    EXPECT_EQ(draw.SelectAtPoint(100, 100), 1);
    EXPECT_EQ(draw.m_bShowCurKLine, 0);
    EXPECT_EQ(draw.UpdateCrossHairValues(), 0);
}

TEST_F(KLineNavigationTest, LongPressSelectsTheCandleOrZoomsOnTheStrip)
{
    // Taking x from the layout keeps the test free of candle widths; node 10 of the window is
    // record 281 + 10.
    int x = draw.m_ChartGridPrice.GetNodeCenter(10);
    draw.OnTouchBegin(x, 100);
    EXPECT_TRUE(draw.OnLongPressEnd(x + 2, 103));
    EXPECT_EQ(draw.m_iCurKLine, 281 + 10);
    EXPECT_EQ(draw.m_mPoint.x_pre, 0);

    // With the cross-hair shown a move follows the finger, except into the lower pane; the first move
    // past 10 points only decides the direction.
    int x2 = draw.m_ChartGridPrice.GetNodeCenter(20);
    draw.OnTouchMove(x2, 100);
    EXPECT_EQ(draw.m_iCurKLine, 281 + 10);
    draw.OnTouchMove(x2, 100);
    EXPECT_EQ(draw.m_iCurKLine, 281 + 20);
    draw.OnTouchMove(draw.m_ChartGridPrice.GetNodeCenter(5), 250);
    EXPECT_EQ(draw.m_iCurKLine, 281 + 20);

    // Too far from the touch point: no selection change.
    draw.OnTouchBegin(x, 100);
    draw.OnLongPressEnd(x + 20, 100);
    EXPECT_EQ(draw.m_iCurKLine, 281 + 20);

    // Lifting in the lower pane hides the cross-hair.
    draw.OnTouchBegin(x, 240);
    EXPECT_FALSE(draw.OnLongPressEnd(x, 240));

    // The zoom strip under the lower pane: left half zooms in, right half out.
    draw.OnTouchBegin(50, 300);
    draw.OnLongPressEnd(50, 300);
    EXPECT_EQ(draw.m_iStartSet, 6);
    draw.OnTouchBegin(250, 300);
    draw.OnLongPressEnd(250, 300);
    EXPECT_EQ(draw.m_iStartSet, 5);
}

TEST_F(KLineNavigationTest, SelectedRecordValuesAndColours)
{
    phvector<CKLine> records = makeRecords(320);
    CKLine& last = records.m_pData[319];
    last.m_fPrevClose = 10.5f;
    last.m_fClose = 9.8f;
    last.m_fOpen = 10.0f;
    last.m_fHigh = 10.6f;
    last.m_fLow = 9.7f;
    draw.SetKLineData(records, "", u"周线");
    paint();
    draw.m_bShowCurKLine = 1;
    draw.m_iCurKLine = 319;
    ASSERT_EQ(draw.UpdateCrossHairValues(), 1);
    const _KLineData& d = draw.KpriceData;
    EXPECT_EQ(std::u16string(d.PriceClose), u"9.80") << "nothing left of a longer earlier text";
    EXPECT_EQ(std::u16string(d.priceOpen), u"10.00");
    EXPECT_EQ(std::u16string(d.PriceHigh), u"10.60");
    EXPECT_EQ(std::u16string(d.PriceLow), u"9.70");
    // This is the plain ratio with two decimals, not a percentage: -0.7 / 10.5 = -0.0667.
    EXPECT_EQ(std::u16string(d.RiseValue), u"-0.07");
    EXPECT_NEAR(d.riseValue, (9.8 - 10.5) / 10.5, 1e-6);
    // Signs against the previous close of 10.50: the high of 10.60 gives the 1, the close of 9.80
    // the -1 at index 3, and the falling ratio the -1 at index 4.
    const int colours[5] = { 1, 0, -1, -1, -1 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.Color[i], colours[i]) << i;
    // Record 319 lies 319 days after 1 January 2026, which is 16 November.
    EXPECT_EQ(d.timeDataMonth, 11);
    EXPECT_EQ(d.timeDataDay, 16);
    EXPECT_EQ(g_iCurMonth, 11);
    EXPECT_EQ(g_iCurDay, 16);
    EXPECT_EQ(cellText(0), u"2026");
    EXPECT_EQ(cellText(1), u"11/16");
    EXPECT_EQ(cellText(2), u"昨收");
    EXPECT_EQ(cellText(3), u"9.80");
    EXPECT_EQ(cellText(13), u"0.1万");
    EXPECT_EQ(cellText(15), u"1.00亿");
    EXPECT_EQ(draw.m_pGridCtrlCurKLine->GetCell(3, 0)->GetTextClr(), CKLineDraw::kFall);
    EXPECT_EQ(draw.m_pGridCtrlCurKLine->GetCell(7, 0)->GetTextClr(), CKLineDraw::kRise);

    // A close equal to the previous close is black; a previous close of 0 gives no ratio at all.
    last.m_fClose = 10.5f;
    records.m_pData[318].m_fPrevClose = 0;
    draw.SetKLineData(records, "", u"周线");
    draw.UpdateCrossHairValues();
    EXPECT_EQ(d.Color[3], 0);
    EXPECT_EQ(draw.m_pGridCtrlCurKLine->GetCell(3, 0)->GetTextClr(), 0u);
    draw.m_iCurKLine = 318;
    draw.UpdateCrossHairValues();
    EXPECT_EQ(d.riseValue, 0);
    EXPECT_EQ(std::u16string(d.RiseValue), u"-");
    EXPECT_EQ(d.Color[4], 0);
}

} // namespace
