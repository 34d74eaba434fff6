#pragma once
// The one exchange every order function of the simulator goes through (A-share, credit and new-share
// orders, and the fund and Hong Kong orders built on them): an instrument's trading terms at the clock
// (price unit, the day's limits, best bid and ask, board lot), the checks an order meets before it is
// taken, whether a limit order trades at once and at what price, and the fees of a deal as the
// simulator's configuration sets them. It only reads the universe; set the fees before serving.
#include <cstdint>
#include <optional>
#include <string>

class SimMarketUniverse;

class SimExchange {
public:
    // The broker's charges: commission on both sides with its minimum, the transfer fee of Shanghai
    // deals, stamp duty on sales. Rates are shares of the deal's amount.
    struct Fees {
        double commissionRate { 0.00025 };
        double minimumCommission { 5 };
        double transferFeeRate { 0.00001 };
        double stampDutyRate { 0.0005 };
    };
    // What one deal is charged, each part to the fen.
    struct Charges {
        double commission { 0 };
        double transferFee { 0 };
        double stampDuty { 0 };
        double total() const { return commission + transferFee + stampDuty; }
    };
    // An instrument's trading terms at one moment. A best bid or ask of 0 means nobody stands there (the
    // price sits at a daily limit).
    struct Terms {
        double tick { 0.01 };
        double limitUp { 0 };
        double limitDown { 0 };
        double bid { 0 };
        double ask { 0 };
        int64_t lot { 100 };
        bool shanghai { false };
    };

    // The terms of a universe instrument at the clock: its price unit, the day's limits, the best levels.
    static Terms termsOf(const SimMarketUniverse& universe, size_t instrument);
    // Why an order cannot be taken as priced and sized: off the price unit, outside the day's limits, or a
    // buy that is no whole number of lots; nothing when it can.
    static std::optional<std::string> refusal(const Terms& terms, bool buy, double price, int64_t qty);
    // The price a limit order trades at on arrival: a buy at or above the best ask trades at the ask, a
    // sale at or below the best bid at the bid; nothing when it rests.
    static std::optional<double> tradePrice(const Terms& terms, bool buy, double limit);
    // Whether the market has come to a resting order's price, so that it trades at that price.
    static bool crossed(const Terms& terms, bool buy, double limit) { return tradePrice(terms, buy, limit).has_value(); }

    // The terms of a Hong Kong share at the clock: the price unit it is quoted in (the universe's prices
    // walk on that unit, so an order at a shown price is always on it), no daily limits, its own board lot.
    static Terms hongKongTermsOf(const SimMarketUniverse& universe, size_t instrument, int64_t lot);
    // Why a Hong Kong order's size cannot be taken: a board-lot order ("HKN") must be whole lots, an odd-lot
    // order ("HKO") a sale of less than one lot.
    static std::optional<std::string> boardLotRefusal(bool oddLot, bool buy, int64_t qty, int64_t lot);

    // The deal's amount, price × quantity to the fen, and what it is charged.
    static double amountOf(double price, int64_t qty);
    Charges charges(bool shanghai, bool sale, double amount) const;

    Fees fees;

    static constexpr const char* kBadPrice = "委托价格不正确";
    static constexpr const char* kOffTick = "委托价格不符合最小价格变动单位";
    static constexpr const char* kOutsideLimits = "委托价格超出涨跌停限制";
    static constexpr const char* kNotLots = "买入数量必须为100股的整数倍";
    static constexpr const char* kNotUnits = "委托数量必须为申购单位的整数倍";
    static constexpr const char* kNotBoardLots = "委托数量必须为每手股数的整数倍";
    static constexpr const char* kNotOddLot = "零股委托只能卖出不足一手的股份";
};
