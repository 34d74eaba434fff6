#include "sim/SimKLines.h"
#include "sim/RecordSetWriter.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

namespace {

constexpr int64_t kNoNumber = 999999999;

uint64_t seedOf(const std::string& code, int64_t type)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : code) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h ^ (static_cast<uint64_t>(type) * 0x9e3779b97f4a7c15ull);
}

struct Calendar {
    int year, month, day;
};

Calendar civil(int64_t days)
{
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto doe = static_cast<unsigned>(days - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    unsigned d = doy - (153 * mp + 2) / 5 + 1;
    unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return { static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d) };
}

int32_t yyyymmdd(const Calendar& c) { return c.year * 10000 + c.month * 100 + c.day; }

bool weekday(int64_t days) { return ((days + 4) % 7 + 7) % 7 % 6 != 0; } // 1970-01-01 was a Thursday

// The dates of the newest `n` periods, oldest first, ending on the day `today` (days since 1970).
std::vector<int32_t> periodDates(int64_t type, int n, int64_t today)
{
    int unit = static_cast<int>(type >> 8), multiple = static_cast<int>(type & 0xff);
    std::vector<int32_t> dates;
    dates.reserve(size_t(n));
    int64_t day = today;
    while (!weekday(day))
        --day;
    if (unit == 1) {
        int perDay = 240 / (multiple == 0 ? 1 : multiple * 5);
        while (int(dates.size()) < n) {
            for (int i = 0; i < perDay && int(dates.size()) < n; ++i)
                dates.push_back(yyyymmdd(civil(day)));
            do
                --day;
            while (!weekday(day));
        }
    } else if (unit == 2 || unit == 3) {
        int step = unit == 2 ? 1 : 7;
        if (unit == 3)
            day -= ((day + 4) % 7 + 7) % 7 - 5; // the Friday of the week
        if (day > today)
            day -= 7;
        for (int i = 0; i < n; ++i) {
            dates.push_back(yyyymmdd(civil(day)));
            do
                day -= step;
            while (!weekday(day));
        }
    } else {
        Calendar c = civil(today);
        int months = c.year * 12 + (c.month - 1);
        for (int i = 0; i < n; ++i) {
            int m = months - i * multiple;
            dates.push_back((m / 12) * 10000 + (m % 12 + 1) * 100 + 28);
        }
    }
    std::reverse(dates.begin(), dates.end());
    return dates;
}

double roundPrice(double v) { return std::round(v * 100) / 100; }

// The fixed-point unit that shows a magnitude with its suffix: plain, 万, 亿, 万亿.
int64_t moneyWire(double v)
{
    if (std::fabs(v) < 1e5)
        return SimKLines::wire(v, 0);
    if (std::fabs(v) < 1e8)
        return SimKLines::wire(v / 1e4, 1);
    if (std::fabs(v) < 1e12)
        return SimKLines::wire(v / 1e8, 2);
    return SimKLines::wire(v / 1e12, 3);
}

double average(const std::vector<double>& v, size_t end, size_t n)
{
    double sum = 0;
    for (size_t i = end + 1 - n; i <= end; ++i)
        sum += v[i];
    return sum / double(n);
}

struct Series {
    std::vector<std::vector<double>> lines; // each the length of the bars; NAN = none
    int unit { 2 };
    std::vector<std::string> names;
};

Series indicator(const std::vector<SimKLines::Bar>& bars, const std::string& name)
{
    size_t n = bars.size();
    std::vector<double> close(n), high(n), low(n);
    for (size_t i = 0; i < n; ++i) {
        close[i] = bars[i].close;
        high[i] = bars[i].high;
        low[i] = bars[i].low;
    }
    auto line = [n] { return std::vector<double>(n, NAN); };
    Series s;
    if (name == "MACD") {
        auto bar = line(), dif = line(), dea = line();
        double e12 = close[0], e26 = close[0], d = 0;
        for (size_t i = 0; i < n; ++i) {
            e12 = e12 + (close[i] - e12) * 2 / 13;
            e26 = e26 + (close[i] - e26) * 2 / 27;
            double f = e12 - e26;
            d = d + (f - d) * 2 / 10;
            dif[i] = f;
            dea[i] = d;
            bar[i] = 2 * (f - d);
        }
        s.lines = { bar, dif, dea };
        s.unit = 3;
        s.names = { "MACD", "DIF", "DEA" };
    } else if (name == "KDJ") {
        auto k = line(), d = line(), j = line();
        double kk = 50, dd = 50;
        for (size_t i = 0; i < n; ++i) {
            size_t from = i >= 8 ? i - 8 : 0;
            double hi = *std::max_element(high.begin() + long(from), high.begin() + long(i) + 1);
            double lo = *std::min_element(low.begin() + long(from), low.begin() + long(i) + 1);
            double rsv = hi > lo ? (close[i] - lo) / (hi - lo) * 100 : 50;
            kk = kk * 2 / 3 + rsv / 3;
            dd = dd * 2 / 3 + kk / 3;
            k[i] = kk;
            d[i] = dd;
            j[i] = 3 * kk - 2 * dd;
        }
        s.lines = { k, d, j };
        s.names = { "K", "D", "J" };
    } else if (name == "RSI") {
        for (int period : { 6, 12, 24 }) {
            auto r = line();
            double up = 0, down = 0;
            for (size_t i = 1; i < n; ++i) {
                double change = close[i] - close[i - 1];
                up = (up * (period - 1) + std::max(change, 0.0)) / period;
                down = (down * (period - 1) + std::max(-change, 0.0)) / period;
                r[i] = up + down > 0 ? up / (up + down) * 100 : 50;
            }
            s.lines.push_back(r);
            s.names.push_back("RSI" + std::to_string(period));
        }
    } else if (name == "WR") {
        for (size_t period : { size_t(10), size_t(6) }) {
            auto w = line();
            for (size_t i = period - 1; i < n; ++i) {
                double hi = *std::max_element(high.begin() + long(i + 1 - period), high.begin() + long(i) + 1);
                double lo = *std::min_element(low.begin() + long(i + 1 - period), low.begin() + long(i) + 1);
                w[i] = hi > lo ? (hi - close[i]) / (hi - lo) * 100 : 50;
            }
            s.lines.push_back(w);
            s.names.push_back("WR" + std::to_string(period));
        }
    } else if (name == "DMA") {
        auto dma = line(), ama = line();
        for (size_t i = 49; i < n; ++i)
            dma[i] = average(close, i, 10) - average(close, i, 50);
        for (size_t i = 58; i < n; ++i)
            ama[i] = average(dma, i, 10);
        s.lines = { dma, ama };
        s.unit = 3;
        s.names = { "DDD", "AMA" };
    } else if (name == "AROON") {
        auto up = line(), down = line();
        for (size_t i = 25; i < n; ++i) {
            auto from = long(i - 25);
            long hi = std::max_element(high.begin() + from, high.begin() + long(i) + 1) - high.begin();
            long lo = std::min_element(low.begin() + from, low.begin() + long(i) + 1) - low.begin();
            up[i] = 100.0 * double(25 - (long(i) - hi)) / 25;
            down[i] = 100.0 * double(25 - (long(i) - lo)) / 25;
        }
        s.lines = { up, down };
        s.names = { "AROONUP", "AROONDOWN" };
    } else if (name == "CCI") {
        auto cci = line();
        std::vector<double> tp(n);
        for (size_t i = 0; i < n; ++i)
            tp[i] = (high[i] + low[i] + close[i]) / 3;
        for (size_t i = 13; i < n; ++i) {
            double ma = average(tp, i, 14), md = 0;
            for (size_t j = i - 13; j <= i; ++j)
                md += std::fabs(tp[j] - ma);
            md /= 14;
            cci[i] = md > 0 ? (tp[i] - ma) / (0.015 * md) : 0;
        }
        s.lines = { cci };
        s.names = { "CCI" };
    } else if (name == "BOLL") {
        auto mid = line(), upper = line(), lower = line();
        for (size_t i = 19; i < n; ++i) {
            double m = average(close, i, 20), var = 0;
            for (size_t j = i - 19; j <= i; ++j)
                var += (close[j] - m) * (close[j] - m);
            double sd = std::sqrt(var / 20);
            mid[i] = m;
            upper[i] = m + 2 * sd;
            lower[i] = m - 2 * sd;
        }
        s.lines = { mid, upper, lower };
        s.names = { "BOLL1", "BOLL2", "BOLL3" };
    } else if (name == "SAR") {
        auto sar = line();
        bool rising = true;
        double af = 0.02, ep = high[0], value = low[0];
        for (size_t i = 1; i < n; ++i) {
            value = value + af * (ep - value);
            if (rising) {
                if (low[i] < value) {
                    rising = false;
                    value = ep;
                    ep = low[i];
                    af = 0.02;
                } else if (high[i] > ep) {
                    ep = high[i];
                    af = std::min(af + 0.02, 0.2);
                }
            } else {
                if (high[i] > value) {
                    rising = true;
                    value = ep;
                    ep = high[i];
                    af = 0.02;
                } else if (low[i] < ep) {
                    ep = low[i];
                    af = std::min(af + 0.02, 0.2);
                }
            }
            sar[i] = value;
        }
        s.lines = { sar };
        s.names = { "SAR1" };
    }
    return s;
}

} // namespace

int64_t SimKLines::wire(double value, int unit)
{
    return 4 * std::llround(value * std::pow(10.0, unit)) + unit;
}

bool SimKLines::knownIndicator(const std::string& t)
{
    return t.empty() || t == "MACD" || t == "KDJ" || t == "RSI" || t == "WR" || t == "BOLL" || t == "DMA"
        || t == "AROON" || t == "CCI" || t == "SAR";
}

std::vector<SimKLines::Bar> SimKLines::walk(const std::string& code, int64_t type, int count, double now)
{
    static const int64_t kTypes[] = { 0x100, 0x101, 0x103, 0x106, 0x10C, 0x201, 0x301, 0x401, 0x403, 0x406, 0x40C };
    if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes) || count < 1)
        return {};
    int unit = static_cast<int>(type >> 8), multiple = static_cast<int>(type & 0xff);
    // How far a price moves in one period: more in longer periods.
    double minutes = unit == 1 ? (multiple == 0 ? 1 : multiple * 5) : unit == 2 ? 240 : unit == 3 ? 1200 : 5000.0 * multiple;
    double sigma = 0.02 * std::sqrt(minutes / 240);
    double volumeScale = minutes / 240;

    int total = count + SimKLines::kWarmUp;
    auto today = static_cast<int64_t>(std::floor((now + 28800) / 86400));
    std::vector<int32_t> dates = periodDates(type, total, today);
    std::mt19937_64 random(seedOf(code, type));
    std::normal_distribution<double> move(0, sigma);
    std::uniform_real_distribution<double> unitRandom(0, 1);
    double price = roundPrice(5 + double(random() % 4000) / 100);
    double baseVolume = 20000 + double(random() % 300000);
    std::vector<Bar> bars(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        Bar& b = bars[size_t(i)];
        b.date = dates[size_t(i)];
        b.prevClose = price;
        b.open = roundPrice(std::max(0.5, price * (1 + move(random) / 4)));
        b.close = roundPrice(std::max(0.5, price * (1 + move(random))));
        b.high = roundPrice(std::max(b.open, b.close) * (1 + std::fabs(move(random)) / 2));
        b.low = roundPrice(std::max(0.01, std::min(b.open, b.close) * (1 - std::fabs(move(random)) / 2)));
        b.volume = static_cast<int64_t>(baseVolume * volumeScale * (0.4 + unitRandom(random) * 1.2)) + 1;
        b.amount = double(b.volume) * 100 * (b.high + b.low) / 2;
        price = b.close;
    }
    if (unit == 1) {
        // Each minute period ends on the trading clock: 9:30-11:30, then 13:00-15:00.
        int length = multiple == 0 ? 1 : multiple * 5;
        for (size_t i = 0; i < bars.size();) {
            size_t end = i;
            while (end < bars.size() && bars[end].date == bars[i].date)
                ++end;
            // The oldest day may be cut at its start: count its periods from its end.
            int perDay = 240 / length;
            int first = perDay - int(end - i);
            for (size_t j = i; j < end; ++j) {
                int minutes = (first + int(j - i) + 1) * length;
                int clock = minutes <= 120 ? 9 * 60 + 30 + minutes : 13 * 60 + minutes - 120;
                bars[j].time = clock / 60 * 100 + clock % 60;
            }
            i = end;
        }
    }
    return bars;
}

RecordSetWriter SimKLines::chartSet(const std::vector<Bar>& all, const std::string& techname)
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "da").addColumn(ColumnType::Fixed, "jrkp").addColumn(ColumnType::Fixed, "zgcj").addColumn(ColumnType::Fixed, "zdcj")
        .addColumn(ColumnType::Fixed, "zjcj").addColumn(ColumnType::Fixed, "zrsp").addColumn(ColumnType::Fixed, "cjsl").addColumn(ColumnType::Fixed, "cjje")
        .addColumn(ColumnType::Int32, "avol").addColumn(ColumnType::Int32, "tm").addColumn(ColumnType::Fixed, "zdf")
        .addColumn(ColumnType::Fixed, "MA3").addColumn(ColumnType::Fixed, "MA2").addColumn(ColumnType::Fixed, "MA1");
    Series series = indicator(all, techname);
    for (const std::string& name : series.names)
        set.addColumn(ColumnType::Fixed, name);
    std::vector<double> close(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        close[i] = all[i].close;
    auto optional = [](double v, int unit) { return std::isfinite(v) ? Value(SimKLines::wire(v, unit)) : Value(kNoNumber); };
    size_t first = all.size() > size_t(SimKLines::kWarmUp) ? size_t(SimKLines::kWarmUp) : 0;
    for (size_t i = first; i < all.size(); ++i) {
        const Bar& b = all[i];
        double percent = b.prevClose > 0 ? (b.close - b.prevClose) / b.prevClose * 100 : 0;
        ValueArray row { Value(std::to_string(b.date)), Value(wire(b.open, 2)), Value(wire(b.high, 2)),
            Value(wire(b.low, 2)), Value(wire(b.close, 2)), Value(wire(b.prevClose, 2)),
            Value(moneyWire(double(b.volume))), Value(moneyWire(b.amount)), Value(b.volume), Value(int64_t(b.time)),
            Value(wire(percent, 2)) };
        for (size_t period : { size_t(30), size_t(10), size_t(5) })
            row.push_back(optional(i + 1 >= period ? average(close, i, period) : NAN, 2));
        for (const auto& line : series.lines)
            row.push_back(optional(line[i], series.unit));
        set.addRecord(std::move(row));
    }
    return set;
}

SimReply SimKLines::answer(const SimRequest& request) const
{
    const SimParameters& p = request.parameters;
    std::string code = p.valueOr("code");
    if (code.empty())
        return SimReply::error("缺少股票代码");
    int64_t type = std::atoll(p.valueOr("type", "513").c_str());
    std::string techname = p.valueOr("techname");
    if (!knownIndicator(techname))
        return SimReply::error("不支持的技术指标");
    int count = std::atoi(p.valueOr("count", std::to_string(kDefaultCount)).c_str());
    count = std::clamp(count, 1, kMostCount);
    std::vector<Bar> bars = walk(code, type, count, Clock::current().now());
    if (bars.empty())
        return SimReply::error("K线周期错误");
    // The instrument and the newest period's range.
    std::string name;
    int64_t market = 0, classid = 0;
    if (auto dot = code.find('.'); dot != std::string::npos)
        market = std::atoll(code.c_str() + dot + 1);
    if (m_market) {
        if (auto n = m_market->findEntry(code)) {
            const SimInstrument& instrument = m_market->universe().instruments()[*n];
            name = instrument.name;
            market = instrument.market;
            classid = instrument.classid;
        }
    }
    RecordSetWriter base;
    base.addColumn(ColumnType::Text, "code").addColumn(ColumnType::Int32, "type").addColumn(ColumnType::Text, "techname").addColumn(ColumnType::Int32, "count")
        .addColumn(ColumnType::UnicodeText, "name").addColumn(ColumnType::Int32, "exchid").addColumn(ColumnType::Int32, "classid").addColumn(ColumnType::Fixed, "zgcj")
        .addColumn(ColumnType::Fixed, "zdcj");
    base.addRecord({ Value(code.substr(0, code.find('.'))), Value(type), Value(techname), Value(int64_t(count)), Value(name), Value(market),
        Value(classid), Value(wire(bars.back().high, 2)), Value(wire(bars.back().low, 2)) });
    return SimReply({ base, chartSet(bars, techname) });
}

void SimKLines::install(BrokerSimulator& simulator)
{
    m_market = &simulator.market();
    simulator.addHandler(31000, 2, [this](const SimRequest& r) { return answer(r); });
}
