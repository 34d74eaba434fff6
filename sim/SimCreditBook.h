#pragma once
// The demo customer's credit (margin) book, beside the trade book: the credit fund account's cash and
// holdings (its collateral) and its orders live in the trade book; this adds what only the credit account
// has, the debts (each financing buy's deal owes its money, each short sale's deal its securities, each
// with its own opening and closing dates) with the lines of credit. It answers the order functions of both sides and the credit functions:
// 500/4 stock information with the maximum quantity (normal buy; credit: collateral buy, financing buy
// "bsflag=0B&creditflag=0", short sale "bsflag=0S&creditflag=1", buy to return "bsflag=1&creditflag=0",
// direct return "creditflag=3"), 500/5 the same for a sale, 500/6 buy and sell orders of either side,
// 500/26 the delisting risk of a stock (asked with or without a session; the universe's first "ST" stock
// is flagged), 500/900 the A-share order of the normal side ("entrust_prop" 0 limit, inside the day's
// limits; the others at the last price), 500/140 collateral transfers with 500/134 their list and 500/135
// their cancel, 500/126 contracts and 500/190 their extension, 500/123 credit orders (bsflag and entrust_type: "1"/6 financing
// buy, "2"/7 short sale, "1"/7 buy to return, "2"/6 sell to repay), 500/124 cash repayment, 500/125 direct
// return of securities, 500/127 securities owed per stock, 500/132 credit assets and the amount to repay, 500/131 a
// collateral security by its code with its discount ratio ("assure_ratio"), 500/128 and 129 the open financing
// and short-sale debts (128 also lists debts under no known exchange), 137 and 138 the financing and short-sale
// targets, 139 and 141 the debts settled in a date range. Every repayment (cash, sale to repay, buy to return,
// direct return) pays the oldest debt first, lowers it, and moves it to the settled ones, dated that day,
// once it is paid in full. No interest is charged on a debt.
// The session's fund account names the side; a request with "creditid=1" must carry the credit session.
// A "trdpwd", where sent, must be the side's password. Every order goes through the trade book's exchange:
// one that meets the market deals at once at the best price, the others rest (holding their cash, shares
// or line) until the clock's price comes to them, they are cancelled, or the day ends.
// Thread-safe; lock order: this book, then the trade book.
#include "sim/SimReply.h"
#include "sim/SimRequest.h"
#include "sim/SimTradeBook.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BrokerSimulator;
class SimNewShareDesk;
class SimTradeAccounts;
class SimTradeBook;

class SimCreditBook {
public:
    // Money owed for one financing buy's deal, or securities owed for one short sale's deal. Each open debt
    // is one margin contract (500/126), under a number it keeps for good.
    struct Debt {
        std::string code;
        std::string market;
        double amount { 0 };   // money still owed (financing)
        int64_t shares { 0 };  // securities still owed (short sale)
        std::string openDate {};   // "yyyyMMdd": the deal's day
        std::string closeDate {}; // "yyyyMMdd": the day it was paid in full; empty while open
        double borrowed { 0 };  // what the deal borrowed (financing)
        int64_t lent { 0 };     // what the deal was lent (short sale)
        // The contract: its number, its due day "yyyyMMdd" (six months after it opened, six more with each
        // extension approved), its extension ("0" none asked, "1" applied at `appliedAt` "yyyyMMddHHmmss",
        // "2" approved) and how many extensions were approved.
        std::string contractId {};
        std::string dueDate {};
        std::string postpone { "0" };
        std::string appliedAt {};
        int64_t postponeTimes { 0 };
        // The deal behind it: the shares it bought (financing) or sold short, and its money (borrowed, or the
        // short sale's amount).
        int64_t dealShares { 0 };
        double dealBalance { 0 };
        // A short sale's proceeds (its amount less its fees) still held in the cash, not usable, while its
        // shares are owed; a buy to return of the stock draws on them first.
        double proceeds { 0 };
    };
    // A margin contract as 500/126 lists it, derived from its open debt at the clock.
    struct Contract {
        std::string id;
        std::string code;
        std::string type;     // 0 financing, 1 securities lending
        std::string status;   // 0 open, 1 partly repaid, 2 past its due day
        std::string postpone; // 0 may apply, 1 applied, 2 approved, 4 may not apply
        int64_t postponeTimes { 0 };
        std::string openDate;
        std::string dueDate;
        double owed { 0 };    // still owed: money, or the shares owed at the latest price
        int64_t dealShares { 0 };
        double dealBalance { 0 };
    };

    SimCreditBook(SimTradeAccounts& accounts, SimTradeBook& book) : m_accounts(accounts), m_book(book) { }

    void install(BrokerSimulator& simulator);
    // Answers the functions that ride on this book's handlers where the request says so (the
    // exchange-traded funds' information on 500/4 and 5, their orders on 900); nothing for the others.
    void setRidingFunctions(std::function<std::optional<SimReply>(const SimRequest&, int)> functions) { m_riding = std::move(functions); }
    // The desk of the day's new shares: 500/900 hands it their subscriptions, 500/4 asks it their maximum.
    void setNewShareDesk(SimNewShareDesk* desk) { m_newShares = desk; }
    // Runs after every answer of this book's functions, with no lock held: the state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }
    // Answers 500/4 and 500/5 for the NEEQ codes, which another book keeps (nothing for other codes).
    void setNEEQInformation(std::function<std::optional<SimReply>(const SimRequest&, bool sale)> information)
    {
        m_neeqInformation = std::move(information);
    }

    // Lines of credit: the total financing and the total value of securities that may be lent.
    double financingLine { 200000 };
    double shortLine { 100000 };
    // Answers to order and return functions carry an empty number (the order is taken all the same), as a
    // server does when the order is only queued.
    bool pendingOrderNumbers { false };
    // The repayment answer's set names no first field.
    bool unnamedRepaymentField { false };

    // The open debts, oldest first, filled on first use (a financing debt and two stocks owed, opened on
    // trading days before the clock); changed under the lock. A debt set without an opening day gets the
    // seeded one.
    std::vector<Debt> financingDebts();
    std::vector<Debt> securitiesOwed();
    void setFinancingDebts(std::vector<Debt> debts);
    void setSecuritiesOwed(std::vector<Debt> owed);
    // The debts paid in full, in the order they were closed (seeded ones first).
    std::vector<Debt> settledDebts(bool financing);
    // A stock's delisting risk text (500/26 answers "delist_flag" 1 with it).
    void setDelistingRisk(const std::string& code, const std::string& info);
    // A collateral transfer between the normal and the credit account (500/140; "gh_type" 1 to the credit
    // account, 2 back); the shares move at once and come back when the transfer is cancelled (500/135),
    // which it can be until its day's close: from then on it stands. A cancel leaves both holdings as they
    // were: the shares go back at what they moved at, the receiving holding's cost is what it was, and a
    // side that held none of the stock before lists no row of it. 500/134 lists today's that may still be
    // cancelled.
    struct CollateralTransfer {
        std::string ordersNo;
        std::string batchNo;
        std::string code;
        std::string market;
        std::string secuid;
        std::string direction;
        int64_t qty { 0 };
        bool cancelled { false };
        std::string date {}; // "yyyyMMdd" and "HHmmss" Beijing, when it was taken
        std::string time {};
        // The cost price the shares moved at (the giving holding's) and the receiving holding's before;
        // negative in a transfer kept before they were.
        double cost { -1 };
        double heldCost { -1 };
    };
    std::vector<CollateralTransfer> collateralTransfers();
    // A cancel of this collateral transfer (500/135) is refused.
    void refuseCollateralCancelOf(const std::string& ordersNo);
    // Drops the empty rows of stocks that only cancelled transfers ever brought into a side, which a book
    // kept before a cancel took them away still holds (run once both books are read from a file).
    void dropUnheldRows();
    // The margin contracts, one per open debt (financing first, then securities lending, oldest first),
    // after the extensions the clearings since they were applied for have approved.
    std::vector<Contract> contracts();
    // The extension answer is an error set with an empty text (as a server that gives no reason).
    bool silentExtensionError { false };
    // How many rows the collateral lookup (500/131) answers for a known code: 1, or 0 and 2 to try a
    // client on answers it must ignore.
    int collateralLookupRows { 1 };
    // Forgets the debts and risks, so the next use fills them again.
    void reset();
    // The debts, transfers, contracts and numbering as a dictionary of record lists (for the state file),
    // and put back from one; false (nothing changed) when it does not read.
    Value state();
    bool setState(const Value& state);

    // How many stocks the financing (500/137) and short-sale (500/138) target lists name.
    static constexpr size_t kFinancingTargets = 45;
    static constexpr size_t kShortTargets = 30;

    static constexpr const char* kUnknownStock = "证券代码不存在";
    static constexpr const char* kWrongAccount = "股东代码不正确";
    static constexpr const char* kNotCredit = "请使用信用账户";
    static constexpr const char* kBadPrice = SimExchange::kBadPrice;
    static constexpr const char* kBadQuantity = "委托数量不正确";
    static constexpr const char* kNotLots = SimExchange::kNotLots;
    static constexpr const char* kNoCash = "可用资金不足";
    static constexpr const char* kNoShares = "可用股份不足";
    static constexpr const char* kNoFinancing = "融资额度不足";
    static constexpr const char* kNoShortLine = "融券额度不足";
    static constexpr const char* kShortBelowLatest = "融券卖出委托价格不能低于最新成交价";
    static constexpr const char* kNothingOwed = "该证券没有融券负债";
    static constexpr const char* kTooManyReturned = "还券数量超过应还数量";
    static constexpr const char* kNoDebt = "没有需要归还的融资负债";
    static constexpr const char* kBadAmount = "还款金额不正确";
    static constexpr const char* kRepaymentBeyondCents = "还款金额最多两位小数";
    static constexpr const char* kRepaymentNotAboveZero = "还款金额必须大于0";
    // A cash repayment above the financing debt is refused with this, followed by "（应还<owed>元）".
    static constexpr const char* kOverOwed = "还款金额超过应还金额";
    static constexpr const char* kOutsideLimits = SimExchange::kOutsideLimits;
    static constexpr const char* kDelistingWarning = "该股票已被实施退市风险警示，存在终止上市风险，请谨慎交易。";
    static constexpr const char* kUnknownContract = "合约编号不存在";
    static constexpr const char* kNotExtensible = "该合约不可申请展期";
    static constexpr const char* kAlreadyApplied = "该合约已申请展期，待清算后审批";
    static constexpr const char* kAlreadyExtended = "该合约展期已审批通过";
    static constexpr const char* kContractExpired = "该合约已过期，不可申请展期";
    static constexpr const char* kBadDirection = "划转方向不正确";
    static constexpr const char* kWrongCounterAccount = "对方账户信息不正确";
    // A cancel of a transfer whose day has closed: it stands, nothing moves.
    static constexpr const char* kTransferStands = "该担保品划转已于划转当日收市后生效，不能撤单";
    // A second cancel of a transfer: nothing moves again.
    static constexpr const char* kTransferCancelled = "该担保品划转已撤单，不能重复撤单";

private:
    SimReply answer(const SimRequest& request, int subFunction);
    SimReply shareOrder(const SimRequest& request);
    // Fills the debts from the credit holdings on first use (lock held).
    void fill();
    // A seeded open debt's deal at its open day's close, among the credit account's orders and deals of
    // that day: a financing buy of the whole lots its money pays for, owing what it cleared, its shares
    // held; a short sale of the shares lent, its proceeds a line of the fund flow (lock held).
    void seedDeal(Debt& debt, bool financing);
    // The close of a debt's open day, which its deal is priced at where the book has none recorded.
    double openingClose(const Debt& debt) const;
    // The seeded debts settled before the clock, and those booked under no known exchange (lock held).
    void seedSettled();
    void seedOffExchange();

    SimReply information(const SimRequest& request, bool credit, bool sale);
    SimReply order(const SimRequest& request, bool credit);
    SimReply creditOrder(const SimRequest& request);
    // Every order of either side, by kind ("买入", "卖出", "融资买入", "买券还券", "卖券还款", "融券卖出"):
    // the exchange's checks, the cash, shares or line it holds, and the deal at once when it meets the market.
    SimReply place(bool credit, const std::string& kind, const SimTradeBook::Stock& stock, double price, int64_t qty);
    // Moves cash, shares and debts for a deal of the whole order at a price, with its fees (both locks held).
    void deal(SimTradeBook::Account& account, SimTradeBook::Order& order, double price);
    // Deals the resting orders the clock's price has come to; lapses those of earlier days (lock held).
    void fillCrossed();
    // The credit line held by resting credit orders of a kind.
    double pending(const std::string& kind);
    SimReply cashRepayment(const SimRequest& request);
    SimReply directReturn(const SimRequest& request);
    SimReply owedList();
    SimReply assets();
    SimReply risk(const SimRequest& request);
    SimReply collateralSecurity(const SimRequest& request);
    SimReply collateralTransfer(const SimRequest& request);
    SimReply collateralList();
    SimReply contractList(const SimRequest& request);
    SimReply extension(const SimRequest& request);
    // Gives a debt its contract where it has none yet: a number, its due day and its deal's figures (lock held).
    void openContract(Debt& debt, bool financing);
    // Approves the extensions applied for before the latest clearing (15:00 of a trading day) up to the
    // clock; each moves its contract's due day six months on (lock held).
    void clearExtensions();
    Contract contractOf(const Debt& debt, bool financing) const;
    // What a short debt's sale brought in: its amount less the fees of a sale (for an older file's debts).
    double saleProceeds(const Debt& debt) const;
    // An older file's short-sale proceeds, which it kept out of the usable cash for good, held by their open
    // debts again or made usable (once, after such a file was read; lock held).
    void holdOlderProceeds();
    SimReply collateralCancel(const SimRequest& request);
    // Whether a transfer's day has closed (lock held): it stands and no cancel reaches it.
    bool stands(const CollateralTransfer& transfer) const;
    // 500/128 open financing debts, 129 open short-sale debts, 137 and 138 the stocks that may be bought on
    // financing or sold short, 139 and 141 financing and short-sale debts settled in the request's range.
    SimReply openDebtList(bool financing);
    SimReply targetList(const SimRequest& request, bool financing);
    SimReply settledList(const SimRequest& request, bool financing);
    // Moves a transfer's shares from the giving account to the receiving one and notes the costs it met
    // (lock held); false when the giving side has too few.
    bool moveShares(CollateralTransfer& transfer);
    // Moves a cancelled transfer's shares back, leaving both holdings as they were (lock held); false when
    // the receiving side has too few left to give back.
    bool moveSharesBack(const CollateralTransfer& transfer);
    // Whether only cancelled transfers ever brought a stock into a side: no transfer of it is left standing
    // or open, and no deal of the side bought or sold it (lock held).
    bool onlyCancelledTransfersBrought(bool credit, const std::string& code, const SimTradeBook::Account& account) const;
    // Drops a side's empty row of a stock that side never held (lock held).
    void dropUnheldRow(bool credit, const std::string& code);

    double financingTotal() const;
    double shortValue() const;
    // The shares of a stock owed by all its open short-sale debts.
    int64_t owedShares(const std::string& code) const;
    // Takes money off the financing debts, oldest first; answers what was repaid.
    double repayFinancing(double amount);
    // Takes returned shares off a stock's short-sale debts, oldest first; answers how many they took. A
    // debt returned in full releases what is left of its proceeds into the account's cash.
    int64_t returnShares(const std::string& code, int64_t qty, SimTradeBook::Account& account);
    // The proceeds a stock's open short-sale debts hold apart that no resting buy to return holds, and a
    // payment from them, oldest first.
    double freeProceeds(const SimTradeBook::Account& account, const std::string& code) const;
    void drawProceeds(const std::string& code, double amount);
    // Moves the debts paid in full to the settled ones, closed today.
    void closeRepaid();
    std::string nextOrderNumber();
    // The answer to an order: one set with the number field, empty under pendingOrderNumbers.
    SimReply numberAnswer(const char* field, const char* desc, const std::string& number) const;

    SimTradeAccounts& m_accounts;
    SimTradeBook& m_book;
    std::function<void()> m_afterAnswer;
    std::function<std::optional<SimReply>(const SimRequest&, int)> m_riding;
    std::function<std::optional<SimReply>(const SimRequest&, bool)> m_neeqInformation;
    SimNewShareDesk* m_newShares { nullptr };
    std::mutex m_mutex;
    bool m_filled { false };
    // Open debts in the order they were opened; settled ones in the order they were closed.
    std::vector<Debt> m_financing;
    std::vector<Debt> m_owed;
    std::vector<Debt> m_financingSettled;
    std::vector<Debt> m_owedSettled;
    // Financing debts the counter books under no exchange it knows (transferred in from elsewhere): listed
    // only, they are neither counted nor repaid here.
    std::vector<Debt> m_offExchange;
    std::map<std::string, std::string> m_risks;
    std::vector<CollateralTransfer> m_collateral;
    int64_t m_nextContract { 1 };
    bool m_unheldProceeds { false };
    std::set<std::string> m_refusedCollateralCancels;
    int64_t m_nextOrder { 50001 };
};
