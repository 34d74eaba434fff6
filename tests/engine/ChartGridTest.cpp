// The chart pane: value-to-y mapping, node hit testing, the candle width rule and the series painters.
#include "engine/CChartGrid.h"
#include "engine/CDCPhCairo.h"
#include "platform/graphics/CGContext.h"
#include "engine/RecordingDCBackend.h"
#include "tests/engine/GridTestSupport.h"
#include "tests/engine/KLineTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Pairs a chart pane with a recording backend. The fixture leaves the pane rectangle, value range
// and axis nodes alone, and a test that draws has to set them first, because the painters derive
// their coordinates from all three.
class ChartGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, so it affects every CDCPh in the process until TearDown removes it.
        CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent);
        dc.SetContext(&backend);
    }
    void TearDown() override { CDCPh::SetTextMeasure(nullptr); }

    // Replaces the axis nodes with the given slots. Both edges belong to the slot, and the centre
    // is the integer midpoint: 0 to 9 gives 4, 10 to 19 gives 14. Spans may leave holes between
    // them, which the hit tests rely on.
    void setNodes(std::initializer_list<std::pair<int, int>> spans)
    {
        // Empties the old nodes first; without it, a loop that calls this per case would keep
        // drawing into the slots of the first case.
        grid.m_aXAxisNode.SetSize(0);
        for (auto [left, right] : spans) {
            CAxisNode node;
            node.left = int16_t(left);
            node.right = int16_t(right);
            node.centre = int16_t((left + right) / 2);
            grid.m_aXAxisNode.Add(node);
        }
    }
    // Picks the records of one kind and keeps their drawing order. The result is a copy, so it
    // survives a later clear of the backend.
    std::vector<DCRecord> drawn(DCRecord::Kind kind) const
    {
        std::vector<DCRecord> result;
        for (const DCRecord& r : backend.drawn()) {
            if (r.kind == kind)
                result.push_back(r);
        }
        return result;
    }

    CChartGrid grid;
    CDCPh dc;
    RecordingDCBackend backend;
};

TEST_F(ChartGridTest, ValueRangeAndValueToY)
{
    // The bounds may come in either order; the larger one ends up as the maximum.
    grid.SetValueRange(9, 5);
    EXPECT_EQ(grid.m_fValueMax, 9);
    EXPECT_EQ(grid.m_fValueMin, 5);
    grid.SetValueRange(5, 9);
    EXPECT_EQ(grid.m_fValueMax, 9);
    EXPECT_EQ(grid.m_fValueMin, 5);

    grid.m_rectDraw = { 0, 0, 50, 101 }; // H = 102
    grid.SetValueRange(0, 100);
    // Values beyond the range are clamped: 200 lands on 1 like the maximum, and -5 on 100 like the
    // minimum. Everything therefore stays one point inside the pane's edges at 0 and 101.
    const std::pair<float, int> cases[] = { { 100, 1 }, { 0, 100 }, { 50, 50 }, { 200, 1 }, { -5, 100 } };
    for (auto [value, y] : cases)
        EXPECT_EQ(grid.ValueToY(value), y) << "value " << value;

    // An empty range maps everything one point above the bottom.
    grid.SetValueRange(7, 7);
    // With maximum equal to minimum there is no span to scale by, so even 1000 gets the same y as
    // 7.
    EXPECT_EQ(grid.ValueToY(7), 100);
    EXPECT_EQ(grid.ValueToY(1000), 100);
}

TEST_F(ChartGridTest, HitTestNodeFindsTheSlotOrTheGap)
{
    // An unlikely start value, so that any write to it would be noticed. Callers have to
    // initialise the index themselves, since a miss can leave it as it was.
    int32_t index = -7;
    EXPECT_FALSE(grid.HitTestNode(5, index));
    EXPECT_EQ(index, -7) << "no nodes: the index is not written";

    setNodes({ { 0, 9 }, { 10, 19 }, { 25, 34 } });
    struct Case {
        int x;
        bool found;
        int index;
    };
    // Positions left of the first slot or right of the last snap to that slot, as -3 and 40 show.
    // Only a hole between slots is a miss: 22 lies in the free columns 20 to 24.
    const Case cases[] = { { -3, true, 0 }, { 0, true, 0 }, { 12, true, 1 }, { 19, true, 1 }, { 22, false, -1 },
        { 25, true, 2 }, { 40, true, 2 } };
    for (const Case& c : cases) {
        index = -1;
        EXPECT_EQ(grid.HitTestNode(c.x, index), c.found) << "x " << c.x;
        // After a miss the index is not compared, so callers should go by the return value alone.
        if (c.found) {
            EXPECT_EQ(index, c.index) << "x " << c.x;
        }
    }
    // Outside the nodes the node accessors fall back to the pane's left edge.
    grid.m_rectDraw.left = 3;
    EXPECT_EQ(grid.GetNodeCenter(5), 3);
    EXPECT_EQ(grid.GetNodeCenter(-1), 3);
    // A valid index is not affected by the moved left edge: (10 + 19) / 2 = 14.
    EXPECT_EQ(grid.GetNodeCenter(1), 14);
}

// Unlike HitTestNode, this also demands that the point lies in the pane and that the node has a
// record.
TEST_F(ChartGridTest, NodeAtPointIsTheCrossHairsChoiceWithinThePaneAndTheSeries)
{
    grid.m_rectDraw = { 0, 10, 40, 50 };
    setNodes({ { 0, 9 }, { 10, 19 }, { 25, 34 } });
    struct Case {
        int x, y, count;
        int index; // -1: none
    };
    // x = 40 is past the last slot but still on the pane's edge, so it snaps to node 2, while 41
    // is outside. The y values 5 and 60 miss the pane's 10 to 50. With a count of 2, x = 30 finds
    // node 2, which has no record, and so gives none.
    const Case cases[] = { { 12, 20, 3, 1 }, { 40, 20, 3, 2 }, { 12, 5, 3, -1 }, { 12, 60, 3, -1 }, { 22, 20, 3, -1 },
        { 30, 20, 2, -1 }, { 12, 20, 0, -1 }, { 41, 20, 3, -1 } };
    for (const Case& c : cases) {
        auto index = grid.NodeAtPoint({ c.x, c.y }, c.count);
        // Folds an empty optional into -1, so one comparison covers hits and misses.
        EXPECT_EQ(index.value_or(-1), c.index) << c.x << "," << c.y << " of " << c.count;
    }
}

TEST_F(ChartGridTest, CandleBodyIsWideOnlyWhenTheSlotIsWideEnough)
{
    grid.m_rectDraw = { 0, 0, 100, 101 };
    grid.SetValueRange(0, 100);
    phvector<CKLine> records;
    CKLine up;
    up.m_fOpen = 40;
    up.m_fClose = 60;
    up.m_fHigh = 70;
    up.m_fLow = 30;
    records.Add(up);
    // When the rule fails, the body shrinks to the centre column and both edges coincide: slot 10
    // to 13 gives 11, and slot 10 to 11 gives 10.
    struct Case {
        int left, right;
        int bodyLeft, bodyRight;
    };
    // right - left = 5 -> columns left .. right - 1; right - left = 3 -> (3 + 1) x 0.75 = 3 is not above 3.5.
    const Case cases[] = { { 10, 15, 10, 14 }, { 10, 13, 11, 11 }, { 10, 11, 10, 10 } };
    for (const Case& c : cases) {
        setNodes({ { c.left, c.right } });
        backend.clear();
        grid.DrawKLine(dc, records, 1, 0, 1, 0);
        auto fills = drawn(DCRecord::Kind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        // Points 0 and 1 are the ends of the body's top edge and point 2 lies on the bottom edge,
        // so these three are enough to check the whole box.
        EXPECT_EQ(fills[0].points[0].x, c.bodyLeft) << c.left << "-" << c.right;
        EXPECT_EQ(fills[0].points[1].x, c.bodyRight) << c.left << "-" << c.right;
        EXPECT_EQ(fills[0].fill, dcColor(CChartGrid::kRise));
        // Body from the close's y (41) down to the open's (60).
        EXPECT_EQ(fills[0].points[0].y, grid.ValueToY(60));
        EXPECT_EQ(fills[0].points[2].y, grid.ValueToY(40));
    }
}

// Equal open and close counts as rising. Such a candle has no body to interrupt the wick, so a
// single segment runs from high to low.
TEST_F(ChartGridTest, FlatCandleHasOneWickAndFallingCandlesAreGreen)
{
    grid.m_rectDraw = { 0, 0, 100, 101 };
    grid.SetValueRange(0, 100);
    setNodes({ { 0, 9 }, { 10, 19 } });
    phvector<CKLine> records;
    CKLine flat;
    flat.m_fOpen = flat.m_fClose = 50;
    flat.m_fHigh = 80;
    flat.m_fLow = 20;
    // Copies high and low and lowers just the close, so the body spans 50 to 40 with a wick on
    // either side.
    CKLine down = flat;
    down.m_fClose = 40;
    records.Add(flat);
    records.Add(down);
    grid.DrawKLine(dc, records, 2, 0, 2, 0);
    // Wicks are stroked together per colour after the bodies.
    auto wicks = drawn(DCRecord::Kind::Segments);
    // One record per colour, rising first, even though the two candles come from a single call.
    ASSERT_EQ(wicks.size(), 2u);
    ASSERT_EQ(wicks[0].points.size(), 2u) << "one wick for the flat candle";
    EXPECT_EQ(wicks[0].points[0].y, grid.ValueToY(80));
    EXPECT_EQ(wicks[0].points[1].y, grid.ValueToY(20));
    EXPECT_EQ(wicks[0].color, dcColor(CChartGrid::kRise));
    // Two points per segment: one wick above the body and one below it.
    EXPECT_EQ(wicks[1].points.size(), 4u) << "two for the falling one";
    EXPECT_EQ(wicks[1].color, dcColor(CChartGrid::kFall));
}

// Candles and bars are drawn per colour in a few passes; the picture must be the one of filling and
// outlining each record's body and stroking its wicks in turn, as plain paths.
TEST_F(ChartGridTest, BatchedCandlesAndBarsPaintTheSamePixelsAsOneByOne)
{
    grid.m_rectDraw = { 0, 0, 319, 150 };
    grid.SetValueRange(0, 100);
    phvector<CKLine> records;
    float w = 317.0f / 70; // slots of 4 and 5 points: single-column and wide bodies
    for (int i = 0; i < 70; ++i) {
        CAxisNode node;
        // A slot starts right after the previous one ends, so there are no holes. Rounding varies
        // the width: node 0 covers 1 to 5 and node 1 covers 6 to 9. The first passes the width
        // test with 5 x 0.75 = 3.75, the second fails it with 4 x 0.75 = 3.
        node.left = int16_t(i == 0 ? 1 : grid.m_aXAxisNode.m_pData[i - 1].right + 1);
        node.right = int16_t(1 + w * float(i + 1) + 0.5f - 1);
        node.centre = int16_t((node.left + node.right) / 2);
        grid.m_aXAxisNode.Add(node);
        CKLine r;
        // The multipliers spread the values in a repeatable way. Bodies stay within 20 to 79,
        // wicks within 18 to 83 and volumes within 10 to 89, so nothing is clamped by the range of
        // 0 to 100.
        r.m_fOpen = float(20 + (i * 37) % 60);
        r.m_fClose = i % 7 == 0 ? r.m_fOpen : float(20 + (i * 53) % 60); // some flat bodies
        r.m_fHigh = std::max(r.m_fOpen, r.m_fClose) + float(i % 5);
        r.m_fLow = std::min(r.m_fOpen, r.m_fClose) - float(i % 3);
        r.m_iVolume = 10 + (i * 13) % 80;
        records.Add(r);
    }
    // Restates the painters' width rule by hand, so a change to that rule has to be made here as
    // well or the pictures will differ.
    auto columns = [&](int i, int32_t& left, int32_t& right) {
        int32_t centre = 0;
        grid.GetNodeX(i, centre, left, right);
        if (right - left >= 2 && float(right - left + 1) * 0.75f > 3.5f)
            right -= 1;
        else
            left = right = centre;
    };
    // Renders the same data in one of two ways on a new bitmap and returns the PNG bytes. Size and
    // scale must be equal in both, or the comparison says nothing about the painters.
    auto paint = [&](bool batched) {
        auto context = CGContext::bitmap({ 320, 151 }, 2);
        if (batched) {
            CDCPhRedraw redraw(dc, *context);
            grid.DrawKLine(dc, records, 70, 0, 70, 0);
            grid.DrawBars(dc, 0, 0, "", records, 70, 0, 70);
            return context->pngData();
        }
        CDCPhCairo backend(*context);
        // The painters draw crisp edges, so the reference must too; smoothed edges would change
        // pixel values.
        backend.setAntialias(false);
        // The qualified call bypasses virtual dispatch, so the base implementation runs even if
        // the Cairo backend has its own.
        auto box = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
            // The base's one-by-one fill and outline of plain paths.
            backend.IDCBackend::fillRects({ CGRectMake(left, top, right - left, bottom - top) }, dcColor(colour));
        };
        auto line = [&](int32_t x, int32_t y1, int32_t y2, uint32_t colour) {
            backend.strokePath({ { double(x), double(y1) }, { double(x), double(y2) } }, false, dcColor(colour), 1);
        };
        // All candles come before the first bar, matching the order of DrawKLine and DrawBars
        // above. Bars overlap candles, so mixing the loops would change which one ends up on top.
        for (int i = 0; i < 70; ++i) {
            const CKLine& r = records.m_pData[i];
            int32_t left = 0, right = 0, centre = grid.GetNodeCenter(i);
            columns(i, left, right);
            int32_t yOpen = grid.ValueToY(r.m_fOpen), yClose = grid.ValueToY(r.m_fClose);
            int32_t top = std::min(yOpen, yClose), bottom = std::max(yOpen, yClose);
            // An unchanged price counts as rising here, whereas the volume bars below treat it as
            // falling.
            uint32_t colour = r.m_fClose < r.m_fOpen ? CChartGrid::kFall : CChartGrid::kRise;
            box(left, top, right, bottom, colour);
            if (r.m_fClose == r.m_fOpen) {
                line(centre, grid.ValueToY(r.m_fHigh), grid.ValueToY(r.m_fLow), colour);
            } else {
                line(centre, grid.ValueToY(r.m_fHigh), top, colour);
                line(centre, grid.ValueToY(r.m_fLow), bottom, colour);
            }
        }
        int32_t y0 = grid.ValueToY(0);
        for (int i = 0; i < 70; ++i) {
            const CKLine& r = records.m_pData[i];
            int32_t left = 0, right = 0;
            columns(i, left, right);
            // Volumes share the 0 to 100 range with the prices, so a volume of 10 reaches the same
            // height as a price of 10.
            int32_t y = grid.ValueToY(float(r.m_iVolume));
            box(left, std::min(y, y0), right, std::max(y, y0), r.m_fClose > r.m_fOpen ? CChartGrid::kRise : CChartGrid::kFall);
        }
        return context->pngData();
    };
    Bytes batched = paint(true);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole images.
    EXPECT_TRUE(batched == paint(false));
    // Two blank pictures would also be equal, so the result is compared with an untouched bitmap
    // as well.
    EXPECT_FALSE(batched == CGContext::bitmap({ 320, 151 }, 2)->pngData()) << "something was drawn";
}

TEST_F(ChartGridTest, LinesSkipMinusOneAndBreakAtNoValue)
{
    grid.m_rectDraw = { 0, 0, 100, 101 };
    grid.SetValueRange(0, 10);
    setNodes({ { 0, 9 }, { 10, 19 }, { 20, 29 } });
    phvector<float> values;
    // The -1 in the middle counts as a point to leave out, not as a value to plot, and the line
    // bridges it from centre 4 to centre 24.
    for (float v : { 1.0f, -1.0f, 3.0f })
        values.Add(v);
    grid.DrawLine(dc, 0x00aeff, values, 0, 0, 3);
    auto strokes = drawn(DCRecord::Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    ASSERT_EQ(strokes[0].points.size(), 2u);
    EXPECT_EQ(strokes[0].points[0].x, 4);
    EXPECT_EQ(strokes[0].points[1].x, 24) << "one segment from the first to the third point";
    EXPECT_FALSE(strokes[0].antialias);

    backend.clear();
    // kPhNoValue in the same place cuts the line instead. Neither neighbour has a partner left, so
    // each is drawn as a mark that starts and ends at its own point.
    values.m_pData[1] = kPhNoValue;
    grid.DrawLine(dc, 0x00aeff, values, 0, 0, 3);
    strokes = drawn(DCRecord::Kind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    for (const DCRecord& r : strokes)
        EXPECT_EQ(r.points[0], r.points[1]) << "zero-length marks only";
}

TEST_F(ChartGridTest, BarsByIndicatorAndKind)
{
    grid.m_rectDraw = { 0, 0, 100, 101 };
    // A range on both sides of zero puts the zero line inside the pane, so the direction of a bar
    // can be seen.
    grid.SetValueRange(-10, 10);
    setNodes({ { 0, 9 } });
    phvector<CKLine> records;
    CKLine r;
    r.m_fIndex1 = 5;
    r.m_iVolume = 5;
    records.Add(r);
    // This combination of number and indicator name has no bars, so the call must leave the
    // backend empty.
    grid.DrawBars(dc, 0, 1, "KDJ", records, 1, 0, 1);
    EXPECT_TRUE(backend.drawn().empty());
    grid.DrawBars(dc, 0, 6, "MACD", records, 1, 0, 1);
    auto strokes = drawn(DCRecord::Kind::Segments);
    ASSERT_EQ(strokes.size(), 1u);
    // The positive index value of 5 selects the rising colour; open and close play no part, as
    // they were not set.
    EXPECT_EQ(strokes[0].color, dcColor(CChartGrid::kRise));
    EXPECT_EQ(strokes[0].points[0].y, grid.ValueToY(0));
    // y grows downward, so the smaller y is the higher point.
    EXPECT_LT(strokes[0].points[1].y, strokes[0].points[0].y) << "upward from the zero line";

    // Volume mode only when the vector holds exactly the count.
    backend.clear();
    // The vector holds one record but the count says 2, so nothing is drawn. With a count of 1 the
    // volume bar appears, even under the name BOLL.
    grid.DrawBars(dc, 0, 0, "", records, 2, 0, 1);
    EXPECT_TRUE(backend.drawn().empty());
    grid.DrawBars(dc, 0, 0, "BOLL", records, 1, 0, 1);
    EXPECT_EQ(drawn(DCRecord::Kind::Fill).size(), 1u);
}

TEST_F(ChartGridTest, AxisTextByLevelAndPlacement)
{
    grid.m_rectDraw = { 0, 0, 100, 101 };
    phvector<CAxisDivide> divisions;
    CAxisDivide a, b;
    a.pos = 50;
    a.format = DT_PH_RIGHT;
    a.level = 0;
    wideStrCopyN(a.text, 32, u"A");
    // Copied so that level and text are the sole differences; a missing B can then be due to its
    // level alone.
    b = a;
    b.level = 1;
    wideStrCopyN(b.text, 32, u"B");
    divisions.Add(a);
    divisions.Add(b);
    // Collects the text calls themselves, so the rectangle and font size can be checked as the
    // grid passed them.
    TextKeepingDC keeping;
    grid.DrawAxisText(keeping, divisions, { 0, 0, 200, 20 }, false, 0);
    ASSERT_EQ(keeping.texts.size(), 1u) << "only divisions of level <= 0";
    EXPECT_EQ(keeping.texts[0].text, u"A");
    EXPECT_EQ(keeping.texts[0].rect.left, 0) << "format 2 at pos 50 gets the box 0 .. 50";
    EXPECT_EQ(keeping.texts[0].rect.right, 50);
    EXPECT_EQ(keeping.texts[0].fontSize, 10);
}

} // namespace
