#include "sim/SimTrend.h"
#include "sim/RecordSetWriter.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimMarket.h"
#include "sim/SimFundamentals.h"
#include "sim/SimParameters.h"
#include "sim/SimQuoteFields.h"

#include "network/FixedPointNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

namespace {

constexpr double kBeijingUtcOffset = 8 * 3600;
constexpr int kDaySeconds = 86400;
constexpr int kStep = 120;

struct Span {
    int from, to; // seconds since midnight, both points included
};

// Point times: the open itself, then every two minutes; the afternoon's first point is two minutes in.
constexpr Span kMainland[2] = { { 9 * 3600 + 1800, 11 * 3600 + 1800 }, { 13 * 3600 + kStep, 15 * 3600 } };
constexpr Span kHongKong[2] = { { 9 * 3600 + 1800, 12 * 3600 }, { 13 * 3600 + kStep, 16 * 3600 } };
// The mainland's opening call matches at 09:25.
constexpr int kOpeningCall = 9 * 3600 + 25 * 60;

// The quote set's fields: name, code, market, type, latest, previous close, open, high, low, then volume,
// amount, change, change percent and turnover rate for the quote panes.
const std::vector<int> kQuoteFields = { 4, 3, 1, 2, 16, 11, 13, 14, 15, 17, 18, 20, 21, 27 };

// Share capital travels in 亿 with two decimals, so that a market value reads in 亿 too.
int64_t shareCapitalWire(double shares)
{
    return FixedPointNumber::wireInteger(std::llround(shares / 1e6), 2).value_or(SimQuoteFields::kNoNumber);
}

} // namespace

SimTrend::Day SimTrend::day(size_t n, double time) const
{
    const SimMarketUniverse& universe = m_market.universe();
    const auto& instruments = universe.instruments();
    const SimInstrument& source = instruments[instruments[n].priceOf];
    const Span* spans = source.hongKongHours ? kHongKong : kMainland;

    double local = time + kBeijingUtcOffset;
    auto date = int64_t(std::floor(local / kDaySeconds));
    int second = int(local - double(date) * kDaySeconds);
    // Once the mainland's opening call has matched the day is today's, though trading has not begun: its
    // one point is the call, at the opening price and timed at the match, as the quote shows it. Before
    // the call (and before the open in Hong Kong) and on a day without trading the last trading day is shown
    // whole.
    const bool trading = SimCalendar::isTradingDay(date);
    const bool called = trading && !source.hongKongHours && second >= kOpeningCall && second < spans[0].from;
    if (!trading || (second < spans[0].from && !called)) {
        date = SimCalendar::previousTradingDay(date);
        second = kDaySeconds;
    }

    Day result;
    result.date = std::to_string(SimCalendar::dateOfCivilDay(date));
    double volume = 0, amount = 0;
    // A point of the quote at a Beijing second of the day, with what traded since the point before it.
    auto pointAt = [&](int taken) {
        SimQuote q = universe.quoteAtWallTime(n, double(date) * kDaySeconds + taken - kBeijingUtcOffset);
        Point p;
        p.hhmm = taken / 3600 * 100 + taken % 3600 / 60;
        p.price = q.latest;
        p.volume = std::round(SimQuoteFields::volumeIn(SimVolumeField::Labelled, instruments[n], q.volume - volume));
        p.amount = q.amount - amount;
        double ticks = std::pow(10.0, instruments[n].decimals);
        p.average = q.volume > 0 ? std::llround(q.amount / q.volume * ticks) : q.latest;
        volume = q.volume;
        amount = q.amount;
        return p;
    };
    if (called) {
        result.points.push_back(pointAt(kOpeningCall));
        result.lastUpdate = result.points.back().hhmm;
        return result;
    }
    for (const Span& span : { spans[0], spans[1] }) {
        // The point whose two minutes are under way carries the price of the moment, as the quote does, and
        // the moment's own time, never the end of its two minutes; in the minute of the point before it, it
        // takes that point's place. The call's trades count in the first point.
        for (int s = span.from; s <= span.to && (s <= second || s - kStep < second); s += kStep) {
            Point p = pointAt(std::min(s, second));
            if (!result.points.empty() && result.points.back().hhmm == p.hhmm) {
                Point& same = result.points.back();
                p.volume += same.volume;
                p.amount += same.amount;
                same = p;
            } else {
                result.points.push_back(p);
            }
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

namespace {

// The index drawn over an instrument by the older intraday chart: its market's main index.
const char* overlayIndexOf(int market)
{
    if (market == SimMarketId::HongKong)
        return "HSI.3";
    return market == SimMarketId::Shenzhen ? "399001.1" : "000001.2";
}

// Days since 1970 of a "yyyymmdd" text; nothing for any other text.
std::optional<int64_t> daysOf(const std::string& text)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(4, 2)), d = std::stoi(text.substr(6, 2));
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    return SimCalendar::civilDayOf(y, m, d);
}

} // namespace

std::variant<size_t, SimReply> SimTrend::instrumentOf(const SimRequest& request) const
{
    std::string code = request.parameters.valueOr("code");
    if (code.empty())
        return SimReply::error("缺少股票代码");
    auto found = m_market.findEntry(code);
    if (!found)
        return SimReply::error("股票代码不存在");
    return *found;
}

SimReply SimTrend::answer(const SimRequest& request) const
{
    auto instrumentOrRefusal = instrumentOf(request);
    if (auto* refusal = std::get_if<SimReply>(&instrumentOrRefusal))
        return *refusal;
    const size_t* found = std::get_if<size_t>(&instrumentOrRefusal);
    const SimParameters& p = request.parameters;
    std::string code = p.valueOr("code");
    const SimMarketUniverse& universe = m_market.universe();
    const SimInstrument& instrument = universe.instruments()[*found];
    double now = universe.marketTime(request.receivedAt);

    // The older chart family asks with "date" (the trend view's request spells it "data"): it fills its
    // gaps by column position, time first, and scales "avol" to the day's largest slot. Its history form
    // ("close_xxld=1" with a day) gets that whole past day without the radar.
    bool older = p.value("date").has_value();
    bool history = older && p.valueOr("close_xxld") == "1" && p.valueOr("date") != "0";
    double at = now;
    if (history) {
        std::optional<int64_t> days = daysOf(p.valueOr("date"));
        if (!days)
            return SimReply::error("日期错误");
        const SimInstrument& source = universe.instruments()[instrument.priceOf];
        double close = double(*days) * kDaySeconds + (source.hongKongHours ? 16 : 15) * 3600 + 60 - kBeijingUtcOffset;
        at = std::min(close, now);
    }
    bool overlay = older && !history && p.valueOr("addup") == "1";

    auto quoteRow = [&](RecordSetWriter* columns, size_t n, const Day& day) {
        SimQuote q = history ? universe.quoteAtWallTime(n, at) : universe.quote(n, now);
        ValueArray cells;
        for (int id : kQuoteFields) {
            auto column = SimQuoteFields::column(id);
            if (columns)
                columns->addColumn(column.type, column.name, column.title);
            cells.push_back(SimQuoteFields::cell(id, universe, q));
        }
        char clock[24];
        std::snprintf(clock, sizeof clock, "%04d00", day.lastUpdate);
        if (columns)
            columns->addColumn(ColumnType::Text, "lastupd");
        cells.push_back(Value(day.date + clock));
        return cells;
    };

    Day today = day(*found, at);
    // The server publishes the first points late; a past day is whole.
    auto published = [&](const Day& d) {
        std::vector<Point> shown = d.points;
        if (!history && shown.size() > size_t(kLateAtOpen + 1))
            shown.erase(shown.begin(), shown.begin() + kLateAtOpen);
        return shown;
    };

    RecordSetWriter quote;
    quote.addRecord(quoteRow(&quote, *found, today));
    std::optional<size_t> index;
    if (overlay)
        index = m_market.findEntry(overlayIndexOf(instrument.market));
    Day indexDay;
    if (index) {
        indexDay = day(*index, at);
        quote.addRecord(quoteRow(nullptr, *index, indexDay));
    }

    auto pointSet = [&](const std::vector<Point>& points, const SimInstrument& of) {
        RecordSetWriter set;
        if (older)
            set.addColumn(ColumnType::Int32, "tm").addColumn(ColumnType::Fixed, "zjcj").addColumn(ColumnType::Fixed, "cjsl").addColumn(ColumnType::Fixed, "cjje")
                .addColumn(ColumnType::Fixed, "cjjj").addColumn(ColumnType::Int32, "avol");
        else
            set.addColumn(ColumnType::Int32, "hqtm").addColumn(ColumnType::Fixed, "zjcj").addColumn(ColumnType::Fixed, "cjsl").addColumn(ColumnType::Fixed, "cjje")
                .addColumn(ColumnType::Fixed, "cjjj").addColumn(ColumnType::Int32, "avol").addColumn(ColumnType::Int32, "tm");
        double divisor = std::pow(10.0, of.decimals);
        double largest = 0;
        for (const Point& pt : points)
            largest = std::max(largest, pt.volume);
        for (const Point& pt : points) {
            int64_t avol = older ? (largest > 0 ? std::llround(pt.volume * 1000 / largest) : 0) : int64_t(pt.volume);
            ValueArray row { Value(int64_t(pt.hhmm)), Value(SimQuoteFields::fixedWire(double(pt.price) / divisor, of.decimals)),
                Value(SimQuoteFields::magnitudeWire(pt.volume)), Value(SimQuoteFields::magnitudeWire(pt.amount)),
                Value(SimQuoteFields::fixedWire(double(pt.average) / divisor, of.decimals)), Value(avol) };
            if (!older)
                row.push_back(Value(int64_t(pt.hhmm)));
            set.addRecord(std::move(row));
        }
        return set;
    };
    RecordSetWriter chart = pointSet(published(today), instrument);
    // The detail figures and the five-level book the trend view's quote panes read.
    auto figuresSet = [&] {
        SimQuote q = universe.quote(*found, now);
        double divisor = std::pow(10.0, instrument.decimals);
        RecordSetWriter detail;
        SimBook book = universe.book(q);
        int decimals = instrument.decimals;
        auto price = [&](int64_t ticks) { return Value(SimQuoteFields::fixedWire(double(ticks) / divisor, decimals)); };
        // A company's share capital and P/E (the price over its latest annual basic EPS) are its F10
        // figures'; what has no company has no P/E.
        const auto company = SimFundamentals::of(universe, instrument);
        const double totalShares = company ? company->totalShares() : std::round(instrument.floatShares * 1.25);
        const double priceEarnings = company ? company->priceEarnings(double(q.latest) / divisor) : 0;
        detail.addColumn(ColumnType::Fixed, "zhd").addColumn(ColumnType::Fixed, "zdf").addColumn(ColumnType::Fixed, "cjje").addColumn(ColumnType::Fixed, "hsl")
            .addColumn(ColumnType::Fixed, "zgb").addColumn(ColumnType::Fixed, "ltag").addColumn(ColumnType::Fixed, "syl").addColumn(ColumnType::Fixed, "wp")
            .addColumn(ColumnType::Fixed, "np");
        ValueArray figures { price(q.latest - q.previousClose),
            Value(SimQuoteFields::fixedWire(double(q.latest - q.previousClose) / double(q.previousClose) * 100, 2)),
            Value(SimQuoteFields::magnitudeWire(q.amount)), Value(SimQuoteFields::fixedWire(q.turnoverRate, 2)),
            Value(shareCapitalWire(totalShares)), Value(shareCapitalWire(instrument.floatShares)),
            Value(SimQuoteFields::fixedWire(priceEarnings, 2)),
            SimQuoteFields::cell(36, universe, q), SimQuoteFields::cell(35, universe, q) };
        for (const char* side : { "bj", "sj" }) {
            for (int k = 0; k < 5; ++k) {
                detail.addColumn(ColumnType::Fixed, side + std::to_string(k + 1));
                figures.push_back(SimQuoteFields::levelPrice(side[0] == 'b' ? book.bid[k] : book.ask[k], decimals));
            }
        }
        for (const char* side : { "bl", "sl" }) {
            for (int k = 0; k < 5; ++k) {
                detail.addColumn(ColumnType::Int32, side + std::to_string(k + 1));
                const auto shares = double(side[0] == 'b' ? book.bidVolume[k] : book.askVolume[k]);
                figures.push_back(Value(int64_t(std::llround(SimQuoteFields::volumeIn(SimVolumeField::Level, instrument, shares)))));
            }
        }
        detail.addRecord(std::move(figures));
        return detail;
    };

    RecordSetWriter radarSet;
    radarSet.addColumn(ColumnType::Int32, "time").addColumn(ColumnType::Text, "id");
    for (const RadarItem& item : radar(code, today.lastUpdate))
        radarSet.addRecord({ Value(int64_t(item.minutes)), Value(item.id) });

    if (!older) {
        // The superimposed series, which nothing asks for here.
        return SimReply({ quote, chart, figuresSet(), pointSet({}, instrument), radarSet });
    }
    // The day's change for the detail box.
    RecordSetWriter detail;
    ValueArray change;
    SimQuote q = history ? universe.quoteAtWallTime(*found, at) : universe.quote(*found, now);
    for (int id : { 20, 21 }) {
        auto column = SimQuoteFields::column(id);
        detail.addColumn(column.type, column.name, column.title);
        change.push_back(SimQuoteFields::cell(id, universe, q));
    }
    detail.addRecord(std::move(change));
    if (history)
        return SimReply({ quote, chart, detail });
    if (index)
        return SimReply({ quote, chart, detail, pointSet(published(indexDay), universe.instruments()[*index]), radarSet });
    return SimReply({ quote, chart, detail, radarSet });
}

SimReply SimTrend::ticks(const SimRequest& request) const
{
    auto instrumentOrRefusal = instrumentOf(request);
    if (auto* refusal = std::get_if<SimReply>(&instrumentOrRefusal))
        return *refusal;
    const size_t* found = std::get_if<size_t>(&instrumentOrRefusal);
    std::string countText = request.parameters.valueOr("count");
    auto count = countText.empty() ? std::optional<int64_t>(15) : SimParameters::wholeNumber(countText);
    if (!count || *count < 1 || *count > kMostTicks)
        return SimReply::error("参数count无效");
    const SimMarketUniverse& universe = m_market.universe();
    const SimInstrument& instrument = universe.instruments()[*found];
    double now = universe.marketTime(request.receivedAt);

    // One step more than asked, so the oldest tick has a step before it to compare with.
    std::vector<SimQuote> steps = universe.recentSteps(*found, now, int(*count) + 1);
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "tm").addColumn(ColumnType::Text, "fbtm").addColumn(ColumnType::Text, "zjcj").addColumn(ColumnType::Int32, "cjsl")
        .addColumn(ColumnType::Int32, "direct");
    double divisor = std::pow(10.0, instrument.decimals);
    for (size_t k = 0; k < steps.size() && k < size_t(*count); ++k) {
        const SimQuote& q = steps[k];
        const SimQuote* before = k + 1 < steps.size() ? &steps[k + 1] : nullptr;
        std::string time = std::to_string(q.secondOfDay / 3600 * 100 + q.secondOfDay / 60 % 60);
        bool halfMinute = q.secondOfDay % 60 != 0;
        char price[32];
        std::snprintf(price, sizeof price, "%.*f", instrument.decimals, double(q.latest) / divisor);
        const double traded = SimQuoteFields::volumeIn(SimVolumeField::Tick, instrument, q.volume - (before ? before->volume : 0));
        int64_t direction = !before || q.latest == before->latest ? 0 : q.latest > before->latest ? 1 : 2;
        set.addRecord({ Value(halfMinute ? std::string() : time), Value(time), Value(std::string(price)),
            Value(std::max<int64_t>(int64_t(std::llround(traded)), 0)), Value(direction) });
    }
    return SimReply({ set });
}

void SimTrend::install(BrokerSimulator& simulator)
{
    simulator.addHandler(191, 5, [this](const SimRequest& r) { return ticks(r); });
    simulator.addHandler(31000, 1, [this](const SimRequest& r) { return answer(r); });
}
