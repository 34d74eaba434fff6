#pragma once
// The demo customer's open-end fund desk: the fund companies whose transfer agent (TA) the broker sells
// through (500/48, read by column: 0 the TA code, 1 its name), the customer's TA accounts (500/43) and the
// opening of one (500/44, which adds it and answers the list as 43 does), the customer's own details
// (500/316), and the signing state: the electronic-signature agreement (500/301, which gives the client
// rights "e" kept by SimTradeAccounts, so later sessions carry it) and the fund contracts signed (500/302).
// The open-end funds on sale: the look-up (100/24: the fund, the cash, the customer's risk match), the
// list open for subscription or purchase (504/24), the contract check (303, on the contracts signed),
// the name of a conversion target (50), and the orders: subscription (34), purchase (35), redemption
// (36), conversion (38) and the dividend method (39), on the trade book's cash and fund shares, kept for
// the day's order lists; a subscription or purchase of a fund sold under a contract waits for its 302. The order lists: today's cancellable orders (47, the one handler of 500/47,
// which other fund kinds extend by "ofund_type" through `setOrderListFor`), a cancel (37, which gives
// back the cash or frees the shares), today's orders and deals (607, 52), the orders and deals of a date
// range (40, 42). An order can be cancelled until the close (15:00) of the trading day it counts for; the
// TA confirms it on the next trading day at that day's net value, and then its shares and cash move into
// the trade book's holdings, balance and fund flow, and it is a deal of that day. The exchange-traded
// funds' orders below are confirmed the same way. Also the signed e-contracts (317) and the short-term wealth product shares
// (320). The cash-management product extends this signing state (SimCashProduct): its TA account is the
// "98" company's, its agreement the same 301, its contract a 302 with its fund code, its contract list a
// 303 without "ofcode", its documents 501/30 and its orders the 47 list of "ofund_type" "b" (the fund
// orders of its code, then the reserved withdrawals of its own desk). Later fund functions extend this
// one state, which the state file keeps across restarts. Every 500 request must carry a session issued
// by SimTradeAccounts.
// The exchange-traded funds: money-market funds, subscribed, bought and
// redeemed in units (500/900 with "entrust_prop=3", 200, 201), and listed funds (LOF) bought and redeemed
// through the exchange (500/278 with "entrust_prop=L"); their information rides on the credit book's
// 500/4 and 5 (asked with "hbjjsh"), the redeemable units of a listed fund on 500/54, the money-fund
// orders of today on 203 (with "query_kind=1" the cancellable ones), their cancel on 202 and those of a
// date range on 204; the listed-fund orders show among today's orders of the trade book (627). Each order
// checks the demo trade password and answers "error_info" (empty when taken). An order in units holds
// what its units cost at the net value of the day it counts for (a redemption holds the units) until the
// fund's registrar confirms it on the next trading day, as the TA does the open-end orders; no fee.
// Thread-safe.
#include "platform/foundation/Value.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimCashProduct.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"
#include "sim/SimTradeBook.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;
class SimTradeAccounts;
class SimTradeBook;

class SimFundDesk {
public:
    struct Company {
        std::string taCode;
        std::string name;
    };
    // A TA account of the customer: the company and the account number the TA gave.
    struct TAAccount {
        std::string taCode;
        std::string name;
        std::string account;
    };
    // A fund's electronic contract signed through 302.
    struct Contract {
        std::string fundCompany;
        std::string fundCode;
        std::string serialNo;
        std::string date;
        std::string time;
    };
    // What 316 tells of the customer.
    struct Customer {
        std::string clientName { "王小明" };
        std::string idNo { "110101198001010019" };
        std::string mobile { "13800138000" };
        std::string zipcode { "100033" };
        std::string address { "北京市西城区金融大街 8 号" };
    };
    // A fund on sale, as the universe has it at one moment. `status` 1 in its subscription period, 2 open
    // for purchase, 0 neither; `riskLevel` 1 (low) to 5 (high); "en_other_flag" with "1" at index 6 (of at
    // least 8) asks for an electronic contract.
    struct Fund {
        std::string code;
        std::string name;
        std::string taCode;
        std::string taName;
        double nav { 1 };
        int status { 2 };
        std::string statusName;
        int riskLevel { 3 };
        std::string enOtherFlag { "00000000" };
    };
    // An order: `function` the sub-function it came by (34, 35, 36, 38, 39, and the exchange-traded funds'
    // 900, 200, 201, 278); `amount` money for 34 and 35, shares or units for the others; `target` the fund
    // converted into, `method` the dividend method (of a 278 the direction, "1" purchase, "2" redemption);
    // `market` the trade market ("0" Shenzhen, "1" Shanghai) and `secuid` the shareholder account it went through.
    struct Order {
        std::string serialNo;
        int function { 0 };
        std::string code;
        std::string name;
        double amount { 0 };
        std::string target;
        std::string method;
        std::string date;
        std::string time;
        std::string market {};
        std::string secuid {};
        std::string taCode {};
        bool cancelled { false };
        // An order taken by the desk's order functions, which held its cash or shares (orders put on the
        // desk as they stand hold nothing, so their confirmation moves nothing).
        bool held { false };
        // The money a held purchase keeps from the usable cash until it is confirmed or cancelled: its
        // amount, or its units at the net value of the day it counts for.
        double heldCash { 0 };
        // The TA's confirmation of an open-end order, once its shares and cash have moved: the day
        // ("yyyyMMdd"), the net value it went at, the shares it bought, redeemed or converted, the money it
        // paid or brought and the fee taken; an empty day while it waits.
        std::string confirmDate {};
        double confirmNav { 0 };
        double confirmShares { 0 };
        double confirmBalance { 0 };
        double fee { 0 };
    };
    // A short-term wealth product the customer holds (500/320).
    struct WealthShare {
        std::string code;
        std::string name;
        double shares { 0 };
        double available { 0 };
        double nav { 1 };
    };
    // How 301 answers a signature: accepted (the set's first field "error_no"), or in another shape the
    // client does not take for success (the rights stay as they are).
    enum class SignatureAnswer { Accepted, OtherShape };

    SimFundDesk(SimTradeAccounts& accounts, SimTradeBook& book, const SimMarket& market);
    void install(BrokerSimulator& simulator);
    // Runs after every answer of a function that changes the desk (44, 301, 302), with no lock held: the
    // state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }
    // The cash-management product's own state.
    SimCashProduct& cashProduct() { return m_cashProduct; }

    static constexpr const char* kUnknownCompany = "基金公司代码不存在";
    static constexpr const char* kAlreadyOpen = "该基金账户已开通";
    static constexpr const char* kNotSigned = "请先签署电子签名约定书";
    // The risk refusal of 34 and 35 while the order asks for the check; the client knows it by its number.
    static constexpr const char* kRiskRefusal = "[88001]您的风险承受能力低于该基金的风险等级，是否确认购买？";
    // A subscription or purchase of a fund whose electronic contract the customer has not signed.
    static constexpr const char* kContractUnsigned = "您还未签署该产品的电子合同，需签署之后才能对该产品进行购买。";
    static constexpr const char* kUnknownFund = "基金代码不存在";
    static constexpr const char* kNotOpen = "该基金当前不接受此类委托";
    static constexpr const char* kBadAmount = "委托金额或份额不正确";
    static constexpr const char* kNoCash = "可用资金不足";
    static constexpr const char* kNotHeld = "未持有该基金";
    static constexpr const char* kTooManyShares = "可用份额不足";
    static constexpr const char* kUnknownOrder = "委托不存在";
    static constexpr const char* kNotCancellable = "该委托已确认或已撤单，不能撤单";
    static constexpr const char* kWrongAccount = "股东代码不正确";
    // The close of the TA's day: an order placed by it on a trading day counts for that day (at its net
    // value) and is confirmed on the next trading day; one after it, or on a day without trading, counts
    // for the next trading day.
    static constexpr const char* kConfirmTime = "150000";
    // The "ofund_type" of the orders of the funds other than the cash product.
    static constexpr const char* kOpenEndOrderType = "0";
    // The business name of a reserved withdrawal of the cash product in its order list.
    static constexpr const char* kReservationBusiness = "预约取款";

    // Settings; change them while no request is in flight.
    // The registrar of the cash product, then the universe's fund houses.
    std::vector<Company> companies;
    Customer customer;
    // The customer's risk tolerance, 1 (cautious) to 5 (aggressive).
    int customerRiskLevel { 3 };
    // The desk sells every fund of the universe, the exchange-traded ones too; these funds' "en_other_flag"
    // differs from "00000000".
    std::map<std::string, std::string> contractFlags { { "000001", "00000010" } };
    // The TA's fees: the purchase's (taken from the amount, the rest buys shares) and the redemption's
    // (taken from the proceeds); a money-market fund charges neither.
    double purchaseFeeRate { 0.0015 };
    double redemptionFeeRate { 0.005 };
    std::vector<WealthShare> wealthShares {
        { "SA0007", "稳利七天理财", 50000, 50000, 1.0000 },
        { "SA0030", "月月盈30天", 20000, 15000, 1.0235 },
    };
    // An exchange-traded fund of the universe: a money-market fund (`money`) or a listed one; `market` the
    // trade market ("0" Shenzhen, "1" Shanghai); `status` 1 in its subscription period, 2 open.
    struct ExchangeFund {
        std::string code;
        std::string name;
        std::string company;
        std::string market;
        bool money { true };
        int status { 2 };
    };
    std::optional<ExchangeFund> exchangeFund(const std::string& code) const;
    // A fund's latest published net value at a wall time (0 for a code that is no fund).
    double netValueOf(const std::string& code, double time) const;
    // A fund's net value of the trading day "yyyyMMdd" (0 for a code that is no fund).
    double netValueOn(const std::string& code, const std::string& date) const;
    // The universe's name of a fund, else `fallback` (a holding of a code the universe does not know).
    std::string nameOf(const std::string& code, const std::string& fallback) const;
    // The exchange-traded fund functions riding on the books' handlers: the answer, or nothing when the
    // request is not one of them (500/4 and 5 without "hbjjsh", 900 without "entrust_prop=3" and
    // "stock_code", 278 without "entrust_prop=L").
    std::optional<SimReply> exchangeFundAnswer(const SimRequest& request, int subFunction);
    // Today's listed-fund orders as the trade book keeps orders ("bsflag" 申购 or 赎回).
    std::vector<SimTradeBook::Order> listedFundOrders() const;
    SignatureAnswer signatureAnswer { SignatureAnswer::Accepted };
    // 504/24 asked with "ofcode" (a fund by its code) is the information server's look-up.
    std::function<SimReply(const SimRequest&)> fundByCode;
    // 302 answers a contract with an empty "serial_no" (and records nothing).
    bool contractWithoutSerial { false };

    std::vector<TAAccount> taAccounts() const;
    void setTAAccounts(std::vector<TAAccount> accounts);
    std::vector<Contract> contracts() const;
    std::vector<Order> orders() const;
    // Puts an order on the desk as it stands (tests and demos of earlier days); it gets the next number.
    std::string addOrder(Order order);
    // Puts a signed contract on the desk (tests and demos); it gets the next number when it has none.
    std::string addContract(Contract contract);
    // A cancel of this order is refused as one the TA has already taken.
    void refuseCancelOf(const std::string& serialNo);
    // Answers 500/47 for requests whose "ofund_type" is `kind`; other kinds get the open-end order list,
    // an empty kind today's orders of every kind.
    using OrderList = std::function<SimReply(const SimRequest&)>;
    void setOrderListFor(const std::string& kind, OrderList list);
    // Whether the order has been confirmed: once its shares and cash have moved (a dividend method is set
    // at once).
    static bool confirmed(const Order& order);
    // The trading day an order counts for ("yyyyMMdd"), and the day the TA or registrar confirms it.
    static std::string tradeDateOf(const Order& order);
    static std::string confirmDateOf(const Order& order);
    // The kinds of order: an exchange-traded fund's (in units), and one that buys shares or units.
    static bool exchangeTraded(const Order& order) { return exchangeTraded(order.function); }
    static bool exchangeTraded(int function) { return function == 900 || function == 200 || function == 201 || function == 278; }
    static bool buysShares(const Order& order);
    // Confirms the orders whose day of confirmation has come, each once, at the net value of the day it
    // counts for: a purchase's held cash leaves the account and its shares join the holdings, a
    // redemption's shares leave and its proceeds come in (usable at once, withdrawable from the next day),
    // a conversion's shares move into the target fund; the fund flow notes each movement of cash. Runs
    // before every answer that shows the orders, the holdings or the cash; true when anything moved.
    bool confirmDue();
    // The fund on sale with that code at a wall time, or none.
    std::optional<Fund> fund(const std::string& code, double time) const;
    // Whether the fund is sold only under an electronic contract: its "en_other_flag", as the look-up
    // sends it, has at least 8 characters with "1" at index 6.
    static bool needsContract(const Fund& fund);
    // Whether the customer has signed the fund's contract (302).
    bool contractSigned(const std::string& code) const;
    static std::string riskLevelName(int level);
    static std::string toleranceName(int level);

    // The desk as a dictionary of record lists (for the state file: TA accounts, contracts, the client
    // rights, the numbering), and the desk put back from one; false (the desk as it was) when it does not
    // read as a desk.
    Value state() const;
    bool setState(const Value& state);

private:
    SimReply companyList(const SimRequest& request) const;
    SimReply accountList(const SimRequest& request) const;
    SimReply openAccount(const SimRequest& request);
    SimReply customerDetails(const SimRequest& request) const;
    SimReply signAgreement(const SimRequest& request);
    SimReply signContract(const SimRequest& request);
    SimReply lookUp(const SimRequest& request) const;
    SimReply fundList(const SimRequest& request) const;
    SimReply contractCheck(const SimRequest& request) const;
    // 303 without "ofcode": the contracts of the session's fund account, the cash product's row among them.
    SimReply contractList(const SimRequest& request) const;
    SimReply cashProductDocuments(const SimRequest& request) const;
    SimReply cashProductOrders(const SimRequest& request) const;
    SimReply targetName(const SimRequest& request) const;
    SimReply buy(const SimRequest& request, int function);
    // Freezes held shares of a fund for an order; the refusal's text, or none (then `name` is the fund's).
    const char* freezeShares(const std::string& code, double shares, std::string& name);
    SimReply redeem(const SimRequest& request);
    SimReply convert(const SimRequest& request);
    SimReply setDividendMethod(const SimRequest& request);
    // Records the order (lock taken) and answers its serial number.
    SimReply recorded(Order order);
    SimReply orderList(const SimRequest& request) const;
    // The orders `wanted` picks, in every state, with their kind (the lock held by the caller); the
    // position column counts on from `position`.
    RecordSetWriter everyStateOrders(const std::function<bool(const Order&)>& wanted, int& position) const;
    SimReply cancel(const SimRequest& request);
    // Moves what one due order confirms (both locks held) and notes the figures on it.
    void confirmOne(Order& order, SimTradeBook::Account& account);
    // 607 and 40 (orders), 52 and 42 (deals): today's or those of the request's date range.
    SimReply orderQuery(const SimRequest& request, bool todayOnly, bool deals) const;
    SimReply econtracts(const SimRequest& request) const;
    SimReply wealthShareList(const SimRequest& request) const;
    // The trade market of a fund and the order's application number at the TA.
    static std::string marketOf(const std::string& code);
    static std::string allotNo(const std::string& date, const std::string& serialNo) { return "A" + date + serialNo; }
    static std::string allotNo(const Order& order) { return allotNo(order.date, order.serialNo); }
    // The exchange-traded fund functions.
    SimReply exchangeFundInformation(const SimRequest& request, bool redemption);
    SimReply listedRedeemable(const SimRequest& request);
    SimReply moneyFundOrder(const SimRequest& request, int function);
    SimReply listedFundOrder(const SimRequest& request);
    // The checks every exchange-fund order shares: password, account, units; the refusal text or none.
    std::optional<std::string> exchangeOrderRefusal(const SimRequest& request, const std::optional<ExchangeFund>& fund, double& units);
    // Holds what an exchange-fund order moves (the cash its units cost, or the units) and records it; its
    // answer, a refusal in "error_info" when the cash or units are short.
    SimReply takeExchangeOrder(Order order);
    // Gives back what a cancelled order held: the cash of a purchase, the shares of the others.
    void release(const Order& order);
    SimReply moneyFundOrders(const SimRequest& request, bool todayOnly) const;
    SimReply moneyFundCancel(const SimRequest& request);
    // The order's answer: its number, or the refusal in "error_info".
    static SimReply exchangeOrderAnswer(const std::string& number, const std::string& refusal);
    // Whether an order is one of the open-end functions (the open-end lists show only those).
    static bool openEnd(const Order& order) { return order.function >= 34 && order.function <= 39; }
    // The TA accounts as 43 and 44 answer them (lock held).
    RecordSetWriter accountSet() const;

    // An answer of a changing function, then the after-answer hook.
    SimReply answered(SimReply reply) const
    {
        if (m_afterAnswer)
            m_afterAnswer();
        return reply;
    }

    SimTradeAccounts& m_accounts;
    SimTradeBook& m_book;
    const SimMarket& m_market;
    std::function<void()> m_afterAnswer;
    std::map<std::string, OrderList> m_orderLists;
    SimCashProduct m_cashProduct;
    std::vector<std::string> m_refusedCancels;
    mutable std::mutex m_mutex;
    std::vector<TAAccount> m_taAccounts;
    std::vector<Contract> m_contracts;
    std::vector<Order> m_orders;
    int m_nextSerial { 30001 };
    int m_nextAccount { 1 };
};
