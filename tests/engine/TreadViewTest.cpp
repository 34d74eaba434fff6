// The trend chart: the drawer's fixed time axis for both kinds of market, its price and volume labels and
// cross-hair; the view's request text, the filling of missing points, the price range, the radar slots,
// the popup values, replies cut short and the redraw bridge.
#include "engine/RMQTTreadView.h"
#include "engine/PhText.h"
#include "engine/RecordingDCBackend.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/TextEncoding.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimKLines.h"

#include <gtest/gtest.h>

namespace {


// The two-decimal form used for every price here; point volumes go through SimKLines::wire with 0
// decimals instead, so the two can't be swapped.
int64_t wire(double value) { return SimKLines::wire(value, 2); }

// Reads up to the terminating zero, so it suits the drawer's fixed char16_t buffers only while
// they are terminated.
std::string utf8(const char16_t* text) { return utf16ToUtf8(std::u16string(text)); }

// The defaults describe a mainland stock that is up on the day. The price range test fills the
// first five members by position, so their order must stay latest, previous, open, high, low.
struct Quote {
    double latest { 10.10 };
    double previous { 10.00 };
    double open { 10.02 };
    double high { 10.20 };
    double low { 9.95 };
    std::string lastupd { "20260105093000" };
    int64_t market { 1 };
    int64_t classid { 3 };
};

// Builds the one-record quote set that ParseData expects first in a reply. The record's ten values
// go in by position, so they must keep the order of the columns: zjcj latest, zrsp previous close,
// jrkp open, zgcj high, zdcj low.
RecordSetWriter quoteSet(const Quote& q)
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "name").addColumn(ColumnType::Text, "code").addColumn(ColumnType::Int32, "exchid").addColumn(ColumnType::Int32, "classid");
    for (const char* name : { "zjcj", "zrsp", "jrkp", "zgcj", "zdcj" })
        set.addColumn(ColumnType::Fixed, name);
    set.addColumn(ColumnType::Text, "lastupd");
    // Zero bypasses wire() and goes out as a plain 0, which is how the cases without a trade or a
    // previous close are written.
    auto number = [](double v) { return Value(v == 0 ? int64_t(0) : wire(v)); };
    set.addRecord({ Value("浦发银行"), Value("600000"), Value(q.market), Value(q.classid), number(q.latest),
        number(q.previous), number(q.open), number(q.high), number(q.low), Value(q.lastupd) });
    return set;
}

// Points at the given times, the price rising a cent a point, the volume 100 more each point.
RecordSetWriter pointSet(const std::vector<int>& times)
{
    // Times are hour and minute run together, 1304 for 13:04, and go into both hqtm and tm. An
    // empty list still gives a set with its columns but no record, which the radar test uses as a
    // placeholder to move the radar set to its position.
    RecordSetWriter set;
    set.addColumn(ColumnType::Int32, "hqtm").addColumn(ColumnType::Fixed, "zjcj").addColumn(ColumnType::Fixed, "cjsl").addColumn(ColumnType::Fixed, "cjje")
        .addColumn(ColumnType::Fixed, "cjjj").addColumn(ColumnType::Int32, "avol").addColumn(ColumnType::Int32, "tm");
    int i = 0;
    for (int t : times) {
        // For the third point i is 2, so its volume is 300 and its price 10.05 + 0.02 = 10.07; the
        // cross-hair test expects these numbers. The average stays at 10.04 throughout.
        int64_t volume = 100 * (i + 1);
        set.addRecord({ Value(int64_t(t)), Value(wire(10.05 + 0.01 * i)), Value(SimKLines::wire(double(volume), 0)),
            Value(wire(1000.0 * double(i + 1))), Value(wire(10.04)), Value(volume), Value(int64_t(t)) });
        ++i;
    }
    return set;
}

// Unlike the points' times, these are minutes since midnight: 573 is 9:33.
RecordSetWriter radarSet(const std::vector<std::pair<int, std::string>>& items)
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Int32, "time").addColumn(ColumnType::Text, "id");
    for (const auto& [minutes, id] : items)
        set.addRecord({ Value(int64_t(minutes)), Value(id) });
    return set;
}

// Writes the sets to a reply body and reads them back with the decoder the screens use, so
// ParseData gets the types it gets from the network. The order of the sets matters: quote, points,
// and the radar set in fourth or fifth place.
std::vector<std::shared_ptr<RMQTTCRS>> decodeTrend(const std::vector<RecordSetWriter>& sets)
{
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body(sets));
}

// The times of the rows in use, sent and filled alike; m_iCur is their count.
std::vector<std::string> pointTimes(const CTreadDraw& draw)
{
    std::vector<std::string> times;
    for (int i = 0; i < draw.m_vTreadData.m_iCur; ++i)
        times.push_back(utf8(draw.m_vTreadData.m_pData[i].m_szTime));
    return times;
}

class TreadViewTest : public ::testing::Test {
protected:
    // The text measure is static in CDCPh and outlives the fixture, so TearDown has to take it
    // back or later tests would measure with it too. The view is a member and already exists when
    // SetUp runs.
    void SetUp() override { CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent); }
    void TearDown() override { CDCPh::SetTextMeasure(nullptr); }
    void paint()
    {
        // Cleared first, so that the records afterwards belong to this one paint. Drawing also
        // lays out the chart nodes, so a test that reads node positions has to paint after
        // ParseData.
        backend.clear();
        view->m_treadDraw.OnDraw({ 0, 0, 320, 200 }, &backend);
    }

    std::unique_ptr<RMQTTreadView> view { std::make_unique<RMQTTreadView>(CGRectMake(0, 0, 320, 200), 1) };
    RecordingDCBackend backend;
};

TEST_F(TreadViewTest, RequestText)
{
    EXPECT_EQ(view->requestStringWithMFunc(31000, 1),
        "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&data=0&maxvol=999999999");
    EXPECT_FALSE(view->m_needDj);
}

TEST_F(TreadViewTest, TimeAxisOfBothKindsOfMarket)
{
    struct Case {
        int64_t market;
        int32_t nodes;
        std::vector<std::pair<int32_t, std::string>> labels; // node, text
    };
    // Mainland: 121 two-minute nodes, 61 from 9:30 to 11:30 and 60 from 13:02 to 15:00. The lunch
    // break takes no room on the axis, so node 60 ends the morning and carries the 13:00 label.
    const Case cases[] = {
        { 1, 121, { { 30, "10:30" }, { 60, "13:00" }, { 91, "14:00" } } },
        { 2, 121, { { 30, "10:30" }, { 60, "13:00" }, { 91, "14:00" } } },
        { 3, 166, { { 45, "11:00" }, { 83, "13:00" }, { 136, "15:00" } } },
        { 6, 166, { { 45, "11:00" }, { 83, "13:00" }, { 136, "15:00" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        Quote q;
        q.market = c.market;
        // One point is enough: the number of nodes depends on the market and not on how much of
        // the day has arrived.
        view->ParseData(decodeTrend({ quoteSet(q), pointSet({ c.market == 3 ? 1000 : 930 }) }));
        paint();
        const CChartGrid& price = view->m_treadDraw.m_ChartGridPrice;
        ASSERT_EQ(price.m_aXAxisNode.m_iCur, c.nodes);
        EXPECT_EQ(price.m_aXAxisNode.m_pData[0].left, 1);
        EXPECT_EQ(price.m_aXAxisNode.m_pData[0].centre, 1);
        EXPECT_EQ(price.m_aXAxisNode.m_pData[c.nodes - 1].right, 317);
        EXPECT_EQ(price.m_aXAxisNode.m_pData[c.nodes - 1].centre, 317);
        // Each node must begin where the one before ends, or a touch between two nodes would
        // belong to neither.
        for (int32_t k = 1; k < c.nodes; ++k)
            ASSERT_EQ(price.m_aXAxisNode.m_pData[k].left, price.m_aXAxisNode.m_pData[k - 1].right) << k;
        ASSERT_EQ(price.m_aXAxisDivide.m_iCur, 20);
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const CAxisDivide& d = price.m_aXAxisDivide.m_pData[i];
            EXPECT_EQ(utf8(d.text), c.labels[i].second);
            EXPECT_EQ(d.pos, price.m_aXAxisNode.m_pData[c.labels[i].first].centre);
            EXPECT_EQ(d.colour, CTreadDraw::kLabel);
        }
        EXPECT_EQ(price.m_aXAxisDivide.m_pData[3].text[0], 0) << "the other entries stay empty";
        // Both panes need the same node count for a volume bar to stand under its price.
        EXPECT_EQ(view->m_treadDraw.m_ChartGridVolume.m_aXAxisNode.m_iCur, c.nodes);
    }
}

TEST_F(TreadViewTest, MissingPointsAreFilledAtTheStartAndTheEnd)
{
    struct Case {
        const char* name;
        int64_t market;
        std::vector<int> times;
        std::string lastupd;
        std::vector<std::string> expected;
    };
    // Rows are added in two-minute steps from the opening to the first sent point, and from the
    // last sent point to the time in lastupd. A gap between two sent points stays, as 9:30 to
    // 11:28 shows. Over lunch the steps go from 11:30 straight to 13:02. A lastupd that ends after
    // the hour has no minutes to fill up to.
    const Case cases[] = {
        { "first point 9:36", 1, { 936 }, "20260105093600", { "9:30", "9:32", "9:34", "9:36" } },
        { "first point 9:31", 1, { 931 }, "20260105093100", { "9:30", "9:31" } },
        { "last point behind the update", 1, { 930, 1304 }, "20260105131000", { "9:30", "13:04", "13:06", "13:08", "13:10" } },
        { "no points in the lunch break", 1, { 930, 1128 }, "20260105130400", { "9:30", "11:28", "11:30", "13:02", "13:04" } },
        { "Hong Kong opens at ten", 3, { 1004 }, "20260105100400", { "10:00", "10:02", "10:04" } },
        { "an update cut short fills nothing at the end", 1, { 930, 1000 }, "2026010513", { "9:30", "10:00" } },
        { "a first time past the close fills only the trading day", 3, { 99999 }, "20260105100000", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quote q;
        q.market = c.market;
        q.lastupd = c.lastupd;
        view->ParseData(decodeTrend({ quoteSet(q), pointSet(c.times) }));
        // An empty list marks the case where only the ends of the filled day are checked, not each
        // time in it.
        if (c.expected.empty()) {
            auto times = pointTimes(view->m_treadDraw);
            ASSERT_FALSE(times.empty());
            EXPECT_EQ(times.front(), "10:00");
            // The last but one, because the reply's own row, with its impossible time, follows the
            // filled ones.
            EXPECT_EQ(times[times.size() - 2], "16:00");
            continue;
        }
        EXPECT_EQ(pointTimes(view->m_treadDraw), c.expected);
    }

    // Filled rows at the start are at the opening price with no volume; at the end copies of the last row.
    Quote q;
    // Six rows result: 9:30 and 9:32 filled at the opening price, 9:34 and 9:36 as sent, 9:38 and
    // 9:40 copied from the 9:36 row.
    q.lastupd = "20260105094000";
    view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 934, 936 }) }));
    const auto& points = view->m_treadDraw.m_vTreadData;
    ASSERT_EQ(points.m_iCur, 6);
    for (int i : { 0, 1 }) {
        EXPECT_FLOAT_EQ(points.m_pData[i].m_fPrice, 10.02f);
        EXPECT_FLOAT_EQ(points.m_pData[i].m_fAvgPrice, 10.02f);
        EXPECT_EQ(points.m_pData[i].m_iVolume, 0);
    }
    // The copies repeat the volume as well: 200 is that of the second sent point.
    for (int i : { 4, 5 }) {
        EXPECT_FLOAT_EQ(points.m_pData[i].m_fPrice, points.m_pData[3].m_fPrice);
        EXPECT_EQ(points.m_pData[i].m_iVolume, 200);
    }
    EXPECT_EQ(utf8(points.m_pData[5].m_szTime), "9:40");
    EXPECT_FLOAT_EQ(points.m_pData[3].m_fPrevClose, 10.00f);
    EXPECT_EQ(points.m_pData[3].m_cDecimals, 2);
    // The volume pane's labels carry the unit: hands, or shares in Hong Kong.
    EXPECT_EQ(utf8(view->m_treadDraw.m_szAvgVolume), "100手");
    // The label checked just before is half of this maximum, 200 / 2 = 100, and not the mean of
    // the six rows, which would be 700 / 6, about 116.
    EXPECT_EQ(utf8(view->m_treadDraw.m_szMaxVolume), "200手");
    // The same view takes a second reply: the maximum falls from 200 to 100, so nothing of the
    // earlier points may linger in it.
    q.market = 3;
    q.lastupd = "20260105100000";
    view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 1000 }) }));
    EXPECT_EQ(utf8(view->m_treadDraw.m_szMaxVolume), "100股");
}

TEST_F(TreadViewTest, PriceRangeAroundThePreviousClose)
{
    struct Case {
        const char* name;
        double latest, previous, open, high, low;
        float top, bottom;
    };
    // The range reaches equally far on both sides of the previous close: the greatest distance of
    // the day's prices plus 0.02. With a high of 10.20 that is 0.20 + 0.02, giving 10.22 and 9.78;
    // with a low of 9.60 it is 0.40 + 0.02. Without a trade the zero high and low must not count,
    // as they would be 10.00 away; the range is then 0.30 to either side.
    const Case cases[] = {
        { "price, high and low", 10.10, 10.00, 10.02, 10.20, 9.95, 10.22f, 9.78f },
        { "the low is the farther side", 10.10, 10.00, 10.02, 10.12, 9.60, 10.42f, 9.58f },
        { "no trade yet", 0, 10.00, 0, 0, 0, 10.30f, 9.70f },
        { "no trade and no previous close: the open", 0, 0, 10.00, 0, 0, 10.30f, 9.70f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quote q { c.latest, c.previous, c.open, c.high, c.low };
        // No radar set: the range is computed all the same.
        view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 930, 932 }) }));
        EXPECT_NEAR(view->m_treadDraw.m_fPriceMax, c.top, 1e-4);
        EXPECT_NEAR(view->m_treadDraw.m_fPriceMin, c.bottom, 1e-4);
    }

    // The labels: bottom, middle and top with prices; green below, red above.
    paint();
    // The view still holds the last case of the loop, 9.70 to 10.30 around the open of 10.00. This
    // is a reference into the drawer, so later changes show through it.
    const auto& divisions = view->m_treadDraw.m_ChartGridPrice.m_aYAxisDivide;
    ASSERT_EQ(divisions.m_iCur, 5);
    const char* texts[5] = { "9.70", "", "10.00", "", "10.30" };
    const uint32_t colours[5] = { CTreadDraw::kLabelFall, CTreadDraw::kLabelFall, CTreadDraw::kLabel,
        CTreadDraw::kLabelRise, CTreadDraw::kLabelRise };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(utf8(divisions.m_pData[i].text), texts[i]) << i;
        EXPECT_EQ(divisions.m_pData[i].colour, colours[i]) << i;
        EXPECT_EQ(divisions.m_pData[i].kind, i == 2 ? 4 : 1) << i;
    }
    // A range that is no range leaves the labels empty.
    view->m_treadDraw.SetPriceRange(0, 0);
    // No paint comes in between: SetPriceRange itself has to empty the texts, or the old prices
    // would stay on the axis.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(divisions.m_pData[i].text[0], 0);
}

TEST_F(TreadViewTest, RadarItemsShareTwoMinuteSlots)
{
    struct Case {
        int64_t minutes, market;
        int32_t slot;
    };
    // A mainland slot is (minutes - 570) / 2 rounded down, so 572 and 573 both give 1. Times
    // before the opening are held at 0, and 700, which is 11:40, at the morning's last slot, 60.
    // In the afternoon 790 is 13:10, ten minutes after 13:00, giving 60 + 5 = 65.
    const Case cases[] = { { 572, 1, 1 }, { 573, 1, 1 }, { 500, 1, 0 }, { 569, 1, 0 }, { 700, 1, 60 }, { 790, 1, 65 },
        { 900, 1, 120 }, { 605, 3, 2 }, { 800, 3, 75 }, { 900, 3, 90 } };
    for (const Case& c : cases)
        EXPECT_EQ(RMQTTreadView::radarSlot(c.minutes, c.market), c.slot) << c.minutes << " " << c.market;

    Quote q;
    RecordSetWriter empty = pointSet({});
    view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 930 }), empty, radarSet({ { 573, "a" }, { 572, "b" }, { 620, "c" } }) }));
    // Ids in one slot are joined in the order received, not by time: "a" at 573 comes before "b"
    // at 572. The entries run parallel to m_vRadarData, where 620 gives (620 - 570) / 2 = 25.
    EXPECT_EQ(view->m_radarInfoId, (std::vector<std::string> { "a,b", "c" }));
    ASSERT_EQ(view->m_treadDraw.m_vRadarData.m_iCur, 2);
    EXPECT_EQ(view->m_treadDraw.m_vRadarData.m_pData[0], 1);
    EXPECT_EQ(view->m_treadDraw.m_vRadarData.m_pData[1], 25);

    // Five sets: the fifth is the radar set. Three sets: the earlier radar set is read again.
    view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 930 }), empty, empty, radarSet({ { 700, "d" } }) }));
    // Each reply replaces the list; the earlier "a,b" and "c" are gone.
    EXPECT_EQ(view->m_radarInfoId, (std::vector<std::string> { "d" }));
    view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 930 }), empty }));
    // Reading the kept set again must start from an empty list, or "d" would appear twice.
    EXPECT_EQ(view->m_radarInfoId, (std::vector<std::string> { "d" }));
}

TEST_F(TreadViewTest, RepliesCutShortAreLeftAside)
{
    Quote q;
    view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 930, 932, 934 }) }));
    ASSERT_EQ(view->m_treadDraw.m_vTreadData.m_iCur, 3);
    RecordSetWriter narrow;
    narrow.addColumn(ColumnType::Int32, "hqtm").addColumn(ColumnType::Fixed, "zjcj").addRecord({ Value(int64_t(936)), Value(wire(10)) });
    RecordSetWriter noQuote;
    noQuote.addColumn(ColumnType::Text, "name");
    // In turn: no point set, a point set with two of its seven columns, a quote set without a
    // record, and no sets at all. The points of the third reply are complete, so accepting them
    // would give six rows, 9:30 to 9:40, instead of three.
    const std::vector<std::vector<RecordSetWriter>> replies = {
        { quoteSet(q) }, { quoteSet(q), narrow }, { noQuote, pointSet({ 940 }) }, {},
    };
    for (const auto& reply : replies) {
        view->ParseData(decodeTrend(reply));
        EXPECT_EQ(view->m_treadDraw.m_vTreadData.m_iCur, 3);
    }
}

TEST_F(TreadViewTest, CrossHairSelectsAndSteps)
{
    Quote q;
    view->ParseData(decodeTrend({ quoteSet(q), pointSet({ 930, 932, 934, 936 }) }));
    paint();
    CTreadDraw& draw = view->m_treadDraw;
    // Valid only because of the paint just before. Height 60 lies in the price pane, 170 further
    // down in the volume pane.
    int32_t x = draw.m_ChartGridPrice.GetNodeCenter(2);
    draw.OnTouchBegin(x, 60);
    EXPECT_TRUE(draw.OnLongPressEnd(x, 60));
    EXPECT_EQ(draw.m_iCurTrend, 2);
    EXPECT_EQ(utf8(draw.m_treadData.time), "9:34");
    EXPECT_EQ(utf8(draw.m_treadData.PricePri), "10.07");
    EXPECT_EQ(utf8(draw.m_treadData.PriceAvg), "10.04");
    EXPECT_EQ(utf8(draw.m_treadData.PriceClose), "10.00");
    EXPECT_EQ(utf8(draw.m_treadData.PriceDeal), "300");
    EXPECT_EQ(draw.m_treadData.Color[0], 1);
    EXPECT_EQ(draw.m_treadData.Color[2], 1);

    paint();
    // The lines are told from the chart's other strokes by their colour alone.
    int crossLines = 0;
    for (const DCRecord& r : backend.drawn())
        crossLines += r.kind == DCRecord::Kind::Stroke && r.color == dcColor(CTreadDraw::kCrossHair);
    EXPECT_EQ(crossLines, 3);

    ValueDictionary values = view->analysis(draw.m_treadData);
    EXPECT_EQ(values.get("time").toString(), "9:34");
    EXPECT_EQ(values.get("price").toString(), "10.07");
    // (10.07 - 10.00) / 10.00 = 0.70%, with the plus sign written out.
    EXPECT_EQ(values.get("rise").toString(), "+0.70%");
    EXPECT_EQ(values.get("risecolor").toString(), "1");
    EXPECT_EQ(values.get("deal").toString(), "300");
    EXPECT_EQ(values.get("avgcolor").toString(), "1");

    // Steps wrap around at both ends.
    draw.m_iCurTrend = 3;
    // With four points 3 is the last index, so the next step goes to 0 and the one back from there
    // returns to 3.
    draw.NextPoint();
    EXPECT_EQ(draw.m_iCurTrend, 0);
    draw.PrevPoint();
    EXPECT_EQ(draw.m_iCurTrend, 3);

    // A press in the volume pane hides the cross-hair.
    draw.OnTouchBegin(x, 170);
    EXPECT_FALSE(draw.OnLongPressEnd(x, 170));
}

TEST_F(TreadViewTest, PopupTextsForTheOwner)
{
    // Only texts are filled in, without any chart: analysis() works out the change from the price
    // texts, here (9.90 - 10.00) / 10.00 = -1.00%.
    _TreadData d;
    wideStrCopyN(d.time, 16, u"13:02");
    wideStrCopyN(d.PricePri, 32, u"9.90");
    wideStrCopyN(d.PriceClose, 32, u"10.00");
    wideStrCopyN(d.PriceDeal, 32, u"1.2万万");
    ValueDictionary values = view->analysis(d);
    EXPECT_EQ(values.get("time").toString(), "13:02");
    EXPECT_EQ(values.get("rise").toString(), "-1.00%");
    EXPECT_EQ(values.get("risecolor").toString(), "-1");
    EXPECT_EQ(values.get("deal").toString(), "1.2万");
    // No previous close: no change to show, rather than a number that is none.
    wideStrCopyN(d.PriceClose, 32, u"-");
    EXPECT_EQ(view->analysis(d).get("rise").toString(), "--");
    // Compared as numbers; as texts the two would differ.
    EXPECT_EQ(RMQTTreadView::comperStr("10.1", "10.10"), "0");
}

TEST_F(TreadViewTest, TheLatestViewIsRegisteredUntilItGoes)
{
    EXPECT_EQ(RMQTTreadView::registeredView(), view.get());
    auto second = std::make_unique<RMQTTreadView>(CGRectMake(0, 0, 320, 200), 1);
    EXPECT_EQ(RMQTTreadView::registeredView(), second.get());
    // The older view goes first. Its destructor must leave the registration alone, since that now
    // belongs to the second view; only the registered view's own end clears it.
    view.reset();
    EXPECT_EQ(RMQTTreadView::registeredView(), second.get());
    second.reset();
    EXPECT_EQ(RMQTTreadView::registeredView(), nullptr);
    invalidateTreadView(); // nothing registered: nothing happens
}

} // namespace
