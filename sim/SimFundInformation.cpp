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
#include <cstdio>

namespace {

constexpr int kPage = 20;

std::string dateText(int32_t date, const char* time = "")
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%s", date / 10000, date / 100 % 100, date % 100, time);
    return text;
}

// "yyyy-MM-dd..." as yyyymmdd, 0 when it does not read as a date.
int32_t dateOfText(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    return y * 10000 + m * 100 + d;
}

int64_t numberOr(const SimRequest& request, const char* name, int64_t fallback)
{
    return SimParameters::wholeNumber(request.parameters.valueOr(name)).value_or(fallback);
}

}

void SimFundInformation::install(BrokerSimulator& simulator)
{
    simulator.addHandler(504, 46, [this](const SimRequest& r) { return marketList(r); });
    simulator.addHandler(504, 45, [this](const SimRequest& r) { return search(r); });
    simulator.addHandler(504, 47, [this](const SimRequest& r) { return fundFacts(r); });
    simulator.addHandler(504, 48, [this](const SimRequest& r) { return netValues(r); });
}

std::optional<size_t> SimFundInformation::openFund(const std::string& code) const
{
    const auto& universe = m_market.universe();
    const auto found = universe.find(code);
    if (!found || universe.instruments()[*found].classid != SimClassId::OpenFund)
        return std::nullopt;
    return found;
}

std::vector<size_t> SimFundInformation::funds() const
{
    const auto& instruments = m_market.universe().instruments();
    std::vector<size_t> list;
    for (size_t n = 0; n < instruments.size(); ++n)
        if (instruments[n].classid == SimClassId::OpenFund)
            list.push_back(n);
    std::sort(list.begin(), list.end(), [&](size_t a, size_t b) { return instruments[a].code < instruments[b].code; });
    return list;
}

SimFundInformation::Facts SimFundInformation::facts(const SimInstrument& fund) const
{
    static const char* const types[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "s" };
    static const char* const statuses[] = { "0", "0", "0", "0", "0", "0", "0", "1", "3", "4", "2", "b" };
    static const char* const managers[] = { "王立新", "陈晓光", "刘文静", "赵明远", "孙海涛", "周雅琴" };
    static const char* const companies[] = { "南方基金管理有限公司", "汇添富基金管理股份有限公司", "华夏基金管理有限公司",
        "易方达基金管理有限公司", "嘉实基金管理有限公司" };
    const uint64_t h = simTextHash(fund.code, 46);
    Facts f;
    f.type = types[h % std::size(types)];
    // The funds the fund desk sells keep the state it sells them in.
    if (fund.code == "160105" || fund.code == "519066")
        f.status = "0";
    else if (fund.code == "006001")
        f.status = "1";
    else
        f.status = statuses[(h >> 8) % std::size(statuses)];
    f.level = std::to_string(1 + (h >> 16) % 5);
    f.manager = managers[(h >> 20) % std::size(managers)];
    f.company = companies[(h >> 24) % std::size(companies)];
    char established[32];
    std::snprintf(established, sizeof established, "%04d-%02d-%02d 00:00:00", int(2003 + (h >> 28) % 12), int(1 + (h >> 32) % 12),
        int(1 + (h >> 36) % 28));
    f.established = established;
    f.managementFee = (h >> 40) % 4 == 0 ? "0" : SimTextSet::money(0.5 + double((h >> 42) % 4) * 0.25);
    f.custodyFee = (h >> 40) % 4 == 0 ? "0" : SimTextSet::money(0.1 + double((h >> 44) % 3) * 0.05);
    f.minimumPurchase = (h >> 46) % 2 ? "1000" : "100";
    return f;
}

std::pair<double, double> SimFundInformation::latestValues(size_t fund, double time) const
{
    const auto& universe = m_market.universe();
    const double unit = std::pow(10.0, universe.instruments()[fund].decimals);
    // Net values are published after the day: the latest is the previous trading day's close.
    const int64_t day = universe.moment(fund, universe.marketTime(time)).day - 1;
    const SimDay whole = universe.day(fund, { day, INT_MAX });
    return { double(whole.close) / unit, double(whole.previousClose) / unit };
}

SimReply SimFundInformation::marketList(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    const std::string type = request.parameters.valueOr("fundtype");
    const std::string status = request.parameters.valueOr("fundstatus");
    const std::string level = request.parameters.valueOr("fundlevel");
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
    const int32_t published = SimMarketUniverse::dateOf(universe.moment(0, universe.marketTime(request.receivedAt)).day - 1);
    for (size_t n : funds()) {
        const SimInstrument& fund = universe.instruments()[n];
        const Facts f = facts(fund);
        if ((!type.empty() && f.type != type) || (!status.empty() && f.status != status) || (!level.empty() && f.level != level))
            continue;
        if (matched++ < page * count || matched > (page + 1) * count)
            continue;
        auto [latest, previous] = latestValues(n, request.receivedAt);
        const double change = previous > 0 ? (latest - previous) / previous * 100 : 0;
        set.addRecord({ Value(fund.name), Value(fund.code), Value(int64_t(fund.market)), Value(SimTextSet::money(latest, 4)),
            Value(SimTextSet::money(change, 2)), Value(SimTextSet::money(previous, 4)), Value(dateText(published, " 00:00:00")),
            Value(SimTextSet::money(fund.floatShares, 2)) });
    }
    return SimReply({ set });
}

SimReply SimFundInformation::search(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    const std::string content = uppercaseString(request.parameters.valueOr("Content"));
    const bool byInitials = request.parameters.valueOr("itype") == "0";
    const int64_t offset = byInitials ? std::max<int64_t>(numberOr(request, "offset", 0), 0) : 0;
    const int64_t count = byInitials ? std::clamp<int64_t>(numberOr(request, "count", kPage), 0, 200) : kPage;
    auto set = SimTextSet::setOf({ { "jc", "基金简称" }, { "code", "基金代码" } });
    int64_t matched = 0;
    for (size_t n : funds()) {
        const SimInstrument& fund = universe.instruments()[n];
        const std::string& key = byInitials ? fund.pycode : fund.code;
        if (content.empty() || key.compare(0, content.size(), content) != 0)
            continue;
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
    const auto found = openFund(request.parameters.valueOr("Fundcode"));
    if (!found)
        return SimReply({ set });
    const size_t n = *found;
    const SimInstrument& fund = universe.instruments()[n];
    const Facts f = facts(fund);
    const double unit = std::pow(10.0, fund.decimals);
    const int64_t day = universe.moment(n, universe.marketTime(request.receivedAt)).day - 1;
    // Plain names: a lambda below reads the latest value.
    const std::pair<double, double> values = latestValues(n, request.receivedAt);
    const double latest = values.first;
    const double previous = values.second;
    auto closeOf = [&](int64_t d) { return double(universe.day(n, { d, INT_MAX }).close) / unit; };
    auto since = [&](int64_t d) { return SimTextSet::money((latest / closeOf(d) - 1) * 100, 2); };
    const int32_t date = SimMarketUniverse::dateOf(day);
    const int64_t yearStart = SimMarketUniverse::tradingDayOf(date / 10000 * 10000 + 101) - 1;
    set.addRecord(SimTextSet::cells({ fund.name, fund.code, dateText(date, " 00:00:00"), SimTextSet::money(latest, 4),
        SimTextSet::money(previous, 4), since(yearStart), since(day - 260), since(day - 780), f.manager, f.status,
        SimTextSet::money(fund.floatShares, 2), f.established, f.type, f.company, f.managementFee, f.minimumPurchase, f.custodyFee }));
    return SimReply({ set });
}

SimReply SimFundInformation::netValues(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    auto set = SimTextSet::setOf({ { "bbrq", "报表日期" }, { "dw", "单位净值" } });
    const auto found = openFund(request.parameters.valueOr("Code"));
    const int32_t begin = dateOfText(request.parameters.valueOr("Begdate"));
    const int32_t end = dateOfText(request.parameters.valueOr("enddate"));
    if (!found || !begin || !end)
        return SimReply({ set });
    const size_t n = *found;
    const double unit = std::pow(10.0, universe.instruments()[n].decimals);
    const int64_t published = universe.moment(n, universe.marketTime(request.receivedAt)).day - 1;
    const int64_t last = std::min(SimMarketUniverse::tradingDayOf(end), published);
    // A period longer than three years is cut to its last three years.
    for (int64_t day = std::max(SimMarketUniverse::tradingDayOf(begin), last - 780); day <= last; ++day) {
        const int32_t date = SimMarketUniverse::dateOf(day);
        if (date < begin)
            continue;
        set.addRecord(SimTextSet::cells({ dateText(date), SimTextSet::money(double(universe.day(n, { day, INT_MAX }).close) / unit, 4) }));
    }
    return SimReply({ set });
}

SimReply SimFundInformation::fundByCode(const SimRequest& request) const
{
    const auto& universe = m_market.universe();
    auto set = SimTextSet::setOf({ { "SecuAbbr", "基金简称" }, { "TradingCode", "基金代码" } });
    if (const auto found = openFund(request.parameters.valueOr("ofcode"))) {
        const SimInstrument& fund = universe.instruments()[*found];
        set.addRecord(SimTextSet::cells({ fund.name, fund.code }));
    }
    return SimReply({ set });
}
