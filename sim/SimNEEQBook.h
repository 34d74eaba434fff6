#pragma once
// The demo customer's NEEQ book, beside the trade book: its NEEQ holdings and the day's NEEQ orders, paid
// from and into the normal account's yuan in the trade book. It answers the NEEQ codes of 500/4 and 500/5
// (through the credit book's one handler of each), 500/104 an order ("entrust_prop" d limit, b fixed price, c
// fixed-price deal confirmation with "oppo_seatno" and "confer_no", e mutual-report confirmation also with
// "oppo_stkaccount"), 105 the day's orders (today's only), 106 a cancel ("entrust_no") and 107 the
// fixed-price reports (all, or one "stock_code"). The older share-transfer screens speak their own shapes to
// the same functions: 104 with "stkcode", "price", "qty", "market" and "secuid" and the trade password
// "trdpwd"; 105 by their link ("sign=bs_name", "action_in" 1 for the orders still cancellable); 106 with
// "ordersno" and "batch_flag"; 107 with "market=6", the market's intent quotes. Limit orders pass the one
// exchange's checks and deal when they meet the market; the others rest as reported. Whatever is still open
// at the close of its day lapses there, whichever kind it is, and an earlier day's order is in no list. Every
// request must carry a normal session.
// Thread-safe; lock order: this book, then the trade book.
#include "platform/foundation/Value.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"
#include "sim/SimTradeBook.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;
class SimTradeAccounts;

class SimNEEQBook {
public:
    struct Order {
        std::string ordersNo;
        std::string code;
        std::string name;
        std::string bs;   // "1" buy, "2" sale
        std::string prop; // a, b, c, d, e
        double price { 0 };
        int64_t qty { 0 };
        int64_t dealt { 0 };
        double frozen { 0 };
        std::string seat;
        std::string conferNo;
        std::string counterparty;
        std::string time; // HHmmss
        // "entrust_status": 2 reported, 8 dealt, 6 withdrawn, 9 refused.
        std::string status;
        // The day it was placed ("yyyyMMdd"; empty for an order of unknown day, which is not today's),
        // the time of a deal after it rested, and whether a limit order lapsed at the market's close.
        std::string date {};
        std::string dealTime {};
        bool lapsed { false };
        // The shares it holds back from its holding: a reported sale, until it deals, is cancelled or lapses.
        int64_t sharesHeld(const std::string&) const { return bs == "2" && status == "2" ? std::max<int64_t>(0, qty - dealt) : 0; }
        // The shares a buy dealt on `day` brought in: sellable from the next day (T+1).
        int64_t sharesBought(const std::string& day) const { return bs == "1" && status == "8" && date == day ? dealt : 0; }
        // How far a resting limit order's day has been looked at for a deal (a wall time; in memory only).
        double walked { 0 };
    };
    // A fixed-price report of the market: "6B" buy or "6S" sell.
    struct Report {
        std::string code;
        std::string name;
        std::string type;
        double price { 0 };
        int64_t amount { 0 };
        std::string seat;
        std::string conferNo;
        std::string recordStatus;
    };
    struct Stock {
        std::string code;
        std::string name;
        double price { 0 };
        size_t instrument { 0 };
    };

    SimNEEQBook(SimTradeAccounts& accounts, const SimMarket& market, SimTradeBook& book) : m_accounts(accounts), m_market(market), m_book(book) { }

    void install(BrokerSimulator& simulator);
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

    // The 500/4 (buy) or 500/5 (sale) answer for a NEEQ code; nothing for any other code.
    std::optional<SimReply> information(const SimRequest& request, bool sale);

    std::optional<Stock> stockOfCode(const std::string& code) const;
    std::vector<Stock> stocks(size_t count) const;
    std::vector<Order> orders();
    // Deals the resting limit orders the clock's price has come to, and lapses what its day's close left open.
    void dealCrossed();
    // The book's orders replaced (the later ones numbered after them).
    void setOrders(std::vector<Order> orders);
    std::vector<SimTradeBook::Holding> holdings();
    // The shares of a holding that may be sold now: its free shares less those its open sales hold back.
    int64_t sellable(const std::string& code);
    std::vector<Report> reports() const;
    // An intent quote of the share-transfer market: "~yxmmlb" 定价买入, 定价卖出, 意向买入 or 意向卖出.
    struct IntentQuote {
        std::string code;
        std::string name;
        std::string kind;
        double price { 0 };
        int64_t amount { 0 };
        std::string conferNo;
        std::string seat;
    };
    std::vector<IntentQuote> intentQuotes() const;
    // The next answer to a cancel is a body without a record set (once).
    bool undecodableCancel { false };
    void reset();
    Value state();
    bool setState(const Value& state);

    static constexpr const char* kUnknownStock = "证券代码不存在";
    static constexpr const char* kWrongAccount = "股东代码不正确";
    static constexpr const char* kBadProp = "委托属性错误";
    static constexpr const char* kNoCounterparty = "对方席位或成交约定号不能为空";
    static constexpr const char* kNoFunds = "可用资金不足";
    static constexpr const char* kNoShares = "可卖股份不足";
    static constexpr const char* kNotCancellable = "该委托已成交或已撤单，不能撤单";
    static constexpr const char* kUnknownOrder = "委托不存在";

private:
    SimReply answer(const SimRequest& request, int subFunction);
    SimReply order(const SimRequest& request);
    SimReply orderList() const;
    SimReply transferOrderList(bool cancellableOnly) const;
    SimReply intentQuoteList() const;
    SimReply cancel(const SimRequest& request);
    SimReply reportList(const SimRequest& request) const;
    void fill();
    void fillCrossed();
    // Deals the whole order at the price on the day, paying or taking the normal account's yuan.
    void deal(Order& order, double price, const std::string& day);
    // Withdraws a reported order, giving back the cash a buy holds (lock held).
    void withdraw(Order& order);
    SimTradeBook::Holding* holdingOf(const std::string& code);

    SimTradeAccounts& m_accounts;
    const SimMarket& m_market;
    SimTradeBook& m_book;
    std::function<void()> m_afterAnswer;
    std::mutex m_mutex;
    bool m_filled { false };
    std::vector<SimTradeBook::Holding> m_holdings;
    std::vector<Order> m_orders;
    int m_nextOrder { 7001 };
};
