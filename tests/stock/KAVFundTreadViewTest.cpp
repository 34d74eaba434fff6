#include "stock/chartviews/KAVFundTreadView.h"
#include "tests/stock/ChartTestSupport.h"

#include "platform/ui/UIAlertView.h"

#include <gtest/gtest.h>

using namespace chart_test;

namespace {

// A 320 x 180 chart: plot (40, 5, 275, 150), so x runs 40..315 and y 5..155.
const RGBA8 kLine { 78, 166, 229, 255 };

class FundChart : public ::testing::Test {
protected:
    FundChart() { UIAlertView::resetForTesting(); }
    ~FundChart() override { UIAlertView::resetForTesting(); }

    // Draws the reports (date, net value) and answers the layer.
    const CGContext& draw(const std::vector<std::pair<std::string, std::string>>& reports)
    {
        RecordSetWriter set;
        set.addColumn(kText, "bbrq").addColumn(kText, "dw");
        for (auto& [date, value] : reports)
            set.addRecord({ Value(date), Value(value) });
        view->parseHQData(rmqtSets({ set }));
        return view->chartLayer()->context();
    }
    // A pixel of the line: at least partly covered (a line of width 1 falls across two pixels) and blue
    // even where it crosses the black grid.
    static bool isLine(RGBA8 p) { return p.a > 60 && p.b > p.r + 50 && p.g > p.r + 30; }
    // Whether the line is within a pixel of the point.
    static bool lineNear(const CGContext& c, CGFloat x, CGFloat y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (isLine(c.colorAt({ x + dx, y + dy })))
                    return true;
        return false;
    }
    static int linePixels(const CGContext& c)
    {
        int n = 0;
        for (int y = 0; y < c.pixelsHigh(); ++y)
            for (int x = 0; x < c.pixelsWide(); ++x)
                n += isLine(c.pixel(x, y));
        return n;
    }
    static Bytes pixelsOf(const CGContext& c) { return c.pngData(); }

    std::shared_ptr<KAVFundTreadView> view = std::make_shared<KAVFundTreadView>(CGRectMake(0, 60, 320, 180));
};

} // namespace

TEST_F(FundChart, TheViewKeepsItsFrameAndDrawsOnePixelPerPoint)
{
    EXPECT_EQ(view->frame(), CGRectMake(0, 60, 320, 180));
    EXPECT_EQ(view->drawRectArea(), CGRectMake(0, 0, 320, 180));
    ASSERT_NE(view->bitmapContext(), nullptr);
    EXPECT_EQ(view->bitmapContext()->pixelsWide(), 320);
    EXPECT_EQ(view->backgroundColor(), UIColor::clearColor());
}

TEST_F(FundChart, AnEmptySetDrawsFrameGridAndTheLabelsOfTenDownToZeroOnly)
{
    const CGContext& empty = draw({});
    EXPECT_EQ(linePixels(empty), 0);
    // The frame is black (a line of width 1 on a whole point half covers the two pixels beside it).
    EXPECT_EQ(empty.colorAt({ 100, 5 }), (RGBA8 { 0, 0, 0, 128 }));
    EXPECT_EQ(empty.colorAt({ 39, 100 }), (RGBA8 { 0, 0, 0, 128 }));
    Bytes emptyPixels = pixelsOf(empty);

    // Values 10 and 0 without dates give the same labels and nothing else.
    RecordSetWriter valuesOnly;
    valuesOnly.addColumn(kText, "dw").addRecord({ Value("10") }).addRecord({ Value("0") });
    view->parseHQData(rmqtSets({ valuesOnly }));
    EXPECT_EQ(pixelsOf(view->chartLayer()->context()), emptyPixels);

    // An error set draws the same empty chart and shows its message.
    view->parseHQData(rmqtSets({ errorSet("基金代码不存在") }));
    EXPECT_EQ(pixelsOf(view->chartLayer()->context()), emptyPixels);
    auto alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "基金代码不存在");
    EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
}

TEST_F(FundChart, ASingleReportDrawsNoLine)
{
    EXPECT_EQ(linePixels(draw({ { "2024-01-02", "1.0100" } })), 0);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

TEST_F(FundChart, PointsStandByCalendarDistanceFromTheLastDate)
{
    // Newest first: 1 March at the left edge, 1 January at the right, 1 February by its 31 days from the
    // last of 60: x = 315 - 275 x 31 / 60 = 173. Net values 1.2, 1.0, 1.1 at y 5, 155, 80.
    const CGContext& c = draw({ { "2024-03-01", "1.2" }, { "2024-02-01 15:00:00", "1.0" }, { "2024-01-01", "1.1" } });
    EXPECT_TRUE(lineNear(c, 106.5, 80)) << "from the top left down to 1 February";
    EXPECT_TRUE(lineNear(c, 173, 154));
    EXPECT_TRUE(lineNear(c, 244, 117.5)) << "then up to 1 January at the right";
    EXPECT_FALSE(lineNear(c, 106.5, 30));

    // Oldest first: 1 January at the left, 1 February at 315 - 275 x 29 / 60 = 182, 1 March at the right.
    const CGContext& ascending = draw({ { "2024-01-01", "1.1" }, { "2024-02-01", "1.0" }, { "2024-03-01", "1.2" } });
    EXPECT_TRUE(lineNear(ascending, 111, 117.5));
    EXPECT_TRUE(lineNear(ascending, 248.5, 80));
    EXPECT_FALSE(lineNear(ascending, 106.5, 80));
}

TEST_F(FundChart, EqualValuesOrOneDateDrawInTheMiddleWithoutDividingByZero)
{
    // All values equal (a money-market fund at 1.0000): the line runs across the middle (y 80) and the
    // seven labels spread over the axis, 1.53 at the top down to 1.47 at the bottom, so none hides another.
    const CGContext& flat = draw({ { "2024-01-01", "1.5" }, { "2024-01-15", "1.5" }, { "2024-02-01", "1.5" } });
    EXPECT_TRUE(lineNear(flat, 100, 80));
    EXPECT_TRUE(lineNear(flat, 300, 80));
    auto labelInk = [&](int top, int bottom) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 5; x < 38; ++x)
                ink += flat.colorAt({ CGFloat(x), CGFloat(y) }).a > 0;
        return ink;
    };
    EXPECT_GT(labelInk(0, 18), 20) << "the top label";
    EXPECT_GT(labelInk(150, 168), 20) << "the bottom label";
    EXPECT_GT(labelInk(75, 93), 20) << "the middle label";

    // One date for every report: the points stand on the middle of the time axis.
    const CGContext& oneDay = draw({ { "2024-01-01", "1.0" }, { "2024-01-01", "2.0" } });
    EXPECT_TRUE(lineNear(oneDay, 177.5, 80));
    EXPECT_TRUE(lineNear(oneDay, 177.5, 20));
    EXPECT_FALSE(lineNear(oneDay, 100, 80));
}

TEST_F(FundChart, ReportsWithoutADateOrAValueFieldDrawNoLine)
{
    RecordSetWriter noValues;
    noValues.addColumn(kText, "bbrq").addRecord({ Value("2024-01-01") }).addRecord({ Value("2024-02-01") });
    view->parseHQData(rmqtSets({ noValues }));
    EXPECT_EQ(linePixels(view->chartLayer()->context()), 0);
    // Unreadable values count as 0 and unreadable dates leave their report out.
    const CGContext& c = draw({ { "2024-01-01", "nan" }, { "bad", "1" }, { "2024-02-01", "2" } });
    EXPECT_TRUE(lineNear(c, 177, 80));
    // The same chart through the other record-set family.
    RecordSetWriter set;
    set.addColumn(kText, "bbrq").addColumn(kText, "dw");
    set.addRecord({ Value("2024-01-01"), Value("0") }).addRecord({ Value("2024-02-01"), Value("2") });
    view->parseHQData(kavSets({ set }));
    EXPECT_TRUE(lineNear(view->chartLayer()->context(), 177, 80));
}

TEST_F(FundChart, Screenshot)
{
    std::vector<std::pair<std::string, std::string>> reports;
    double value = 1.0312;
    for (int month = 1; month <= 12; ++month) {
        for (int day : { 1, 8, 15, 22 }) {
            int k = month * 4 + day / 7;
            value += 0.012 * std::sin(k / 6.0) + 0.006 * std::cos(k * 1.7);
            char date[16], dw[16];
            std::snprintf(date, sizeof date, "2024-%02d-%02d", month, day);
            std::snprintf(dw, sizeof dw, "%.4f", value);
            reports.push_back({ date, dw });
        }
    }
    draw(reports);
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 240));
    root->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(view);
    auto shot = screenshot(*root, "stock-fund-trend");
    EXPECT_TRUE(near(shot->colorAt({ 40.5, 65 }), (RGBA8 { 0, 0, 0, 255 }), 100));
}
