/*
 * Drives the fund detail screen against the market simulator, which answers the fund's facts under
 * 504/47 and its net-value trend under 504/48. Opening a screen asks for the facts and then for
 * the trend, and the step counter is back at 0 when both are done. Most tests first put their own
 * facts answer in place with scriptFacts, then open a screen or make an open one ask again with
 * resetInitWithFoundName, and call settle before they read labels. The script has to be in place
 * before the request leaves, or the screen shows the facts of the previous one.
 */
#include "tests/funds/FundMarketFixture.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScrollView.h"
#include "stock/chartviews/KAVFundTreadView.h"
#include "stock/f10/RMQTFinanceDetailCell.h"
#include "uikit/CustomeAlertView.h"

namespace {

// A facts reply with these fields changed from an open fund's.
RecordSetWriter factsSet(const std::map<std::string, std::string>& changed)
{
    // The numbers are picked so that derived texts are easy to check: 1.2 against a previous 1.0
    // gives a change of 0.20 or 20.00%, and 250000000 shows as 2.5亿.
    const std::vector<std::pair<std::string, std::string>> base {
        { "FUND_NAME", "测试基金" }, { "FUND_CODE", "100001" }, { "fbrq", "2016-06-14 00:00:00" }, { "ljjz", "1.2" }, { "sqjz", "1.0" },
        { "jnzf", "0" }, { "ynzf", "3.5" }, { "snzf", "-2.25" }, { "jjjl", "王立新" }, { "FUND_STATUS", "0" }, { "qmfe", "250000000" },
        { "clsj", "2010-03-15 00:00:00" }, { "FUND_TYPE", "3" }, { "glr", "测试基金管理有限公司" }, { "glfl", "1.50" }, { "zdsge", "1000" },
        { "tgfl", "0" },
    };
    RecordSetWriter set;
    ValueArray row;
    // Column and value are added in the same pass, so the nth value belongs to the nth column. A
    // key in changed that base lacks is dropped without notice, so a new field has to be added to
    // base first.
    for (auto& [field, value] : base) {
        set.addColumn(ColumnType::UnicodeText, field);
        auto found = changed.find(field);
        row.push_back(Value(found == changed.end() ? value : found->second));
    }
    set.addRecord(row);
    return set;
}

class FundDetailTest : public FundMarketFixture {
protected:
    void scriptFacts(std::map<std::string, std::string> changed)
    {
        // The map is captured by value because the handler runs when a request 47 arrives, after
        // this call has returned.
        script(47, [changed](const SimRequest&) { return std::vector<RecordSetWriter> { factsSet(changed) }; });
    }
    std::string text(RMQTFoundDetailViewController& detail, int tag) { return detail.labelWithTag(tag)->text(); }
    // Rows count from 0 in the order of the facts list in ValuesFormatsAndColours: row 1 is the
    // status, row 4 the launch date.
    std::string fact(RMQTFoundDetailViewController& detail, int row) { return detail.factValue(row)->text(); }
};

}

TEST_F(FundDetailTest, FactsThenTheNetValuesOfTheYearUpToNow)
{
    auto detail = openDetail("某基金", "160105");
    EXPECT_EQ(detail->title(), "某基金");
    expectLast(504, 47, "tc_mfuncno=504&tc_sfuncno=47&Fundcode=160105");
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
    const std::string end = formatter.stringFromDate(NSDate::date());
    // Lowers the four year digits and copies the rest, so an end of 2016-06-15 10:45:00 expects a
    // begin of 2015-06-15 10:45:00. YearBeforeKeepsTheRestOfTheDate checks the screen's own
    // function for the same rule.
    const std::string begin = std::to_string(std::stoi(end.substr(0, 4)) - 1) + end.substr(4);
    expectLast(504, 48, "tc_mfuncno=504&tc_sfuncno=48&Code=160105&Begdate=" + begin + "&enddate=" + end);
    EXPECT_EQ(detail->step(), 0);
    // The simulator's facts: an open fund, its name and code in the top panel, the chart drawn.
    EXPECT_EQ(text(*detail, 102), "160105");
    EXPECT_EQ(fact(*detail, 1), "正常开放");
    EXPECT_EQ(detail->tradeButton()->titleForState(UIControlStateNormal), "申购");
    auto chart = std::dynamic_pointer_cast<KAVFundTreadView>(detail->fundTreadView());
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->chartLayer());
    // 782 goes with a top panel of 130. When the button is cut the panel is 83 and the content
    // 735, both 47 less.
    EXPECT_EQ(detail->fContentViewHeight(), 782);
}

// A fund in its subscription period was launched weeks ago: its 成立日期 says so, not a year of history.
TEST_F(FundDetailTest, AFundInItsSubscriptionPeriodShowsItsLaunchWeeksAgo)
{
    auto detail = openDetail("溯溪稳鑫债券", "006001");
    EXPECT_EQ(fact(*detail, 1), "认购时期");
    EXPECT_EQ(detail->tradeButton()->titleForState(UIControlStateNormal), "认购");
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd");
    const std::string launched = fact(*detail, 4);
    EXPECT_LT(launched, formatter.stringFromDate(NSDate::date()));
    // The dates can be compared as strings because yyyy-MM-dd has fixed widths with the year
    // first. Both bounds are exclusive, so the launch lies between 34 days ago and yesterday.
    EXPECT_GT(launched, formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-35 * 86400)));
}

TEST_F(FundDetailTest, YearBeforeKeepsTheRestOfTheDate)
{
    EXPECT_EQ(RMQTFoundDetailViewController::yearBefore("2016-06-15 10:45:00"), "2015-06-15 10:45:00");
    // The year is changed as text, without a calendar: 29 February stays 02-29 even in a year that
    // has no such day.
    EXPECT_EQ(RMQTFoundDetailViewController::yearBefore("2016-02-29 00:00:01"), "2015-02-29 00:00:01");
    // Year 0000 has no year before it, so the text comes back unchanged.
    EXPECT_EQ(RMQTFoundDetailViewController::yearBefore("0000-01-01 00:00:00"), "0000-01-01 00:00:00");
}

TEST_F(FundDetailTest, ValuesFormatsAndColours)
{
    scriptFacts({});
    auto detail = openDetail("测试基金", "100001");
    EXPECT_EQ(text(*detail, 101), "测试基金");
    EXPECT_EQ(text(*detail, 103), "2016-06-14");
    EXPECT_EQ(text(*detail, 104), "1.20");
    EXPECT_EQ(text(*detail, 105), "0.20");
    // The change counts against the previous value.
    EXPECT_EQ(text(*detail, 106), "20.00%");
    // All three labels take the colour of the change: red here for a rise, green below for a fall.
    for (int tag : { 104, 105, 106 })
        EXPECT_TRUE(detail->labelWithTag(tag)->textColor().isPatternOfImage("stocklist_bg_red")) << tag;
    // A performance of exactly 0 shows as "--" in plain black, while 3.5 and -2.25 get a sign, two
    // decimals and a colour.
    EXPECT_EQ(text(*detail, 107), "--");
    EXPECT_EQ(detail->labelWithTag(107)->textColor(), UIColor::blackColor());
    EXPECT_EQ(text(*detail, 108), "+3.50%");
    EXPECT_TRUE(detail->labelWithTag(108)->textColor().isPatternOfImage("stocklist_bg_red"));
    EXPECT_EQ(text(*detail, 109), "-2.25%");
    EXPECT_TRUE(detail->labelWithTag(109)->textColor().isPatternOfImage("stocklist_bg_green"));
    // The last entry comes from a tgfl of 0, which shows as "-", while a glfl of 1.50 shows as
    // "1.50%".
    const std::vector<std::string> facts { "王立新", "正常开放", "2.5亿", "1.20", "2010-03-15", "偏股型", "测试基金管理有限公司", "1.50%", "1000", "-" };
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(fact(*detail, row), facts[size_t(row)]) << row;

    // A fall is green; no previous value gives "-".
    scriptFacts({ { "ljjz", "0.9" }, { "sqjz", "1.0" } });
    // Makes the open screen ask again, so the new script is used without a second screen on the
    // stack.
    detail->resetInitWithFoundName("测试基金", "100001");
    settle();
    // 0.9 - 1.0 = -0.10, and divided by the previous 1.0 that is -10.00%.
    EXPECT_EQ(text(*detail, 105), "-0.10");
    EXPECT_EQ(text(*detail, 106), "-10.00%");
    EXPECT_TRUE(detail->labelWithTag(104)->textColor().isPatternOfImage("stocklist_bg_green"));
    scriptFacts({ { "ljjz", "1.1" }, { "sqjz", "0" } });
    detail->resetInitWithFoundName("测试基金", "100001");
    settle();
    EXPECT_EQ(text(*detail, 106), "-");
}

TEST_F(FundDetailTest, TypeAndStatusNames)
{
    // A type is a decimal number or a letter that counts on from 9, so "a" equals 10, "c" 12 and
    // "e" 14. Text after a leading number is ignored, which makes "14abc" a 14. 0, 15, 16 and "s"
    // have no name.
    const std::pair<const char*, const char*> types[] = { { "1", "股票型" }, { "9", "短债型" }, { "10", "QDII" }, { "a", "QDII" }, { "c", "一对多产品" },
        { "12", "一对多产品" }, { "e", "短期理财产品" }, { "15", "未知" }, { "16", "未知" }, { "0", "未知" }, { "s", "未知" }, { "14abc", "短期理财产品" } };
    for (auto [code, name] : types)
        EXPECT_EQ(RMQTFoundDetailViewController::typeName(code), name) << code;
    // The letters do not follow the rule of the types: "b" has a name, while "a" and "10" are both
    // unknown.
    const std::pair<const char*, const char*> statuses[] = { { "0", "正常开放" }, { "1", "认购时期" }, { "2", "停止赎回" }, { "3", "停止申购" },
        { "4", "封闭期" }, { "5", "停止交易" }, { "6", "基金终止" }, { "7", "权益登记" }, { "8", "红利发放" }, { "9", "发行失败" }, { "b", "发行成功" },
        { "a", "未知状态" }, { "10", "未知状态" } };
    for (auto [code, name] : statuses)
        EXPECT_EQ(RMQTFoundDetailViewController::statusName(code), name) << code;
}

TEST_F(FundDetailTest, TheButtonIsCutForClosedFundsAndComesBackForTradableOnes)
{
    // One screen goes through all the rows, so their order matters. The closed rows leave the
    // title as it was: "a" keeps 申购 from the first opening and "3" keeps 认购 from the row before.
    // The repeated "3" proves that an already cut panel stays at 83 and is not shortened by 47
    // again.
    struct Case {
        const char* status;
        int64_t fundStatus;
        const char* title;
        double topHeight;
        double contentHeight;
    } cases[] = {
        { "a", 2, "申购", 83, 735 },
        { "1", 1, "认购", 130, 782 },
        { "3", 2, "认购", 83, 735 },
        { "3", 2, "认购", 83, 735 },
        { "0", 0, "申购", 130, 782 },
    };
    scriptFacts({});
    auto detail = openDetail("测试基金", "100001");
    for (auto& c : cases) {
        scriptFacts({ { "FUND_STATUS", c.status } });
        detail->resetInitWithFoundName("测试基金", "100001");
        settle();
        EXPECT_EQ(detail->fundStatus(), c.fundStatus) << c.status;
        EXPECT_EQ(detail->tradeButton()->titleForState(UIControlStateNormal), c.title) << c.status;
        EXPECT_EQ(detail->topView()->frame().size.height, c.topHeight) << c.status;
        EXPECT_EQ(detail->fContentViewHeight(), c.contentHeight) << c.status;
        EXPECT_EQ(detail->contentScrollView()->contentSize().height, c.contentHeight) << c.status;
        EXPECT_EQ(detail->fundTreadView()->frame().origin.y, c.topHeight) << c.status;
        // The views below the panel move with it: 130 + 180 + 72 = 382 with the button, 335
        // without.
        EXPECT_EQ(detail->lastInfoView()->frame().origin.y, c.topHeight + 180 + 72) << c.status;
        EXPECT_EQ(AppHarness::isOnScreen(*detail->tradeButton()) && c.topHeight > 83, c.topHeight > 83);
    }
}

TEST_F(FundDetailTest, TheTradeButtonHandsTheFundOverByItsStatus)
{
    // The action is 2 for an open fund and 1 for one in subscription, whether or not the customer
    // is logged in. A login in between therefore does not lose the fund or the kind of order.
    struct Case {
        const char* status;
        bool loggedIn;
        const char* screen; // empty: nothing opens
        int64_t action;
    } cases[] = {
        { "0", true, "RMQTFundAccountViewController", 2 },
        { "1", true, "RMQTFundAccountViewController", 1 },
        { "0", false, "RMQTTradeLoginViewController", 2 },
        { "1", false, "RMQTTradeLoginViewController", 1 },
        { "4", true, "", 0 },
    };
    for (auto& c : cases) {
        app->setHasLoginStockTrade(c.loggedIn);
        // The app object is shared by the rows, so a fund left by the row before would hide that
        // status 4 stores none.
        app->currentTradeStock = nullptr;
        scriptFacts({ { "FUND_STATUS", c.status } });
        auto detail = openDetail("测试基金", "100001");
        detail->doShengou(nullptr);
        settle();
        if (*c.screen) {
            // The screen handed to; the real hub may then ask for the trade login this test only pretends.
            bool opened = false;
            for (auto& screen : stack()->viewControllers())
                opened = opened || AppHarness::className(screen.get()) == c.screen;
            EXPECT_TRUE(opened) << c.status << c.loggedIn << " top " << AppHarness::className(stack()->topViewController().get());
            ASSERT_TRUE(app->currentTradeStock) << c.status;
            EXPECT_EQ(app->currentTradeStock->code(), "100001");
            EXPECT_EQ(app->currentTradeStock->name(), "测试基金");
            EXPECT_EQ(app->tradeBuySellType, c.action);
            EXPECT_EQ(app->stockFundType, 1);
        } else {
            EXPECT_EQ(stack()->topViewController(), detail) << c.status;
            EXPECT_FALSE(app->currentTradeStock);
        }
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundDetailTest, BeforeTheFactsArriveTheButtonBuys)
{
    // Built but not yet asked for anything: no facts have come.
    auto detail = std::make_shared<RMQTFoundDetailViewController>("测试基金", "100001");
    // Asking for the view loads it, as in UIKit, so the button exists although the screen was
    // never pushed.
    detail->view();
    app->setHasLoginStockTrade(true);
    EXPECT_EQ(detail->tradeButton()->titleForState(UIControlStateNormal), "申购");
    detail->doShengou(nullptr);
    settle();
    ASSERT_TRUE(app->currentTradeStock);
    EXPECT_EQ(app->tradeBuySellType, 2);
}

TEST_F(FundDetailTest, FailuresKeepTheChainGoing)
{
    sim().addFault(SimFault::errorSet("无此基金", 1, SimFunction(504, 47)));
    auto detail = openDetail("测试基金", "100001");
    EXPECT_EQ(alertMessage(), "无此基金");
    harness.dismissAlerts();
    // The trend is asked all the same.
    EXPECT_EQ(sent(504, 48).size(), 1u);
    EXPECT_EQ(detail->step(), 0);

    // Three bytes that form no record set make the parsing fail, unlike the well-formed error
    // answer above, and the screen shows its own message.
    scriptRaw(47, Bytes { 1, 2, 3 });
    detail->resetInitWithFoundName("测试基金", "100001");
    settle();
    EXPECT_EQ(alertMessage(), "数据解析错误！");
    harness.dismissAlerts();
    EXPECT_EQ(sent(504, 48).size(), 1u);
    EXPECT_EQ(detail->step(), 0);
}

TEST_F(FundDetailTest, TheExitNoticeShowsAfterAMomentForOneSecond)
{
    auto detail = openDetail("测试基金", "160105");
    detail->showExitInfo();
    harness.runUntilIdle();
    EXPECT_FALSE(detail->exitNotice());
    // The notice must be up within 0.2 seconds of the call but not at once, and be gone by 1.2
    // seconds.
    harness.wait(0.2);
    ASSERT_TRUE(detail->exitNotice());
    EXPECT_TRUE(harness.findLabel("成功退出交易"));
    EXPECT_EQ(detail->exitNotice()->tag(), 200);
    harness.wait(1.0);
    EXPECT_FALSE(detail->exitNotice());
    EXPECT_FALSE(harness.findLabel("成功退出交易"));
}
