// The K-line view: its periods and indicator titles, the request text before and after a reply, the
// reply's field mapping into records, error replies, the long press and double tap with the popup
// values, and the redraw bridge.
#include "engine/RMQTKLineView.h"
#include "network/KAVUIFactory.h"
#include "network/PhTime.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UIWindow.h"
#include "sim/RecordSetWriter.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimKLines.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Follows the K-line view from its request text through a reply to the values it sends to its
// delegate. chartSet, baseSet and decode build a reply and turn it into decoded sets; ParseData
// moves these into the view's drawer, where the checks read the records. Tests that send touches
// use showInWindow, because touches go to the window, and PopupRecorder keeps the resulting
// delegate calls in order of arrival. The stored period is read when a view is made, so a test has
// to store it before calling makeView.
struct PopupRecorder : RMQTKLineViewDelegate {
    void showChartViewFullScreen(int64_t chart) override { fullScreen.push_back(chart); }
    void popupKlineTitleDataView(bool shown, const ValueDictionary& values) override { popups.emplace_back(shown, values); }
    std::vector<int64_t> fullScreen;
    std::vector<std::pair<bool, ValueDictionary>> popups;
};

// Loads the configuration, changes one key and saves it back. A failing ASSERT ends only this
// helper: the calling test is marked as failed but runs on.
void setKLineConfig(const char* key, Value value)
{
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config);
    config->set(key, std::move(value));
    ASSERT_TRUE(KAVUIFactory::SaveConfig(config));
}


// A chart set with the named fields and the averages at 11-13, plus `extra` indicator columns.
RecordSetWriter chartSet(const std::string& date, int extra, int64_t indicatorWire = 0)
{
    // The fixed columns take positions 0 to 13, with MA30, MA10 and MA5 at 11, 12 and 13, and
    // extra columns start at 14. Keep this order: the averages are expected by position, and the
    // IDX names are made up here.
    RecordSetWriter set;
    set.addColumn(9, "da");
    for (const char* name : { "jrkp", "zgcj", "zdcj", "zjcj", "zrsp", "cjsl", "cjje" })
        set.addColumn(ColumnType::Fixed, name);
    set.addColumn(4, "avol").addColumn(ColumnType::Fixed, "zhd").addColumn(ColumnType::Fixed, "zdf");
    set.addColumn(ColumnType::Fixed, "MA30").addColumn(ColumnType::Fixed, "MA10").addColumn(ColumnType::Fixed, "MA5");
    for (int i = 0; i < extra; ++i)
        set.addColumn(ColumnType::Fixed, "IDX" + std::to_string(i));
    auto w = SimKLines::wire;
    // One value per column, in column order. The volume appears twice, as 123.4 for display and as
    // the full 1234000; 999999999 in the MA30 place is the wire's way to say there is no number.
    ValueArray row { Value(date), Value(w(10.05, 2)), Value(w(10.50, 2)), Value(w(9.90, 2)), Value(w(10.20, 2)),
        Value(w(10.00, 2)), Value(w(123.4, 1)), Value(w(1.56, 2)), Value(int64_t(1234000)), Value(w(0.2, 2)),
        Value(w(2, 2)), Value(int64_t(999999999)), Value(w(10.1, 2)), Value(w(10.15, 2)) };
    for (int i = 0; i < extra; ++i)
        row.push_back(Value(indicatorWire));
    set.addRecord(row);
    return set;
}

// Fills the first place of a reply, ahead of the chart set. Sent alone it changes nothing in the
// view.
RecordSetWriter baseSet()
{
    RecordSetWriter set;
    set.addColumn(9, "code").addRecord({ Value("600000.1") });
    return set;
}

// Goes through the encoded body instead of building the decoded objects by hand, so these tests
// exercise the decoder as well.
std::vector<std::shared_ptr<RMQTTCRS>> decode(const std::vector<RecordSetWriter>& sets)
{
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body(sets));
}

class KLineViewTest : public ::testing::Test {
protected:
    // Making a view has two effects that tests depend on: it reads the stored period, and it
    // becomes the view that receives the drawers' redraw requests.
    std::shared_ptr<RMQTKLineView> makeView()
    {
        auto view = std::make_shared<RMQTKLineView>(CGRectMake(0, 0, 320, 300), 1);
        view->CreateChart();
        return view;
    }
    // A view in a window of its own, its delegate the recorder.
    std::shared_ptr<RMQTKLineView> showInWindow()
    {
        window = std::make_shared<UIWindow>();
        auto view = makeView();
        window->addSubview(view);
        window->makeKeyAndVisible();
        view->setDelegate(recorder);
        return view;
    }

    // Declared first, so it is constructed before the window and the recorder and destroyed after
    // them.
    AppHarness harness;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<PopupRecorder> recorder { std::make_shared<PopupRecorder>() };
};

TEST_F(KLineViewTest, PeriodsIndicatorsAndTheStoredPeriod)
{
    auto view = makeView();
    EXPECT_EQ(view->m_kLineTypeIndex, 5) << "the shipped configuration starts on the day period";
    const std::pair<const char*, int64_t> periods[11] = { { "1分钟", 256 }, { "5分钟", 257 }, { "15分钟", 259 },
        { "30分钟", 262 }, { "60分钟", 268 }, { "日线", 513 }, { "周线", 769 }, { "月线", 1025 }, { "季线", 1027 },
        { "半年线", 1030 }, { "年线", 1036 } };
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(view->m_KXTypes[i].KAVKXType_NAME, periods[i].first);
        EXPECT_EQ(view->m_KXTypes[i].KAVKXType_VALUE, periods[i].second);
    }
    const char* const keys[] = { "", "MACD", "KDJ", "RSI", "WR", "BOLL", "DMA", "AROON", "CCI", "SAR" };
    const char* const titles[] = { "成交量", "MACD指标", "KDJ指标", "RSI指标", "WR指标", "BOLL指标", "DMA指标", "AROON指标",
        "CCI指标", "SAR指标" };
    ASSERT_EQ(view->m_ZBDict.allKeys().size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(*view->m_ZBDict.allKeys()[i].text(), keys[i]);
        EXPECT_EQ(*view->m_ZBDict.allValues()[i].text(), titles[i]);
    }
    EXPECT_EQ(view->m_kLineDraw.m_iViewWidth, 319);

    // Valid indexes run from 0 to 10; 11 and -1 lie just outside and fall back to 5. Each value
    // needs a new view, as an existing one would not pick up the stored period.
    for (auto [stored, index] : { std::pair<int64_t, int64_t> { 11, 5 }, { -1, 5 }, { 0, 0 }, { 7, 7 }, { 10, 10 } }) {
        setKLineConfig("KLineCircleType", Value(stored));
        EXPECT_EQ(makeView()->m_kLineTypeIndex, index) << "stored " << stored;
    }
}

TEST_F(KLineViewTest, RequestTextBeforeAndAfterAReply)
{
    setKLineConfig("KLineCircleType", Value(5));
    setKLineConfig("KLineIndexType", Value("MACD"));
    auto view = makeView();
    // Before the first reply the parameter is named data, afterwards date. The count is 320 in
    // both texts, although m_kLineNumber is still 0 at this point.
    EXPECT_EQ(view->requestStringWithMFunc(31000, 2),
        "tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=513&data=0&count=320&techname=MACD");
    EXPECT_EQ(view->m_kLineNumber, 0);
    view->ParseData(decode({ baseSet(), chartSet("20260105", 3) }));
    EXPECT_EQ(view->requestStringWithMFunc(31000, 2),
        "tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=513&date=0&count=320&techname=MACD");
    EXPECT_EQ(view->m_kLineNumber, 320);
    view->setM_kLineTypeIndex(0);
    // No new view is needed for this change: the indicator is looked up when the request text is
    // built, while the period comes from the view's own index.
    setKLineConfig("KLineIndexType", Value(""));
    EXPECT_EQ(view->requestStringWithMFunc(31000, 2),
        "tc_mfuncno=31000&tc_sfuncno=2&direct=1&time=0&type=256&date=0&count=320&techname=");
}

TEST_F(KLineViewTest, ReplyFieldsBecomeRecordFields)
{
    setKLineConfig("KLineCircleType", Value(5));
    setKLineConfig("KLineIndexType", Value("KDJ"));
    auto view = makeView();
    // The indicator's wire integer for 10.00 (value 1000, 2 decimals) arrives 3 % larger.
    view->ParseData(decode({ baseSet(), chartSet("20260105", 3, 4 * 1000 + 2) }));
    const CKLineDraw& draw = view->m_kLineDraw;
    ASSERT_EQ(draw.m_kLineData.m_iCur, 1);
    const CKLine& r = draw.m_kLineData.m_pData[0];
    EXPECT_EQ(r.m_tTime, makeTimeSeconds(nullptr, 2026, 1, 5, 0, 0, 0));
    EXPECT_EQ(r.m_cDecimals, 2);
    EXPECT_FLOAT_EQ(r.m_fOpen, 10.05f);
    EXPECT_FLOAT_EQ(r.m_fHigh, 10.5f);
    EXPECT_FLOAT_EQ(r.m_fLow, 9.9f);
    EXPECT_FLOAT_EQ(r.m_fClose, 10.2f);
    EXPECT_FLOAT_EQ(r.m_fPrevClose, 10.0f);
    EXPECT_FLOAT_EQ(r.m_fMA5, 10.15f) << "position 13";
    EXPECT_FLOAT_EQ(r.m_fMA10, 10.1f) << "position 12";
    EXPECT_EQ(r.m_fMA30, -1) << "no number at position 11";
    EXPECT_EQ(r.m_fBoll, -1) << "absent";
    EXPECT_EQ(r.m_fSar, -1);
    // 4 * 1000 + 2 carries 1000 with 2 decimals, so 10.00, and 10.00 * 1.03 = 10.30. The prices
    // and averages above come through without this factor.
    EXPECT_FLOAT_EQ(r.m_fIndex1, 10.3f);
    EXPECT_FLOAT_EQ(r.m_fIndex3, 10.3f);
    EXPECT_EQ(std::u16string(r.m_szVolume), u"123.4万");
    EXPECT_EQ(std::u16string(r.m_szAmount), u"1.56亿");
    EXPECT_FLOAT_EQ(r.m_fVolume, 123.4f);
    EXPECT_EQ(r.m_iVolumeUnit, 1);
    EXPECT_EQ(r.m_wVolumeUnit, u'万');
    // Comes from the avol column and agrees with the display text: 123.4 * 10000 = 1234000.
    EXPECT_EQ(r.m_iVolume, 1234000);
    EXPECT_EQ(draw.m_sIndexType, "KDJ");
    EXPECT_EQ(std::u16string(draw.m_szCircleType), u"日线");

    // 15 fields: only the first indicator value; a date cut short is left out, not read past.
    view->ParseData(decode({ baseSet(), chartSet("202601", 1, 4 * 1000 + 2) }));
    // Taken anew, because r was bound before this ParseData put in the new record.
    const CKLine& s = view->m_kLineDraw.m_kLineData.m_pData[0];
    EXPECT_FLOAT_EQ(s.m_fIndex1, 10.3f);
    EXPECT_EQ(s.m_fIndex2, 0);
    EXPECT_EQ(s.m_fIndex3, 0);
    EXPECT_EQ(s.m_tTime, 0);
    // A date needs eight digits: seven characters, or a letter among eight, give no value, and a
    // record with a date that is too short ends up with time 0.
    EXPECT_FALSE(RMQTKLineView::GetTime("2026010").has_value());
    EXPECT_FALSE(RMQTKLineView::GetTime("2026a105").has_value());
    EXPECT_EQ(RMQTKLineView::GetTime("20261116"), makeTimeSeconds(nullptr, 2026, 11, 16, 0, 0, 0));

    // 14 fields (volume): the indicator values stay 0.
    view->ParseData(decode({ baseSet(), chartSet("20260105", 0) }));
    EXPECT_EQ(view->m_kLineDraw.m_kLineData.m_pData[0].m_fIndex1, 0);
}

TEST_F(KLineViewTest, ErrorRepliesAndLoneSets)
{
    auto view = makeView();
    view->ParseData(decode({ baseSet() }));
    EXPECT_FALSE(view->m_baseHQRS) << "one set that is not an error changes nothing";
    EXPECT_FALSE(harness.alertTexts());

    view->ParseData(decode({ SimReply::errorSet("代码不存在") }));
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "代码不存在");
    EXPECT_EQ(alert->message, "");
    // Closes the alert; if it stayed open, the later check that no alert is shown would find this
    // one.
    harness.tapAlertButton("确定");

    view->ParseData(decode({ baseSet(), chartSet("20260105", 0) }));
    view->ParseData(decode({ baseSet(), SimReply::errorSet("忙") }));
    EXPECT_EQ(view->m_kLineDraw.m_kLineData.m_iCur, 1) << "an error in the chart set is ignored silently";
    EXPECT_FALSE(harness.alertTexts());
    // The error set is stored as m_chartHQRS while the drawer keeps the record of the earlier
    // reply, so after an error the two no longer match.
    EXPECT_TRUE(view->m_chartHQRS->isError());
}

TEST_F(KLineViewTest, LongPressShowsTheCrossHairAndSendsThePopupValues)
{
    setKLineConfig("KLineCircleType", Value(5));
    auto view = showInWindow();
    const SimMarket& market = harness.simulator().market();
    auto bars = SimKLines::bars(market.universe(), *market.findEntry("600000.2"), 513, 320, harness.clock().now());
    view->ParseData(decode({ baseSet(), SimKLines::chartSet(bars, "", 320) }));
    // Drawing without a backend is enough to place the candles, and GetNodeCenter needs those
    // places. The 310 is the view's height of 300 plus the 10 that the drawer is given on a
    // redraw.
    view->m_kLineDraw.OnDraw({ 0, 0, 320, 310 }, nullptr);

    // Touch handling is off until setTouch: no cross-hair.
    int x = view->m_kLineDraw.m_ChartGridPrice.GetNodeCenter(38);
    window->sendTouch(1, UITouchPhase::Began, { double(x), 100 });
    // The same wait is long enough for a long press further down, so the empty popup list here is
    // due to touch handling being off and not to a press that was too short.
    harness.wait(0.3);
    window->sendTouch(1, UITouchPhase::Ended, { double(x), 100 });
    harness.wait(1);
    EXPECT_TRUE(recorder->popups.empty());

    view->setTouch();
    window->sendTouch(1, UITouchPhase::Began, { double(x), 100 });
    harness.wait(0.3);
    ASSERT_EQ(recorder->popups.size(), 1u);
    EXPECT_TRUE(recorder->popups[0].first);
    EXPECT_EQ(view->m_kLineDraw.m_iCurKLine, 319);
    const ValueDictionary& values = recorder->popups[0].second;
    const char* const keys[] = { "time", "close", "open", "height", "low", "closecolor", "heightcolor", "lowcolor", "rise",
        "risecolor" };
    // Compares the whole key list in order, so a missing, added or moved key fails here.
    ASSERT_EQ(values.keys(), std::vector<std::string>(std::begin(keys), std::end(keys)));
    const SimKLines::Bar& last = bars.back();
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", last.close);
    EXPECT_EQ(*values.stringForKey("close"), text);
    std::snprintf(text, sizeof text, "%02d-%02d", last.date / 100 % 100, last.date % 100);
    EXPECT_EQ(*values.stringForKey("time"), text);
    // Worked out in float because the records hold floats; doubles might round the second decimal
    // differently. A plus is written only for a gain, as the minus already comes with the number.
    double percent = (float(last.close) - float(last.prevClose)) / float(last.prevClose) * 100;
    std::snprintf(text, sizeof text, "%s%.2f%%", percent > 0 ? "+" : "", percent);
    EXPECT_EQ(*values.stringForKey("rise"), text);
    EXPECT_EQ(*values.stringForKey("closecolor"), std::to_string(last.close > last.prevClose ? 1 : last.close < last.prevClose ? -1 : 0));

    // Lifting the finger hides the cross-hair and reports it hidden.
    window->sendTouch(1, UITouchPhase::Ended, { double(x), 100 });
    harness.runUntilIdle();
    // How many reports the lifting causes is left open; what matters is that the last one says
    // hidden.
    ASSERT_GE(recorder->popups.size(), 2u);
    EXPECT_FALSE(recorder->popups.back().first);
    EXPECT_FALSE(view->m_isShowCurKLine);
}

TEST_F(KLineViewTest, RiseAgainstAZeroPreviousCloseIsZero)
{
    auto view = makeView();
    // Written straight into KpriceData with no records loaded, so only the formatting in
    // analysis() is tested: the ratio times 100 with two decimals and a percent sign, and NaN
    // shown as zero.
    view->m_kLineDraw.KpriceData.riseValue = std::nan("");
    EXPECT_EQ(*view->analysis().stringForKey("rise"), "0.00%");
    view->m_kLineDraw.KpriceData.riseValue = 0.0123;
    // UpdateCrossHairValues normally fills the colour along with the ratio; set by hand, it has to
    // agree with the ratio's sign.
    view->m_kLineDraw.KpriceData.Color[4] = 1;
    EXPECT_EQ(*view->analysis().stringForKey("rise"), "+1.23%");
    view->m_kLineDraw.KpriceData.riseValue = -0.005;
    view->m_kLineDraw.KpriceData.Color[4] = -1;
    EXPECT_EQ(*view->analysis().stringForKey("rise"), "-0.50%");
}

TEST_F(KLineViewTest, DoubleTapAsksForFullScreen)
{
    auto view = showInWindow();
    // Two complete taps 0.05 seconds apart make one double tap and so one call, carrying the 1
    // that makeView passes to the constructor. Unlike the cross-hair, this works without setTouch.
    for (int i = 0; i < 2; ++i) {
        window->sendTouch(1, UITouchPhase::Began, { 100, 100 });
        window->sendTouch(1, UITouchPhase::Ended, { 100, 100 });
        harness.wait(0.05);
    }
    EXPECT_EQ(recorder->fullScreen, std::vector<int64_t> { 1 });
}

TEST_F(KLineViewTest, TheLatestViewTakesOverTheRedrawBridge)
{
    auto first = makeView();
    EXPECT_EQ(RMQTKLineView::registeredView(), first.get());
    // Shown, so that a redraw it is asked for is one the screen needs.
    auto second = showInWindow();
    EXPECT_EQ(RMQTKLineView::registeredView(), second.get());
    // The counter is shared by all views, so it shows that a redraw was requested but not by which
    // view.
    uint64_t before = UIView::displayGeneration();
    first->m_kLineDraw.ZoomIn(); // the first view's drawer asks the registered (second) view for a redraw
    EXPECT_GT(UIView::displayGeneration(), before);
    first.reset();
    EXPECT_EQ(RMQTKLineView::registeredView(), second.get()) << "freeing another view leaves the registration";
    // The window holds the view as well, so the reset alone would not destroy it, and it is the
    // destruction of the registered view that clears the registration.
    second->removeFromSuperview();
    second.reset();
    EXPECT_EQ(RMQTKLineView::registeredView(), nullptr);
    before = UIView::displayGeneration();
    invalidateKLineView();
    EXPECT_EQ(UIView::displayGeneration(), before) << "nothing registered: nothing happens";
}

} // namespace
