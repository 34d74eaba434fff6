#pragma once
// The simulated market: a universe of instruments made from a seed (Shanghai and Shenzhen indexes, A
// shares with their small-and-medium and ChiNext boards, B shares, funds and bonds; Hong Kong indexes and
// stocks and the Shanghai-Hong Kong connect listings of those stocks; global indexes by region), the
// industry, concept, area and index boards with their members, and prices, volumes and amounts that walk
// through each trading session of the clock's day, never leaving the daily limits.
// One seed and one wall time always give the same quotes; a frozen universe shows one fixed moment
// whatever the time. Thread-safe: quotes may be asked from any thread.
#include "sim/SimFundProfile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Market ids ("exchid") and type ids ("classid") of the quote replies.
namespace SimMarketId {
// OffExchange: an open-end fund whose digits an exchange listing already uses in its market (000001 the
// fund beside 000001 the Shenzhen share and the Shanghai index) is quoted under no exchange.
constexpr int OffExchange = 0, Shenzhen = 1, Shanghai = 2, HongKong = 3, NEEQ = 5, Connect = 6, Global = 9;
}
namespace SimClassId {
constexpr int Index = 2, AShare = 3, BShare = 4, Fund = 5, Bond = 6, SmallMedium = 9, ChiNext = 11,
              NEEQShare = 12, OpenFund = 100, HongKongShare = 108;
}
// Board categories, as the board list asks for them ("bklb").
namespace SimBoardCategory {
constexpr int Industry = 1000, Area = 2000, Index = 3000, Concept = 5000;
}

struct SimInstrument {
    std::string code;
    std::string name;
    std::string pycode;      // upper-case pinyin initials of the name
    int market { 0 };
    int classid { 0 };
    int decimals { 2 };      // price decimals, 0..3
    double limit { 0.1 };    // the daily limit as a share of the previous close
    double basePrice { 10 };
    double floatShares { 0 };
    double turnover { 0.01 }; // share of the float traded on an average day
    int region { 0 };        // global indexes: 1 America, 2 Europe, 3 Australia, 4 Asia, 5 Africa
    size_t priceOf { 0 };    // the instrument whose prices it shows: itself, or a connect listing's Hong Kong line
    bool hongKongHours { false };
    // How far a fund's value moves against a share's (1); none moves as its class does.
    std::optional<double> swing;
    int64_t lot { 100 };     // shares of a board lot
};

struct SimBoard {
    std::string id;
    std::string name;
    int category { 0 };
    std::vector<size_t> members; // instrument indexes
};

// One instrument's quote at one moment. Prices count units of 10^-decimals of the instrument.
struct SimQuote {
    size_t instrument { 0 };
    int64_t previousClose { 0 };
    int64_t open { 0 };
    int64_t high { 0 };
    int64_t low { 0 };
    int64_t latest { 0 };
    int64_t fiveMinutesAgo { 0 };
    int64_t limitUp { 0 };
    int64_t limitDown { 0 };
    double volume { 0 };      // shares
    double amount { 0 };      // money
    double innerVolume { 0 }; // traded at the bid
    double volumeRatio { 0 };
    double orderRatio { 0 };  // percent, -100..100
    double turnoverRate { 0 }; // percent of the float
    int32_t date { 0 };        // yyyymmdd of the trading day shown
    int32_t secondOfDay { 0 }; // Beijing wall time of the quote's step, seconds after midnight
    int32_t step { 0 };        // steps of trading time since the open
    // The change percent where the price's units are too coarse to give it (an open-end fund's net value).
    std::optional<double> changePercent;
};

// One trading day of an instrument, whole or up to a step: prices in units of 10^-decimals, volume in
// shares, amount in money.
struct SimDay {
    int64_t day { 0 };  // trading days since 1970
    int32_t date { 0 }; // yyyymmdd
    int64_t previousClose { 0 };
    int64_t open { 0 };
    int64_t high { 0 };
    int64_t low { 0 };
    int64_t close { 0 };
    double volume { 0 };
    double amount { 0 };
};

// The trades of whole minutes of one session's trading time, labelled with the minute it ends on; its
// previous close is the bar's before it (the previous day's close for the first of a day).
struct SimMinuteBar : SimDay {
    int hhmm { 0 };
};

// The five-level book around a quote: prices in units of 10^-decimals (0 where a level lies beyond the
// daily limit), volumes in shares. Level 0 is the best.
struct SimBook {
    int64_t bid[5] {};
    int64_t ask[5] {};
    int64_t bidVolume[5] {};
    int64_t askVolume[5] {};
};

// A fund's net value as it is published after a trading day: the latest and the one before.
struct SimNetValue {
    int32_t date { 0 }; // yyyymmdd of the latest
    double latest { 0 };
    double previous { 0 };
};

// A fund house of the universe: its transfer-agent code and names.
struct SimFundHouse {
    const char* taCode;
    const char* prefix; // what its funds' names start with
    const char* name;
    const char* fullName;
};

class SimMarketUniverse {
public:
    static constexpr uint64_t kDefaultSeed = 20160615;
    // The moment a frozen universe shows: 2016-06-15 10:45 in Beijing.
    static constexpr double kFrozenTime = 1465958700;
    // Prices move in steps of this many seconds of trading time.
    static constexpr int kStepSeconds = 30;

    explicit SimMarketUniverse(uint64_t seed = kDefaultSeed, bool frozen = false);

    // Where a wall time falls for an instrument: the trading day (SimCalendar's count) and the step of
    // trading time reached, every step of the day once it is over.
    struct Moment {
        int64_t day { 0 };
        int step { 0 };
        // Before the first session of a trading day: the day shown is the last one, whole, and the limits
        // are the coming session's.
        bool beforeOpen { false };
        // The mainland's opening call has matched (09:25-09:30): the day shows its opening price, timed
        // at the match, until trading starts.
        bool openingCall { false };
    };

    uint64_t seed() const { return m_seed; }
    bool frozen() const { return m_frozen; }
    const std::vector<SimInstrument>& instruments() const { return m_instruments; }
    const std::vector<SimBoard>& boards() const { return m_boards; }
    // Every fund: open-end (money-market ones among them), listed on an exchange, and the cash
    // products, in code order. Fund codes are a namespace of their own: a fund may share its digits with
    // a share, so fund look-ups go through fund(), never find().
    const std::vector<SimFundProfile>& funds() const { return m_funds; }
    const SimFundProfile* fund(std::string_view code) const;
    static const std::vector<SimFundHouse>& fundHouses();
    // A fund's net value of a trading day, to four decimals, and the values published by a wall time
    // (the previous trading day's, the frozen moment's when frozen).
    double netValue(size_t instrument, int64_t day) const;
    SimNetValue publishedNetValue(size_t instrument, double time) const;

    // The instrument of a code in a market; without a market, the first listing of the code.
    std::optional<size_t> find(std::string_view code, std::optional<int> market = std::nullopt) const;
    const SimBoard* board(std::string_view id) const;

    // The quote of an instrument at a wall time (the frozen moment when frozen). An open-end fund's is its
    // published net value (to the price's three decimals, its change percent from all four): the latest as
    // price, open, high and low, the one before as previous close, no trades.
    SimQuote quote(size_t instrument, double time) const;
    // The quote at a wall time even in a frozen universe, for the intraday history that leads up to the
    // frozen moment.
    SimQuote quoteAtWallTime(size_t instrument, double time) const;
    std::vector<SimQuote> quotes(double time) const;
    // The quotes of the newest `count` steps of the instrument's day up to a wall time, newest first.
    std::vector<SimQuote> recentSteps(size_t instrument, double time, int count) const;
    // The book at the quote's step: the best bid at the latest price, the best ask one price unit above,
    // volumes in whole lots that depend only on the seed, the instrument and the step. A Hong Kong share's
    // has its best level only, the ask one step of the exchange's table above; an open-end fund's is empty.
    // Every reply that shows levels shows these.
    SimBook book(const SimQuote& quote) const;
    // The quote's moment as the servers write it: "yyyymmddHHMMSS".
    static std::string lastUpdateText(const SimQuote& quote);

    // The time the market shows for a wall time: the frozen moment when frozen.
    double marketTime(double time) const { return m_frozen ? kFrozenTime : time; }
    // The moment of an instrument's price path at a wall time (the frozen moment when frozen).
    Moment moment(size_t instrument, double time) const;
    // A trading day of the instrument's path up to the moment's step. Whole past days cost a few random
    // numbers, so long histories stay cheap; the day's intraday path meets the same open, high, low,
    // close and volume.
    SimDay day(size_t instrument, Moment moment) const;
    // The day's bars of `minutes` of trading time each up to the moment's step, oldest first; a session's
    // last bar may be shorter, and the bar in progress ends on the moment's step.
    std::vector<SimMinuteBar> minuteBars(size_t instrument, Moment moment, int minutes) const;
    // yyyymmdd of a trading day, and the trading day of a yyyymmdd (a day without trading
    // gives the trading day before it).
    static int32_t dateOf(int64_t tradingDay);
    static int64_t tradingDayOf(int32_t date);
    // The close of an instrument's trading day (that of a yyyymmdd, a day without trading giving the one
    // before it) as its day K-line shows it once the day is over, in money.
    double closeOf(size_t instrument, int32_t date) const;
    // "yyyy-MM-dd HH:mm:ss" of a wall time in Beijing, and the wall time its Beijing day began.
    static std::string beijingTimeText(double time);
    static double beijingDayStart(double time);

private:
    struct DayPath;
    // A step's figures of a day path: the day's high and low so far, and its volume, amount and inner
    // volume so far.
    struct StepFigures {
        int64_t high { 0 };
        int64_t low { 0 };
        double volume { 0 };
        double amount { 0 };
        double inner { 0 };
    };
    // A day path keeps the figures before every this many steps, so a step's are a short sum away.
    static constexpr int kCheckpointSteps = 32;
    static StepFigures figuresAt(const DayPath& path, int step);
    // The shares a step traded; the figures after one step more.
    static double tradedAt(const DayPath& path, int step);
    static void addStep(const DayPath& path, int step, StepFigures& figures);

    void build();
    // How far an instrument moves against a share: its swing, else by its class (an index by `indexScale`).
    static double scaleOf(const SimInstrument& instrument, double indexScale, double shareScale);
    Moment momentOf(const SimInstrument& instrument, double time, bool applyFrozen = true) const;
    SimQuote quoteAt(size_t instrument, double time, bool applyFrozen) const;
    SimQuote quoteOfStep(size_t instrument, Moment moment) const;
    int stepsPerDay(const SimInstrument& instrument) const;
    double anchor(size_t instrument, int64_t day) const;
    // The close the day's anchor gives, before the day's limits hold it.
    int64_t anchorCloseOf(size_t instrument, int64_t day) const;
    // A whole day without walking its steps, and the limits of a day after a close.
    SimDay summaryOf(size_t instrument, int64_t day) const;
    std::pair<int64_t, int64_t> limitsOf(size_t instrument, int64_t previousClose) const;
    // A price of the instrument on its market's steps: Hong Kong shares move on the exchange's step table.
    int64_t onSteps(size_t instrument, int64_t units) const;
    // The units from a price on the instrument's steps to the next one up.
    int64_t stepAbove(size_t instrument, int64_t units) const;
    std::shared_ptr<const DayPath> path(size_t instrument, int64_t day) const;
    std::shared_ptr<const DayPath> makePath(size_t instrument, int64_t day) const;

    uint64_t m_seed;
    bool m_frozen;
    std::vector<SimInstrument> m_instruments;
    std::vector<SimBoard> m_boards;
    std::vector<SimFundProfile> m_funds;
    std::map<std::pair<std::string, int>, size_t> m_byCode;
    std::map<std::string, size_t, std::less<>> m_firstListing; // each code's first instrument

    // Day paths of the last days asked for, by day then instrument.
    mutable std::mutex m_mutex;
    mutable std::map<int64_t, std::vector<std::shared_ptr<const DayPath>>> m_paths;
};
