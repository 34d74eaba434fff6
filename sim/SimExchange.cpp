#include "sim/SimExchange.h"

#include "network/BoardLot.h"
#include "platform/foundation/Clock.h"
#include "sim/SimMarketUniverse.h"

#include <cmath>

namespace {

double fen(double value) { return std::round(value * 100) / 100; }

}

SimExchange::Terms SimExchange::termsOf(const SimMarketUniverse& universe, size_t instrument)
{
    const auto& listed = universe.instruments()[instrument];
    const double unit = std::pow(10.0, -listed.decimals);
    auto quote = universe.quote(instrument, Clock::current().now());
    auto book = universe.book(quote);
    Terms terms;
    terms.tick = unit;
    terms.limitUp = static_cast<double>(quote.limitUp) * unit;
    terms.limitDown = static_cast<double>(quote.limitDown) * unit;
    terms.bid = static_cast<double>(book.bid[0]) * unit;
    terms.ask = static_cast<double>(book.ask[0]) * unit;
    terms.lot = kBoardLotShares;
    terms.shanghai = listed.market == SimMarketId::Shanghai;
    return terms;
}

SimExchange::Terms SimExchange::hongKongTermsOf(const SimMarketUniverse& universe, size_t instrument, int64_t lot)
{
    Terms terms = termsOf(universe, instrument);
    terms.limitUp = 0;
    terms.limitDown = 0;
    terms.lot = lot;
    terms.shanghai = false;
    return terms;
}

std::optional<std::string> SimExchange::boardLotRefusal(bool oddLot, bool buy, int64_t qty, int64_t lot)
{
    if (lot <= 0)
        return std::nullopt;
    if (oddLot)
        return !buy && qty > 0 && qty < lot ? std::nullopt : std::optional<std::string>(kNotOddLot);
    return qty > 0 && qty % lot == 0 ? std::nullopt : std::optional<std::string>(kNotBoardLots);
}

std::optional<std::string> SimExchange::refusal(const Terms& terms, bool buy, double price, int64_t qty)
{
    if (!(price > 0))
        return std::string(kBadPrice);
    // Prices are compared in units of the tick, so 13.28 and 13.280 are the same and 13.2812 is not one.
    const double units = price / terms.tick;
    if (std::fabs(units - std::round(units)) > 1e-6)
        return std::string(kOffTick);
    const double half = terms.tick / 2;
    if ((terms.limitUp > 0 && price > terms.limitUp + half) || price < terms.limitDown - half)
        return std::string(kOutsideLimits);
    if (buy && terms.lot > 0 && qty % terms.lot != 0)
        return std::string(terms.lot == kBoardLotShares ? kNotLots : kNotUnits);
    return std::nullopt;
}

std::optional<double> SimExchange::tradePrice(const Terms& terms, bool buy, double limit)
{
    const double half = terms.tick / 2;
    if (buy && terms.ask > 0 && limit > terms.ask - half)
        return terms.ask;
    if (!buy && terms.bid > 0 && limit < terms.bid + half)
        return terms.bid;
    return std::nullopt;
}

double SimExchange::amountOf(double price, int64_t qty) { return fen(price * static_cast<double>(qty)); }

SimExchange::Charges SimExchange::charges(bool shanghai, bool sale, double amount) const
{
    Charges charged;
    charged.commission = std::max(fees.minimumCommission, fen(amount * fees.commissionRate));
    charged.transferFee = shanghai ? fen(amount * fees.transferFeeRate) : 0;
    charged.stampDuty = sale ? fen(amount * fees.stampDutyRate) : 0;
    return charged;
}
