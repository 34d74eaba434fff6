#pragma once
// The one exchange every order function of the simulator goes through (A-share, credit and new-share
// orders, and the fund and Hong Kong orders built on them): an instrument's trading terms at the clock
// (price unit, the day's limits, best bid and ask, board lot), the checks an order meets before it is
// taken, whether a limit order trades at once and at what price, and the fees of a deal as the
// simulator's configuration sets them, and the trading hours of each market: an order deals at once
// only while its market's continuous session runs; before it, in an auction or a lunch break it rests,
// and after the close or on a day without trading it is refused. Hong Kong shares are priced on the
// exchange's step table, whose step depends on the price's band, and trade in their own board lots. It
// only reads the universe; set the fees before serving.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    // Where a market's trading day stands at a moment (Beijing time): before its first session, in the
    // opening auction, after the mainland's opening call matched (09:25-09:30: orders are taken and rest
    // until the open), trading, in the lunch break, in the mainland's closing call (14:57-15:00: orders
    // are taken and rest until it matches at 15:00), or closed (after the close, or a day without trading).
    enum class Session { BeforeOpen, Auction, OpeningMatched, Trading, Break, ClosingCall, Closed };
    struct Terms {
        double tick { 0.01 };
        double limitUp { 0 };
        double limitDown { 0 };
        double bid { 0 };
        double ask { 0 };
        int64_t lot { 100 };
        bool shanghai { false };
        // Priced on the Hong Kong step table (`tick` is then the step at the current price) and sized
        // in board lots of `lot` shares, odd lots only for sale.
        bool hongKong { false };
        Session session { Session::Trading };
    };
    // One band of the Hong Kong step table: prices from `from` (inclusive) to `to` (exclusive) move by `step`.
    struct PriceBand {
        double from;
        double to;
        double step;
    };

    // The terms of a universe instrument at the clock, or at a wall time: its price unit, the day's limits
    // (before the open the coming session's), the best levels, its market's session.
    static Terms termsOf(const SimMarketUniverse& universe, size_t instrument);
    static Terms termsAt(const SimMarketUniverse& universe, size_t instrument, double time);
    // Why an order cannot be taken as priced and sized: its market is closed, the price is off the price
    // unit (or the Hong Kong step of its band) or outside the day's limits, or the size is no whole number
    // of lots; nothing when it can. A Hong Kong odd-lot order gives `oddPart`, the shares of the holding
    // beyond its whole lots that are free to sell: it only sells, less than a lot, and no more than those.
    static std::optional<std::string> refusal(const Terms& terms, bool buy, double price, int64_t qty,
        std::optional<int64_t> oddPart = std::nullopt);
    // The price a limit order trades at on arrival: while the market trades, a buy at or above the best
    // ask trades at the ask, a sale at or below the best bid at the bid; nothing when it rests.
    static std::optional<double> tradePrice(const Terms& terms, bool buy, double limit);
    // Whether the market has come to a resting order's price, so that it trades at that price.
    static bool crossed(const Terms& terms, bool buy, double limit) { return tradePrice(terms, buy, limit).has_value(); }

    // When and at what a resting order deals: the first moment from `since` (when it was placed) to
    // `until` (wall times) at which its market comes to its limit. On the mainland one taken before 09:25
    // meets the opening call, which matches at 09:25:00 at the opening price; one still open at 14:57 meets
    // the closing call, which matches at 15:00:00 at the closing price; each deals there at that price if
    // its limit reaches it. In Hong Kong one that waited through the pre-opening session takes the opening
    // price at the open. In continuous trading it takes the best opposite price of the moment; never a
    // price worse than its limit, never while the market is shut. Judged by the market's own moments (a
    // frozen universe's one moment); the deal's time is a wall time, never before `since`. Nothing when
    // the market does not come to it by `until` or its day closes first.
    // `walked` is the order's own note of how far its day has been looked at (0: not yet): the walk goes on
    // from there and moves it to `until`, so each moment of an order's day is looked at once however often
    // the books are asked.
    struct Deal {
        double price { 0 };
        double time { 0 };
    };
    static std::optional<Deal> restingDeal(const SimMarketUniverse& universe, size_t instrument, bool buy, double limit, double since,
        double until, double& walked);
    // Whether a walk that reached `walked` has nothing new to look at by `until` (the market has not moved a
    // price step since): the books ask it first, before they look the order's stock up.
    static bool walkedThrough(const SimMarketUniverse& universe, double walked, double until);
    // Why a cancel of an order of the instrument is not taken at a wall time: the mainland's calls take no
    // cancel in their last minutes (09:20-09:25 and 14:57-15:00); nothing when it is taken.
    static std::optional<std::string> cancelRefusal(const SimMarketUniverse& universe, size_t instrument, double time);
    // Whether an order placed at `since` has lapsed by `until`: its market's close of that day has passed
    // (by the market's moments). Every book lapses what is still open so, and refuses its cancel.
    static bool closedSince(const SimMarketUniverse& universe, size_t instrument, double since, double until);
    // The wall time of a Beijing day "yyyyMMdd" and time "HHmmss" (0 when the day does not read), and a
    // wall time's Beijing day and time in those forms.
    static double wallTimeOf(const std::string& day, const std::string& time);
    static std::string dayText(double time);
    static std::string timeText(double time);

    // The session of a market at a wall time: Hong Kong hours (pre-opening auction from 09:00, trading
    // 09:30-12:00 and 13:00-16:00) or the mainland's (opening call 09:15-09:25, matched until 09:30,
    // trading 09:30-11:30 and 13:00-14:57, closing call 14:57-15:00), on trading days only.
    static Session sessionAt(bool hongKongHours, double time);

    // The Hong Kong step table, lowest band first; the step of a price (0 below the first band and from
    // the last band's end up); and prices counted in units of 10^-decimals put on the table: the nearest
    // price on its band's step, and the next price on the table above or below (0 below the lowest).
    static const std::vector<PriceBand>& hongKongBands();
    static double hongKongStep(double price);
    static int64_t onHongKongStep(int64_t units, int decimals);
    static int64_t hongKongStepUp(int64_t units, int decimals);
    static int64_t hongKongStepDown(int64_t units, int decimals);
    // The refusal of a Hong Kong price off the step of its band, naming the step.
    static std::string hongKongOffStep(double step);

    // A sum of money to the fen: every amount the books keep is whole cents.
    static double fen(double value);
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
    static constexpr const char* kNoOddLot = "没有可卖出的碎股";
    // The refusal of an odd-lot sale of more than the holding's free odd part, naming that part.
    static std::string oddLotOver(int64_t oddPart);
    static constexpr const char* kOutsideHours = "非交易时间，不能委托";
    static constexpr const char* kLapsed = "该委托已收市失效，不能撤单";
    static constexpr const char* kNoCancelInCall = "集合竞价撮合时段（09:20-09:25、14:57-15:00）不接受撤单";
};
