#pragma once
// The demo customer's stock-pledge financing: the client's and the shareholder accounts' pledge rights,
// the funders with their product terms per market, the eligible stocks, the trial calculation, the
// financing orders and the pledge contracts. Answers 500/400 (client rights), 500/411 (funders and terms
// with their rates), 500/410 (signed funders), 500/401 (eligible stocks by code), 500/412 (trial
// calculation), 500/402 (an initial or additional pledge order), 500/406 (contracts in force), 500/407
// (contracts begun within the dates), 500/408 (today's orders; "query_mode=1": those still cancellable),
// 500/409 (orders within the dates), 500/413 (cancel an order) and 500/405 (early repurchase). Pledged
// shares come out of the normal account's available quantity in the trade book and go back when the order
// is cancelled or the contract repurchased; the stock lookup (500/4) and the available quantity (500/3) are
// the credit and trade books' own. Thread-safe.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class BrokerSimulator;
class SimTradeAccounts;
class SimTradeBook;

class SimPledge {
public:
    // A funder of one market ("0" Shenzhen, "1" Shanghai) with its product terms in days.
    struct Funder {
        std::string no;
        std::string name;
        std::string market;
        std::vector<std::string> days;
    };
    struct Contract {
        std::string id;
        std::string joinId;
        std::string code;
        std::string name;
        std::string market;
        std::string funderNo;
        std::string days;
        std::string initDate;
        std::string dateBack;
        int64_t qty { 0 };
        double balance { 0 };
        double yearRate { 0 };
        bool agent { false };
    };
    // A financing order: the opening of a contract ("初始交易", "补充质押") or its early repurchase
    // ("提前购回"). Reported orders ("已报") of the day may be cancelled ("已撤"); a repurchase is done
    // ("已成") at once.
    struct Order {
        std::string no;
        std::string date;
        std::string time;
        std::string type;
        std::string status;
        std::string code;
        std::string name;
        std::string market;
        std::string secuid;
        std::string contractId;
        int64_t qty { 0 };
        double balance { 0 };
        double backBalance { 0 };
        std::string dateBack;
    };
    // A contract that ended by early repurchase, with what was paid back and when.
    struct Ended {
        Contract contract;
        std::string realDateBack;
        double realBackBalance { 0 };
    };

    static constexpr const char* kUnknownFunder = "融出方或产品期限不存在";
    static constexpr const char* kOverEnable = "质押数量超过可用数量";
    static constexpr const char* kOverBalance = "委托金额超过可融资金额";
    static constexpr const char* kBadBalance = "委托金额不正确";
    static constexpr const char* kBadQuantity = "委托数量错误";
    static constexpr const char* kBadDate = "委托日期不是当日";
    static constexpr const char* kUnknownContract = "合同不存在";
    static constexpr const char* kUnknownAccount = "股东账号不存在";
    static constexpr const char* kUnknownStock = "证券代码不存在";
    static constexpr const char* kNotCancellable = "该委托不能撤单";
    static constexpr const char* kReported = "已报";
    static constexpr const char* kCancelled = "已撤";
    static constexpr const char* kDone = "已成";
    // The share of a pledged stock's value that may be financed.
    static constexpr double kAssureRatio = 0.5;

    SimPledge(SimTradeAccounts& accounts, SimTradeBook& book) : m_accounts(accounts), m_book(book) { }
    void install(BrokerSimulator& simulator);

    // The client's rights as 500/400 answers them ("o": pledge financing signed).
    void setClientRights(std::string rights);
    void setFunders(std::vector<Funder> funders);
    std::vector<Funder> funders();
    void setContracts(std::vector<Contract> contracts);
    std::vector<Contract> contracts();
    void setOrders(std::vector<Order> orders);
    std::vector<Order> orders();
    std::vector<Ended> ended();

    // The contracts and the contract numbering as the state file keeps them; setState answers false (and
    // changes nothing) for a state that does not read. A state without numbering keeps the current one.
    Value state();
    bool setState(const Value& state);
    // Runs after every answer (the state file's save).
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

    // The yearly rate (percent) of a funder's term.
    static double yearRateOf(const std::string& days);

private:
    SimReply answer(const SimRequest& request, int subFunction);
    SimReply trial(const SimRequest& request);
    SimReply order(const SimRequest& request);
    SimReply contractList();
    SimReply endedContracts(const SimRequest& request);
    SimReply orderList(const SimRequest& request, int subFunction);
    SimReply cancel(const SimRequest& request);
    SimReply repurchase(const SimRequest& request);
    SimReply eligibleStocks(const SimRequest& request);
    SimReply signedFunders();
    SimReply productTerms();
    // Gives the quantity back to the normal account's available shares.
    void unfreeze(const std::string& code, int64_t qty);
    // Whether the shareholder code is one of the normal side's accounts of the market.
    bool holdsAccount(const std::string& market, const std::string& secuid) const;
    const Funder* funderOf(const std::string& no, const std::string& market) const;
    // What may be financed on a quantity of the stock; nothing when the stock is unknown.
    std::optional<double> financeable(const std::string& code, int64_t qty) const;
    // Takes the quantity out of the normal account's available shares; false when it holds fewer.
    bool freeze(const std::string& code, int64_t qty);
    std::string nextNumber();

    SimTradeAccounts& m_accounts;
    SimTradeBook& m_book;
    std::mutex m_mutex;
    std::string m_clientRights { "eo" };
    std::vector<Funder> m_funders {
        { "F001", "Ostrel自有资金", "0", { "7", "14", "30", "90", "182" } },
        { "F002", "Fenwood资管一号", "0", { "14", "30" } },
        { "F001", "Ostrel自有资金", "1", { "7", "14", "30" } },
        { "F003", "Quillon信托", "1", { "30", "60" } },
    };
    std::vector<Contract> m_contracts;
    std::vector<Order> m_orders;
    std::vector<Ended> m_ended;
    int m_next { 1 };
    std::function<void()> m_afterAnswer;
};
