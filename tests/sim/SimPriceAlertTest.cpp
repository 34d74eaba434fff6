// The price alerts over HTTP: what a device sets is kept in the state file across restarts, and the
// message centre's alert notices are made from those alerts only, once per crossing of a level, timed at
// the moment the clock's price crossed it.
#include "sim/SimCalendar.h"
#include "sim/SimPriceAlerts.h"
#include "tests/sim/SimTradeFixture.h"
#include "tests/support/PriceAlertCrossing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>


namespace {

constexpr double kAlertMonday = ManualClock::defaultStart; // 2026-01-05 09:30 in Beijing
constexpr double kAlertDay = 86400;
const std::string kAlertToken = "a1b2c3d4";

class SimPriceAlertTest : public SimStateFileFixture {
protected:
    std::string command(int sub, const std::string& cmdstr)
    {
        return errorOf(first("tc_mfuncno=800&tc_sfuncno=" + std::to_string(sub) + "&cmdstr=" + cmdstr));
    }
    // What 800/1 lists for the token, one "market,code,high,low,percent" a row.
    std::vector<std::string> alertRows()
    {
        auto set = first("tc_mfuncno=800&tc_sfuncno=1&xgacc=" + kAlertToken);
        std::vector<std::string> rows;
        for (bool more = set && set->fetchFirst(); more; more = set->fetchNext()) {
            std::string row;
            for (const char* name : { "field1", "field2", "field3", "field4", "field5" })
                row += (row.empty() ? "" : ",") + set->toStringWithFieldName(name).value_or("?");
            rows.push_back(row);
        }
        return rows;
    }
    // The notices of the token as 505/7 lists them, newest first: "id|time|title|content".
    std::vector<std::string> noticeRows()
    {
        auto set = first("tc_mfuncno=505&tc_sfuncno=7&xgaccount=" + kAlertToken + "&pagerows=100");
        std::vector<std::string> rows;
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            std::string row;
            for (const char* name : { "id", "msgtime", "msgtitle", "msgcontent" })
                row += (row.empty() ? "" : "|") + set->toStringWithFieldName(name).value_or("?");
            rows.push_back(row);
        }
        return rows;
    }

    PriceAlertCrossing crossingAhead(size_t n, double from, bool up)
    {
        return PriceAlertCrossing::ahead(books().market().universe(), n, from, up);
    }
};

TEST_F(SimPriceAlertTest, ANoticeIsMadeOncePerCrossingAtItsMomentHoweverOftenItIsAsked)
{
    struct Case {
        uint64_t seed;
        const char* code;
        int market;
        bool up;
    };
    const Case cases[] = { { 20160615, "600000", 2, true }, { 20160615, "000001", 1, false }, { 7, "600000", 2, false }, { 91, "000001", 1, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seed) + " " + c.code + (c.up ? " up" : " down"));
        startOnFile(c.seed, kAlertMonday + 1800);
        const auto& universe = books().market().universe();
        size_t n = *universe.find(c.code, c.market);
        PriceAlertCrossing crossing = crossingAhead(n, kAlertMonday + 1800, c.up);
        ASSERT_GT(crossing.time, 0) << "the path never reaches a level on this side";
        const std::string level = crossing.levelText();
        ASSERT_EQ(command(3, kAlertToken + "," + std::to_string(c.market) + "," + c.code + "," + (c.up ? level + ",," : "," + level + ",") + ",,15,1"), "");

        // Asked every half hour up to the crossing, then again and again after it.
        for (double t = kAlertMonday + 1800; t < crossing.time; t += 1800) {
            clock->setNow(t);
            ASSERT_EQ(noticeRows().size(), 0u) << SimMarketUniverse::beijingTimeText(t);
        }
        clock->setNow(crossing.time + 60);
        auto notices = noticeRows();
        ASSERT_EQ(notices.size(), 1u);
        const std::string title = universe.instruments()[n].name + "(" + c.code + ")价格提醒";
        EXPECT_EQ(notices[0].substr(notices[0].find('|') + 1), SimMarketUniverse::beijingTimeText(crossing.time) + "|" + title + "|" + crossing.content);
        clock->setNow(crossing.time + 3 * kAlertDay);
        auto later = noticeRows();
        EXPECT_EQ(later, noticeRows());
        ASSERT_GE(later.size(), 1u);
        EXPECT_EQ(later.back(), notices[0]);

        // A second simulator on a new file, asked only at the end, makes the same notices.
        server = nullptr;
        running.reset();
        std::filesystem::remove(path);
        startOnFile(c.seed, kAlertMonday + 1800);
        ASSERT_EQ(command(3, kAlertToken + "," + std::to_string(c.market) + "," + c.code + "," + (c.up ? level + ",," : "," + level + ",") + ",,15,1"), "");
        clock->setNow(crossing.time + 3 * kAlertDay);
        EXPECT_EQ(noticeRows(), later);
        server = nullptr;
        running.reset();
        std::filesystem::remove(path);
    }
}

TEST_F(SimPriceAlertTest, AlertsAndTheirNoticesComeBackFromTheFileAndNothingIsMadeTwice)
{
    startOnFile(SimMarketUniverse::kDefaultSeed, kAlertMonday + 1800);
    // A fresh server has no notice for anybody: notices come only from alerts.
    EXPECT_TRUE(noticeRows().empty());
    size_t n = *books().market().universe().find("600000", 2);
    PriceAlertCrossing crossing = crossingAhead(n, kAlertMonday + 1800, true);
    ASSERT_GT(crossing.time, 0);
    ASSERT_EQ(command(3, kAlertToken + ",2,600000," + crossing.levelText() + ",,,,15,1"), "");
    ASSERT_EQ(command(3, kAlertToken + ",1,000001,,1.000,,,15,1"), "");
    ASSERT_EQ(command(3, kAlertToken + ",2,601004,99.000,1.000,,,15,1"), "");
    // A change and a delete, each kept.
    ASSERT_EQ(command(6, kAlertToken + ",1,000001,200.000,1.500,,,15,1"), "");
    ASSERT_EQ(command(4, kAlertToken + ",2,601004,99.000,1.000,,,1,1"), "");
    const std::vector<std::string> alerts { "2,600000," + crossing.levelText() + ",,", "1,000001,200.000,1.500," };
    EXPECT_EQ(alertRows(), alerts);

    // The server is down when the price crosses; restarted after it, the notice is there with its moment.
    startOnFile(SimMarketUniverse::kDefaultSeed, crossing.time + kAlertDay);
    EXPECT_EQ(alertRows(), alerts);
    auto notices = noticeRows();
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.back().find(SimMarketUniverse::beijingTimeText(crossing.time) + "|"), std::string::npos) << notices.back();
    EXPECT_NE(notices.back().find(crossing.content), std::string::npos) << notices.back();

    // Started again at the same moment and on the next trading day: the same notices, none doubled.
    startOnFile(SimMarketUniverse::kDefaultSeed, crossing.time + kAlertDay);
    EXPECT_EQ(noticeRows(), notices);
    EXPECT_EQ(alertRows(), alerts);
    auto id = notices.back().substr(0, notices.back().find('|'));
    auto detail = first("tc_mfuncno=505&tc_sfuncno=8&id=" + id);
    ASSERT_EQ(errorOf(detail), "");
    EXPECT_EQ(field(detail, "msgcontent"), crossing.content);
}

TEST_F(SimPriceAlertTest, NoticesOfSeveralAlertsMadeWhileNobodyAskedAreListedByTheirMoments)
{
    startOnFile(SimMarketUniverse::kDefaultSeed, kAlertMonday + 1800);
    const auto& universe = books().market().universe();
    PriceAlertCrossing first = crossingAhead(*universe.find("600000", 2), kAlertMonday + 1800, true);
    PriceAlertCrossing second = crossingAhead(*universe.find("000001", 1), kAlertMonday + 1800, false);
    ASSERT_GT(first.time, 0);
    ASSERT_GT(second.time, 0);
    // The alert set first crosses last, so walking the alerts in turn would list them out of order.
    const bool upFirst = first.time > second.time;
    const std::string up = kAlertToken + ",2,600000," + first.levelText() + ",,,,15,1";
    const std::string down = kAlertToken + ",1,000001,," + second.levelText() + ",,,15,1";
    ASSERT_EQ(command(3, upFirst ? up : down), "");
    ASSERT_EQ(command(3, upFirst ? down : up), "");

    clock->setNow(std::max(first.time, second.time) + kAlertDay);
    auto notices = noticeRows();
    ASSERT_GE(notices.size(), 2u);
    auto timeOf = [](const std::string& row) { return row.substr(row.find('|') + 1, 19); };
    auto idOf = [](const std::string& row) { return std::atoll(row.substr(0, row.find('|')).c_str()); };
    for (size_t i = 1; i < notices.size(); ++i) {
        EXPECT_GE(timeOf(notices[i - 1]), timeOf(notices[i])) << notices[i - 1] << " / " << notices[i];
        EXPECT_GT(idOf(notices[i - 1]), idOf(notices[i]));
    }
    startOnFile(SimMarketUniverse::kDefaultSeed, std::max(first.time, second.time) + kAlertDay);
    EXPECT_EQ(noticeRows(), notices);
}

TEST_F(SimPriceAlertTest, ADailyChangeAlertIsNoticedWhenTheChangeReachesItsPercentage)
{
    startOnFile(SimMarketUniverse::kDefaultSeed, kAlertMonday + 1800);
    const auto& universe = books().market().universe();
    const size_t n = *universe.find("000001", 1);
    auto changeAt = [&](double t) {
        SimQuote q = universe.quote(n, t);
        return (double(q.latest) - double(q.previousClose)) / double(q.previousClose) * 100;
    };
    // A percentage halfway from the change now to the widest of the next days, and the first step that reaches it.
    const double from = kAlertMonday + 1800, step = SimMarketUniverse::kStepSeconds;
    double widest = 0;
    for (double t = from; t < from + 3 * kAlertDay; t += step)
        widest = std::max(widest, std::fabs(changeAt(t)));
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.2f", (std::fabs(changeAt(from)) + widest) / 2);
    ASSERT_GT(std::atof(percent), std::fabs(changeAt(from)));
    double reached = 0;
    for (double t = from; t < from + 3 * kAlertDay && !reached; t += step)
        if (std::fabs(changeAt(t)) >= std::atof(percent) - 1e-9)
            reached = t;
    ASSERT_GT(reached, 0);
    ASSERT_EQ(command(3, kAlertToken + ",1,000001,,," + percent + "," + percent + ",15,1"), "");

    clock->setNow(reached - step);
    EXPECT_TRUE(noticeRows().empty());
    clock->setNow(reached + 2 * kAlertDay);
    auto notices = noticeRows();
    ASSERT_FALSE(notices.empty());
    char content[256];
    std::snprintf(content, sizeof content, "%s涨跌幅%+.2f%%，已达到您设置的预警涨跌幅%s%%。", universe.instruments()[n].name.c_str(), changeAt(reached), percent);
    EXPECT_EQ(notices.back().substr(notices.back().find('|') + 1),
        SimMarketUniverse::beijingTimeText(reached) + "|" + universe.instruments()[n].name + "(000001)价格提醒|" + content);
}

TEST_F(SimPriceAlertTest, ANoticeSaysThePriceReachedALevelItEqualsAndPassedOneItWentBeyond)
{
    struct Case {
        int decimals;
        double price;
        double level;
        bool rising;
        const char* content;
    };
    const Case cases[] = {
        { 2, 93.60, 93.60, true, "甲股最新价93.60元，已达到您设置的预警价93.60元。" },
        { 2, 93.61, 93.60, true, "甲股最新价93.61元，已高于您设置的预警价93.60元。" },
        { 2, 9.80, 9.80, false, "甲股最新价9.80元，已达到您设置的预警价9.80元。" },
        { 2, 9.79, 9.80, false, "甲股最新价9.79元，已低于您设置的预警价9.80元。" },
        { 3, 1.235, 1.234, true, "甲股最新价1.235元，已高于您设置的预警价1.234元。" },
        { 3, 1.234, 1.234, false, "甲股最新价1.234元，已达到您设置的预警价1.234元。" },
        // A level typed finer than the stock's prices reads as the price it is shown at.
        { 2, 93.60, 93.597, true, "甲股最新价93.60元，已达到您设置的预警价93.60元。" },
        { 2, 9.80, 9.803, false, "甲股最新价9.80元，已达到您设置的预警价9.80元。" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimPriceAlerts::priceNoticeContent("甲股", c.decimals, c.price, c.level, c.rising), c.content);

    // Over HTTP: a rise-to level at the first price the path takes above the one it was set at is reached
    // exactly when the price gets there.
    const double from = kAlertMonday + 1800, step = SimMarketUniverse::kStepSeconds;
    startOnFile(SimMarketUniverse::kDefaultSeed, from);
    const auto& universe = books().market().universe();
    const size_t n = *universe.find("600000", 2);
    const SimInstrument& stock = universe.instruments()[n];
    const int64_t start = universe.quote(n, from).latest;
    double reached = 0;
    for (double t = (std::floor(from / step) + 1) * step; t < from + 3 * kAlertDay && !reached; t += step)
        if (universe.quote(n, t).latest > start)
            reached = t;
    ASSERT_GT(reached, 0) << "the path never rises on these days";
    char level[32];
    std::snprintf(level, sizeof level, "%.*f", stock.decimals, double(universe.quote(n, reached).latest) / std::pow(10.0, stock.decimals));
    ASSERT_EQ(command(3, kAlertToken + ",2,600000," + level + ",,,,15,1"), "");
    clock->setNow(reached + 60);
    auto notices = noticeRows();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].substr(notices[0].rfind('|') + 1), stock.name + "最新价" + level + "元，已达到您设置的预警价" + level + "元。");
}

TEST_F(SimPriceAlertTest, AnAlertThatDoesNotReadIsRefusedAndTheKeptOneStays)
{
    startOnFile(SimMarketUniverse::kDefaultSeed, kAlertMonday + 1800);
    ASSERT_EQ(command(3, kAlertToken + ",2,600000,12.500,9.800,5,5,15,1"), "");
    const std::pair<const char*, const char*> refused[] = {
        { "abc,9.8,,", "预警价格格式错误" },
        { "12.5,9.8a,,", "预警价格格式错误" },
        { "-12.5,,,", "预警价格格式错误" },
        { ",-9.8,,", "预警价格格式错误" },
        { ",,-5,-5", "预警价格格式错误" },
        { "9.800,12.500,,", SimPriceAlerts::kLowAboveHigh },
        { ",,,", "预警条件不能为空" },
    };
    for (auto [levels, message] : refused) {
        EXPECT_EQ(command(6, kAlertToken + ",2,600000," + levels + ",15,1"), message) << levels;
        EXPECT_EQ(command(3, kAlertToken + ",2,601004," + levels + ",15,1"), message) << levels;
    }
    const std::vector<std::string> kept { "2,600000,12.500,9.800,5" };
    EXPECT_EQ(alertRows(), kept);
    // An unset price is written as 0.000 by the editor: it sets no level and meets no check.
    EXPECT_EQ(command(6, kAlertToken + ",2,600000,0.000,9.800,,,15,1"), "");
    EXPECT_EQ(command(6, kAlertToken + ",2,600000,12.500,0.000,,,15,1"), "");
    startOnFile(SimMarketUniverse::kDefaultSeed, kAlertMonday + kAlertDay);
    EXPECT_EQ(alertRows(), (std::vector<std::string> { "2,600000,12.500,0.000," }));
}

} // namespace
