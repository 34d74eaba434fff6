// The tick list and the cross-hair strips of the full-screen chart on their own: tick rows (time with
// its fall-back, volume units by market, direction marks), the Hong Kong strip time, the colour codes,
// and the strips' values.
#include "stock/detail/RMQTFullKlineViewController.h"
#include "stock/detail/RMQTRotateKlineDataView.h"
#include "stock/detail/RMQTRotateTreadDataView.h"
#include "stock/detail/RMQTTreadDetailView.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "tests/stock/ChartTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace chart_test;

// tm wins whenever it is not empty; fbtm steps in otherwise. Three digits get a leading zero, and
// the colon goes in after the second character: 930 becomes 0930 and then 09:30, while 45 has
// nothing to follow the colon and gives "45:".
TEST(RMQTTreadDetailView, TickTimeTakesItsFallBackAndItsColon)
{
    const struct {
        const char* tm;
        const char* fbtm;
        const char* shown;
    } cases[] = {
        { "930", "", "09:30" }, { "1310", "", "13:10" }, { "", "1309", "13:09" }, { "", "931", "09:31" },
        { "1310", "1309", "13:10" }, { "45", "", "45:" },
        // Too short for the colon: shown as it comes, nothing read past its end.
        { "7", "", "7" }, { "", "5", "5" }, { "", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RMQTTreadDetailView::tickTime(c.tm, c.fbtm), c.shown) << c.tm << "|" << c.fbtm;
}

// A hand is 100 shares. 12340 is 123.4 hands and shows 123, while 99 is 0.99 and shows 1, where
// plain integer division would give 0. Market 3 passes the text through unchanged, and an empty
// volume counts as 0.
TEST(RMQTTreadDetailView, TickVolumeIsInHandsExceptInHongKong)
{
    const struct {
        const char* shares;
        int64_t market;
        const char* shown;
    } cases[] = {
        { "12300", 1, "123" }, { "12300", 2, "123" }, { "12340", 6, "123" }, { "99", 2, "1" }, { "0", 2, "0" },
        { "12345", 3, "12345" }, { "", 2, "0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RMQTTreadDetailView::tickVolume(c.shares, c.market), c.shown) << c.shares << " " << c.market;
}

// Each tick adds four labels in the order time, price, volume, mark, so label i belongs to row i /
// 4 and column i % 4. A subview of another type would come out as a null entry and keep the
// positions after it intact.
std::vector<std::shared_ptr<UILabel>> labels(const RMQTTreadDetailView& list)
{
    std::vector<std::shared_ptr<UILabel>> out;
    for (const auto& view : list.scrollView()->subviews())
        out.push_back(std::dynamic_pointer_cast<UILabel>(view));
    return out;
}

TEST(RMQTTreadDetailView, RowsAreRebuiltFromEachReply)
{
    RMQTTreadDetailView list(CGRectMake(0, 20, 112, 220));
    EXPECT_EQ(list.requestStringWithMFunc(), "tc_mfuncno=191&tc_sfuncno=5&time=0&date=0&direct=1&offset=0&delay=0");
    RecordSetWriter ticks;
    ticks.addColumn(kText, "tm").addColumn(kText, "fbtm").addColumn(kText, "zjcj").addColumn(kInt, "cjsl").addColumn(kInt, "direct");
    ticks.addRecord({ Value("1015"), Value("1015"), Value("10.25"), Value(int64_t(25600)), Value(int64_t(1)) });
    // Without tm the row takes its time from fbtm, 1014. The direct codes 1, 2 and 0 of the three
    // records give B, S and a dash.
    ticks.addRecord({ Value(""), Value("1014"), Value("10.24"), Value(int64_t(300)), Value(int64_t(2)) });
    ticks.addRecord({ Value("959"), Value("959"), Value("10.24"), Value(int64_t(100)), Value(int64_t(0)) });
    list.ParseData(rmqtSets({ ticks }), 2);
    auto shown = labels(list);
    // Three ticks of four labels each. ASSERT stops the test on a wrong count, before the fixed
    // indexes below read past the end.
    ASSERT_EQ(shown.size(), 12u);
    const char* const texts[] = { "10:15", "10.25", "256", "B", "10:14", "10.24", "3", "S", "09:59", "10.24", "1", "-" };
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->text(), texts[i]) << i;
    // Labels 3, 7 and 11 are the marks of the three rows: red for B, green for S, black for
    // neither.
    EXPECT_TRUE(shown[3]->textColor().isPatternOfImage("stocklist_bg_red.png"));
    EXPECT_TRUE(shown[7]->textColor().isPatternOfImage("stocklist_bg_green.png"));
    EXPECT_EQ(shown[11]->textColor(), UIColor::blackColor());
    // Ten rows fill the list; the columns share its width less the mark's.
    double r = (220 - 20) / 10.0, m = 112 - 10;
    // Label 4 is the time of the second row. With r = 20 and m = 102 its frame is x 0, y 20, 34
    // wide and 20 high.
    EXPECT_EQ(shown[4]->frame(), CGRectMake(0, r, m / 3, r));
    EXPECT_EQ(shown[6]->textAlignment(), NSTextAlignmentRight);
    EXPECT_EQ(shown[7]->frame(), CGRectMake(m + 2, r, 10, r));
    // A width of 0 leaves nothing to scroll sideways; the height is 3 x 20 = 60.
    EXPECT_EQ(list.scrollView()->contentSize(), CGSizeMake(0, 3 * r));

    // Hong Kong volumes are shares as they come.
    list.ParseData(rmqtSets({ ticks }), 3);
    // The labels are fetched again because shown still holds those of the first reply.
    EXPECT_EQ(labels(list)[2]->text(), "25600");

    // A reply without a set changes nothing; one without rows empties the list.
    list.ParseData({}, 2);
    // Twelve, not twenty-four: the second reply replaced the rows of the first, and the empty one
    // left them alone.
    EXPECT_EQ(labels(list).size(), 12u);
    RecordSetWriter none;
    none.addColumn(kText, "tm");
    list.ParseData(rmqtSets({ none }), 2);
    EXPECT_TRUE(labels(list).empty());
    EXPECT_EQ(list.scrollView()->contentSize(), CGSizeMake(0, 0));
}

// The half hour is taken off across hour and day borders: 13:05 gives 12:35, and 0:10 goes back
// past midnight to 23:40. A shifted time has a two-digit hour, 9:30 giving 09:00, while other
// markets keep 9:30 as written. Text that is not a time, such as 9:3x, comes back unchanged.
TEST(RMQTRotateTreadDataView, HongKongPointsAreLabelledHalfAnHourEarlier)
{
    const struct {
        const char* time;
        int64_t market;
        const char* shown;
    } cases[] = {
        { "10:00", 3, "09:30" }, { "9:30", 3, "09:00" }, { "13:05", 3, "12:35" }, { "0:10", 3, "23:40" },
        { "9:30", 1, "9:30" }, { "13:05", 2, "13:05" }, { "--", 3, "--" }, { "9:3x", 3, "9:3x" }, { "", 3, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RMQTRotateTreadDataView::stripTime(c.time, c.market), c.shown) << c.time << " " << c.market;
}

// One label goes through all the codes, so black has to be set outright: "0" comes right after
// "-1" and would otherwise still show green.
TEST(RMQTRotateTreadDataView, ColourCodesPickRedGreenOrBlack)
{
    UILabel label(CGRectMake(0, 0, 10, 10));
    const std::pair<const char*, const char*> cases[] = { { "1", "stocklist_bg_red.png" }, { "-1", "stocklist_bg_green.png" },
        { "0", nullptr }, { "", nullptr }, { "2", nullptr } };
    for (const auto& [code, image] : cases) {
        RMQTRotateTreadDataView::settextColor(label, code);
        if (image) {
            EXPECT_TRUE(label.textColor().isPatternOfImage(image)) << code;
        } else {
            EXPECT_EQ(label.textColor(), UIColor::blackColor()) << code;
        }
        RMQTRotateKlineDataView::settextColor(label, code);
        if (image) {
            EXPECT_TRUE(label.textColor().isPatternOfImage(image)) << code;
        } else {
            EXPECT_EQ(label.textColor(), UIColor::blackColor()) << code;
        }
    }
}

TEST(RMQTRotateStrips, ShowTheCrossHairValuesInTheirColours)
{
    RMQTRotateTreadDataView trend(CGRectMake(10, 33, 548, 30));
    ValueDictionary point { { "time", Value("10:00") }, { "price", Value("10.20") }, { "pricecolor", Value("-1") },
        { "risecolor", Value("1") }, { "rise", Value("+1.50%") }, { "deal", Value("356") }, { "avg", Value("10.18") },
        { "avgcolor", Value("0") } };
    // Market 3 affects two things in the strip: the time moves back to 09:30 and the volume
    // carries the unit for shares.
    trend.setDataValue(point, 3);
    EXPECT_EQ(trend.m_timeView->text(), "09:30");
    EXPECT_EQ(trend.m_priceView->text(), "10.20");
    EXPECT_TRUE(trend.m_priceView->textColor().isPatternOfImage("stocklist_bg_red.png")) << "the price follows risecolor";
    EXPECT_TRUE(trend.m_riseView->textColor().isPatternOfImage("stocklist_bg_green.png")) << "the change follows pricecolor";
    EXPECT_EQ(trend.m_dealView->text(), "356股");
    EXPECT_EQ(trend.m_avgView->textColor(), UIColor::blackColor());
    // The same point on market 2 keeps its time and takes the unit for hands, with the number
    // itself unchanged.
    trend.setDataValue(point, 2);
    EXPECT_EQ(trend.m_timeView->text(), "10:00");
    EXPECT_EQ(trend.m_dealView->text(), "356手");
    // Captions at fifths of the strip, each followed by its value.
    double a = 548;
    // The value starts after a caption of a / 18: 109.6 + 30.4 is about 140.0, and it fills the
    // rest of its fifth, about 79.2.
    EXPECT_NEAR(trend.m_priceView->frame().origin.x, a / 5 + a / 18, 1e-9);
    EXPECT_NEAR(trend.m_priceView->frame().size.width, a / 5 - a / 18, 1e-9);

    RMQTRotateKlineDataView kline(CGRectMake(10, 33, 548, 30));
    // There is no colour entry for the open, and its label is expected in black below.
    kline.setDataValue({ { "time", Value("01-05") }, { "open", Value("10.00") }, { "height", Value("10.50") },
        { "heightcolor", Value("1") }, { "low", Value("9.80") }, { "lowcolor", Value("-1") }, { "close", Value("10.00") },
        { "closecolor", Value("0") }, { "rise", Value("-0.50%") }, { "risecolor", Value("-1") } });
    EXPECT_EQ(kline.m_timeView->text(), "01-05");
    EXPECT_EQ(kline.m_heighView->text(), "10.50");
    EXPECT_TRUE(kline.m_heighView->textColor().isPatternOfImage("stocklist_bg_red.png"));
    EXPECT_TRUE(kline.m_lowView->textColor().isPatternOfImage("stocklist_bg_green.png"));
    EXPECT_EQ(kline.m_closeView->textColor(), UIColor::blackColor());
    EXPECT_EQ(kline.m_openView->textColor(), UIColor::blackColor());
    EXPECT_EQ(kline.m_riseView->text(), "-0.50%");
    EXPECT_TRUE(kline.m_riseView->textColor().isPatternOfImage("stocklist_bg_green.png"));
    // This strip is divided into sixths. The last value starts at about 487.1 and is a / 6 - a /
    // 18 = a / 9, about 60.9, wide, so it ends exactly at the strip's right edge, 548.
    EXPECT_NEAR(kline.m_riseView->frame().origin.x, 5 * a / 6 + a / 18, 1e-9);
    EXPECT_NEAR(kline.m_riseView->frame().size.width, a / 9, 1e-9);
}

// The length of the text decides: six digits stay whole, and from seven on the last four give way
// to the unit for ten thousand. They are cut, not rounded: 12345678 shows 1234, where rounding
// would give 1235.
TEST(RMQTFullKlineViewController, LevelVolumesLoseTheirLastFourDigitsFromSevenOn)
{
    const std::pair<const char*, const char*> cases[] = {
        { "0", "0" }, { "999999", "999999" }, { "1234567", "123万" }, { "12345678", "1234万" }, { "10000000", "1000万" },
    };
    for (const auto& [volume, shown] : cases)
        EXPECT_EQ(RMQTFullKlineViewController::dealTheWuDangData(volume), shown) << volume;
}

} // namespace
