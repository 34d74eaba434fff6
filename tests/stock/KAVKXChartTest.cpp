// The K-line painter: date separators and their labels by period, the MACD bar at zero, panes whose top is
// not above the bottom, records without an open or close, and the volume pane's narrowest bars.
#include "stock/chartviews/KAVKXChart.h"
#include "tests/stock/ChartTestSupport.h"

#include <gtest/gtest.h>

using namespace chart_test;

namespace {

// The pane covers x 0 to 200 and y 10 to 110. The test pictures are 200 by 140, so 30 rows stay
// free below it for the date labels.
const CGRect kPane = CGRectMake(0, 10, 200, 100);

// Gives every date the same prices and a volume of 500. With withOpen false only the second record
// (index 1) loses its open; the others keep theirs.
RecordSetWriter bars(const std::vector<std::string>& dates, double open = 10, double close = 10.1, bool withOpen = true)
{
    RecordSetWriter set;
    set.addColumn(kText, "da").addColumn(kFixed, "jrkp").addColumn(kFixed, "zgcj").addColumn(kFixed, "zdcj").addColumn(kFixed, "zjcj")
        .addColumn(kInt, "avol");
    for (size_t i = 0; i < dates.size(); ++i)
        set.addRecord({ Value(dates[i]), Value(withOpen || i != 1 ? wire(open) : kMissing), Value(wire(10.2)), Value(wire(9.9)), Value(wire(close)),
            Value(int64_t(500)) });
    return set;
}

// Thresholds instead of an exact colour, so that a partly covered line pixel still counts. Grey
// and white fail because their green and blue equal their red.
bool darkRed(RGBA8 p) { return p.r > 100 && p.g < 40 && p.b < 40 && p.a > 100; }
bool blank(RGBA8 p) { return p.a == 0; }

// Whether any pixel of the column x (in points, scale 1) between the rows is drawn.
bool columnDrawn(const CGContext& c, int x, int fromY, int toY)
{
    // fromY is included and toY is not. Any colour counts, so callers must choose a column and
    // rows that nothing else draws in.
    for (int y = fromY; y < toY; ++y)
        if (!blank(c.pixel(x, y)))
            return true;
    return false;
}

// In each case the part of the date that the label shows first changes at the third record, so the
// separator is expected at that bar and not at the second.
TEST(KXPainter, SeparatorsMarkEachNewMonthDayOrYear)
{
    struct Case {
        int64_t period;
        std::vector<std::string> dates;
        std::string label;
    };
    // The second date often differs from the first in a smaller unit: for 0x401 the month goes
    // from 11 to 12 while the year stays 2014. A painter that compared too much of the date would
    // draw a separator there and fail the check at x - 16.
    const Case cases[] = {
        { 0x201, { "20150629", "20150630", "20150701", "20150702" }, "07月" },
        { 0x101, { "20150714", "20150714", "20150715", "20150715" }, "15日" },
        { 0x401, { "20141128", "20141226", "20150130", "20150227" }, "2015年" },
        { 0x301, { "20150619", "20150626", "20150703", "20150710" }, "07月" },
    };
    KAVKXItem candle { 14, 1, 1, 2 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The label is made from the prefix alone, so the prefix has to be long enough: for 0x101
        // it must reach the last two digits of 20150715 to give 15日.
        size_t length = KAVKXChart::separatorPrefixLength(c.period);
        EXPECT_EQ(KAVKXChart::separatorLabel(c.dates[2].substr(0, length), c.period), c.label);
        KAVKXChart painter;
        // The drawing call takes no period, so it has to be set before. A new painter for each
        // case keeps one period from reaching the next.
        painter.setKxType(c.period);
        auto picture = CGContext::bitmap(CGSizeMake(200, 140), 1);
        painter.drawKXLineWithContext(*picture, kavSet(bars(c.dates)), candle, kPane, KAVFloat(1100, 2), KAVFloat(900, 2), true);
        // Four bars of 16 points are far narrower than the pane: they start at its left edge.
        int x = int(KAVKXChart::firstBarLeft(kPane, candle, 4)) + 32;
        EXPECT_EQ(x, 32);
        // Row 12 is just under the pane's top. On a scale of 11 down to 9 the highs of 10.2 lie
        // near y 50, so no candle reaches this row.
        EXPECT_TRUE(darkRed(picture->pixel(x, 12))) << "the separator runs the pane's height";
        EXPECT_FALSE(darkRed(picture->pixel(x - 16, 12))) << "none where the date stays";
        EXPECT_TRUE(columnDrawn(*picture, x + 3, 112, 132)) << "its label sits in the band below";
    }
    // Date texts too short for a label give none.
    EXPECT_EQ(KAVKXChart::separatorLabel("2015", 0x201), "");
    // Three characters cannot hold a year, just as the four above cannot hold a month.
    EXPECT_EQ(KAVKXChart::separatorLabel("201", 0x401), "");
}

// The bar spans the zero line (y 50) and the value's own y. The sign of the value picks the side
// and the colour, and zero belongs to the rising side.
TEST(KXPainter, MacdZeroIsARedBarOfNoHeight)
{
    KAVKXChart::Bar zero = KAVKXChart::macdBar(40, 6, 50, 50, 0);
    EXPECT_TRUE(zero.rising);
    EXPECT_EQ(zero.rect.size.height, 0);
    EXPECT_EQ(zero.rect.origin.y, 50);
    // Below zero the rectangle starts at the zero line and is 70 - 50 = 20 high. The height comes
    // from the two y positions, not from the value -12.
    KAVKXChart::Bar below = KAVKXChart::macdBar(40, 6, 50, 70, -12);
    EXPECT_FALSE(below.rising);
    expectRect(below.rect, CGRectMake(40, 50, 6, 20));
    // Above zero it starts at the value's y, 20, and reaches down to 50, so the height stays
    // positive.
    KAVKXChart::Bar above = KAVKXChart::macdBar(40, 6, 50, 20, 30);
    expectRect(above.rect, CGRectMake(40, 20, 6, 30));
}

// With equal top and bottom values there is no span to scale by, so all three drawing methods must
// leave the picture untouched. They share one picture, and a single scan covers them.
TEST(KXPainter, PanesWithoutARangeAndRecordsWithoutPricesDrawNothing)
{
    KAVKXChart painter;
    KAVKXItem candle { 14, 1, 1, 2 };
    auto set = kavSet(bars({ "20150601", "20150602", "20150603" }, 10, 10.1, false));
    auto picture = CGContext::bitmap(CGSizeMake(200, 140), 1);
    painter.drawKXLineWithContext(*picture, set, candle, kPane, KAVFloat(1000, 2), KAVFloat(1000, 2), true);
    painter.drawKXTechWithContext(*picture, set, candle, kPane, KAVFloat(5, 0), KAVFloat(5, 0));
    painter.drawLineWithContext(*picture, set, candle, "zjcj", UIColor::whiteColor(), 1, kPane, KAVFloat(1000, 2), KAVFloat(1000, 2));
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_TRUE(blank(picture->pixel(x, y))) << x << "," << y;

    // The middle record has no open: its slot stays empty, its neighbours are drawn.
    painter.drawKXLineWithContext(*picture, set, candle, kPane, KAVFloat(1100, 2), KAVFloat(900, 2), true);
    // Each slot is 16 points wide, so left + 7 is near the middle of the first bar, and adding 16
    // or 32 gives the same place in the second and third.
    CGFloat left = KAVKXChart::firstBarLeft(kPane, candle, 3);
    EXPECT_TRUE(columnDrawn(*picture, int(left) + 7, 10, 110));
    EXPECT_FALSE(columnDrawn(*picture, int(left) + 16 + 7, 10, 110));
    EXPECT_TRUE(columnDrawn(*picture, int(left) + 32 + 7, 10, 110));
}

TEST(KXPainter, VolumeBarsAndLinesByWidth)
{
    KAVKXChart painter;
    auto set = kavSet(bars({ "20150601", "20150602" }));
    auto wide = CGContext::bitmap(CGSizeMake(200, 140), 1);
    // A volume of 500 on a scale of 1000 to 0 fills y 60 to 110. The rows checked, 70 to 108 and
    // 12 to 55, keep clear of that edge.
    painter.drawKXTechWithContext(*wide, set, KAVKXItem { 14, 1, 1, 2 }, kPane, KAVFloat(1000, 0), KAVFloat(0, 0));
    CGFloat left = KAVKXChart::firstBarLeft(kPane, KAVKXItem { 14, 1, 1, 2 }, 2);
    // Half the pane high (avol 500 of 1000), the bar's full width.
    EXPECT_TRUE(columnDrawn(*wide, int(left) + 12, 70, 108));
    EXPECT_FALSE(columnDrawn(*wide, int(left) + 12, 12, 55));

    // A new picture, because the wide bars drawn before would otherwise count as ink here.
    auto narrow = CGContext::bitmap(CGSizeMake(200, 140), 1);
    KAVKXItem line { 1, 0, 1, 1 };
    painter.drawKXTechWithContext(*narrow, set, line, kPane, KAVFloat(1000, 0), KAVFloat(0, 0));
    int x0 = int(KAVKXChart::firstBarLeft(kPane, line, 2));
    EXPECT_TRUE(columnDrawn(*narrow, x0, 70, 108));
    EXPECT_FALSE(columnDrawn(*narrow, x0 + 3, 70, 108)) << "a line, not a bar";
}

} // namespace
