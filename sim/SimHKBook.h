#pragma once
// The demo customer's Hong Kong connect book, beside the trade book: the connect holdings and orders of the
// normal fund account, which trade on that account's one purse, its yuan cash in the trade book (a buy
// holds and costs its Hong Kong dollars at the sell reference rate the buy page shows, a sale brings its
// dollars in at the buy rate), so an A-share buy and a connect buy draw on the same usable yuan. It answers 500/231 the reference
// exchange rates, 229 the day's remaining connect quota ("exchange_type=G"), 223 the available funds,
// 228 a connect quote (the quote set, then a set with the stock's trading units; a Hong Kong share
// outside the connect has a quote but its second set is an error), 219 the most shares the cash buys at
// "entrust_price", 222 the holdings with their income, 220 an order ("entrust_prop" HKN whole lots, HKO
// an odd lot sale; "entrust_bs" 1 buy, 2 sale), 221 its cancel ("entrust_no"), the lists 224 today's
// orders, 225 today's deals, 226 orders of a date range, 236 delivery notes of a date range, 237 deals
// awaiting settlement, 234 a vote report ("hkdc_business_type" H62) and 232 a corporate-action report
// (H63-H66 with "hkdc_report_type" HSB, HCX or HCD), which the lists 235 vote reports and 233
// corporate-action reports show after the demo customer's earlier ones, 230 the price spreads, and the
// connect's deals of a date range for the trade book's 500/10 ("exchange_type=G"). 224 lists the whole
// day's orders, whatever became of them. Orders pass the one exchange's checks; one that meets the market
// deals at once at the best price, the others rest, holding their cash or shares, until the clock's price
// comes to them, they are cancelled, or the day ends. Every request must carry a normal session string
// issued by SimTradeAccounts. Thread-safe.
#include "sim/SimExchange.h"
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

class SimHKBook {
public:
    // A connect holding: the trade book's holding with "market" G.
    using Holding = SimTradeBook::Holding;
    // A connect order; "bs" 1 buy, 2 sale; "prop" HKN or HKO; dates "yyyyMMdd", times "HHmmss".
    struct Order {
        std::string ordersNo;
        std::string code;
        std::string name;
        std::string bs;
        std::string prop;
        double price { 0 };
        int64_t qty { 0 };
        int64_t dealt { 0 };
        int64_t withdrawn { 0 };
        double dealPrice { 0 };
        // What a resting buy holds of the purse, in yuan (its dollars with the fees at the sell rate); a sale
        // holds its shares.
        double frozen { 0 };
        std::string maxPriceLevels;
        std::string timeType;
        std::string date;
        std::string time;
        // The time "HHmmss" of a deal done after the order rested (empty: it dealt on arrival), and whether
        // it lapsed at the close.
        std::string dealTime {};
        bool lapsed { false };
        // "entrust_status": 2 reported, 7 part dealt, 8 dealt, 5 part withdrawn, 6 withdrawn.
        std::string status() const;
        bool open() const { return dealt + withdrawn < qty; }
        // The shares it holds back from its holding on `day`: what is left open of a sale of that day.
        int64_t sharesHeld(const std::string& day) const { return bs == "2" && date == day ? std::max<int64_t>(0, qty - dealt - withdrawn) : 0; }
        // The connect sells what it bought the same day (T+0): a buy holds nothing back.
        int64_t sharesBought(const std::string&) const { return 0; }
        // How far the resting order's day has been looked at for a deal (a wall time; in memory only).
        double walked { 0 };
    };
    // A vote (234) or corporate-action (232) report as the customer made it; dates "yyyyMMdd".
    struct Report {
        int subFunction { 0 };
        std::string date;
        std::string code;
        std::string name;
        std::string businessType;
        std::string reportType;
        std::string placardId;
        std::string motionId;
        std::string behaviorCode;
        int64_t approve { 0 };
        int64_t oppose { 0 };
        int64_t waive { 0 };
        int64_t amount { 0 };
    };
    // A connect stock as the book trades it.
    struct Stock {
        std::string code;
        std::string name;
        double last { 0 };
        double close { 0 };
        int64_t lot { 0 };
        bool connect { false };
        SimExchange::Terms terms;
        // Best levels with their volumes.
        double bid { 0 };
        double ask { 0 };
        int64_t bidVolume { 0 };
        int64_t askVolume { 0 };
        size_t instrument { 0 };
    };

    SimHKBook(SimTradeAccounts& accounts, const SimMarket& market, SimTradeBook& book)
        : m_accounts(accounts), m_market(market), m_book(book), m_exchange(book.exchange) { }

    void install(BrokerSimulator& simulator);
    // Runs after every answer of this book's functions, with no lock held: the state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

    // Reference rates, Hong Kong dollar to yuan (the simulator's only ones: every yuan figure of the
    // connect is worked out with them through yuanOf), and the day's connect quota in yuan before today's buys.
    double buyExchangeRate { 0.8652 };
    double sellExchangeRate { 0.8916 };
    double surplusQuota { 10500000000 };
    // Answers quotes with the quote set only, as a server that does not send trading units.
    bool quoteWithoutUnits { false };

    // The state-file layout of the book since the connect trades on the purse: files of an earlier layout
    // kept the connect's own yuan in this book, and that money joins the purse when they load.
    static constexpr int64_t kOnePurseLayout = 2;

    static constexpr const char* kUnknownStock = "证券代码不存在";
    static constexpr const char* kNotConnect = "该股票不是港股通标的";
    static constexpr const char* kNoFunds = "可用资金不足";
    static constexpr const char* kNoShares = "可卖股份不足";
    static constexpr const char* kBadProp = "委托属性错误";
    static constexpr const char* kNotCancellable = "该委托已成交或已撤单，不能撤单";
    static constexpr const char* kUnknownOrder = "委托不存在";
    static constexpr const char* kNormalOnly = "请使用普通账户";
    static constexpr const char* kNotConnectMarket = "交易类别错误";
    static constexpr const char* kBadBusinessType = "业务类型错误";
    static constexpr const char* kBadReportType = "申报类型错误";
    static constexpr const char* kBadReportAmount = "申报数量错误";
    static constexpr const char* kNoPlacard = "公告编码或议案编号不能为空";

    // A Hong Kong share by its five-digit code at the clock; `connect` when the connect lists it.
    std::optional<Stock> stockOfCode(const std::string& code) const;
    // The connect's first stocks, in universe order.
    std::vector<Stock> connectStocks(size_t count) const;

    // The connect's available funds: the usable yuan of the normal account's purse.
    double cash();
    // Makes the purse's usable yuan `yuan`, its cash moving with it.
    void setCash(double yuan);
    // The connect holdings' value in yuan at the clock (what selling them would bring in, at the buy rate).
    double holdingsValue();
    // The day's quota less the value of today's buy orders (what they withdrew given back), in yuan.
    double remainingQuota();
    // What Hong Kong dollars come to in yuan for a buy (its cost) or a sale (its proceeds).
    double yuanOf(double hongKongDollars, bool buy) const;
    std::vector<Holding> holdings();
    void setHoldings(std::vector<Holding> holdings);
    // The shares of a holding that may be sold now: its free shares less those its open sales hold back.
    int64_t sellable(const std::string& code);
    std::vector<Order> orders();
    // Deals the resting orders the clock's price has come to, and lapses those of earlier days.
    void dealCrossed();
    std::vector<Report> reports();
    // Withdraws what is left open of a today's order; the refusal's message when there is nothing to withdraw.
    std::optional<std::string> cancelOrder(const std::string& ordersNo);
    // The connect's deals of the request's date range (500/10 with "exchange_type=G").
    SimReply historyDeals(const SimRequest& request);
    // Forgets the book, so the next use fills it again.
    void reset();
    // The whole book as a dictionary of record lists (for the state file), and the book put back from one
    // (a file written before the book existed holds none: the book then starts afresh); false (the book as
    // it was) when the dictionary does not read as a book.
    Value state();
    bool setState(const Value& state);

private:
    SimReply answer(const SimRequest& request, int subFunction);
    // remainingQuota with the lock held.
    double quotaLeft() const;
    SimReply quote(const SimRequest& request) const;
    SimReply maximumBuy(const SimRequest& request) const;
    SimReply holdingList() const;
    SimReply orderList(const SimRequest* range) const;
    SimReply dealList(const SimRequest* range, bool delivery) const;
    SimReply reportList(int subFunction) const;
    SimReply spreadList() const;
    // The refusal of a request whose "stock_account" is not the customer's connect account or whose
    // "stock_code" is no connect stock; otherwise none, with the stock.
    std::optional<SimReply> refuseAccountOrStock(const SimRequest& request, std::optional<Stock>& stock) const;
    // Keeps a vote (234) or corporate-action (232) report after the exchange's checks (lock held).
    SimReply takeReport(const SimRequest& request, int subFunction);
    SimReply order(const SimRequest& request);
    // Deals an order at a price: cash, shares and fees (lock held).
    void deal(Order& order, double price);
    // Withdraws what is left open of an order (lock held).
    std::optional<std::string> withdraw(const std::string& ordersNo);
    // Withdraws what is left open of an order, giving back what it holds (lock held).
    void withdrawRest(Order& order);
    // Deals the resting orders the market has come to, at its moment and price then; lapses those its
    // close has passed (lock held).
    void fillCrossed();
    // The demo holdings on first use (lock held).
    void fill();
    Holding* holdingOf(const std::string& code);
    // The shares of a holding beyond its whole lots of `lot` that an odd-lot sale may still sell (lock held).
    int64_t freeOddPart(const std::string& code, int64_t lot);
    // The universe instrument of a Hong Kong code (its connect listing first), without pricing it.
    std::optional<size_t> instrumentOf(const std::string& code) const;

    SimTradeAccounts& m_accounts;
    const SimMarket& m_market;
    // The purse's book; its lock is taken inside this book's, never the other way round.
    SimTradeBook& m_book;
    const SimExchange& m_exchange;
    std::function<void()> m_afterAnswer;
    std::mutex m_mutex;
    bool m_filled { false };
    std::vector<Holding> m_holdings;
    std::vector<Order> m_orders;
    std::vector<Report> m_reports;
    int m_nextOrder { 6001 };
};
