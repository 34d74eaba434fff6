// The K-line drawer: the window rules of a new reply, the layout, the scales (the overlays' values among
// them), the title strip, the lower pane by indicator, the cross-hair's date tag and the dates under the
// price pane.
#include "tests/engine/KLineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Walks one drawer through successive replies, each step starting from the window the previous one
// left. The period name and the record count decide whether the window is kept or moved to the
// end, so the order of the calls matters.
TEST_F(KLineDrawTest, NewPeriodOrShorterListShowsTheNewestRecordsAndARefreshKeepsTheWindow)
{
    // 319 / 8 is 39 after truncation, so the newest 39 of 320 records start at index 320 - 39 =
    // 281 and the selection lands on the last index, 319.
    draw.SetKLineData(makeRecords(320), "", u"日线");
    EXPECT_EQ(draw.m_iNodeCountPerScreen, 39) << "319 / 8 at level 5";
    EXPECT_EQ(draw.m_startPos, 281);
    EXPECT_EQ(draw.m_iCurKLine, 319);

    // A window away from the end, with the selection inside it (100 to 138), so that a
    // re-anchoring would show up as 281 and 319.
    draw.m_startPos = 100;
    draw.m_iCurKLine = 120;
    draw.SetKLineData(makeRecords(320), "", u"日线");
    EXPECT_EQ(draw.m_startPos, 100) << "a refresh of the same period keeps the window";
    EXPECT_EQ(draw.m_iNodeCountPerScreen, 39);
    EXPECT_EQ(draw.m_iCurKLine, 120);

    // With 300 records a window at 281 would run to index 319, past the last index 299. The newest
    // 39 start at 300 - 39 = 261 instead.
    draw.m_startPos = 281;
    draw.SetKLineData(makeRecords(300), "", u"日线");
    EXPECT_EQ(draw.m_startPos, 261) << "a shorter list moves the window to the newest records";
    EXPECT_EQ(draw.m_iCurKLine, 299);

    // Same record count as the reply before, so only the changed period name can move the window
    // away from 10.
    draw.m_startPos = 10;
    draw.SetKLineData(makeRecords(300), "", u"周线");
    EXPECT_EQ(draw.m_startPos, 261) << "a new period re-anchors";
    EXPECT_EQ(std::u16string(draw.m_szCircleType), u"周线");

    // Ten records are fewer than the 39 that fit, so the count per screen drops to 10 and the
    // start to 0 rather than 10 - 39 = -29.
    draw.SetKLineData(makeRecords(10), "", u"月线");
    EXPECT_EQ(draw.m_iNodeCountPerScreen, 10);
    EXPECT_EQ(draw.m_startPos, 0);
}

TEST_F(KLineDrawTest, LayoutSplitsTitleStripPricePaneGapLowerPaneAndZoomStrip)
{
    load(320);
    // Character height 12 at size 10, so c = 14; u = 311 x 3 / 5 = 186.
    const int32_t expectedY[6] = { 0, 14, 185, 190, 298, 311 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(draw.m_aiYKLine[i], expectedY[i]) << "Y" << i;
    EXPECT_EQ(draw.m_aiXKLine[2], 321);
    // The panes lie inside the Y lines: the price pane runs from Y1 to one point above Y2, the
    // lower pane from 5 points below Y3 to one above Y4. Their right edge, 320, is one less than
    // X2.
    EXPECT_EQ(draw.m_ChartGridPrice.m_rectDraw, (T_phRect { 0, 14, 320, 184 }));
    EXPECT_EQ(draw.m_ChartGridVolume.m_rectDraw, (T_phRect { 0, 195, 320, 297 }));
    // The title grid spans three label widths ("8888.88" is 35 wide, + 2) of the strip above the price pane.
    EXPECT_EQ(draw.m_pGridCtrlTitle->m_ptOrigin, (T_phPoint { 0, 0 }));
    // Three columns of 37 make 111 points, and the right edge is inclusive, hence 110.
    EXPECT_EQ(draw.m_pGridCtrlTitle->m_rectClient.right, 110);
    EXPECT_EQ(draw.m_pGridCtrlTitle->GetColumnWidth(0), 37);
}

TEST_F(KLineDrawTest, FewRecordsStandSevenPointsApart)
{
    load(10);
    const CChartGrid& price = draw.m_ChartGridPrice;
    ASSERT_EQ(price.m_aXAxisNode.m_iCur, 10);
    for (int i = 0; i < 10; ++i) {
        // Nodes are 7 points wide with both edges included and leave no gap: node 0 covers 1 to 7,
        // node 1 covers 8 to 14, and node 9 ends at 70.
        EXPECT_EQ(price.m_aXAxisNode.m_pData[i].left, 1 + 7 * i);
        EXPECT_EQ(price.m_aXAxisNode.m_pData[i].right, 7 * (i + 1));
    }
    EXPECT_EQ(draw.m_ChartGridVolume.m_aXAxisNode.m_iCur, 10) << "the lower pane copies the nodes";
}

// Recomputes the expected range from the same 39 records the window shows. Only highs and lows are
// gathered, so the sums hold as long as the averages from makeRecords stay between them.
TEST_F(KLineDrawTest, PriceScaleHasAMarginAndThreeLabels)
{
    load(320);
    const CChartGrid& price = draw.m_ChartGridPrice;
    float lo = 1e9f, hi = -1e9f;
    phvector<CKLine> records = makeRecords(320);
    for (int i = 281; i < 320; ++i) {
        lo = std::min(lo, records.m_pData[i].m_fLow);
        hi = std::max(hi, records.m_pData[i].m_fHigh);
    }
    float d = (hi - lo) * 0.15f;
    EXPECT_FLOAT_EQ(price.m_fValueMin, lo - d);
    EXPECT_FLOAT_EQ(price.m_fValueMax, hi + d);
    ASSERT_EQ(price.m_aYAxisDivide.m_iCur, 5);
    const CAxisDivide* div = price.m_aYAxisDivide.m_pData;
    // Divisions are numbered from the bottom up: index 0 sits on the pane's lower edge and index 4
    // on its upper edge.
    EXPECT_EQ(div[0].pos, 184);
    EXPECT_EQ(div[4].pos, 14);
    EXPECT_EQ(div[0].colour, CKLineDraw::kFall);
    EXPECT_EQ(div[0].format, uint32_t(DT_PH_BOTTOM));
    EXPECT_EQ(div[4].colour, CKLineDraw::kRise);
    EXPECT_EQ(div[2].format, uint32_t(DT_PH_VCENTER));
    // Only the bottom, middle and top divisions carry text; 1 and 3 are lines without a label.
    EXPECT_NE(div[0].text[0], 0);
    EXPECT_EQ(div[1].text[0], 0);
    EXPECT_NE(div[2].text[0], 0);
    EXPECT_EQ(div[3].text[0], 0);
    EXPECT_NE(div[4].text[0], 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(div[i].kind, 4);
}

TEST_F(KLineDrawTest, FlatWindowGetsRangeOneToNineWithoutLabels)
{
    phvector<CKLine> records = makeRecords(30);
    // The averages have to be flattened along with the four prices, because they share the price
    // scale and would otherwise give the window a range of their own.
    for (int i = 0; i < records.m_iCur; ++i)
        records.m_pData[i].m_fHigh = records.m_pData[i].m_fLow = records.m_pData[i].m_fOpen = records.m_pData[i].m_fClose
            = records.m_pData[i].m_fMA5 = records.m_pData[i].m_fMA10 = records.m_pData[i].m_fMA30 = 5;
    draw.SetKLineData(records, "", u"日线");
    paint();
    // With every value at 5 the margin is 0.15 x 0 = 0, which would leave a range of no height to
    // scale by. The drawer uses 1 to 9 instead.
    EXPECT_EQ(draw.m_ChartGridPrice.m_fValueMin, 1);
    EXPECT_EQ(draw.m_ChartGridPrice.m_fValueMax, 9);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(draw.m_ChartGridPrice.m_aYAxisDivide.m_pData[i].text[0], 0);
}

TEST_F(KLineDrawTest, TitleStripByIndicatorCode)
{
    // The strip follows what is drawn over the candles. MACD belongs to the lower pane, so its
    // strip still names the three averages, while BOLL and SAR replace them.
    struct Case {
        const char* code;
        std::vector<std::string> titles;
    };
    // The selected (last) record of makeRecords(40): MA5 = 10 + 2 sin(7.8) = 12.00, MA10 = 11.00.
    const Case cases[] = {
        { "", { "MA5:", "12.00", " MA10:", "11.00", " MA30:", "10.00" } },
        { "MACD", { "MA5:", "12.00", " MA10:", "11.00", " MA30:", "10.00" } },
        { "BOLL", { "BOLL:", "-", " UPP1ER:", "-", " LOWER:", "-" } },
        { "SAR", { "SAR:", "-" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        load(40, c.code);
        EXPECT_EQ(titles(), c.titles);
    }
}

TEST_F(KLineDrawTest, LowerPaneShowsVolumeForVolumeCodesAndIndicatorLinesOtherwise)
{
    // Tells the lower pane's bars from candle bodies by height: 195 is the top of the lower pane,
    // so a fill starting there or below it belongs to that pane. The count relies on the backend
    // holding the latest painting only.
    auto lowerFills = [&] {
        int n = 0;
        for (const DCRecord& r : backend.drawn()) {
            if (r.kind == DCRecord::Kind::Fill && r.points[0].y >= 195)
                ++n;
        }
        return n;
    };
    // BOLL and SAR are drawn over the candles, so the lower pane is free for volume, just as with
    // no code. The 39 bars are the visible part of the 50 records, one for each.
    for (const char* code : { "", "BOLL", "SAR" }) {
        load(50, code);
        EXPECT_EQ(lowerFills(), 39) << "volume bars for '" << code << "'";
        EXPECT_EQ(std::u16string(draw.m_szMaxVolume), u"0.1万");
        const std::vector<std::string> all = texts();
        EXPECT_NE(std::find(all.begin(), all.end(), "0.1万"), all.end()) << "the lower pane's label for '" << code << "'";
    }
    load(50, "KDJ");
    EXPECT_EQ(lowerFills(), 0);
    EXPECT_EQ(draw.m_ChartGridVolume.m_aYAxisDivide.m_iCur, 3);

    // A window whose records all have no volume: the lower range becomes 0 .. 10 and no bar is drawn.
    phvector<CKLine> records = makeRecords(50);
    for (int i = 0; i < records.m_iCur; ++i)
        records.m_pData[i].m_iVolume = 0;
    draw.SetKLineData(records, "", u"周线");
    paint();
    EXPECT_EQ(lowerFills(), 0);
    // A largest volume of 0 would make the range 0 to 0, so the upper end is replaced by 10.
    EXPECT_EQ(draw.m_ChartGridVolume.m_fValueMin, 0);
    EXPECT_EQ(draw.m_ChartGridVolume.m_fValueMax, 10);
}

TEST_F(KLineDrawTest, MissingAverageIsLeftOutOfItsLineAndTitledWithADash)
{
    phvector<CKLine> records = makeRecords(40);
    // Index 39 is both the last record in the window and the selected one, so a single missing
    // value affects the end of the line as well as the title.
    records.m_pData[39].m_fMA5 = -1;
    draw.SetKLineData(records, "", u"日线");
    paint();
    ASSERT_GE(titles().size(), 2u);
    EXPECT_EQ(titles()[1], "-");
    // Counts points over all strokes in the MA5 colour above the lower pane. Separate two-point
    // segments would count the inner points twice, 37 x 2 = 74, so 38 also shows that the line is
    // a single polyline.
    size_t ma5Points = 0;
    for (const DCRecord& r : backend.drawn()) {
        if (r.kind == DCRecord::Kind::Stroke && r.color == dcColor(CKLineDraw::kLine1) && r.points[0].y < 185)
            ma5Points += r.points.size();
    }
    EXPECT_EQ(ma5Points, 38u) << "39 records in the window, one without a value, in one unbroken line";
}

// The lines and dots over the candles share their scale: an overlay value beyond the window's highs and
// lows widens the price range, so it is drawn where its value lies rather than flat along the pane's edge;
// a missing value (-1) neither enters the range nor gets a point, and an overlay not shown leaves the
// range alone. The lower pane keeps its own range.
TEST_F(KLineDrawTest, OverlayValuesBeyondTheCandlesWidenThePriceRangeAndAreDrawnAtTheirValue)
{
    // A colour of 0 marks the SAR case, which is looked up by its ellipses and not by stroke
    // colour.
    struct Case {
        const char* code;
        const char* what;
        float CKLine::*field;
        float from;   // the value at the window's first record, rising 0.05 a record; -1 for none
        bool shown;   // the price pane draws the field for this code
        uint32_t colour;
    };
    const Case cases[] = {
        { "", "MA30 below the lows", &CKLine::m_fMA30, 4.0f, true, CKLineDraw::kLine3 },
        { "", "MA5 above the highs", &CKLine::m_fMA5, 15.0f, true, CKLineDraw::kLine1 },
        { "MACD", "MA10 below, an indicator in the lower pane", &CKLine::m_fMA10, 5.0f, true, CKLineDraw::kLine2 },
        { "BOLL", "the upper band above", &CKLine::m_fBollUpper, 14.0f, true, CKLineDraw::kLine2 },
        { "BOLL", "the lower band below", &CKLine::m_fBollLower, 5.5f, true, CKLineDraw::kLine3 },
        { "SAR", "SAR dots above", &CKLine::m_fSar, 14.5f, true, 0 },
        { "", "MA30 missing", &CKLine::m_fMA30, -1, false, CKLineDraw::kLine3 },
        { "BOLL", "averages not drawn with BOLL", &CKLine::m_fMA30, 3.0f, false, CKLineDraw::kLine3 },
    };
    const int first = 281, last = 319; // the window of 320 records at level 5
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + ": " + c.what);
        phvector<CKLine> records = makeRecords(320);
        float lo = 1e9f, hi = -1e9f, largestVolume = 0;
        for (int i = first; i <= last; ++i) {
            CKLine& r = records.m_pData[i];
            // At a step of 0.05 the 39 values rise by 38 x 0.05 = 1.9, so MA30 runs from 4.0 to
            // 5.9. A negative start writes the missing mark -1 into every visible record.
            r.*(c.field) = c.from < 0 ? -1 : c.from + 0.05f * float(i - first);
            lo = std::min(lo, r.m_fLow);
            hi = std::max(hi, r.m_fHigh);
            largestVolume = std::max(largestVolume, float(r.m_iVolume));
            // The field enters the expected range only when the pane draws it; otherwise the
            // candles alone must decide the scale, even with MA30 as low as 3.0 under BOLL.
            if (c.shown) {
                lo = std::min(lo, r.*(c.field));
                hi = std::max(hi, r.*(c.field));
            }
        }
        draw.SetKLineData(records, c.code, u"日线");
        paint();
        const CChartGrid& price = draw.m_ChartGridPrice;
        const float d = (hi - lo) * 0.15f;
        EXPECT_FLOAT_EQ(price.m_fValueMin, lo - d);
        EXPECT_FLOAT_EQ(price.m_fValueMax, hi + d);
        // With MACD the lower pane scales to the indicator's values, so the largest volume says
        // nothing about its range.
        if (std::string(c.code) != "MACD")
            EXPECT_FLOAT_EQ(draw.m_ChartGridVolume.m_fValueMax, largestVolume) << "the volume pane keeps its range";

        // Where each value is drawn: a point of its line, or the middle of its dot (3 points in).
        std::vector<double> ys;
        for (const DCRecord& r : backend.drawn()) {
            // The height test keeps out lower-pane lines that may use the same colour, such as
            // those of an indicator.
            if (c.colour != 0 && r.kind == DCRecord::Kind::Stroke && r.color == dcColor(c.colour) && !r.points.empty()
                && r.points[0].y <= price.m_rectDraw.bottom) {
                for (const CGPoint& point : r.points)
                    ys.push_back(point.y);
            }
            if (c.colour == 0 && r.kind == DCRecord::Kind::Ellipse)
                ys.push_back(r.box.origin.y + 3);
        }
        if (!c.shown) {
            EXPECT_TRUE(ys.empty()) << "nothing drawn for the field";
            continue;
        }
        ASSERT_EQ(ys.size(), size_t(last - first + 1)) << "a point for every record";
        // The rising line keeps rising (upwards on screen) and never touches the pane's edges.
        for (size_t k = 0; k < ys.size(); ++k) {
            EXPECT_GT(ys[k], price.m_rectDraw.top + 1) << k;
            EXPECT_LT(ys[k], price.m_rectDraw.bottom - 1) << k;
            // Neighbouring values may fall on the same height, so equality is allowed here; the
            // strict comparison of the two ends after the loop rules out a flat line.
            if (k > 0)
                EXPECT_LE(ys[k], ys[k - 1]) << k;
        }
        EXPECT_LT(ys.back(), ys.front());
        const float lastValue = records.m_pData[last].*(c.field);
        EXPECT_EQ(ys.back(), price.ValueToY(lastValue)) << "the newest value at its own height";
    }
}

TEST_F(KLineDrawTest, CrossHairDateTagAndWindowDates)
{
    load(320);
    // The tag needs this global switch as well as the drawer's own cross-hair flag, and both must
    // be set before painting.
    g_iShowDateTag = 1;
    draw.m_bShowCurKLine = 1;
    draw.m_iCurKLine = 319;
    draw.UpdateCrossHairValues();
    // Well below the price pane, so the horizontal line has to be held at Y2 = 185 instead of
    // following the point.
    draw.m_pointCur.y = 500;
    paint();
    EXPECT_EQ(draw.m_bScaleZoom, 0);
    std::vector<std::string> all = texts();
    // 2026-01-01 + 319 days = 2026-11-16; the window starts 38 days earlier.
    EXPECT_NE(std::find(all.begin(), all.end(), "11-16"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "20261009"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "20261116"), all.end());
    // Looks for a cross-hair stroke whose first two points both lie at 185; the vertical line has
    // the same colour but cannot have both ends at one height.
    bool horizontalAtY2 = false;
    for (const DCRecord& r : backend.drawn()) {
        if (r.kind == DCRecord::Kind::Stroke && r.color == dcColor(CKLineDraw::kCrossHair) && r.points[0].y == 185
            && r.points[1].y == 185)
            horizontalAtY2 = true;
    }
    EXPECT_TRUE(horizontalAtY2) << "the horizontal line stops at Y2";

    // Hiding the cross-hair takes the short date tag away and turns m_bScaleZoom back on. The
    // search compares whole strings, so the window date 20261116 cannot be mistaken for the tag.
    draw.m_bShowCurKLine = 0;
    paint();
    EXPECT_EQ(draw.m_bScaleZoom, 1);
    all = texts();
    EXPECT_EQ(std::find(all.begin(), all.end(), "11-16"), all.end());
}

TEST_F(KLineDrawTest, WithoutRecordsOnlyBackgroundFramesAndBorder)
{
    // Painted without any SetKLineData call, so the drawer must cope with an empty list: no
    // titles, labels or dates, yet still something drawn.
    paint();
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(backend.drawn().empty());
}

} // namespace
