#include "sim/SimExchange.h"

#include "network/BoardLot.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDateFormatter.h"
#include "sim/SimMarketUniverse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double fen(double value) { return std::round(value * 100) / 100; }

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
    // 1970-01-01 was a Thursday: day + 3 counts from a Monday.
    const int64_t weekday = ((day + 3) % 7 + 7) % 7;
    if (weekday >= 5)
        return Session::Closed;
    auto at = [](int hours, int minutes) { return hours * 3600 + minutes * 60; };
    const int auction = hongKongHours ? at(9, 0) : at(9, 15);
    const int lunch = hongKongHours ? at(12, 0) : at(11, 30);
    const int close = hongKongHours ? at(16, 0) : at(15, 0);
    if (second < auction)
        return Session::BeforeOpen;
    if (second < at(9, 30))
        return Session::Auction;
    if (second < lunch)
        return Session::Trading;
    if (second < at(13, 0))
        return Session::Break;
    return second < close ? Session::Trading : Session::Closed;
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

std::optional<std::string> SimExchange::refusal(const Terms& terms, bool buy, double price, int64_t qty, bool oddLot)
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
        // A board-lot order is whole lots either way; an odd-lot order only sells less than a lot.
        if (oddLot)
            return !buy && qty > 0 && qty < terms.lot ? std::nullopt : std::optional<std::string>(kNotOddLot);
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

}

std::optional<SimExchange::Deal> SimExchange::restingDeal(const SimMarketUniverse& universe, size_t instrument, bool buy, double limit,
    double since, double until)
{
    const bool hongKongHours = universe.instruments()[universe.instruments()[instrument].priceOf].hongKongHours;
    const double start = universe.marketTime(since);
    const double end = universe.marketTime(until);
    const double unit = std::pow(10.0, -universe.instruments()[instrument].decimals);
    // An order that was there before the day's first session meets the opening call.
    bool waitedForOpen = false;
    double t = start;
    // Prices move in steps of the universe's step seconds; a day has fewer than this many of them.
    for (int guard = 0; t <= end && guard < 4096; ++guard) {
        const Session session = sessionAt(hongKongHours, t);
        const double dayStart = SimMarketUniverse::beijingDayStart(t);
        if (session == Session::BeforeOpen || session == Session::Auction) {
            waitedForOpen = true;
            t = dayStart + kOpen;
            continue;
        }
        if (session == Session::Break) {
            t = dayStart + 13 * 3600;
            continue;
        }
        if (session == Session::Closed)
            return std::nullopt;
        const Terms terms = termsAt(universe, instrument, t);
        std::optional<double> price;
        if (waitedForOpen && t < dayStart + kOpen + SimMarketUniverse::kStepSeconds) {
            const double open = static_cast<double>(universe.quote(instrument, t).open) * unit;
            const double half = terms.tick / 2;
            if (buy ? limit > open - half : limit < open + half)
                price = open;
        }
        waitedForOpen = false;
        if (!price)
            price = tradePrice(terms, buy, limit);
        if (price)
            return Deal { *price, since + (t - start) };
        t = std::floor(t / SimMarketUniverse::kStepSeconds) * SimMarketUniverse::kStepSeconds + SimMarketUniverse::kStepSeconds;
    }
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
    auto date = beijingFormatter("yyyyMMddHHmmss").dateFromString(day + (time.size() == 6 ? time : std::string("000000")));
    return date ? date->timeIntervalSince1970() : 0;
}

std::string SimExchange::dayText(double time) { return beijingFormatter("yyyyMMdd").stringFromDate(NSDate::dateWithTimeIntervalSince1970(time)); }

std::string SimExchange::timeText(double time) { return beijingFormatter("HHmmss").stringFromDate(NSDate::dateWithTimeIntervalSince1970(time)); }

double SimExchange::amountOf(double price, int64_t qty) { return fen(price * static_cast<double>(qty)); }

SimExchange::Charges SimExchange::charges(bool shanghai, bool sale, double amount) const
{
    Charges charged;
    charged.commission = std::max(fees.minimumCommission, fen(amount * fees.commissionRate));
    charged.transferFee = shanghai ? fen(amount * fees.transferFeeRate) : 0;
    charged.stampDuty = sale ? fen(amount * fees.stampDutyRate) : 0;
    return charged;
}
