#include "sim/SimTrend.h"
#include "sim/RecordSetWriter.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"
#include "sim/SimQuoteFields.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr double kBeijingOffset = 8 * 3600;
constexpr int kDaySeconds = 86400;
constexpr int kStep = 120;

struct Span {
    int from, to; // seconds since midnight, both points included
};

// Point times: the open itself, then every two minutes; the afternoon's first point is two minutes in.
constexpr Span kMainland[2] = { { 9 * 3600 + 1800, 11 * 3600 + 1800 }, { 13 * 3600 + kStep, 15 * 3600 } };
constexpr Span kHongKong[2] = { { 9 * 3600 + 1800, 12 * 3600 }, { 13 * 3600 + kStep, 16 * 3600 } };

// The quote set's fields: name, code, market, type, latest, previous close, open, high, low.
const std::vector<int> kQuoteFields = { 4, 3, 1, 2, 16, 11, 13, 14, 15 };

int64_t weekdayOf(int64_t date) { return ((date + 3) % 7 + 7) % 7; } // 0 Monday .. 6 Sunday

std::string dateText(int64_t date)
{
    std::time_t seconds = std::time_t(date * kDaySeconds);
    std::tm civil {};
    gmtime_r(&seconds, &civil);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", civil.tm_year + 1900, civil.tm_mon + 1, civil.tm_mday);
    return text;
}

} // namespace

SimTrend::Day SimTrend::day(size_t n, double time) const
{
    const SimMarketUniverse& universe = m_market.universe();
    const auto& instruments = universe.instruments();
    const SimInstrument& source = instruments[instruments[n].priceOf];
    const Span* spans = source.hongKongHours ? kHongKong : kMainland;

    double local = time + kBeijingOffset;
    auto date = int64_t(std::floor(local / kDaySeconds));
    int second = int(local - double(date) * kDaySeconds);
    // Before the open and at weekends the last trading day is shown whole.
    if (weekdayOf(date) >= 5) {
        date -= weekdayOf(date) - 4;
        second = kDaySeconds;
    } else if (second < spans[0].from) {
        date -= weekdayOf(date) == 0 ? 3 : 1;
        second = kDaySeconds;
    }

    Day result;
    result.date = dateText(date);
    double volume = 0, amount = 0;
    for (const Span& span : { spans[0], spans[1] }) {
        for (int s = span.from; s <= span.to && s <= second; s += kStep) {
            SimQuote q = universe.quoteAtWallTime(n, double(date) * kDaySeconds + s - kBeijingOffset);
            Point p;
            p.hhmm = s / 3600 * 100 + s % 3600 / 60;
            p.price = q.latest;
            p.volume = std::round((q.volume - volume) / 100);
            p.amount = q.amount - amount;
            double ticks = std::pow(10.0, instruments[n].decimals);
            p.average = q.volume > 0 ? std::llround(q.amount / q.volume * ticks) : q.latest;
            volume = q.volume;
            amount = q.amount;
            result.points.push_back(p);
            result.lastUpdate = p.hhmm;
        }
    }
    return result;
}

std::vector<SimTrend::RadarItem> SimTrend::radar(const std::string& code, int upTo)
{
    // Two items a minute apart share a two-minute slot; the later ones move with the code.
    int shift = 0;
    for (char c : code)
        shift += c;
    shift %= 20;
    const int minutes[] = { 9 * 60 + 32, 9 * 60 + 33, 10 * 60 + 15 + shift, 13 * 60 + 40 + shift, 14 * 60 + 30 + shift };
    std::vector<RadarItem> items;
    int number = 0;
    for (int m : minutes) {
        ++number;
        if (m / 60 * 100 + m % 60 <= upTo)
            items.push_back({ m, code + "-" + std::to_string(number) });
    }
    return items;
}

SimReply SimTrend::answer(const SimRequest& request) const
{
    std::string code = request.parameters.valueOr("code");
    if (code.empty())
        return SimReply::error("缺少股票代码");
    auto found = m_market.findEntry(code);
    if (!found)
        return SimReply::error("股票代码不存在");
    const SimMarketUniverse& universe = m_market.universe();
    const SimInstrument& instrument = universe.instruments()[*found];
    double now = universe.frozen() ? SimMarketUniverse::kFrozenTime : request.receivedAt;

    Day today = day(*found, now);
    // The server publishes the first points late and the newest ones a little behind the last update.
    std::vector<Point> shown = today.points;
    if (shown.size() > size_t(kLateAtOpen + kLagAtEnd + 1)) {
        shown.erase(shown.begin(), shown.begin() + kLateAtOpen);
        shown.resize(shown.size() - kLagAtEnd);
    }

    SimQuote q = universe.quote(*found, now);
    RecordSetWriter quote;
    ValueArray cells;
    for (int id : kQuoteFields) {
        auto column = SimQuoteFields::column(id);
        quote.addColumn(column.type, column.name, column.title);
        cells.push_back(SimQuoteFields::cell(id, instrument, q));
    }
    char clock[24];
    std::snprintf(clock, sizeof clock, "%04d00", today.lastUpdate);
    quote.addColumn(ColumnType::Text, "lastupd");
    cells.push_back(Value(today.date + clock));
    quote.addRecord(std::move(cells));

    auto pointColumns = [](RecordSetWriter& set) {
        set.addColumn(ColumnType::Int32, "hqtm").addColumn(ColumnType::Fixed, "zjcj").addColumn(ColumnType::Fixed, "cjsl").addColumn(ColumnType::Fixed, "cjje")
            .addColumn(ColumnType::Fixed, "cjjj").addColumn(ColumnType::Int32, "avol").addColumn(ColumnType::Int32, "tm");
    };
    RecordSetWriter chart;
    pointColumns(chart);
    double divisor = std::pow(10.0, instrument.decimals);
    for (const Point& p : shown) {
        chart.addRecord({ Value(int64_t(p.hhmm)), Value(SimQuoteFields::fixedWire(double(p.price) / divisor, instrument.decimals)),
            Value(SimQuoteFields::magnitudeWire(p.volume)), Value(SimQuoteFields::magnitudeWire(p.amount)),
            Value(SimQuoteFields::fixedWire(double(p.average) / divisor, instrument.decimals)),
            Value(int64_t(p.volume)), Value(int64_t(p.hhmm)) });
    }
    // The superimposed series, which nothing asks for here.
    RecordSetWriter addOn;
    pointColumns(addOn);

    RecordSetWriter radarSet;
    radarSet.addColumn(ColumnType::Int32, "time").addColumn(ColumnType::Text, "id");
    for (const RadarItem& item : radar(code, today.lastUpdate))
        radarSet.addRecord({ Value(int64_t(item.minutes)), Value(item.id) });
    return SimReply({ quote, chart, addOn, radarSet });
}

void SimTrend::install(BrokerSimulator& simulator)
{
    simulator.addHandler(31000, 1, [this](const SimRequest& r) { return answer(r); });
}
