#include "sim/SimExchange.h"

#include "network/BoardLot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDateFormatter.h"
#include "sim/SimCalendar.h"
#include "sim/SimMarketUniverse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kBeijingOffsetSeconds = 8 * 3600;

// The step table in units of 10^-decimals (decimals 0 to 3), worked out once: each band's upper end and
// step. Quote paths ask for it at every step of every Hong Kong day.
struct BandUnits {
    int64_t to;
    int64_t step;
};
const std::vector<BandUnits>& bandUnits(int decimals)
{
    static const auto tables = [] {
        std::vector<std::vector<BandUnits>> all;
        for (int d = 0; d <= 3; ++d) {
            const double scale = std::pow(10.0, d);
            std::vector<BandUnits> table;
            for (auto& band : SimExchange::hongKongBands())
                table.push_back({ std::llround(band.to * scale), std::max<int64_t>(1, std::llround(band.step * scale)) });
            all.push_back(std::move(table));
        }
        return all;
    }();
    return tables[static_cast<size_t>(std::clamp(decimals, 0, 3))];
}

// The step (in units) of the band a price in units lies in; the last band's step beyond the table's end,
// so a walk never sticks there.
int64_t stepUnitsAt(int64_t units, int decimals)
{
    const auto& table = bandUnits(decimals);
    for (auto& band : table) {
        if (units < band.to)
            return band.step;
    }
    return table.back().step;
}

}

SimExchange::Session SimExchange::sessionAt(bool hongKongHours, double time)
{
    const double local = time + kBeijingOffsetSeconds;
    const auto day = static_cast<int64_t>(std::floor(local / 86400));
    const int second = static_cast<int>(local - static_cast<double>(day) * 86400);
    if (!SimCalendar::isTradingDay(day))
        return Session::Closed;
    auto at = [](int hours, int minutes) { return hours * 3600 + minutes * 60; };
    const int auction = hongKongHours ? at(9, 0) : at(9, 15);
    // Hong Kong's pre-opening session runs up to the open; the mainland's opening call matches at 09:25.
    const int matched = hongKongHours ? at(9, 30) : at(9, 25);
    const int lunch = hongKongHours ? at(12, 0) : at(11, 30);
    const int closingCall = hongKongHours ? at(16, 0) : at(14, 57);
    const int close = hongKongHours ? at(16, 0) : at(15, 0);
    if (second < auction)
        return Session::BeforeOpen;
    if (second < matched)
        return Session::Auction;
    if (second < at(9, 30))
        return Session::OpeningMatched;
    if (second < lunch)
        return Session::Trading;
    if (second < at(13, 0))
        return Session::Break;
    if (second < closingCall)
        return Session::Trading;
    return second < close ? Session::ClosingCall : Session::Closed;
}

const std::vector<SimExchange::PriceBand>& SimExchange::hongKongBands()
{
    static const std::vector<PriceBand> bands { { 0.01, 0.25, 0.001 }, { 0.25, 0.5, 0.005 }, { 0.5, 10, 0.01 }, { 10, 20, 0.02 },
        { 20, 100, 0.05 }, { 100, 200, 0.1 }, { 200, 500, 0.2 }, { 500, 1000, 0.5 }, { 1000, 2000, 1 }, { 2000, 5000, 2 },
        { 5000, 9995, 5 } };
    return bands;
}

double SimExchange::hongKongStep(double price)
{
    for (auto& band : hongKongBands()) {
        if (price > band.from - 1e-9 && price < band.to - 1e-9)
            return band.step;
    }
    return 0;
}

int64_t SimExchange::onHongKongStep(int64_t units, int decimals)
{
    const int64_t step = stepUnitsAt(units, decimals);
    // Every band's edges lie on the steps of both bands beside them, so rounding across an edge lands on it.
    return std::max<int64_t>(step, (units + step / 2) / step * step);
}

std::string SimExchange::hongKongOffStep(double step)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", step);
    return std::string(kOffTick) + "（该价位价差为" + text + "港元）";
}

int64_t SimExchange::hongKongStepUp(int64_t units, int decimals)
{
    const int64_t on = onHongKongStep(units, decimals);
    return on > units ? on : on + stepUnitsAt(on, decimals);
}

int64_t SimExchange::hongKongStepDown(int64_t units, int decimals)
{
    const int64_t on = onHongKongStep(units, decimals);
    if (on < units)
        return on;
    // The step below a band's lower edge is the band beneath's; nothing lies below the table's lowest price.
    const int64_t below = on - stepUnitsAt(on - 1, decimals);
    return below < std::llround(hongKongBands().front().from * std::pow(10.0, decimals)) ? 0 : below;
}

SimExchange::Terms SimExchange::termsOf(const SimMarketUniverse& universe, size_t instrument)
{
    return termsAt(universe, instrument, Clock::current().now());
}

SimExchange::Terms SimExchange::termsAt(const SimMarketUniverse& universe, size_t instrument, double time)
{
    const auto& listed = universe.instruments()[instrument];
    const double unit = std::pow(10.0, -listed.decimals);
    auto quote = universe.quote(instrument, time);
    auto book = universe.book(quote);
    Terms terms;
    terms.tick = unit;
    terms.limitUp = static_cast<double>(quote.limitUp) * unit;
    terms.limitDown = static_cast<double>(quote.limitDown) * unit;
    terms.bid = static_cast<double>(book.bid[0]) * unit;
    terms.ask = static_cast<double>(book.ask[0]) * unit;
    terms.lot = kBoardLotShares;
    terms.shanghai = listed.market == SimMarketId::Shanghai;
    terms.session = sessionAt(listed.hongKongHours, universe.marketTime(time));
    if (listed.classid == SimClassId::HongKongShare) {
        // No daily limits in Hong Kong; the step is the band's at the current price.
        terms.hongKong = true;
        terms.tick = hongKongStep(static_cast<double>(quote.latest) * unit);
        terms.limitUp = 0;
        terms.limitDown = 0;
        terms.lot = listed.lot;
    }
    return terms;
}

std::string SimExchange::oddLotOver(int64_t oddPart)
{
    return "碎股卖出数量超过可卖碎股数量（可卖碎股" + std::to_string(oddPart) + "股）";
}

std::optional<std::string> SimExchange::refusal(const Terms& terms, bool buy, double price, int64_t qty, std::optional<int64_t> oddPart)
{
    if (terms.session == Session::Closed)
        return std::string(kOutsideHours);
    if (!(price > 0))
        return std::string(kBadPrice);
    const double tick = terms.hongKong ? hongKongStep(price) : terms.tick;
    if (!(tick > 0))
        return std::string(kBadPrice);
    // Prices are compared in units of the tick, so 13.28 and 13.280 are the same and 13.2812 is not one.
    const double units = price / tick;
    if (std::fabs(units - std::round(units)) > 1e-6)
        return terms.hongKong ? hongKongOffStep(tick) : std::string(kOffTick);
    const double half = terms.tick / 2;
    if ((terms.limitUp > 0 && price > terms.limitUp + half) || price < terms.limitDown - half)
        return std::string(kOutsideLimits);
    if (terms.hongKong && terms.lot > 0) {
        // A board-lot order is whole lots either way; an odd-lot order only sells less than a lot, out of
        // the shares the holding has beyond its whole lots.
        if (oddPart) {
            if (buy || qty <= 0 || qty >= terms.lot)
                return std::string(kNotOddLot);
            if (*oddPart <= 0)
                return std::string(kNoOddLot);
            return qty > *oddPart ? std::optional<std::string>(oddLotOver(*oddPart)) : std::nullopt;
        }
        return qty > 0 && qty % terms.lot == 0 ? std::nullopt : std::optional<std::string>(kNotBoardLots);
    }
    if (buy && terms.lot > 0 && qty % terms.lot != 0)
        return std::string(terms.lot == kBoardLotShares ? kNotLots : kNotUnits);
    return std::nullopt;
}

std::optional<double> SimExchange::tradePrice(const Terms& terms, bool buy, double limit)
{
    if (terms.session != Session::Trading)
        return std::nullopt;
    const double half = terms.tick / 2;
    if (buy && terms.ask > 0 && limit > terms.ask - half)
        return terms.ask;
    if (!buy && terms.bid > 0 && limit < terms.bid + half)
        return terms.bid;
    return std::nullopt;
}

namespace {

constexpr int kOpen = 9 * 3600 + 30 * 60;
constexpr int kOpeningCallMatch = 9 * 3600 + 25 * 60;
constexpr int kClosingCallMatch = 15 * 3600;
constexpr double kStep = SimMarketUniverse::kStepSeconds;

// The price step a market time lies in: two moments of one step show one price, in one session (every
// session starts on a step).
double stepOf(double marketTime) { return std::floor(marketTime / kStep); }

}

std::optional<SimExchange::Deal> SimExchange::restingDeal(const SimMarketUniverse& universe, size_t instrument, bool buy, double limit,
    double since, double until, double& walked)
{
    const bool hongKongHours = universe.instruments()[universe.instruments()[instrument].priceOf].hongKongHours;
    // The walk goes on where the last one stopped: every moment before it was looked at then.
    const double from = std::max(since, walked);
    const double start = universe.marketTime(from);
    const double end = universe.marketTime(until);
    if (walked > since && walkedThrough(universe, walked, until))
        return std::nullopt;
    walked = std::max(walked, until);
    const double unit = std::pow(10.0, -universe.instruments()[instrument].decimals);
    const double half = (hongKongHours ? hongKongStep(limit) : unit) / 2;
    auto reaches = [&](double price) { return buy ? limit > price - half : limit < price + half; };
    auto dealAt = [&](double price, double t) { return Deal { price, from + (t - start) }; };
    // Hong Kong: an order that was there before the open takes the opening price at the open.
    bool waitedForOpen = false;
    double t = start;
    // Prices move in steps of the universe's step seconds; a day has fewer than this many of them.
    for (int guard = 0; t <= end && guard < 4096; ++guard) {
        const Session session = sessionAt(hongKongHours, t);
        const double dayStart = SimMarketUniverse::beijingDayStart(t);
        switch (session) {
        case Session::BeforeOpen:
        case Session::Auction:
            if (hongKongHours) {
                waitedForOpen = true;
                t = dayStart + kOpen;
                continue;
            }
            // The opening call matches once, at 09:25:00, at the day's opening price.
            if (dayStart + kOpeningCallMatch > end)
                return std::nullopt;
            t = dayStart + kOpeningCallMatch;
            if (const double open = static_cast<double>(universe.quote(instrument, t).open) * unit; reaches(open))
                return dealAt(open, t);
            t = dayStart + kOpen;
            continue;
        case Session::OpeningMatched:
            t = dayStart + kOpen;
            continue;
        case Session::Break:
            t = dayStart + 13 * 3600;
            continue;
        case Session::ClosingCall: {
            // The closing call matches once, at 15:00:00, at the day's closing price; what it leaves lapses.
            const double close = dayStart + kClosingCallMatch;
            if (close > end)
                return std::nullopt;
            if (const double price = static_cast<double>(universe.quote(instrument, close).latest) * unit; reaches(price))
                return dealAt(price, close);
            return std::nullopt;
        }
        case Session::Closed:
            return std::nullopt;
        case Session::Trading:
            break;
        }
        const Terms terms = termsAt(universe, instrument, t);
        std::optional<double> price;
        if (waitedForOpen && t < dayStart + kOpen + kStep) {
            const double open = static_cast<double>(universe.quote(instrument, t).open) * unit;
            if (reaches(open))
                price = open;
        }
        waitedForOpen = false;
        if (!price)
            price = tradePrice(terms, buy, limit);
        if (price)
            return dealAt(*price, t);
        t = (stepOf(t) + 1) * kStep;
    }
    return std::nullopt;
}

bool SimExchange::walkedThrough(const SimMarketUniverse& universe, double walked, double until)
{
    const double start = universe.marketTime(walked), end = universe.marketTime(until);
    return walked > 0 && end >= start && stepOf(start) == stepOf(end);
}

std::optional<std::string> SimExchange::cancelRefusal(const SimMarketUniverse& universe, size_t instrument, double time)
{
    if (universe.instruments()[universe.instruments()[instrument].priceOf].hongKongHours)
        return std::nullopt;
    const double at = universe.marketTime(time);
    const Session session = sessionAt(false, at);
    const double second = at - SimMarketUniverse::beijingDayStart(at);
    if ((session == Session::Auction && second >= 9 * 3600 + 20 * 60) || session == Session::ClosingCall)
        return std::string(kNoCancelInCall);
    return std::nullopt;
}

bool SimExchange::closedSince(const SimMarketUniverse& universe, size_t instrument, double since, double until)
{
    const bool hongKongHours = universe.instruments()[universe.instruments()[instrument].priceOf].hongKongHours;
    const double start = universe.marketTime(since);
    const double close = SimMarketUniverse::beijingDayStart(start) + (hongKongHours ? 16 : 15) * 3600;
    return universe.marketTime(until) >= close && start < universe.marketTime(until);
}

namespace {

NSDateFormatter beijingFormatter(const char* format)
{
    NSDateFormatter formatter(format);
    formatter.setTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
    return formatter;
}

}

double SimExchange::wallTimeOf(const std::string& day, const std::string& time)
{
    // Worked out by hand rather than through a date formatter: every book asks it for each open order at
    // every query.
    const std::string clock = time.size() == 6 ? time : std::string("000000");
    auto digits = [](const std::string& text, size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (day.size() != 8)
        return 0;
    const int year = digits(day, 0, 4), month = digits(day, 4, 2), date = digits(day, 6, 2);
    const int hours = digits(clock, 0, 2), minutes = digits(clock, 2, 2), seconds = digits(clock, 4, 2);
    if (year < 1 || month < 1 || month > 12 || date < 1 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kMonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (date > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return 0;
    const int64_t days = SimCalendar::civilDayOf(year, month, date);
    return static_cast<double>(days * 86400 + hours * 3600 + minutes * 60 + seconds) - kBeijingOffsetSeconds;
}

std::string SimExchange::dayText(double time) { return beijingFormatter("yyyyMMdd").stringFromDate(NSDate::dateWithTimeIntervalSince1970(time)); }

std::string SimExchange::timeText(double time) { return beijingFormatter("HHmmss").stringFromDate(NSDate::dateWithTimeIntervalSince1970(time)); }

double SimExchange::fen(double value) { return std::round(value * 100) / 100; }

double SimExchange::amountOf(double price, int64_t qty) { return fen(price * static_cast<double>(qty)); }

SimExchange::Charges SimExchange::charges(bool shanghai, bool sale, double amount) const
{
    Charges charged;
    charged.commission = std::max(fees.minimumCommission, fen(amount * fees.commissionRate));
    charged.transferFee = shanghai ? fen(amount * fees.transferFeeRate) : 0;
    charged.stampDuty = sale ? fen(amount * fees.stampDutyRate) : 0;
    return charged;
}
