/*
 * Answers requests for fund lists, searches, facts, net values and code look-ups by reading fund
 * profiles, instruments and net values from the market universe. Each answer starts from a
 * profile, whose instrument index leads to the name, code and share figures and to the net values.
 * The list and the facts take the value published as of the request's arrival time, and the
 * net-value history ends no later than that day. Nothing is cached between requests, so install()
 * is the only set-up step, and it is needed just for requests that arrive through the simulator.
 */
#include "sim/SimFundInformation.h"

#include "platform/foundation/StringUtilities.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextHash.h"
#include "sim/SimTextSet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kPage = 20;

std::string dateText(int32_t date, const char* time = "")
{
    char text[32];
    // Splits the number by division: 20240315 gives 2024, then 202403 % 100 = 3, then 15, so with
    // the time " 00:00:00" the text is "2024-03-15 00:00:00".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%s", date / 10000, date / 100 % 100, date % 100, time);
    return text;
}

// "yyyy-MM-dd..." as yyyymmdd, 0 when it does not read as a date.
int32_t dateOfText(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    // All three numbers must be read, so an empty or partial date gives 0, which netValues() takes
    // as no date.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    return y * 10000 + m * 100 + d;
}

// The fallback stands in when the parameter does not parse as a whole number; limiting the range
// is left to the caller.
int64_t numberOr(const SimRequest& request, const char* name, int64_t fallback)
{
    return SimParameters::wholeNumber(request.parameters.valueOr(name)).value_or(fallback);
}

}

void SimFundInformation::install(BrokerSimulator& simulator)
{
    // The handlers capture this object by pointer, so it must outlive the simulator's use of them.
    simulator.addHandler(504, 46, [this](const SimRequest& r) { return marketList(r); });
    simulator.addHandler(504, 45, [this](const SimRequest& r) { return search(r); });
    simulator.addHandler(504, 47, [this](const SimRequest& r) { return fundFacts(r); });
    simulator.addHandler(504, 48, [this](const SimRequest& r) { return netValues(r); });
}

const SimFundProfile* SimFundInformation::fundOf(const std::string& code) const { return m_market.universe().fund(code); }

std::optional<int64_t> SimFundInformation::launchDay(const SimFundProfile& fund, int64_t published) const
{
    // Other statuses have no launch day, which leaves their history without a lower bound.
    if (fund.status != "1")
        return std::nullopt;
    // Between one and four weeks of subscription so far, the same for a fund in every run.
    const std::string& code = m_market.universe().instruments()[fund.instrument].code;
    // The hash remainder is 0 to 15, so the launch lies 5 to 20 trading days before the published
    // day. It depends on the code and that day alone, so the facts and the net values agree on it.
    return published - 5 - int64_t(simTextHash(code, 48) % 16);
}

std::vector<size_t> SimFundInformation::funds() const
{
    std::vector<size_t> list;
    for (const auto& profile : m_market.universe().funds())
        list.push_back(profile.instrument);
    return list;
}

SimReply SimFundInformation::marketList(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    const std::string type = request.parameters.valueOr("fundtype");
    const std::string status = request.parameters.valueOr("fundstatus");
    const std::string level = request.parameters.valueOr("fundlevel");
    // A count of 0 gives an answer with columns and no records, and larger requests are held to
    // 200.
    const int64_t count = std::clamp<int64_t>(numberOr(request, "icount", kPage), 0, 200);
    const int64_t page = std::max<int64_t>(numberOr(request, "page", 0), 0);

    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "FUND_NAME", "基金名称")
        .addColumn(ColumnType::Text, "FUND_CODE", "基金代码")
        .addColumn(ColumnType::Int32, "exchid", "市场")
        .addColumn(ColumnType::Text, "ljjz", "最新净值")
        .addColumn(ColumnType::Text, "zxzf", "最新涨幅")
        .addColumn(ColumnType::Text, "sqjz", "上期净值")
        .addColumn(ColumnType::Text, "fbrq", "公布时间")
        .addColumn(ColumnType::Text, "qmfe", "总份额");
    int64_t matched = 0;
    for (const auto& f : universe.funds()) {
        // An empty filter lets every fund through; the filters that are given must all match.
        if ((!type.empty() && f.type != type) || (!status.empty() && f.status != status) || (!level.empty() && f.rating != level))
            continue;
        // Counts every match but keeps only the page's own. With page 1 and count 20, the 21st
        // match compares 20 < 20 and 21 > 40 and is kept, while the 41st fails on 41 > 40.
        if (matched++ < page * count || matched > (page + 1) * count)
            continue;
        const SimInstrument& fund = universe.instruments()[f.instrument];
        const SimNetValue value = universe.publishedNetValue(f.instrument, request.receivedAt);
        // In percent: 1.00 to 1.05 gives 5. Without a positive previous value the change is 0,
        // which avoids a division by zero.
        const double change = value.previous > 0 ? (value.latest - value.previous) / value.previous * 100 : 0;
        set.addRecord({ Value(fund.name), Value(fund.code), Value(int64_t(fund.market)), Value(SimTextSet::money(value.latest, 4)),
            Value(SimTextSet::money(change, 2)), Value(SimTextSet::money(value.previous, 4)), Value(dateText(value.date, " 00:00:00")),
            Value(SimTextSet::money(fund.floatShares, 2)) });
    }
    return SimReply({ set });
}

SimReply SimFundInformation::search(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    const std::string content = uppercaseString(request.parameters.valueOr("Content"));
    const bool byInitials = request.parameters.valueOr("itype") == "0";
    // A search by initials asks for a page; a code search carries no paging, so it gets every match.
    const int64_t offset = byInitials ? std::max<int64_t>(numberOr(request, "offset", 0), 0) : 0;
    // The unlimited count is paired with an offset of 0, so offset + count below cannot overflow.
    const int64_t count = byInitials ? std::clamp<int64_t>(numberOr(request, "count", kPage), 0, 200) : INT64_MAX;
    auto set = SimTextSet::setOf({ { "jc", "基金简称" }, { "code", "基金代码" } });
    int64_t matched = 0;
    for (const auto& f : universe.funds()) {
        const SimInstrument& fund = universe.instruments()[f.instrument];
        const std::string& key = byInitials ? fund.pycode : fund.code;
        // Matches from the start of the key only, so "51" finds codes that begin with 51. Empty
        // text finds nothing rather than every fund.
        if (content.empty() || key.compare(0, content.size(), content) != 0)
            continue;
        // Here offset counts matches, not pages as in marketList(): offset 20 with count 20 keeps
        // the 21st to the 40th.
        if (matched++ < offset || matched > offset + count)
            continue;
        set.addRecord(SimTextSet::cells({ fund.name, fund.code }));
    }
    return SimReply({ set });
}

SimReply SimFundInformation::fundFacts(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    auto set = SimTextSet::setOf({ { "FUND_NAME", "基金名称" }, { "FUND_CODE", "基金代码" }, { "fbrq", "公布日期" }, { "ljjz", "最新净值" },
        { "sqjz", "上期净值" }, { "jnzf", "今年以来" }, { "ynzf", "一年涨跌" }, { "snzf", "三年涨跌" }, { "jjjl", "基金经理" },
        { "FUND_STATUS", "状态" }, { "qmfe", "总份额" }, { "clsj", "成立日期" }, { "FUND_TYPE", "投资类型" }, { "glr", "管理公司" },
        { "glfl", "管理费率" }, { "zdsge", "最低申购金额" }, { "tgfl", "托管费率" } });
    const SimFundProfile* f = fundOf(request.parameters.valueOr("Fundcode"));
    if (!f)
        return SimReply::error(kUnknownFund);
    const size_t n = f->instrument;
    const SimInstrument& fund = universe.instruments()[n];
    const SimNetValue value = universe.publishedNetValue(n, request.receivedAt);
    // Periods are counted back in trading-day numbers, with 260 to a year and 780 to three.
    const int64_t day = SimMarketUniverse::tradingDayOf(value.date);
    // Growth in percent from day d to the latest value: 1.00 then and 1.25 now gives 25.00.
    auto since = [&](int64_t d) { return SimTextSet::money((value.latest / universe.netValue(n, d) - 1) * 100, 2); };
    // The year runs from the last trading day of the one before.
    const int64_t yearStart = SimMarketUniverse::tradingDayOf((value.date / 10000 - 1) * 10000 + 1231);
    const auto launch = launchDay(*f, day);
    // In the subscription period the computed launch day replaces the profile's own date.
    const std::string established = launch ? dateText(SimMarketUniverse::dateOf(*launch), " 00:00:00") : f->established;
    // The cells must stay in the order of the columns declared above, since they carry no names.
    set.addRecord(SimTextSet::cells({ fund.name, fund.code, dateText(value.date, " 00:00:00"), SimTextSet::money(value.latest, 4),
        SimTextSet::money(value.previous, 4), since(yearStart), since(day - 260), since(day - 780), f->manager, f->status,
        SimTextSet::money(fund.floatShares, 2), established, f->type, f->companyFullName, f->managementFee, f->minimumPurchase,
        f->custodyFee }));
    return SimReply({ set });
}

SimReply SimFundInformation::netValues(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    auto set = SimTextSet::setOf({ { "bbrq", "报表日期" }, { "dw", "单位净值" } });
    // The facts answer already tells of a code that is no fund; the trend that follows them stays empty.
    const SimFundProfile* f = fundOf(request.parameters.valueOr("Code"));
    const int32_t begin = dateOfText(request.parameters.valueOr("Begdate"));
    const int32_t end = dateOfText(request.parameters.valueOr("enddate"));
    // An unknown code or an unreadable date gets the columns without records, not an error.
    if (!f || !begin || !end)
        return SimReply({ set });
    const size_t n = f->instrument;
    const int64_t published = SimMarketUniverse::tradingDayOf(universe.publishedNetValue(n, request.receivedAt).date);
    const int64_t last = std::min(SimMarketUniverse::tradingDayOf(end), published);
    // A period longer than three years is cut to its last three years; nothing comes before a launch.
    const int64_t first = std::max({ SimMarketUniverse::tradingDayOf(begin), last - 780, launchDay(*f, published).value_or(INT64_MIN) });
    // If the period ends before the launch, first is beyond last and the answer stays empty.
    for (int64_t day = first; day <= last; ++day) {
        const int32_t date = SimMarketUniverse::dateOf(day);
        // The trading day found for the begin date may fall before it, and such a day is left out.
        if (date < begin)
            continue;
        set.addRecord(SimTextSet::cells({ dateText(date), SimTextSet::money(universe.netValue(n, day), 4) }));
    }
    return SimReply({ set });
}

SimReply SimFundInformation::fundByCode(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    auto set = SimTextSet::setOf({ { "SecuAbbr", "基金简称" }, { "TradingCode", "基金代码" } });
    // An unknown code gives an empty set here, where fundFacts() answers with an error.
    if (const SimFundProfile* f = fundOf(request.parameters.valueOr("ofcode"))) {
        const SimInstrument& fund = universe.instruments()[f->instrument];
        set.addRecord(SimTextSet::cells({ fund.name, fund.code }));
    }
    return SimReply({ set });
}
