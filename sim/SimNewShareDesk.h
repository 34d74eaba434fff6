#pragma once
// The demo customer's new-share desk, beside the trade book whose cash and holdings it pays from: the
// day's issues (500/902), the day's quota per market (901), the subscription (900 with "bsflag=B", which
// the credit book's one handler of 900 hands here, and the one-tap order 403), a new share's most that
// may be subscribed (the credit book's 500/4 asks here), the allotment numbers (23), the results (903),
// the winnings with what is due (920) and the give-up (921).
// A subscription runs the exchanges' course from its day T: it holds no cash; its allotment numbers, one
// per unit, are listed from the next trading day; on T+2 it is drawn (from the market's seed, so one state
// file and seed always give the same draw) and listed in 903 won or not, as drawn; a win is listed in 920
// and may be given up in whole units until 16:00 of T+2, when what is due is taken from the usable cash
// in whole units as far as it goes (a line "新股中签缴款" in the cash journal), the rest lapses, and the
// paid shares join the holdings at the issue price, unsellable (the issues do not list within the
// simulator's days).
// Each step is worked out from the subscription's own dates and the clock before every answer that shows
// orders, holdings or cash, and noted on the subscription, so it happens once whatever days the
// simulator ran or was restarted on. Each subscription is also one of the day's orders of the trade book
// (500/15), cancellable until the close of its day.
// Thread-safe; lock order: this desk, then the trade book.
#include "platform/foundation/Value.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"
#include "sim/SimTradeBook.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class BrokerSimulator;
class SimMarket;
class SimTradeAccounts;

class SimNewShareDesk {
public:
    // An issue of the day; "market" is its exchange's trade market ("0" Shenzhen, "1" Shanghai), as the
    // shareholder accounts carry it. A convertible bond (`bond`) needs no market-value quota.
    struct NewShare {
        std::string code;
        std::string name;
        std::string market;
        double price { 0 };
        int64_t highAmount { 0 };
        int64_t lowAmount { 0 };
        int64_t buyUnit { 0 };
        bool bond { false };
    };
    // A subscription and how far its course has run: `won` is -1 until its draw, then the quantity won
    // (0 for none; a seeded one may carry it before, shown from its day of draw only); `settled` once its
    // payment moment passed, with what was `paid` and what `lapsed`.
    struct Subscription {
        std::string contract;
        std::string code;
        std::string name;
        std::string market;
        std::string secuid;
        double price { 0 };
        int64_t qty { 0 };
        int64_t unit { 1 };
        bool bond { false };
        std::string date {};
        std::string time {};
        std::string firstNumber {};
        // The one-tap order's price as the server read it: a number, or "市价委托" for the market price.
        std::string priceText {};
        // Cancelled on its day (its order in the trade book was withdrawn): it runs no further.
        bool withdrawn { false };
        int64_t won { -1 };
        int64_t givenUp { 0 };
        bool settled { false };
        int64_t paid { 0 };
        int64_t lapsed { 0 };

        int64_t numbers() const { return unit > 0 ? qty / unit : 0; }
        // What of the win is still to be paid, or was kept.
        int64_t kept() const { return won > 0 ? won - givenUp : 0; }
    };

    static constexpr const char* kNotNewShare = "该证券不是当日新股";
    static constexpr const char* kMarketPriceText = "市价委托";
    static constexpr const char* kOverQuota = "申购数量超过可申购额度";
    static constexpr const char* kOverUpperLimit = "申购数量超过申购上限";
    static constexpr const char* kTwice = "该新股已申购，不能重复申购";
    static constexpr const char* kClosed = "当前不是申购时间";
    static constexpr const char* kNoNewShareQuote = "错误行情结果集";
    static constexpr const char* kNoWinning = "无此中签记录";
    static constexpr const char* kGiveUpClosed = "中签缴款已完成，不能放弃";
    static constexpr const char* kBadGiveUp = "放弃数量不正确";
    static constexpr const char* kGiveUpOverWon = "放弃数量超过剩余中签数量";
    // The cash journal's line of a payment.
    static constexpr const char* kPaymentSummary = "新股中签缴款";
    // The moment of T+2 ("HHmmss", Beijing) at which what is due is paid or lapses.
    static constexpr const char* kPayTime = "160000";

    SimNewShareDesk(SimTradeAccounts& accounts, SimTradeBook& book, const SimMarket& market)
        : m_accounts(accounts), m_book(book), m_market(market) { }
    void install(BrokerSimulator& simulator);
    // Runs after every answer of the desk, with no lock held: the state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

    // Settings; change them while no request is in flight.
    // The chance that a subscription wins anything at its draw (one or two units then).
    double winningChance { 0.5 };

    // The day's issues; an empty list makes an empty day.
    void setNewShares(std::vector<NewShare> shares);
    std::vector<NewShare> newShares();
    std::optional<NewShare> newShareOfCode(const std::string& code);
    // The day's market-value quota of a market ("exchange_type" 0 Shenzhen, 1 Shanghai): what each of its
    // issues may take that day, whatever else was subscribed.
    void setQuota(const std::string& exchange, int64_t amount);
    int64_t quota(const std::string& exchange) const;
    // The most of an issue one subscription may take: its upper limit, and for a share the day's quota.
    int64_t maximumOf(const NewShare& share) const;
    // Every subscription with its course run to the clock.
    std::vector<Subscription> subscriptions();
    // Puts subscriptions on the desk as they stand (tests and demos of earlier days); the desk's whole list
    // replaced (none: no new share in its course, for tests that follow the cash of other desks).
    void addSubscription(Subscription subscription);
    void setSubscriptions(std::vector<Subscription> subscriptions);

    // The trading days of a subscription's course: its numbers, its draw, and the moment of payment.
    static std::string numbersDate(const Subscription& subscription);
    static std::string drawDate(const Subscription& subscription);
    static double paymentTime(const Subscription& subscription);

    // Runs the course of every subscription up to the clock; true when anything moved.
    bool settle();
    // The functions of the desk (900, 901, 902, 23, 903, 920, 921, 403).
    SimReply answer(const SimRequest& request, int subFunction);
    // 500/4 and 5 for a new share of the day (the most that may be subscribed, none to sell); the quote
    // error set for another code asked with "entrust_prop=3"; nothing for the others.
    std::optional<SimReply> information(const SimRequest& request, bool sale);

    // Forgets the desk, so the next use fills it again from the clock's day.
    void reset();
    // The desk as a dictionary of record lists (for the state file), and the desk put back from one;
    // false (the desk as it was) when it does not read as a desk.
    Value state();
    bool setState(const Value& state);
    // Takes what a trade book of an older state file kept of the new shares ("newShare", "subscription",
    // "winning", "counters"), when it kept any.
    void takeOlderBook(const Value& tradeBook);

private:
    SimReply subscribe(const SimRequest& request);
    SimReply oneTapOrder(const SimRequest& request);
    SimReply giveUp(const SimRequest& request);
    // The checks and the record of a subscription (lock held); the answer names its contract number under
    // `contractField`.
    SimReply take(const NewShare& share, const std::string& secuid, int64_t qty, const char* contractField, std::string priceText, double price);
    // The quantity won at the draw, from the market's seed and the subscription itself.
    int64_t draw(const Subscription& subscription) const;
    // Pays what is due from the account's usable cash (both locks held).
    void pay(Subscription& subscription, SimTradeBook::Account& account);
    bool settleLocked();
    void fill();
    const NewShare* issueOf(const std::string& code) const;
    // The day's issue of a code, ordered on the market id the request names (1 Shenzhen, 2 Shanghai), with
    // the course run to the clock first; else the refusal (lock held).
    std::variant<NewShare, SimReply> issueOnMarket(const std::string& code, const std::string& marketId);
    // The day's trading session has not closed on a trading day.
    static bool subscribing(double time);

    SimTradeAccounts& m_accounts;
    SimTradeBook& m_book;
    const SimMarket& m_market;
    std::function<void()> m_afterAnswer;
    mutable std::mutex m_mutex;
    bool m_filled { false };
    bool m_issuesSet { false };
    std::vector<NewShare> m_newShares;
    int64_t m_quota[2] { 15000, 22000 };
    std::vector<Subscription> m_subscriptions;
    int m_nextContract { 8001 };
    int64_t m_nextAllotment { 100000001 };
};
