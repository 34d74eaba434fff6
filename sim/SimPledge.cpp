/*
 * Answers the pledge financing requests of the simulated broker, from product terms and trial sums
 * to orders, cancelling and early repurchase. Each request passes the session check in answer and
 * goes by its sub-function number to a handler that replies with a record set or an error. An
 * order freezes shares in the normal account and adds a contract and an order tied by the
 * contract's number; cancelling or repurchasing releases the shares and removes the contract. The
 * contracts, orders, ended contracts, funders and number counter share m_mutex, which the handlers
 * hold while using them.
 */
#include "sim/SimPledge.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimParameters.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace SimTextSet;

namespace {

// The 406 fields: the contract columns the contract lists read, then the funder.
const std::vector<std::pair<std::string, std::string>>& pledgeContractColumns()
{
    // contractList writes its cells by position in exactly this order, so a column added, moved or
    // removed here needs the same change there.
    static const std::vector<std::pair<std::string, std::string>> kFields { { "contract_id", "合同号" }, { "join_contract_id", "关联合同号" },
        { "stkcode", "证券代码" }, { "stock_name", "证券名称" }, { "expire_year_rate", "到期年利率" }, { "init_date", "初始日期" },
        { "qty", "质押数量" }, { "entrust_balance", "委托金额" }, { "back_balance", "购回金额" }, { "date_back", "购回日期" },
        { "srp_contract_status", "合同状态" }, { "real_back_balance", "实际购回金额" }, { "real_date_back", "实际购回日期" },
        { "real_year_rate", "实际年利率" }, { "bonus_amount", "红股数量" }, { "bonus_balance", "红利金额" }, { "sum_back_amount", "累计购回数量" },
        { "sum_back_balance", "累计购回金额" }, { "interest_date", "计息日期" }, { "report_id", "申报编号" }, { "surplus_term", "剩余期限" },
        { "market_value", "市值" }, { "assure_price", "担保价格" }, { "rate_mode", "利率模式" }, { "stock_property", "股份性质" },
        { "margin_alert_ratio", "警戒线" }, { "margin_treat_ratio", "处置线" }, { "market", "交易市场" }, { "funder_no", "融出方编号" } };
    return kFields;
}

std::string dayAfter(int days)
{
    // SimTradeBook::today counts days back; a negative count reaches forward.
    return SimTradeBook::today(-days);
}

// One field list serves both SimFieldWriter and SimFieldReader, so state and setState agree on the
// order. The contract is taken by non-const reference because the reader fills it. Changing the
// list changes the layout of saved states.
template <typename V> void pledgeContractFields(V& v, SimPledge::Contract& c)
{
    v(c.id), v(c.joinId), v(c.code), v(c.name), v(c.market), v(c.funderNo), v(c.days), v(c.initDate), v(c.dateBack), v(c.qty), v(c.balance),
        v(c.yearRate), v(c.agent);
}

template <typename V> void pledgeOrderFields(V& v, SimPledge::Order& o)
{
    v(o.no), v(o.date), v(o.time), v(o.type), v(o.status), v(o.code), v(o.name), v(o.market), v(o.secuid), v(o.contractId), v(o.qty),
        v(o.balance), v(o.backBalance), v(o.dateBack);
}

template <typename V> void pledgeEndedFields(V& v, SimPledge::Ended& e)
{
    // The contract's own fields come first, so a change to pledgeContractFields also shifts the
    // layout of ended contracts.
    pledgeContractFields(v, e.contract);
    v(e.realDateBack), v(e.realBackBalance);
}

// Whole days from one "yyyyMMdd" to another; 0 when either does not read.
int pledgeDaysBetween(const std::string& from, const std::string& to)
{
    auto a = SimCalendar::civilDayOfText(from);
    auto b = SimCalendar::civilDayOfText(to);
    return a && b ? static_cast<int>(*b - *a) : 0;
}

// A product term's name as the rate list shows it.
std::string pledgeTermName(const std::string& days) { return days + "天期"; }

// Wraps the counter as a record, so that it is saved by the same SimStateFields calls as the
// lists.
struct PledgeNumbering {
    int next { 1 };
};
template <typename V> void pledgeNumberingFields(V& v, PledgeNumbering& n) { v(n.next); }

// Simple interest on a 365-day year, the rate in percent, rounded to the cent: 10000 at 6.5 for 14
// days is 24.93.
double pledgeInterest(double balance, double yearRate, int days) { return std::round(balance * yearRate / 100 * days / 365 * 100) / 100; }

}

void SimPledge::install(BrokerSimulator& simulator)
{
    // The handler captures this object, so it must outlive the simulator's use of it. The numbers
    // listed here go with the switch in answer; 406 has no case of its own there and gets the
    // contract list through the default.
    simulator.addHandlers(500, { 400, 411, 410, 401, 412, 402, 406, 407, 408, 409, 413, 405 }, [this](const SimRequest& r, int sub) { return answer(r, sub); }, m_afterAnswer);
}

Value SimPledge::state()
{
    // One lock over all four parts, so that the saved contracts, orders and next number belong to
    // the same moment.
    std::lock_guard lock(m_mutex);
    ValueDictionary book;
    book.set("contract", SimStateFields::write(m_contracts, pledgeContractFields<SimFieldWriter>));
    // Written as a list with one record, which is why setState refuses more than one.
    book.set("numbering", SimStateFields::write(std::vector<PledgeNumbering> { { m_next } }, pledgeNumberingFields<SimFieldWriter>));
    book.set("order", SimStateFields::write(m_orders, pledgeOrderFields<SimFieldWriter>));
    book.set("ended", SimStateFields::write(m_ended, pledgeEndedFields<SimFieldWriter>));
    return Value(std::move(book));
}

bool SimPledge::setState(const Value& state)
{
    std::vector<Contract> contracts;
    std::vector<PledgeNumbering> numbering;
    std::vector<Order> orders;
    std::vector<Ended> ended;
    // A state written before the books kept orders and ended contracts has neither list.
    auto optional = [&state](const char* kind, auto& list, auto fields) { return state[kind].isNull() || SimStateFields::read(state[kind], list, fields); };
    // Everything is read into locals first, so a state that fails to read leaves the book as it
    // was.
    if (!state.isDictionary() || !SimStateFields::read(state["contract"], contracts, pledgeContractFields<SimFieldReader>)
        || !SimStateFields::read(state["numbering"], numbering, pledgeNumberingFields<SimFieldReader>) || numbering.size() > 1
        || !optional("order", orders, pledgeOrderFields<SimFieldReader>) || !optional("ended", ended, pledgeEndedFields<SimFieldReader>))
        return false;
    std::lock_guard lock(m_mutex);
    m_contracts = std::move(contracts);
    // A state without these lists clears the orders and ended contracts, because the locals are
    // then still empty.
    m_orders = std::move(orders);
    m_ended = std::move(ended);
    // A state with an empty numbering list keeps the current counter.
    if (!numbering.empty())
        m_next = numbering[0].next;
    return true;
}

void SimPledge::setClientRights(std::string rights)
{
    std::lock_guard lock(m_mutex);
    m_clientRights = std::move(rights);
}

void SimPledge::setFunders(std::vector<Funder> funders)
{
    std::lock_guard lock(m_mutex);
    m_funders = std::move(funders);
}

// Gives a copy made under the lock, so the caller can go through it while requests change the
// book; contracts, orders and ended do the same.
std::vector<SimPledge::Funder> SimPledge::funders()
{
    std::lock_guard lock(m_mutex);
    return m_funders;
}

void SimPledge::setContracts(std::vector<Contract> contracts)
{
    std::lock_guard lock(m_mutex);
    m_contracts = std::move(contracts);
}

std::vector<SimPledge::Contract> SimPledge::contracts()
{
    std::lock_guard lock(m_mutex);
    return m_contracts;
}

void SimPledge::setOrders(std::vector<Order> orders)
{
    std::lock_guard lock(m_mutex);
    m_orders = std::move(orders);
}

std::vector<SimPledge::Order> SimPledge::orders()
{
    std::lock_guard lock(m_mutex);
    return m_orders;
}

std::vector<SimPledge::Ended> SimPledge::ended()
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

double SimPledge::yearRateOf(const std::string& days)
{
    // Longer terms cost more.
    const int n = std::atoi(days.c_str());
    // The limits belong to the cheaper band: 14 days cost 6.5 and 15 cost 7.2, 90 cost 7.2 and 91
    // cost 7.8. Text that is no number reads as 0 and gets the lowest rate.
    return n <= 14 ? 6.5 : n <= 90 ? 7.2 : 7.8;
}

SimReply SimPledge::answer(const SimRequest& request, int subFunction)
{
    // Done before the switch, so no handler needs a session check of its own.
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    switch (subFunction) {
    case 400: {
        // The braces of this case give the lock and the set a scope of their own, which a switch
        // needs for variables with initializers.
        std::lock_guard lock(m_mutex);
        auto set = setOf({ { "client_rights", "客户权限" } });
        set.addRecord(cells({ m_clientRights }));
        return SimReply({ set });
    }
    case 411:
        return productTerms();
    case 410:
        return signedFunders();
    case 401:
        return eligibleStocks(request);
    case 412:
        return trial(request);
    case 402:
        return order(request);
    case 407:
        return endedContracts(request);
    case 408:
    case 409:
        return orderList(request, subFunction);
    case 413:
        return cancel(request);
    case 405:
        return repurchase(request);
    default:
        return contractList();
    }
}

SimReply SimPledge::productTerms()
{
    std::lock_guard lock(m_mutex);
    // One record per funder and term, as the server lists its products, with the term's name and yearly rate.
    auto set = setOf({ { "funder_no", "融出方编号" }, { "funder_name", "融出方名称" }, { "market", "交易市场" }, { "srp_kind_days", "产品天数" },
        { "srp_kind_name", "产品名称" }, { "srp_interest_ratio", "年利率" } });
    // A funder entry without terms gives no record, and a funder entered for two markets gives its
    // terms once for each.
    for (auto& funder : m_funders) {
        for (auto& days : funder.days)
            set.addRecord(cells({ funder.no, funder.name, funder.market, days, pledgeTermName(days), money(yearRateOf(days)) }));
    }
    return SimReply({ set });
}

SimReply SimPledge::signedFunders()
{
    std::lock_guard lock(m_mutex);
    auto set = setOf({ { "account_no", "资产账号" }, { "funder_no", "融出方编号" }, { "funder_name", "融出方名称" }, { "pledgee_name", "质权人名称" },
        { "company_no", "机构编号" }, { "status", "签约状态" } });
    // A funder of both markets is signed once.
    std::vector<std::string> listed;
    for (auto& funder : m_funders) {
        // Compared by number alone, so the first entry of a funder supplies the name shown.
        if (std::find(listed.begin(), listed.end(), funder.no) != listed.end())
            continue;
        listed.push_back(funder.no);
        // The institution number is the funder's with its first character replaced by "C", so
        // "F001" becomes "C001"; substr(1) needs a number that isn't empty.
        set.addRecord(cells({ m_accounts.normalAccount, funder.no, funder.name, funder.name, "C" + funder.no.substr(1), "0" }));
    }
    return SimReply({ set });
}

SimReply SimPledge::eligibleStocks(const SimRequest& request)
{
    // The stocks the normal account holds may be pledged; a code narrows the list to the codes it begins.
    const std::string code = request.parameters.valueOr("stock_code");
    // Copies the holdings out, so that the stock lookups below run after withAccount has returned.
    auto holdings = m_book.withAccount(false, [](SimTradeBook::Account& account) { return account.holdings; });
    auto set = setOf({ { "market", "交易市场" }, { "stkcode", "证券代码" }, { "stock_name", "证券名称" }, { "asset_price", "参考价格" },
        { "srp_assure_ratio", "质押折算率" }, { "margin_alert_ratio", "警戒比例" }, { "margin_treat_ratio", "处置比例" } });
    std::vector<std::string> listed;
    for (auto& holding : holdings) {
        // Without a stock_code the prefix is empty and every holding matches. A code held in
        // several entries is listed once.
        if (!holding.code.starts_with(code) || std::find(listed.begin(), listed.end(), holding.code) != listed.end())
            continue;
        // A holding whose code the trade book doesn't know is left out, as there is no price or
        // market to show.
        auto stock = m_book.stockOfCode(holding.code);
        if (!stock)
            continue;
        listed.push_back(holding.code);
        set.addRecord(cells({ stock->market, stock->code, stock->name, money(stock->price), money(kAssureRatio), "1.40", "1.30" }));
    }
    return SimReply({ set });
}

// Call with m_mutex held and use the result only while holding it: the pointer leads into
// m_funders, which setFunders replaces. Both number and market must match, since one funder may
// have an entry for each market.
const SimPledge::Funder* SimPledge::funderOf(const std::string& no, const std::string& market) const
{
    for (auto& funder : m_funders) {
        if (funder.no == no && funder.market == market)
            return &funder;
    }
    return nullptr;
}

// The market must match as well as the account number, so an account of one market can't be used
// to pledge a stock of the other.
bool SimPledge::holdsAccount(const std::string& market, const std::string& secuid) const
{
    for (auto& holder : m_accounts.normalShareholders) {
        if (holder.market == market && holder.secuid == secuid)
            return true;
    }
    return false;
}

std::optional<double> SimPledge::financeable(const std::string& code, int64_t qty) const
{
    auto stock = m_book.stockOfCode(code);
    if (!stock)
        return std::nullopt;
    // Rounded down to the cent, so the sum offered doesn't exceed what the shares cover. trial
    // shows this figure and order uses it as the upper limit, which keeps the two in step.
    return std::floor(stock->price * static_cast<double>(qty) * kAssureRatio * 100) / 100;
}

// Works out the sums a new contract would have, using the same rate, interest and limit functions
// as order, but freezes nothing and stores nothing.
SimReply SimPledge::trial(const SimRequest& request)
{
    const auto& p = request.parameters;
    auto stock = m_book.stockOfCode(p.valueOr("stock_code"));
    if (!stock)
        return SimReply::error(kUnknownStock);
    if (!holdsAccount(stock->market, p.valueOr("stock_account")))
        return SimReply::error(kUnknownAccount);
    // Text that isn't a whole number becomes 0, so it gets the same refusal as a zero or negative
    // quantity.
    const int64_t qty = SimParameters::wholeNumber(p.valueOr("entrust_amount")).value_or(0);
    if (qty <= 0)
        return SimReply::error(kBadQuantity);
    const std::string days = p.valueOr("srp_kind_days");
    // Taken before funderOf and held to the end, because the funder pointer is read below.
    std::lock_guard lock(m_mutex);
    const Funder* funder = funderOf(p.valueOr("funder_no"), stock->market);
    // The term is compared as text with the funder's list, so "014" doesn't match "14". Past this
    // check the days are one of the terms the funder offers.
    if (!funder || std::find(funder->days.begin(), funder->days.end(), days) == funder->days.end())
        return SimReply::error(kUnknownFunder);
    // financeable is empty only for an unknown stock, and this code has just come from the trade
    // book.
    const double in = *financeable(stock->code, qty);
    const double rate = yearRateOf(days);
    const double profit = pledgeInterest(in, rate, std::atoi(days.c_str()));
    auto set = setOf({ { "assure_ratio", "折算率" }, { "in_balance", "应收金额" }, { "srp_kind_days", "购回期限" }, { "expire_year_rate", "购回利率" },
        { "profit", "预计利息" }, { "av_margin_ratio", "履约保障比" }, { "out_balance", "购回应付" }, { "date_back", "购回日期" } });
    // The last sums are the amount received plus interest for the full term, and the date that
    // many days from today. The cells follow the column order above.
    set.addRecord(cells({ money(kAssureRatio), money(in), days, money(rate), money(profit), money(1 / kAssureRatio), money(in + profit),
        dayAfter(std::atoi(days.c_str())) }));
    return SimReply({ set });
}

// Call with m_mutex held, as it advances the shared counter. The first number is "ZY000001";
// callers cut off the two letters to get the order number "000001". Contracts and repurchase
// orders draw from the same counter, so their order numbers don't collide.
std::string SimPledge::nextNumber()
{
    // Room for "ZY", the longest int and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "ZY%06d", m_next++);
    return text;
}

// Checks and lowers the available shares within one withAccount call. The whole quantity must come
// from a single holding entry; entries of the same code aren't added together. On false nothing
// has changed.
bool SimPledge::freeze(const std::string& code, int64_t qty)
{
    return m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        for (auto& holding : account.holdings) {
            if (holding.code == code && SimTradeBook::sellable(holding, account.orders) >= qty) {
                holding.enable -= qty;
                return true;
            }
        }
        return false;
    });
}

// Opens a new contract, or adds shares to a standing one when join_contract_id is given. Both ways
// end in the same steps: freeze the shares, number the contract, then store it with its order.
SimReply SimPledge::order(const SimRequest& request)
{
    const auto& p = request.parameters;
    const int64_t qty = SimParameters::wholeNumber(p.valueOr("entrust_amount")).value_or(0);
    if (qty <= 0)
        return SimReply::error(kBadQuantity);
    const std::string join = p.valueOr("join_contract_id");
    std::lock_guard lock(m_mutex);
    Contract made;
    if (!join.empty()) {
        // An additional pledge on a standing contract: the same stock, funder and repurchase date.
        auto standing = std::find_if(m_contracts.begin(), m_contracts.end(), [&](auto& c) { return c.joinId == join; });
        // The stock code sent must agree with the standing contract's, even though the contract
        // already knows its stock.
        if (standing == m_contracts.end() || standing->code != p.valueOr("stock_code"))
            return SimReply::error(kUnknownContract);
        // The copy also carries over the term, rate and group number; the contract number, start
        // date and quantity are set again below.
        made = *standing;
        // Extra shares bring no new money, so this contract bears no interest and adds nothing to
        // the sum repaid.
        made.balance = 0;
    } else {
        auto stock = m_book.stockOfCode(p.valueOr("stock_code"));
        if (!stock)
            return SimReply::error(kUnknownStock);
        if (!holdsAccount(stock->market, p.valueOr("stock_account")))
            return SimReply::error(kUnknownAccount);
        const std::string days = p.valueOr("srp_kind_days");
        const Funder* funder = funderOf(p.valueOr("funder_no"), stock->market);
        if (!funder || std::find(funder->days.begin(), funder->days.end(), days) == funder->days.end())
            return SimReply::error(kUnknownFunder);
        // A new contract can only be entered for the current day; an additional pledge isn't asked
        // for a date.
        if (p.valueOr("entrust_date") != SimTradeBook::today())
            return SimReply::error(kBadDate);
        // One text covers bad digits, too many decimals and zero; a sum over the limit keeps its
        // default refusal.
        const auto typed = SimParameters::yuanAmount(p.valueOr("entrust_balance"), { kBadBalance, kBadBalance, kBadBalance });
        if (auto* refused = std::get_if<const char*>(&typed))
            return SimReply::error(*refused);
        const double balance = std::get<double>(typed);
        // The tiny margin is for double arithmetic, so that a balance equal to the most allowed
        // isn't refused; it is far below a cent.
        if (balance > *financeable(stock->code, qty) + 1e-9)
            return SimReply::error(kOverBalance);
        made.code = stock->code;
        made.name = stock->name;
        made.market = stock->market;
        made.funderNo = funder->no;
        made.days = days;
        made.dateBack = dayAfter(std::atoi(days.c_str()));
        made.balance = balance;
        made.yearRate = yearRateOf(days);
        made.agent = p.valueOr("srp_agent_flag") == "1";
    }
    // The last check, because it changes the account: a refusal after it would leave shares frozen
    // without a contract to release them.
    if (!freeze(made.code, qty))
        return SimReply::error(kOverEnable);
    made.id = nextNumber();
    // A new contract heads its own group. An additional pledge keeps the group number copied from
    // the standing contract, by which repurchase later finds them all.
    if (join.empty())
        made.joinId = made.id;
    made.initDate = SimTradeBook::today();
    made.qty = qty;
    m_contracts.push_back(made);
    const double interest = pledgeInterest(made.balance, made.yearRate, std::atoi(made.days.c_str()));
    // The values follow the order of the fields in pledgeOrderFields. The order number is the
    // contract number without "ZY", and the contract number is stored too, since cancel and
    // repurchase use it to match the two. The amount to repay counts interest for the full term:
    // 10000 at 6.5 for 14 days gives 10024.93.
    m_orders.push_back({ made.id.substr(2), made.initDate, SimTradeBook::timeNow(), join.empty() ? "初始交易" : "补充质押", kReported, made.code,
        made.name, made.market, m_book.shareholderOf(false, made.market), made.id, qty, made.balance, made.balance + interest, made.dateBack });
    auto set = setOf({ { "contract_id", "合同号" }, { "entrust_no", "委托编号" } });
    set.addRecord(cells({ made.id, made.id.substr(2) }));
    return SimReply({ set });
}

SimReply SimPledge::contractList()
{
    std::lock_guard lock(m_mutex);
    RecordSetWriter set;
    for (auto& [name, desc] : pledgeContractColumns())
        set.addColumn(ColumnType::UnicodeText, name, desc);
    for (auto& c : m_contracts) {
        // Interest for the whole agreed term, however many days have passed; repurchase counts the
        // actual days instead.
        const double interest = pledgeInterest(c.balance, c.yearRate, std::atoi(c.days.c_str()));
        auto price = m_book.stockOfCode(c.code);
        // A contract whose stock the trade book no longer finds is still listed, with a value and
        // price of zero.
        const double value = price ? price->price * static_cast<double>(c.qty) : 0;
        // Cells go by position and must match pledgeContractColumns one for one. The report number
        // is the contract number without its two letters, the same as the opening order's.
        set.addRecord(cells({ c.id, c.joinId, c.code, c.name, money(c.yearRate), c.initDate, number(c.qty), money(c.balance),
            money(c.balance + interest), c.dateBack, "0", "0.00", "", money(c.yearRate), "0", "0.00", "0", "0.00", c.initDate, c.id.substr(2), c.days,
            money(value), price ? money(price->price) : "0.00", "0", "00", "1.40", "1.30", c.market, c.funderNo }));
    }
    return SimReply({ set });
}

SimReply SimPledge::endedContracts(const SimRequest& request)
{
    std::lock_guard lock(m_mutex);
    auto set = setOf({ { "market", "交易市场" }, { "init_date", "初始日期" }, { "contract_id", "合同号" }, { "join_contract_id", "关联合同号" },
        { "branch_no", "营业部" }, { "fund_account", "资产账号" }, { "client_id", "客户号" }, { "stock_account", "股东代码" },
        { "stkcode", "证券代码" }, { "stock_name", "证券名称" }, { "expire_year_rate", "到期年利率" }, { "entrust_date", "委托日期" },
        { "qty", "质押数量" }, { "entrust_balance", "委托金额" }, { "back_balance", "购回金额" }, { "date_back", "购回日期" },
        { "real_back_balance", "实际购回金额" }, { "real_date_back", "实际购回日期" }, { "real_year_rate", "实际年利率" }, { "bonus_amount", "红股数量" },
        { "bonus_balance", "红利金额" }, { "sum_back_amount", "累计购回数量" }, { "sum_back_balance", "累计购回金额" }, { "report_id", "申报编号" },
        { "assure_price", "担保价格" }, { "rate_mode", "利率模式" }, { "stock_property", "股份性质" }, { "assure_ratio", "履约保障比例" },
        { "margin_alert_ratio", "警戒线" }, { "margin_treat_ratio", "处置线" } });
    // Every contract begun within the dates, ended or still in force.
    std::vector<Ended> shown;
    for (auto& e : m_ended)
        shown.push_back(e);
    // A contract still in force gets an empty end date and a zero sum, and the rows below tell it
    // from an ended one by that empty date.
    for (auto& c : m_contracts)
        shown.push_back({ c, "", 0 });
    for (auto& [c, realDate, realBalance] : shown) {
        // The dates asked for are compared with the day the contract began, not the day it ended.
        if (!SimTradeBook::requestCoversDate(request, c.initDate))
            continue;
        const double interest = pledgeInterest(c.balance, c.yearRate, std::atoi(c.days.c_str()));
        auto price = m_book.stockOfCode(c.code);
        // The quantity bought back is the full one for an ended contract and "0" for one in force,
        // as contracts end whole. The cells must keep the order of the columns set up above.
        set.addRecord(cells({ c.market, c.initDate, c.id, c.joinId, m_accounts.branchNo, m_accounts.normalAccount, m_accounts.customerId,
            m_book.shareholderOf(false, c.market), c.code, c.name, money(c.yearRate), c.initDate, number(c.qty), money(c.balance),
            money(c.balance + interest), c.dateBack, money(realBalance), realDate, money(c.yearRate), "0", "0.00", realDate.empty() ? "0" : number(c.qty),
            money(realBalance), c.id.substr(2), price ? money(price->price) : "0.00", "0", "00", money(1 / kAssureRatio), "1.40", "1.30" }));
    }
    return SimReply({ set });
}

SimReply SimPledge::orderList(const SimRequest& request, int subFunction)
{
    std::lock_guard lock(m_mutex);
    // 409 lists past orders by the dates in the request; 408 lists today's.
    const bool history = subFunction == 409;
    // query_mode "1" narrows today's list to orders that can still be cancelled; the history
    // ignores it.
    const bool cancellable = !history && request.parameters.valueOr("query_mode") == "1";
    // The two lists differ in columns and in their order, so each needs its own row of cells
    // below.
    auto set = history
        ? setOf({ { "ordersno", "委托编号" }, { "curr_date", "委托日期" }, { "entrust_type", "委托类别" }, { "secuid", "股东代码" }, { "stkcode", "证券代码" },
            { "stock_name", "证券名称" }, { "contract_id", "合同号" }, { "report_id", "申报编号" }, { "qty", "委托数量" }, { "entrust_balance", "委托金额" },
            { "back_balance", "购回金额" }, { "date_back", "购回日期" } })
        : setOf({ { "ordersno", "委托编号" }, { "curr_time", "委托时间" }, { "entrust_status", "委托状态" }, { "stkcode", "证券代码" },
            { "stock_name", "证券名称" }, { "contract_id", "合同号" }, { "report_id", "申报编号" }, { "qty", "委托数量" }, { "entrust_balance", "委托金额" },
            { "back_balance", "购回金额" }, { "date_back", "购回日期" }, { "secuid", "股东代码" }, { "entrust_type", "委托类别" },
            { "entrust_prop", "委托属性" } });
    const std::string today = SimTradeBook::today();
    for (auto& o : m_orders) {
        if (history ? !SimTradeBook::requestCoversDate(request, o.date) : o.date != today)
            continue;
        // The same status cancel demands, so the orders listed are those it would accept today.
        if (cancellable && o.status != kReported)
            continue;
        // The order number fills both the order and the report column, since the simulator gives
        // no separate report number.
        if (history)
            set.addRecord(cells({ o.no, o.date, o.type, o.secuid, o.code, o.name, o.contractId, o.no, number(o.qty), money(o.balance),
                money(o.backBalance), o.dateBack }));
        else
            set.addRecord(cells({ o.no, o.time, o.status, o.code, o.name, o.contractId, o.no, number(o.qty), money(o.balance), money(o.backBalance),
                o.dateBack, o.secuid, o.type, "质押融资" }));
    }
    return SimReply({ set });
}

// The counterpart of freeze: gives the shares back to the first holding with the code. When the
// account no longer has such a holding, nothing happens.
void SimPledge::unfreeze(const std::string& code, int64_t qty)
{
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        for (auto& holding : account.holdings) {
            if (holding.code == code) {
                // Capped at the amount held, so available shares can't exceed it: with 500 held,
                // 400 available and 600 released, the result is 500, not 1000.
                holding.enable = std::min(holding.amount, holding.enable + qty);
                return;
            }
        }
    });
}

SimReply SimPledge::cancel(const SimRequest& request)
{
    const std::string number = request.parameters.valueOr("entrust_no");
    std::lock_guard lock(m_mutex);
    auto order = std::find_if(m_orders.begin(), m_orders.end(), [&](auto& o) { return o.no == number; });
    // An unknown number, an order already done or cancelled, and an order of another day all get
    // the same refusal.
    if (order == m_orders.end() || order->status != kReported || order->date != SimTradeBook::today())
        return SimReply::error(kNotCancellable);
    // The order stays in the list with its new status, so a second cancel of it is refused.
    order->status = kCancelled;
    // The contract the order opened never comes into force.
    auto contract = std::find_if(m_contracts.begin(), m_contracts.end(), [&](auto& c) { return c.id == order->contractId; });
    // Matched by the contract's own number rather than its group, so cancelling an additional
    // pledge leaves the standing contract in force. The contract may be absent when contracts and
    // orders were set separately.
    if (contract != m_contracts.end()) {
        // Must come before the erase, which makes the iterator invalid.
        unfreeze(contract->code, contract->qty);
        m_contracts.erase(contract);
    }
    auto set = setOf({ { "entrust_no", "委托编号" } });
    set.addRecord(cells({ number }));
    return SimReply({ set });
}

SimReply SimPledge::repurchase(const SimRequest& request)
{
    // The list names a contract by its own number; the whole group it was joined to is bought back.
    const std::string named = request.parameters.valueOr("join_contract_id");
    std::lock_guard lock(m_mutex);
    auto found = std::find_if(m_contracts.begin(), m_contracts.end(), [&](auto& c) { return c.id == named || c.joinId == named; });
    // The check for an empty name keeps a request without the field from matching a contract whose
    // group number is empty.
    if (named.empty() || found == m_contracts.end())
        return SimReply::error(kUnknownContract);
    // Copied, because the erasing below moves the contracts and `found` can't be used after it.
    const std::string join = found->joinId;
    const std::string today = SimTradeBook::today();
    // One order stands for the whole group. It is built while `found` is still valid, with
    // quantity and sums at zero for the loop to add up, and it is done at once, so it can't be
    // cancelled.
    Order made { nextNumber().substr(2), today, SimTradeBook::timeNow(), "提前购回", kDone, found->code, found->name, found->market,
        m_book.shareholderOf(false, found->market), found->id, 0, 0, 0, today };
    // Advances only past contracts of other groups; for the others, erase returns the next
    // position, so none is skipped.
    for (auto it = m_contracts.begin(); it != m_contracts.end();) {
        if (it->joinId != join) {
            ++it;
            continue;
        }
        // Interest for the days the money was out, at least one.
        const int days = std::max(1, pledgeDaysBetween(it->initDate, today));
        // A contract begun today counts one day. 10000 at 6.5 after three days earns 5.34 and pays
        // back 10005.34; an additional pledge with no balance pays back nothing.
        const double back = it->balance + pledgeInterest(it->balance, it->yearRate, days);
        unfreeze(it->code, it->qty);
        // The order that opened it can no longer be cancelled.
        for (auto& order : m_orders) {
            // Only orders still reported change; a cancelled one keeps its status.
            if (order.contractId == it->id && order.status == kReported)
                order.status = kDone;
        }
        made.qty += it->qty;
        made.balance += it->balance;
        made.backBalance += back;
        // Copies the contract, so it must come before the erase. The sum is this contract's own,
        // not the group's.
        m_ended.push_back({ *it, today, back });
        it = m_contracts.erase(it);
    }
    // Stored only now, when the loop has completed its totals.
    m_orders.push_back(made);
    auto set = setOf({ { "entrust_no", "委托编号" } });
    set.addRecord(cells({ made.no }));
    return SimReply({ set });
}
