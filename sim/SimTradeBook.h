#pragma once
// The demo customer's trade book: for the normal and the credit fund account, the cash per currency,
// the stock holdings (stocks of the market universe, valued at its prices at the clock), the orders and
// deals (today's and earlier), the fund flow, and the day's new shares. It answers the trade queries:
// 500/2 balance, 3 and 629 holdings, 13 shareholder accounts, 15 and 627 today's orders, 9 and 628 today's
// deals, 18 and 10 orders and deals of a date range, 626 today's cancellable orders and 625 a cancel, 41 fund
// shares, 11 the fund flow of a date range. The new shares are the new-share desk's (SimNewShareDesk),
// which pays winnings from this book's cash into its holdings.
// It also keeps the customer's banks, fund accounts and transfer journal: 500/20
// the bank list, 21 bank-securities transfer, 67 bank balance query, 111 fund accounts, 112 transfer
// between fund accounts, 121 the sweep into the main account, 113 and 116 the fund-account journal of
// today and of a date range, 114 and 25 the bank journal of today and of a date range, 22 the credit
// account's bank journal. And the shareholder
// meetings open for e-voting (500/274) with their bills and vote codes (273), the votes cast on them (278
// for markets 0 and 2, 270 for 1 and 3) and the list of votes cast (275).
// Each request must carry a session string issued by SimTradeAccounts; its "fund_account" names the side.
// The book is filled on first use from the clock's day; later orders and transfers change it in place.
// Thread-safe: handlers and tests may read and change it from any thread.
#include "sim/RecordSetWriter.h"
#include "sim/SimExchange.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;
class SimTradeAccounts;

class SimTradeBook {
public:
    // The kinds of order that pay cash when dealt, and those that deliver shares (normal and credit books).
    // The kinds of order that buy shares (a cash buy, a margin buy, a buy to return borrowed shares).
    static bool buys(const std::string& kind);
    static bool paysCash(const std::string& kind);
    static bool deliversShares(const std::string& kind);

    // One currency's cash: "moneytype" 0 人民币, 1 港币, 2 美元.
    // What may be taken out (可取) is the usable cash less the sale proceeds of the day, which are usable at
    // once and withdrawable from the next day; so it follows every buy, sale, cancel and transfer and never
    // exceeds the usable cash, nor that the cash.
    struct Cash {
        std::string moneyType;
        std::string name;
        double current { 0 };
        double enable { 0 };
        // The usable cash not withdrawable on `heldDay` ("yyyyMMdd"); nothing is held on any other day.
        double held { 0 };
        std::string heldDay;
        double fetch() const;
        // A sale's proceeds: into the cash and usable now, withdrawable the next day.
        void receiveProceeds(double amount);
        // Proceeds that were in the cash but held apart (a short sale's, while its shares are owed): usable
        // now, withdrawable the next day, as a sale's are.
        void releaseProceeds(double amount);
        // A resting buy holds `amount` of the usable cash (to the cent); false, holding nothing, when the
        // usable cash is short of it.
        bool hold(double amount);
        // A buy that held `held` dealt for `cost`: the cash pays the cost and what was held beyond it is
        // usable again.
        void payHeld(double held, double cost);
        // What a buy held is usable again (it was cancelled or lapsed).
        void unhold(double held);
        // Money in (out when negative) that is usable and withdrawable at once, to the cent.
        void move(double amount);
    };
    // A holding of a universe stock, or of a new share paid for; "market" is the trade market ("0"
    // Shenzhen, "1" Shanghai).
    struct Holding {
        std::string code;
        std::string market;
        int64_t amount { 0 };
        // The shares free to trade: not pledged, and listed (a new share's paid shares wait outside them for
        // its listing). Those bought today (sellable from the next day) and those the open sales of the
        // holding's book hold back are counted from the orders; what is left to sell is sellable().
        int64_t enable { 0 };
        double costPrice { 0 };
        // The name of a holding the universe does not know (a new share's); empty for the universe's.
        std::string name {};
        // Takes in shares that cost `paid` in all: the cost price is the average over every share taken
        // in (buys with their fees, transfers at their cost); a sale leaves it as it is.
        void receive(int64_t qty, double paid)
        {
            const double before = static_cast<double>(amount);
            costPrice = (costPrice * before + paid) / (before + static_cast<double>(qty));
            amount += qty;
        }
    };
    // An order and what of it was dealt; "bsflag" is "买入" or "卖出"; dates "yyyyMMdd", times "HHmmss".
    struct Order {
        std::string ordersNo;
        std::string code;
        std::string name;
        std::string market;
        std::string bsflag;
        double price { 0 };
        int64_t qty { 0 };
        int64_t dealt { 0 };
        int64_t withdrawn { 0 };
        std::string date;
        std::string time;
        // A new-share subscription (the new-share desk runs its course): listed only among today's orders
        // of 500/15, holding nothing; cancellable until its day's close.
        bool subscription { false };
        // What the deal was done at and charged (the price is the order's when none is set), and its time
        // "HHmmss" (the order's when none is set: it dealt on arrival).
        double dealPrice { 0 };
        SimExchange::Charges charges {};
        std::string dealTime {};
        // Still open at its market's close, it lapsed there: no longer open, and no cancel can reach it.
        bool lapsed { false };
        // Of a buy to return borrowed shares, what went to the loan instead of the holding.
        int64_t returned { 0 };
        // How far the resting order's day has been looked at for a deal (a wall time; 0 not yet): kept in
        // memory only, a restart looks at the day again once.
        double walked { 0 };
        // Taken through the exchange: while it rests, `frozen` yuan of cash (buys) or of a credit line are
        // held for it and come back when it is cancelled or lapses; it deals when the market comes to it.
        bool reserved { false };
        double frozen { 0 };
        // Of a resting buy to return, what it holds of the short sales' proceeds held apart (beside `frozen`
        // of the usable cash); they pay for it first.
        double frozenProceeds { 0 };
        // The shares it holds back from its holding on `day` ("yyyyMMdd"): what is unfilled of an open sale
        // of that day.
        int64_t sharesHeld(const std::string& day) const
        {
            return deliversShares(bsflag) && !subscription && date == day && withdrawn == 0 ? std::max<int64_t>(0, qty - dealt) : 0;
        }
        // The shares it brought into its holding on `day` ("yyyyMMdd"), which are sellable from the next day.
        int64_t sharesBought(const std::string& day) const
        {
            return buys(bsflag) && !subscription && date == day ? std::max<int64_t>(0, dealt - returned) : 0;
        }
    };
    // One line of the transfer journals: a bank movement (500/21, 67) or one between fund accounts (112, 121).
    // Amounts are whole cents.
    struct Transfer {
        std::string serial;
        std::string date;
        std::string time;
        bool bank { true };
        bool credit { false };
        std::string business;
        std::string fundAccount;
        std::string toAccount;
        std::string bankName;
        std::string moneyType;
        double amount { 0 };
        std::string remark;
    };
    // One movement of cash of an account (its cash journal, 资金流水), in the order the cash moved; the
    // balance after it is the previous movement's of the currency plus its amount.
    struct Flow {
        std::string date;
        std::string moneyType;
        std::string summary;
        double amount { 0 };
        double balanceAfter { 0 };
        std::string code;
        std::string name;
        // The journal line of a transfer that moved the account's cash: the bank and fund-account
        // journals list it from here, so they and the cash journal cannot disagree.
        std::optional<Transfer> transfer {};
    };
    // Shares of an open-end fund, or units of an exchange-traded one; redemptions and conversions waiting
    // for their confirmation hold `frozen` of them. `dividendMethod` "0" reinvests, "1" pays cash.
    struct FundPosition {
        std::string code;
        std::string name;
        std::string company;
        double shares { 0 };
        double nav { 0 };
        double frozen { 0 };
        std::string dividendMethod { "0" };
    };
    struct Account {
        std::vector<Cash> cash;
        std::vector<FundPosition> funds;
        std::vector<Holding> holdings;
        std::vector<Order> orders;
        std::vector<Flow> flows;

        // The cash in yuan (money type "0"), or null when the account holds none.
        Cash* yuanCash()
        {
            for (auto& one : cash) {
                if (one.moneyType == "0")
                    return &one;
            }
            return nullptr;
        }
        // The yuan cash, made empty when the account holds none: the one purse of the fund account, which
        // the A-share, Hong Kong connect, NEEQ and fund orders all pay from.
        Cash& purse()
        {
            if (auto* yuan = yuanCash())
                return *yuan;
            return cash.emplace_back(Cash { "0", "人民币", 0, 0, 0, {} });
        }
    };
    // A bank account tied to a fund account; the bank list carries one record per kind it serves
    // (1 bank to securities, 2 securities to bank, 4 balance query). "moneytype" 0 人民币, 1 港元, 2 美元.
    struct Bank {
        std::string code;
        std::string name;
        std::string moneyType;
        std::vector<int> kinds;
        bool fundPasswordNeeded { false };
        bool bankPasswordNeeded { false };
        std::string fundAccount;
        std::string bankPassword;
        double balance { 0 };
        bool credit { false };
    };
    // A fund account of the normal side: the main one (its cash is the normal account's) or an auxiliary
    // one with its own cash in 人民币.
    struct FundAccount {
        std::string fundAccount;
        std::string bankName;
        std::string bankCode;
        bool main { false };
        std::string assetProp { "0" };
        double current { 0 };
        double enable { 0 };
    };

    // A shareholder meeting; "market" 0-3 as the meetings list sends it (0 and 2 Shenzhen, 1 and 3
    // Shanghai). `beginDate` is the meeting day, until whose end (Beijing) votes are taken; `endDate` the
    // record date, the last trading day to buy in: a vote needs shares held at its close, so votes are
    // taken from the day after it. Both "yyyyMMdd", trading days.
    struct Meeting {
        std::string companyName;
        std::string sortName;
        std::string code;
        std::string market;
        std::string meetingName;
        std::string meetingSeq;
        std::string beginDate;
        std::string endDate;
        std::string dealStatus { "0" };
    };
    // A bill of a meeting under a vote code.
    struct Bill {
        std::string meetingSeq;
        std::string voteCode;
        std::string motion;
        std::string info;
    };
    // A vote cast: "type" 1 for, 2 against, 3 abstain; `credit` when the credit account's holder cast it.
    struct Vote {
        std::string meetingSeq;
        std::string voteCode;
        std::string motion;
        std::string type;
        std::string entrustNo;
        bool credit { false };
    };

    SimTradeBook(SimTradeAccounts& accounts, const SimMarket& market) : m_accounts(accounts), m_market(market) { }

    // Today's status text of an open-end fund in the holdings (500/41), told by the fund desk that sells
    // the funds; it must not call back into this book.
    std::function<std::string(const std::string& code)> fundStatusName;

    // The exchange the order functions trade on, with the fees of the simulator's configuration.
    SimExchange exchange;
    // Run before every answer of this book, with no lock held: the order desks (A-share and credit, Hong
    // Kong connect) deal the resting orders the clock's price has come to, so every query shows them.
    void addCrossingCheck(std::function<void()> check) { m_crossingChecks.push_back(std::move(check)); }
    // The value in yuan of the holdings the fund account keeps in another book (the Hong Kong connect's),
    // which its yuan balance counts with its own; called with no lock of this book held.
    void setOtherHoldingsValue(std::function<double()> value) { m_otherHoldingsValue = std::move(value); }
    // Runs the crossing checks (no lock held): what another book answers from the purse is of the moment too.
    void checkCrossings() const
    {
        for (auto& check : m_crossingChecks)
            check();
    }
    // Runs after every answer of this book's functions, with no lock held: the state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }
    // Answers the date-range deals of the Hong Kong connect (500/10 with "exchange_type=G"), which another
    // book keeps.
    void setHongKongDeals(std::function<SimReply(const SimRequest&)> deals) { m_hongKongDeals = std::move(deals); }
    // Today's orders kept elsewhere that the day's order list (627) shows after the book's own: the
    // listed-fund orders of the fund desk. Called with no lock of this book held.
    void setOtherOrders(std::function<std::vector<Order>()> orders) { m_otherOrders = std::move(orders); }
    // Answers the order functions that ride on this book's handlers where the request says so (500/278
    // with "entrust_prop=L"); nothing for the others.
    void setRidingFunctions(std::function<std::optional<SimReply>(const SimRequest&, int)> functions) { m_riding = std::move(functions); }
    // Gives back what a resting order holds when it is cancelled or lapses: the cash of a buy; a sale's
    // shares are free again as soon as it is no longer open.
    static void release(Account& account, Order& order);
    // Books money that came into the account on an earlier day (`flow.date`): into its cash, and into its
    // cash journal in date order, the balances after it moved on by its amount. Nothing of it is usable.
    static void bookEarlierFlow(Account& account, Flow flow);
    // The day of an account's open orders ends: those of earlier days, and today's once their market has
    // closed (by the universe's moments), lapse. Every side's book runs it before it deals or lists.
    void lapseClosed(Account& account) const;
    // Whether the day of something of a stock taken at a day "yyyyMMdd" and time "HHmmss" is over: an
    // earlier day, or today once the stock's market has closed (by the universe's moments). A stock the
    // universe does not know has no close: only its day ends.
    bool dayOver(const std::string& code, const std::string& market, const std::string& date, const std::string& time) const;
    // When and at what a resting order of the book deals by the clock, by the one exchange's rule (none
    // for a stock the universe does not know); the order notes how far its day was looked at.
    std::optional<SimExchange::Deal> restingDeal(Order& order) const;
    // The refusal of a cancel of the order at the clock by its exchange's hours (its calls' last minutes).
    std::optional<std::string> cancelRefusal(const Order& order) const;
    // The time a deal of the order was done, "HHmmss".
    static const std::string& dealTimeOf(const Order& order) { return order.dealTime.empty() ? order.time : order.dealTime; }
    // What of a holding may be sold now: its shares not pledged less those bought today (T+1) and those the
    // open sales among `orders` hold back. The A-share, credit, Hong Kong and NEEQ books all count these
    // from their orders by this one rule (each order type says what it holds through `sharesHeld(day)` and
    // what it bought through `sharesBought(day)`, none where its market sells the same day), so no second
    // count can drift from the orders, and a new day frees yesterday's buys whether the simulator ran
    // across midnight or restarted.
    template <typename Order> static int64_t sellable(const Holding& holding, const std::vector<Order>& orders)
    {
        const std::string day = today();
        int64_t held = 0;
        for (const Order& order : orders) {
            if (order.code == holding.code)
                held += order.sharesHeld(day) + order.sharesBought(day);
        }
        return std::max<int64_t>(0, holding.enable - held);
    }
    // The sellable shares of a side's holding of a stock (0 when it holds none).
    int64_t sellable(bool credit, const std::string& code);
    // The state-file layout of the books' holdings since their free shares are kept whole and the open
    // sales' shares counted from the orders; files without it kept those shares taken off the free ones.
    static constexpr int64_t kHeldFromOrdersLayout = 1;
    // The layout since a deal's shares join the holding's free shares at once and today's buys are counted
    // from the orders; files before it left every bought share out of the free ones for good.
    static constexpr int64_t kBoughtFromOrdersLayout = 2;
    // The deal's amount and the cash it moves (amount plus fees on a buy, less fees on a sale).
    static double amountOf(const Order& order);
    static double clearingOf(const Order& order);

    // Registers the query functions with the simulator.
    void install(BrokerSimulator& simulator);

    // Runs `change` on a side's account (filled first when still empty) under the book's lock.
    template <typename F> auto withAccount(bool credit, F&& change)
    {
        std::lock_guard lock(m_mutex);
        fill();
        return change(credit ? m_credit : m_normal);
    }
    // Money paid into a side's purse on a day "yyyyMMdd" (a product's payment), usable and withdrawable at
    // once, with its line in the fund flow.
    void payIn(bool credit, const std::string& day, double amount, const std::string& summary, const std::string& code, const std::string& name);
    // Hands what the book of an older state file kept of the new shares to their desk (the whole book's
    // dictionary), after the book was put back from it.
    void setOlderNewShares(std::function<void(const Value&)> take) { m_olderNewShares = std::move(take); }
    // The refusals of a transfer's amount (500/21, 112, 121): not a number, beyond whole cents, not above zero.
    static constexpr const char* kBadTransferAmount = "转账金额错误";
    static constexpr const char* kTransferBeyondCents = "转账金额最多两位小数";
    static constexpr const char* kTransferNotAboveZero = "转账金额必须大于0";
    // The banks, fund accounts and journal (filled on first use like the rest).
    std::vector<Bank> banks();
    void setBanks(std::vector<Bank> banks);
    std::vector<FundAccount> fundAccounts();
    void setFundAccounts(std::vector<FundAccount> accounts);
    // Every line of the transfer journals, oldest first: those of the accounts' cash journals and those of
    // the auxiliary accounts and balance queries, which move no account's cash.
    std::vector<Transfer> journal();
    std::vector<Meeting> meetings();
    void setMeetings(std::vector<Meeting> meetings);
    std::vector<Bill> bills();
    std::vector<Vote> votes();
    // Records a vote as cast (as the vote functions do).
    void addVote(Vote vote);
    // The vote functions refuse votes on this bill (its row comes back without an "entrust_no").
    void refuseVotesOn(const std::string& motion);
    // The vote functions' refusals of a whole request (each bill's row comes back without an "entrust_no"
    // when only some of a request's bills are refused).
    static constexpr const char* kVoteNotHeld = "您在股权登记日未持有该公司股份，不能投票";
    static std::string voteNotYetText(const std::string& recordDate) { return "股权登记日" + recordDate + "之后方可投票"; }
    static std::string voteClosedText(const std::string& meetingDay) { return "该股东大会已于" + meetingDay + "召开，投票已结束"; }
    // `motions` each followed by a blank, as the voting screen lists bill numbers.
    static std::string voteTwiceText(const std::string& motions) { return "议案编号" + motions + "已投票，不能重复投票"; }
    // Whether the meeting's voting has closed by the clock (its meeting day is over, or the book closed it).
    static bool votingClosed(const Meeting& meeting);
    // The shares of a stock an account held at the close of a day "yyyyMMdd": what it holds now less what
    // its orders bought after that day, plus what they sold after it.
    static int64_t heldAtCloseOf(const Account& account, const std::string& code, const std::string& market, const std::string& day);
    // The sweep (500/121) refuses this auxiliary account with an error set.
    void refuseSweepOf(const std::string& fundAccount);
    // A cancel of this order (500/625, 500/7) is refused as if it had just been dealt.
    void refuseCancelOf(const std::string& ordersNo);
    // Adds a today's order of the side that can still be cancelled; answers its number.
    std::string addOpenOrder(bool credit, const std::string& code, const std::string& market, int64_t qty);
    // Forgets the book, so the next use fills it again from the clock's day.
    void reset();
    // The whole book as a dictionary of record lists (for the state file), and the book put back from one;
    // false (the book as it was) when the dictionary does not read as a book.
    Value state();
    bool setState(const Value& state);

    // The fund shares at a wall time; the positions take the universe's names and net values then. The
    // other lists are SimTradeLists'.
    RecordSetWriter fundShareSet(bool credit, double time);
    // What a side's fund shares are worth at the clock, each holding at its published net value to the cent
    // (as the fund shares list values it); the balance counts it among the assets.
    double fundsValue(const Account& account) const;
    // Cancels what is left open of today's order; the refusal's message when it is unknown, or filled or
    // withdrawn already.
    std::optional<std::string> cancelOrder(bool credit, const std::string& ordersNo);
    static constexpr const char* kUnknownOrder = "委托不存在";
    static constexpr const char* kCreditOnly = "请使用信用账户";
    static constexpr const char* kNotCancellable = "该委托已成交或已撤单，不能撤单";
    static constexpr const char* kSubscriptionClosed = "申购已截止，不能撤单";
    // The universe index of a trade code's A share, if the universe lists it.
    std::optional<size_t> instrumentOf(const std::string& code, const std::string& market) const;

    // The clock's day in Beijing, "yyyyMMdd", and a day that many days before it; the clock's time "HHmmss".
    static std::string today(int daysBefore = 0);
    static std::string timeNow();

    // A universe A share by its trade code (Shanghai for codes from 5, 6 and 9, else Shenzhen).
    struct Stock {
        std::string code;
        std::string name;
        std::string market;
        double price { 0 };
        // The day's limit prices at the clock.
        double limitUp { 0 };
        double limitDown { 0 };
        // What the exchange trades it on at the clock.
        SimExchange::Terms terms {};
        size_t instrument { 0 };
    };
    std::optional<Stock> stockOfCode(const std::string& code) const;
    // A stock's close on a day "yyyyMMdd" as its day K-line shows it (a frozen universe's days laid back
    // from the one it shows, as the seeded orders are); none for a stock the universe does not list.
    std::optional<double> closeOn(const std::string& code, const std::string& market, const std::string& date) const;
    // The universe's first A shares (at most `count`), in universe order.
    std::vector<Stock> aShares(size_t count) const;
    // Whether a day "yyyyMMdd" lies in the request's date range ("strdate" or "begin_date" to "enddate" or "end_date",
    // inclusive; an end that is not eight digits is open).
    static bool requestCoversDate(const SimRequest& request, const std::string& date);
    // Whether a day "yyyyMMdd" lies between two (inclusive; an empty end is open).
    static bool dateInRange(const std::string& date, const std::string& from, const std::string& to);
    // The first special-treatment ("ST") A share of the universe: the stock flagged for delisting.
    std::optional<Stock> delistingStock() const;
    // The latest price of a holding's stock at the clock (a holding the universe does not know: its cost),
    // a stock's name, and a holding's.
    double lastPrice(const Holding& holding) const;
    std::string stockName(const std::string& code, const std::string& market) const;
    std::string holdingName(const Holding& holding) const { return holding.name.empty() ? stockName(holding.code, holding.market) : holding.name; }
    // "深圳" or "上海" for a trade market; the side's shareholder account there ("" when none).
    static std::string marketNameOf(const std::string& market);
    std::string shareholderOf(bool credit, const std::string& market) const;

private:
    SimReply answer(const SimRequest& request, int subFunction);
    SimReply transferAnswer(const SimRequest& request, int subFunction);
    SimReply bankList(const SimRequest& request);
    SimReply bankTransfer(const SimRequest& request);
    SimReply bankBalanceQuery(const SimRequest& request);
    SimReply fundAccountList();
    SimReply fundTransfer(const SimRequest& request);
    SimReply sweep(const SimRequest& request);
    SimReply journalSet(const SimRequest& request, int subFunction);
    SimReply meetingList();
    // The votes of a side's holder (278, 270): each bill once, from a holder on the record date, until the
    // meeting day ends.
    SimReply castVotes(const SimRequest& request, int subFunction, bool credit);
    // Why the side's holder may not vote at this meeting now (nothing when it may).
    std::optional<std::string> meetingRefusal(const Meeting& meeting, bool credit) const;
    // 500/273 a meeting's vote codes (one record per bill), 500/275 the side's votes cast.
    SimReply voteCodeList(const SimRequest& request);
    SimReply castVoteList(bool credit);
    // The demo customer's meetings and bills (lock held): companies it holds and one it does not, on
    // trading days around the clock's.
    void fillMeetings();
    // The demo customer's banks, fund accounts and earlier transfers, and the cash journals of both sides
    // with them (lock held).
    void fillTransfers();
    // An account's seeded cash journal: its dealt orders and its earlier transfers in the order they
    // happened, each balance after worked back from the cash the account holds now.
    void seedCashJournal(Account& account, const std::vector<Transfer>& transfers) const;
    // Books a transfer: into the cash journal of the account whose cash it moved by `signedAmount`, to
    // `balanceAfter`, else (no account) among the lines that move no account's cash (lock held).
    void recordTransfer(Transfer line, Account* account = nullptr, double signedAmount = 0, double balanceAfter = 0);
    // Moves an amount between two fund accounts of the normal side and books the line (lock held).
    void moveBetween(FundAccount& from, FundAccount& to, double amount, Transfer line);
    // The journal lines of both sources, oldest first (lock held).
    std::vector<Transfer> transferLines() const;
    // The demo customer's bank accounts, as the book starts with them.
    std::vector<Bank> demoBanks() const;
    // The cash a fund account holds in a currency, or null (lock held).
    Cash* mainCash(bool credit, const std::string& moneyType);
    FundAccount* fundAccount(const std::string& number);
    std::string nextSerial();
    // Fills the empty book from the universe and the clock's day (lock held).
    void fill();
    Account sampleAccount(bool credit) const;


    SimTradeAccounts& m_accounts;
    const SimMarket& m_market;
    std::vector<std::function<void()>> m_crossingChecks;
    std::function<double()> m_otherHoldingsValue;
    std::function<void()> m_afterAnswer;
    std::function<SimReply(const SimRequest&)> m_hongKongDeals;
    std::function<std::vector<Order>()> m_otherOrders;
    std::function<std::optional<SimReply>(const SimRequest&, int)> m_riding;
    std::function<void(const Value&)> m_olderNewShares;
    // An answer, then the after-answer hook.
    template <typename F> SimReply answered(F&& answer)
    {
        SimReply reply = answer();
        if (m_afterAnswer)
            m_afterAnswer();
        return reply;
    }
    std::mutex m_mutex;
    bool m_filled { false };
    Account m_normal;
    Account m_credit;
    std::vector<Bank> m_banks;
    std::vector<FundAccount> m_fundAccounts;
    // The transfer lines no cash journal keeps (an auxiliary account's own, balance queries).
    std::vector<Transfer> m_journal;
    std::set<std::string> m_refusedSweeps;
    std::set<std::string> m_refusedCancels;
    std::vector<Meeting> m_meetings;
    std::vector<Bill> m_bills;
    std::vector<Vote> m_votes;
    std::set<std::string> m_refusedMotions;
    bool m_meetingsSet { false };
    bool m_banksSet { false };
    bool m_fundAccountsSet { false };
    int m_nextSerial { 50001 };
};
