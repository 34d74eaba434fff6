/*
 * Builds candlestick charts from the simulated market's price paths. A request is checked in
 * answer, bars gathers the periods from the newest backwards and returns them oldest first, and
 * chartSet adds moving averages and the chosen indicator. More bars than asked for are gathered,
 * so that the averages have a past to work on; chartSet computes over all of them and writes the
 * newest ones. Prices leave as integers packed by wire, and a place where a line has no value yet
 * carries kNoNumber.
 */
#include "sim/SimKLines.h"
#include "sim/RecordSetWriter.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimMarket.h"
#include "sim/SimQuoteFields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Put into a row as it stands, without going through wire, wherever a line has no finite value.
constexpr int64_t kNoNumber = 999999999;

// The mean of the n values ending at index end, that one included: end 4 and n 5 take 0 to 4. The
// caller must see that end + 1 >= n, since the unsigned start would wrap round otherwise. A NAN
// among the values makes the result NAN.
double average(const std::vector<double>& v, size_t end, size_t n)
{
    double sum = 0;
    for (size_t i = end + 1 - n; i <= end; ++i)
        sum += v[i];
    return sum / double(n);
}

// lines and names run in parallel: chartSet makes a column of each name and fills it from the line
// at the same place. unit is the number of decimals the values are sent with.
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
    // Places an indicator does not reach stay NAN, and chartSet turns those into kNoNumber.
    auto line = [n] { return std::vector<double>(n, NAN); };
    Series s;
    if (name == "MACD") {
        auto bar = line(), dif = line(), dea = line();
        // Both averages start from the first close, so DIF, DEA and the bar are 0 on the first bar
        // and need some bars to settle.
        double e12 = close[0], e26 = close[0], d = 0;
        for (size_t i = 0; i < n; ++i) {
            // Exponential averages with the factor 2 / (N + 1), for N of 12, 26 and, for DEA, 9.
            // The product is taken from the left in doubles; writing (2 / 13) would be an integer
            // division giving 0.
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
            // Nine bars with the present one, and fewer at the start: bar 3 looks at 0 to 3, bar 8
            // at 0 to 8. K, D and J therefore have a value from the first bar on.
            size_t from = i >= 8 ? i - 8 : 0;
            double hi = *std::max_element(high.begin() + long(from), high.begin() + long(i) + 1);
            double lo = *std::min_element(low.begin() + long(from), low.begin() + long(i) + 1);
            // A window without any range would divide by zero; it counts as the middle, 50.
            double rsv = hi > lo ? (close[i] - lo) / (hi - lo) * 100 : 50;
            // From K and D of 50, an rsv of 80 gives K = 33.33 + 26.67 = 60, D = 33.33 + 20 =
            // 53.33 and J = 180 - 106.67 = 73.33. D uses the new K, so the order matters. J can
            // leave the range 0 to 100.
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
            // The first bar has no earlier close to compare with and keeps no value.
            for (size_t i = 1; i < n; ++i) {
                double change = close[i] - close[i - 1];
                // Each step keeps (period - 1) / period of the old average, starting from 0. With
                // period 6 a first rise of 3 gives up = 0.5 and down = 0, so the value is 100;
                // until the price moves it is 50.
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
            // Starts at the first full window, index 9 for ten bars. With fewer bars than the
            // period the loop does not run and the line stays empty.
            for (size_t i = period - 1; i < n; ++i) {
                double hi = *std::max_element(high.begin() + long(i + 1 - period), high.begin() + long(i) + 1);
                double lo = *std::min_element(low.begin() + long(i + 1 - period), low.begin() + long(i) + 1);
                // Measured down from the top: 0 when the close is the window's high, 100 when it
                // is the low.
                w[i] = hi > lo ? (hi - close[i]) / (hi - lo) * 100 : 50;
            }
            s.lines.push_back(w);
            s.names.push_back("WR" + std::to_string(period));
        }
    } else if (name == "DMA") {
        auto dma = line(), ama = line();
        for (size_t i = 49; i < n; ++i)
            dma[i] = average(close, i, 10) - average(close, i, 50);
        // The first dma value is at index 49, so 58 is the first place with ten of them, 49 to 58.
        // Starting earlier would take NAN into the average.
        for (size_t i = 58; i < n; ++i)
            ama[i] = average(dma, i, 10);
        s.lines = { dma, ama };
        s.unit = 3;
        s.names = { "DDD", "AMA" };
    } else if (name == "AROON") {
        auto up = line(), down = line();
        // The window is 26 bars, so the extreme can lie 0 to 25 bars back. A high five bars back
        // gives 100 * 20 / 25 = 80. Of equal extremes max_element and min_element take the oldest.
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
            // md is the mean distance of the 14 typical prices from their average. When all are
            // equal it is 0, and the value is set to 0 instead of dividing by it.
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
            // Divides by the full 20, not 19; the outer bands lie two of these deviations from the
            // middle.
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
        // Begins as a rise from the first bar's low towards its high. The first bar itself gets no
        // value, as the loop starts at the second.
        double af = 0.02, ep = high[0], value = low[0];
        for (size_t i = 1; i < n; ++i) {
            // Moves by the share af of the way to the extreme: from 10 towards 12 at 0.02 it
            // becomes 10.04. This comes before the comparisons, which test the bar against the
            // moved value.
            value = value + af * (ep - value);
            if (rising) {
                // The price fell through the value, so the direction turns: the value jumps to the
                // extreme of the ended rise, and only then may ep be overwritten with the new low.
                // The falling branch mirrors this.
                if (low[i] < value) {
                    rising = false;
                    value = ep;
                    ep = low[i];
                    af = 0.02;
                } else if (high[i] > ep) {
                    // Each new extreme speeds the approach by 0.02 up to 0.2, which nine of them
                    // reach from the start.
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
    // A name that matches no branch, the empty one included, gives no lines, and the chart keeps
    // its fixed columns alone.
    return s;
}

} // namespace

// The number of decimals sits in the two low bits and the scaled value above them: 12.34 with unit
// 2 becomes 4 * 1234 + 2 = 4938. unit must lie in 0 to 3, or it would run into the value. The
// value must be finite, as llround has no defined result for NAN.
int64_t SimKLines::wire(double value, int unit)
{
    return 4 * std::llround(value * std::pow(10.0, unit)) + unit;
}

// Must list the names indicator has branches for; a name missing here is refused by answer before
// it gets there. The empty name is a chart without an indicator.
bool SimKLines::knownIndicator(const std::string& t)
{
    return t.empty() || t == "MACD" || t == "KDJ" || t == "RSI" || t == "WR" || t == "BOLL" || t == "DMA"
        || t == "AROON" || t == "CCI" || t == "SAR";
}

bool SimKLines::knownPeriod(int64_t type)
{
    // The high byte is the unit (1 minutes, 2 days, 3 weeks, 4 months) and the low byte its
    // multiple, so 0x406 is six months. For minutes the multiple counts fives: 0x103 is 15
    // minutes, and 0x100 is one minute.
    static const int64_t kTypes[] = { 0x100, 0x101, 0x103, 0x106, 0x10C, 0x201, 0x301, 0x401, 0x403, 0x406, 0x40C };
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

std::vector<SimKLines::Bar> SimKLines::bars(const SimMarketUniverse& universe, size_t n, int64_t type, int count, double time)
{
    if (!knownPeriod(type) || count < 1)
        return {};
    int unit = static_cast<int>(type >> 8), multiple = static_cast<int>(type & 0xff);
    const SimInstrument& instrument = universe.instruments()[n];
    double divisor = std::pow(10.0, instrument.decimals);
    auto yuan = [divisor](int64_t units) { return double(units) / divisor; };
    // The extra kWarmUp bars come before the ones to be shown, so averages and indicators have
    // values from the left edge on where history reaches that far.
    auto total = size_t(count + kWarmUp);
    const SimMarketUniverse::Moment now = universe.moment(n, time);
    const int64_t firstDay = SimMarketUniverse::tradingDayOf(kFirstTradingDate);
    std::vector<Bar> newestFirst;

    if (unit == 1) {
        // Minute bars gather the steps of each day's path, the newest day up to the moment.
        int minutes = multiple == 0 ? 1 : multiple * 5;
        SimMarketUniverse::Moment moment = now;
        // Two ends: enough bars, or the first trading day reached. A young history therefore gives
        // fewer bars than asked for.
        while (newestFirst.size() < total && moment.day >= firstDay) {
            auto day = universe.minuteBars(n, moment, minutes);
            // Read from the day's end backwards, so the bars cut off when total is reached are the
            // oldest.
            for (auto it = day.rbegin(); it != day.rend() && newestFirst.size() < total; ++it) {
                Bar b;
                b.date = it->date, b.time = it->hhmm;
                b.open = yuan(it->open), b.high = yuan(it->high), b.low = yuan(it->low), b.close = yuan(it->close);
                b.prevClose = yuan(it->previousClose);
                b.volume = std::llround(SimQuoteFields::volumeIn(SimVolumeField::Labelled, instrument, it->volume));
                b.amount = it->amount;
                newestFirst.push_back(b);
            }
            // The largest int stands for a moment past the day's last step, so earlier days come
            // whole while the newest stops at the present.
            moment = { moment.day - 1, std::numeric_limits<int>::max() };
        }
    } else {
        // Day bars are the path's days; a calendar week, a month or several months gather the trading days
        // they hold, so a week with a closed day has fewer and is dated on its last trading day.
        auto periodOf = [&](const SimDay& day) -> int64_t {
            if (unit == 2)
                return day.day;
            // Weeks go by civil days, not by a count of trading days, so a holiday does not shift
            // the weeks after it.
            if (unit == 3)
                return SimCalendar::weekOfCivilDay(SimCalendar::civilDayOfDate(day.date));
            // Months counted from year 0: March 2026 is 2026 * 12 + 2 = 24314. Divided by 3,
            // January to March all give 8104 and April gives 8105, so longer periods follow the
            // calendar. knownPeriod has let no month type with a multiple of 0 through, so the
            // division holds.
            int64_t months = int64_t(day.date / 10000) * 12 + day.date / 100 % 100 - 1;
            return months / multiple;
        };
        // Empty until the first day is read, so that no unfilled period is finished.
        std::optional<int64_t> period;
        SimDay gathered;
        auto finish = [&] {
            Bar b;
            b.date = gathered.date;
            b.open = yuan(gathered.open), b.high = yuan(gathered.high), b.low = yuan(gathered.low), b.close = yuan(gathered.close);
            b.prevClose = yuan(gathered.previousClose);
            b.volume = std::llround(SimQuoteFields::volumeIn(SimVolumeField::Labelled, instrument, gathered.volume));
            b.amount = gathered.amount;
            newestFirst.push_back(b);
        };
        for (int64_t d = now.day; d >= firstDay; --d) {
            // The present day is taken up to the moment and earlier ones in full, so the newest
            // bar still grows during trading.
            SimDay day = universe.day(n, d == now.day ? now : SimMarketUniverse::Moment { d, std::numeric_limits<int>::max() });
            int64_t of = periodOf(day);
            if (period && of == *period) {
                // Going back in time: this day opens the period so far.
                gathered.open = day.open;
                // Ends as the close before the period's first day, which makes the percentage in
                // chartSet the change over the whole period.
                gathered.previousClose = day.previousClose;
                gathered.high = std::max(gathered.high, day.high);
                gathered.low = std::min(gathered.low, day.low);
                gathered.volume += day.volume;
                gathered.amount += day.amount;
                continue;
            }
            if (period) {
                // A day of another period has come up, so the gathered one is complete. Once that
                // fills the count, the day just read is dropped.
                finish();
                if (newestFirst.size() == total)
                    break;
            }
            period = of;
            gathered = day; // the period's newest day gives its date and close
        }
        // Closes the oldest period when the history ran out before the count was full. After the
        // break above, gathered still holds a period already written, and the size check keeps it
        // from being added twice.
        if (period && newestFirst.size() < total)
            finish();
    }
    // Turned to oldest first, the order in which average and indicator walk the bars and in which
    // chartSet takes the last ones as the newest.
    return { newestFirst.rbegin(), newestFirst.rend() };
}

RecordSetWriter SimKLines::chartSet(const std::vector<Bar>& all, const std::string& techname, size_t shown, int decimals)
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "da").addColumn(ColumnType::Fixed, "jrkp").addColumn(ColumnType::Fixed, "zgcj").addColumn(ColumnType::Fixed, "zdcj")
        .addColumn(ColumnType::Fixed, "zjcj").addColumn(ColumnType::Fixed, "zrsp").addColumn(ColumnType::Fixed, "cjsl").addColumn(ColumnType::Fixed, "cjje")
        .addColumn(ColumnType::Int32, "avol").addColumn(ColumnType::Int32, "tm").addColumn(ColumnType::Fixed, "zdf")
        .addColumn(ColumnType::Fixed, "MA3").addColumn(ColumnType::Fixed, "MA2").addColumn(ColumnType::Fixed, "MA1");
    // Worked out over every bar, those before the shown ones included; the lines are therefore
    // indexed like all, not like the rows.
    Series series = indicator(all, techname);
    for (const std::string& name : series.names)
        set.addColumn(ColumnType::Fixed, name);
    std::vector<double> close(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        close[i] = all[i].close;
    auto optional = [](double v, int unit) { return std::isfinite(v) ? Value(SimKLines::wire(v, unit)) : Value(kNoNumber); };
    // With 300 bars and 200 to show, the rows start at index 100; with 150 bars all are written.
    size_t first = all.size() > shown ? all.size() - shown : 0;
    // "avol" only sets the heights of the volume bars, in a 32-bit field: where the largest volume would
    // not fit, all come down by the same power of ten.
    int64_t largest = 0, heightDivisor = 1;
    // Looks at the shown bars alone, so a large volume before them does not flatten the heights.
    for (size_t i = first; i < all.size(); ++i)
        largest = std::max(largest, all[i].volume);
    // A largest volume of 30,000,000,000 is still 3,000,000,000 after the first step, above
    // 2,147,483,647; the second gives 300,000,000 and a divisor of 100. "cjsl" keeps the undivided
    // volume.
    while (largest / heightDivisor > std::numeric_limits<int32_t>::max())
        heightDivisor *= 10;
    for (size_t i = first; i < all.size(); ++i) {
        const Bar& b = all[i];
        // Without an earlier close the change is sent as 0 instead of dividing by zero.
        double percent = b.prevClose > 0 ? (b.close - b.prevClose) / b.prevClose * 100 : 0;
        ValueArray row { Value(std::to_string(b.date)), Value(wire(b.open, decimals)), Value(wire(b.high, decimals)),
            Value(wire(b.low, decimals)), Value(wire(b.close, decimals)), Value(wire(b.prevClose, decimals)),
            Value(SimQuoteFields::magnitudeWire(double(b.volume))), Value(SimQuoteFields::magnitudeWire(b.amount)), Value(b.volume / heightDivisor), Value(int64_t(b.time)),
            Value(wire(percent, 2)) };
        // The order matches the columns MA3, MA2, MA1, so MA1 is the five-bar average. The test i
        // + 1 >= period keeps average from reaching before the first bar.
        for (size_t period : { size_t(30), size_t(10), size_t(5) })
            row.push_back(optional(i + 1 >= period ? average(close, i, period) : NAN, decimals));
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
    // "513" is 0x201, the daily chart. Text that is no number reads as 0, which knownPeriod
    // refuses below.
    int64_t type = std::atoll(p.valueOr("type", "513").c_str());
    std::string techname = p.valueOr("techname");
    if (!knownIndicator(techname))
        return SimReply::error("不支持的技术指标");
    int count = std::atoi(p.valueOr("count", std::to_string(kDefaultCount)).c_str());
    // An unreadable, zero or negative count becomes 1, not the default, which applies when the
    // parameter is missing.
    count = std::clamp(count, 1, kMostCount);
    if (!knownPeriod(type))
        return SimReply::error("K线周期错误");
    // Until install has run there is no market, and every code gets the answer for an unknown one.
    auto found = m_market ? m_market->findEntry(code) : std::nullopt;
    if (!found)
        return SimReply::error("股票代码不存在");
    const SimMarketUniverse& universe = m_market->universe();
    const SimInstrument& instrument = universe.instruments()[*found];
    // Before the exchanges opened there is no history: an empty chart.
    std::vector<Bar> bars = SimKLines::bars(universe, *found, type, count, request.receivedAt);
    // The instrument and the newest period's range.
    int decimals = instrument.decimals;
    RecordSetWriter base;
    base.addColumn(ColumnType::Text, "code").addColumn(ColumnType::Int32, "type").addColumn(ColumnType::Text, "techname").addColumn(ColumnType::Int32, "count")
        .addColumn(ColumnType::UnicodeText, "name").addColumn(ColumnType::Int32, "exchid").addColumn(ColumnType::Int32, "classid").addColumn(ColumnType::Fixed, "zgcj")
        .addColumn(ColumnType::Fixed, "zdcj");
    // The code is sent back without its suffix: "600000.SH" becomes "600000". count is the clamped
    // number, not the one received. The last bar is the newest, so its high and low give the
    // range.
    base.addRecord({ Value(code.substr(0, code.find('.'))), Value(type), Value(techname), Value(int64_t(count)), Value(instrument.name),
        Value(int64_t(instrument.market)), Value(int64_t(instrument.classid)), Value(wire(bars.empty() ? 0 : bars.back().high, decimals)),
        Value(wire(bars.empty() ? 0 : bars.back().low, decimals)) });
    return SimReply({ base, chartSet(bars, techname, size_t(count), decimals) });
}

// The handler keeps a pointer to this object, and answer keeps using the market, so both must live
// as long as requests are answered.
void SimKLines::install(BrokerSimulator& simulator)
{
    m_market = &simulator.market();
    simulator.addHandler(31000, 2, [this](const SimRequest& r) { return answer(r); });
}
