#include "sim/SimFundDesk.h"

#include "network/CashProductIdentity.h"
#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeBook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace {

template <typename V> void fundTAAccountFields(V& v, SimFundDesk::TAAccount& a) { v(a.taCode), v(a.name), v(a.account); }
template <typename V> void signedContractFields(V& v, SimFundDesk::Contract& c)
{
    v(c.fundCompany), v(c.fundCode), v(c.serialNo), v(c.date), v(c.time);
}
// A contract as desks kept it before they kept its date.
template <typename V> void undatedContractFields(V& v, SimFundDesk::Contract& c) { v(c.fundCompany), v(c.fundCode), v(c.serialNo); }
// The rights and the desk's numbering, kept as one record.
struct DeskCounters {
    std::string clientRights;
    int nextSerial { 0 };
    int nextAccount { 0 };
};
template <typename V> void deskCounterFields(V& v, DeskCounters& c) { v(c.clientRights), v(c.nextSerial), v(c.nextAccount); }
// The orders that hold what they move until they are confirmed: cash (34, 35), shares (36, 38), and the
// exchange-traded funds' cash or units.
bool holdsUntilConfirmed(int function)
{
    return function == 34 || function == 35 || function == 36 || function == 38 || SimFundDesk::exchangeTraded(function);
}
// What an order read from a file written before orders noted their held cash has in its place: the
// desk works it out from the order (setState).
constexpr double kHeldCashUnknown = -1;
template <typename V> void fundOrderFields(V& v, SimFundDesk::Order& o)
{
    v(o.serialNo), v(o.function), v(o.code), v(o.name), v(o.amount), v(o.target), v(o.method), v(o.date), v(o.time), v(o.market),
        v(o.secuid), v(o.taCode), v(o.cancelled);
    // Rows written before the TA confirmed orders end here; the desk's order functions had held what the
    // order moves, and nothing of it has moved yet.
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more()) {
            o.held = holdsUntilConfirmed(o.function);
            o.heldCash = kHeldCashUnknown;
            return;
        }
    }
    v(o.held), v(o.confirmDate), v(o.confirmNav), v(o.confirmShares), v(o.confirmBalance), v(o.fee);
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        if (!v.more()) {
            o.heldCash = kHeldCashUnknown;
            return;
        }
    }
    v(o.heldCash);
}
// An order as desks kept it before orders could be cancelled.
template <typename V> void earlyFundOrderFields(V& v, SimFundDesk::Order& o)
{
    v(o.serialNo), v(o.function), v(o.code), v(o.name), v(o.amount), v(o.target), v(o.method), v(o.date), v(o.time);
}

// Reads a list in the present record layout, else in the earlier one.
template <typename T, typename Now, typename Before> bool readEither(const Value& list, std::vector<T>& rows, Now now, Before before)
{
    return SimStateFields::read(list, rows, now) || SimStateFields::read(list, rows, before);
}

const char* businessName(int function)
{
    switch (function) {
    case 34: return "认购";
    case 35: return "申购";
    case 36: return "赎回";
    case 38: return "基金转换";
    case 39: return "分红方式设置";
    case 900: return "货币基金认购";
    case 200: return "货币基金申购";
    case 201: return "货币基金赎回";
    default: return "";
    }
}

// What the fund flow calls the cash a confirmed order moved.
std::string flowSummary(const SimFundDesk::Order& order)
{
    if (order.function == 278)
        return order.method == "2" ? "场内基金赎回" : "场内基金申购";
    const std::string business = businessName(order.function);
    return SimFundDesk::exchangeTraded(order) ? business : "基金" + business;
}

// Money, or open-end fund shares (kept to two decimals), as an order sends them: above zero, in whole cents;
// else the refusal.
std::variant<double, const char*> positiveCents(const std::string& text)
{
    return SimParameters::yuanAmount(text, { SimFundDesk::kBadAmount, SimFundDesk::kBadAmount, SimFundDesk::kBadAmount });
}

// A fund's state as the desk's forms and lists name it.
std::string fundStatusText(const std::string& status)
{
    static const char* const names[] = { "正常开放", "认购期", "停止赎回", "停止申购", "封闭期", "停止交易", "基金终止", "权益登记", "红利发放", "发行失败" };
    if (status == "b")
        return "发行成功";
    if (status.size() == 1 && status[0] >= '0' && status[0] <= '9')
        return names[status[0] - '0'];
    return "未知状态";
}

SimTradeBook::FundPosition* heldFund(SimTradeBook::Account& account, const std::string& code)
{
    for (auto& fund : account.funds) {
        if (fund.code == code)
            return &fund;
    }
    return nullptr;
}

// The held units no order holds yet: what a redemption may still move.
double freeFundUnits(const SimTradeBook::FundPosition& held)
{
    return held.shares - held.frozen;
}


}

SimFundDesk::SimFundDesk(SimTradeAccounts& accounts, SimTradeBook& book, const SimMarket& market)
    : m_accounts(accounts)
    , m_book(book)
    , m_market(market)
{
    companies.push_back({ CashProductIdentity::kFundCompany, CashProductIdentity::kRegistrarName });
    for (const auto& house : SimMarketUniverse::fundHouses())
        companies.push_back({ house.taCode, house.name });
    m_taAccounts.push_back({ companies[1].taCode, companies[1].name, companies[1].taCode + "00881234" });
    // The cash product's rows name the universe's funds as the universe has them.
    const auto& universe = m_market.universe();
    for (auto& product : m_cashProduct.products) {
        if (const SimFundProfile* profile = universe.fund(product.code)) {
            product.name = universe.instruments()[profile->instrument].name;
            product.company = profile->taCode;
            product.companyName = profile->company;
        }
    }
}

void SimFundDesk::install(BrokerSimulator& simulator)
{
    simulator.addHandler(500, 48, [this](const SimRequest& r) { return companyList(r); });
    simulator.addHandler(500, 43, [this](const SimRequest& r) { return accountList(r); });
    simulator.addHandler(500, 44, [this](const SimRequest& r) { return answered(openAccount(r)); });
    simulator.addHandler(500, 316, [this](const SimRequest& r) { return customerDetails(r); });
    simulator.addHandler(500, 301, [this](const SimRequest& r) { return answered(signAgreement(r)); });
    simulator.addHandler(500, 302, [this](const SimRequest& r) { return answered(signContract(r)); });
    // What shows the orders, the holdings or the cash, and what changes them, sees the TA's confirmations
    // of the day first; a confirmation is kept in the state file like any change.
    auto confirmedFirst = [this](std::function<SimReply(const SimRequest&)> answer) {
        return [this, answer](const SimRequest& r) {
            const bool moved = confirmDue();
            SimReply reply = answer(r);
            return moved ? answered(std::move(reply)) : reply;
        };
    };
    simulator.addHandler(100, 24, confirmedFirst([this](const SimRequest& r) { return lookUp(r); }));
    simulator.addHandler(504, 24, [this](const SimRequest& r) { return fundList(r); });
    simulator.addHandler(500, 303, [this](const SimRequest& r) { return contractCheck(r); });
    simulator.addHandler(500, 50, [this](const SimRequest& r) { return targetName(r); });
    simulator.addHandler(500, 34, confirmedFirst([this](const SimRequest& r) { return answered(buy(r, 34)); }));
    simulator.addHandler(500, 35, confirmedFirst([this](const SimRequest& r) { return answered(buy(r, 35)); }));
    simulator.addHandler(500, 36, confirmedFirst([this](const SimRequest& r) { return answered(redeem(r)); }));
    simulator.addHandler(500, 38, confirmedFirst([this](const SimRequest& r) { return answered(convert(r)); }));
    simulator.addHandler(500, 39, confirmedFirst([this](const SimRequest& r) { return answered(setDividendMethod(r)); }));
    simulator.addHandler(500, 47, confirmedFirst([this](const SimRequest& r) { return orderList(r); }));
    simulator.addHandler(500, 37, confirmedFirst([this](const SimRequest& r) { return answered(cancel(r)); }));
    simulator.addHandler(500, 607, confirmedFirst([this](const SimRequest& r) { return orderQuery(r, true, false); }));
    simulator.addHandler(500, 52, confirmedFirst([this](const SimRequest& r) { return orderQuery(r, true, true); }));
    simulator.addHandler(500, 40, confirmedFirst([this](const SimRequest& r) { return orderQuery(r, false, false); }));
    simulator.addHandler(500, 42, confirmedFirst([this](const SimRequest& r) { return orderQuery(r, false, true); }));
    simulator.addHandler(500, 317, [this](const SimRequest& r) { return econtracts(r); });
    simulator.addHandler(500, 320, [this](const SimRequest& r) { return wealthShareList(r); });
    // The exchange-traded funds' own functions; their information and orders on 4, 5, 900 and 278 ride
    // on the books that own those functions (exchangeFundAnswer).
    simulator.addHandler(500, 54, confirmedFirst([this](const SimRequest& r) { return listedRedeemable(r); }));
    for (int sub : { 200, 201 })
        simulator.addHandler(500, sub, confirmedFirst([this, sub](const SimRequest& r) { return answered(moneyFundOrder(r, sub)); }));
    simulator.addHandler(500, 203, confirmedFirst([this](const SimRequest& r) { return moneyFundOrders(r, true); }));
    simulator.addHandler(500, 204, confirmedFirst([this](const SimRequest& r) { return moneyFundOrders(r, false); }));
    simulator.addHandler(500, 202, confirmedFirst([this](const SimRequest& r) { return answered(moneyFundCancel(r)); }));
    simulator.addHandler(501, 30, [this](const SimRequest& r) { return cashProductDocuments(r); });
    m_cashProduct.install(simulator, [this](const SimRequest& r) { return m_accounts.checkSession(r); });
    // The product pays out into the fund account's one purse, and every answer of the trade book (the
    // balance, the fund flow) and of the product's order list sees the reserved withdrawals of the day paid.
    m_cashProduct.setPayer([this](const std::string& fundAccount, const std::string& day, double amount, const std::string& summary) {
        m_book.payIn(fundAccount == m_accounts.creditAccount, day, amount, summary, CashProductIdentity::kFundCode, m_cashProduct.productName());
    });
    // The book's answers (the balance, the fund shares, the flow) show the day's confirmations and payments too.
    m_book.addCrossingCheck([this] {
        confirmDue();
        m_cashProduct.payDue();
    });
    setOrderListFor(CashProductIdentity::kOrderListType, [this](const SimRequest& r) {
        m_cashProduct.payDue();
        return cashProductOrders(r);
    });
    // The funds are the universe's: read without the desk's lock, so the book may ask while it holds its own.
    m_book.fundStatusName = [this](const std::string& code) {
        const auto found = fund(code, Clock::current().now());
        return found ? found->statusName : std::string();
    };
}

std::optional<SimFundDesk::Fund> SimFundDesk::fund(const std::string& code, double time) const
{
    const auto& universe = m_market.universe();
    // Listed and money-market funds are sold here too, at their net value through their house's TA, so the
    // fund detail's 认购 / 申购 reaches a form that takes the order whatever the fund.
    const SimFundProfile* profile = universe.fund(code);
    if (!profile)
        return std::nullopt;
    Fund f;
    f.code = code;
    f.name = universe.instruments()[profile->instrument].name;
    f.taCode = profile->taCode;
    f.taName = profile->company;
    f.nav = universe.publishedNetValue(profile->instrument, time).latest;
    f.status = profile->status == "1" ? 1 : profile->status == "0" ? 2 : 0;
    f.statusName = fundStatusText(profile->status);
    f.riskLevel = profile->riskLevel;
    if (auto flag = contractFlags.find(code); flag != contractFlags.end())
        f.enOtherFlag = flag->second;
    return f;
}

bool SimFundDesk::needsContract(const Fund& fund)
{
    return fund.enOtherFlag.size() >= 8 && fund.enOtherFlag[6] == '1';
}

bool SimFundDesk::contractSigned(const std::string& code) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_contracts.begin(), m_contracts.end(), [&](const Contract& contract) { return contract.fundCode == code; });
}

std::string SimFundDesk::nameOf(const std::string& code, const std::string& fallback) const
{
    const auto& universe = m_market.universe();
    const SimFundProfile* profile = universe.fund(code);
    return profile ? universe.instruments()[profile->instrument].name : fallback;
}

double SimFundDesk::netValueOf(const std::string& code, double time) const
{
    const auto& universe = m_market.universe();
    const SimFundProfile* profile = universe.fund(code);
    return profile ? universe.publishedNetValue(profile->instrument, time).latest : 0;
}

std::string SimFundDesk::riskLevelName(int level)
{
    static const char* const names[] = { "低风险", "中低风险", "中风险", "中高风险", "高风险" };
    return level >= 1 && level <= 5 ? names[level - 1] : std::string();
}

std::string SimFundDesk::toleranceName(int level)
{
    static const char* const names[] = { "保守型", "谨慎型", "稳健型", "积极型", "激进型" };
    return level >= 1 && level <= 5 ? names[level - 1] : std::string();
}

std::vector<SimFundDesk::Order> SimFundDesk::orders() const
{
    std::lock_guard lock(m_mutex);
    return m_orders;
}

std::vector<SimFundDesk::TAAccount> SimFundDesk::taAccounts() const
{
    std::lock_guard lock(m_mutex);
    return m_taAccounts;
}

void SimFundDesk::setTAAccounts(std::vector<TAAccount> accounts)
{
    std::lock_guard lock(m_mutex);
    m_taAccounts = std::move(accounts);
}

std::vector<SimFundDesk::Contract> SimFundDesk::contracts() const
{
    std::lock_guard lock(m_mutex);
    return m_contracts;
}

SimReply SimFundDesk::companyList(const SimRequest& request) const
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "tacode", "TA代码").addColumn(ColumnType::UnicodeText, "taname", "TA名称");
    for (auto& company : companies)
        set.addRecord({ Value(company.taCode), Value(company.name) });
    return SimReply({ set });
}

RecordSetWriter SimFundDesk::accountSet() const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "tacode", "TA代码")
        .addColumn(ColumnType::UnicodeText, "taname", "TA名称")
        .addColumn(ColumnType::Text, "ofaccount", "基金账号")
        .addColumn(ColumnType::UnicodeText, "exchange_name", "登记机构");
    for (auto& account : m_taAccounts)
        set.addRecord({ Value(account.taCode), Value(account.name), Value(account.account), Value(account.name) });
    return set;
}

SimReply SimFundDesk::accountList(const SimRequest& request) const
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    std::lock_guard lock(m_mutex);
    return SimReply({ accountSet() });
}

SimReply SimFundDesk::openAccount(const SimRequest& request)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const std::string taCode = request.parameters.valueOr("tacode");
    auto company = std::find_if(companies.begin(), companies.end(), [&](const Company& c) { return c.taCode == taCode; });
    if (taCode.empty() || company == companies.end())
        return SimReply::error(kUnknownCompany);
    std::lock_guard lock(m_mutex);
    if (std::any_of(m_taAccounts.begin(), m_taAccounts.end(), [&](const TAAccount& a) { return a.taCode == taCode; }))
        return SimReply::error(kAlreadyOpen);
    std::string number = std::to_string(m_nextAccount++);
    m_taAccounts.push_back({ taCode, company->name, taCode + std::string(8 - std::min<size_t>(8, number.size()), '0') + number });
    return SimReply({ accountSet() });
}

SimReply SimFundDesk::customerDetails(const SimRequest& request) const
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "client_name", "客户姓名")
        .addColumn(ColumnType::Text, "id_no", "证件号码")
        .addColumn(ColumnType::Text, "mobiletelephone", "联系电话")
        .addColumn(ColumnType::Text, "zipcode", "邮政编码")
        .addColumn(ColumnType::UnicodeText, "address", "联系地址");
    set.addRecord({ Value(customer.clientName), Value(customer.idNo), Value(customer.mobile), Value(customer.zipcode), Value(customer.address) });
    return SimReply({ set });
}

SimReply SimFundDesk::signAgreement(const SimRequest& request)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    RecordSetWriter set;
    if (signatureAnswer == SignatureAnswer::OtherShape) {
        set.addColumn(ColumnType::UnicodeText, "error_info").addColumn(ColumnType::Text, "error_no");
        set.addRecord({ Value(std::string("签署未完成")), Value(std::string("-1")) });
        return SimReply({ set });
    }
    // Signing is this function's own doing: whatever rights the request carries (the client sends "e"
    // in place of the session's), only an accepted 301 gives the agreement.
    m_accounts.addClientRights("e");
    set.addColumn(ColumnType::Text, "error_no").addColumn(ColumnType::UnicodeText, "error_info");
    set.addRecord({ Value(std::string("0")), Value(std::string("签署成功")) });
    return SimReply({ set });
}

SimReply SimFundDesk::signContract(const SimRequest& request)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    if (m_accounts.clientRights().find('e') == std::string::npos)
        return SimReply::error(kNotSigned);
    const auto& p = request.parameters;
    if (p.valueOr("fund_code").empty() || p.valueOr("fund_company").empty())
        return SimReply::error("基金代码不能为空");
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "serial_no");
    if (contractWithoutSerial) {
        set.addRecord({ Value(std::string()) });
        return SimReply({ set });
    }
    if (p.valueOr("fund_code") == CashProductIdentity::kFundCode)
        m_cashProduct.signContract(p.valueOr("fund_account"), SimTradeBook::today());
    std::lock_guard lock(m_mutex);
    Contract contract { p.valueOr("fund_company"), p.valueOr("fund_code"), std::to_string(m_nextSerial++), SimTradeBook::today(),
        SimTradeBook::timeNow() };
    m_contracts.push_back(contract);
    set.addRecord({ Value(contract.serialNo) });
    return SimReply({ set });
}

// MARK: Fund look-ups and orders

SimReply SimFundDesk::lookUp(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    auto facts = setOf({ { "ofcode", "基金代码" }, { "ofname", "基金名称" }, { "status_name", "基金状态" }, { "nav", "基金净值" },
        { "fund_risklevel_name", "风险级别" }, { "en_other_flag", "其他标志" }, { "tacode", "TA代码" }, { "exchange_name", "TA名称" } });
    // A code that is no fund of the universe (a share's, say) answers no row: the form tells the user.
    const auto found = fund(request.parameters.valueOr("ofcode"), request.receivedAt);
    if (found) {
        facts.addRecord(cells({ found->code, found->name, found->statusName, money(found->nav, 4), riskLevelName(found->riskLevel),
            found->enOtherFlag, found->taCode, found->taName }));
    }
    auto cash = setOf({ { "moneytype", "币种" }, { "fundavl", "可用资金" } });
    const double available = m_book.withAccount(false, [](SimTradeBook::Account& account) {
        auto* yuan = account.yuanCash();
        return yuan ? yuan->enable : 0.0;
    });
    cash.addRecord(cells({ "0", money(available) }));
    auto risk = setOf({ { "client_risklevel_name", "风险承受能力" }, { "enable_flag", "风险匹配" } });
    risk.addRecord(cells({ toleranceName(customerRiskLevel), found && found->riskLevel > customerRiskLevel ? "0" : "1" }));
    return SimReply({ facts, cash, risk });
}

SimReply SimFundDesk::fundList(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (request.parameters.contains("ofcode") && fundByCode)
        return fundByCode(request);
    const std::string status = request.parameters.valueOr("status");
    auto set = setOf({ { "ofcode", "基金代码" }, { "ofname", "基金名称" }, { "nav", "基金净值" }, { "status", "状态" },
        { "fund_risklevel_name", "风险级别" } });
    const auto& universe = m_market.universe();
    for (const auto& profile : universe.funds()) {
        const auto f = fund(universe.instruments()[profile.instrument].code, request.receivedAt);
        if (f && f->status != 0 && std::to_string(f->status) == status)
            set.addRecord(cells({ f->code, f->name, money(f->nav, 4), std::to_string(f->status), riskLevelName(f->riskLevel) }));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::contractCheck(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    // Asked for one fund ("fund_code"): that fund's contract row, or none.
    if (request.parameters.contains("fund_code")) {
        auto set = SimCashProduct::contractColumns();
        if (request.parameters.valueOr("fund_code") == CashProductIdentity::kFundCode) {
            if (auto row = m_cashProduct.contractRowOf(request.parameters.valueOr("fund_account")))
                set.addRecord(*row);
        }
        return SimReply({ set });
    }
    if (!request.parameters.contains("ofcode"))
        return contractList(request);
    const std::string code = request.parameters.valueOr("ofcode");
    auto set = setOf({ { "ofcode", "基金代码" }, { "serial_no", "合同编号" } });
    std::lock_guard lock(m_mutex);
    for (auto& contract : m_contracts) {
        if (contract.fundCode == code)
            set.addRecord(cells({ contract.fundCode, contract.serialNo }));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::contractList(const SimRequest& request) const
{
    using namespace SimTextSet;
    auto set = SimCashProduct::contractColumns();
    if (m_cashProduct.contractRow == SimCashProduct::ContractRow::NoRows)
        return SimReply({ set });
    // The session names its fund account: the normal and the credit side sign apart.
    if (auto row = m_cashProduct.contractRowOf(request.parameters.valueOr("fund_account")))
        set.addRecord(*row);
    std::lock_guard lock(m_mutex);
    for (auto& contract : m_contracts) {
        if (contract.fundCode == CashProductIdentity::kFundCode)
            continue;
        const auto found = fund(contract.fundCode, request.receivedAt);
        set.addRecord(cells({ contract.fundCode, found ? found->name : std::string(), contract.fundCompany, "0", "0", contract.date, "2" }));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::cashProductDocuments(const SimRequest&) const
{
    // The agreement's title and address are public: the sign-up asks for them without a session.
    return SimReply({ m_cashProduct.documentSet() });
}

SimReply SimFundDesk::targetName(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    auto set = setOf({ { "ofcode", "基金代码" }, { "ofname", "基金名称" } });
    if (const auto found = fund(request.parameters.valueOr("ofcode"), request.receivedAt))
        set.addRecord(cells({ found->code, found->name }));
    return SimReply({ set });
}

SimReply SimFundDesk::buy(const SimRequest& request, int function)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const auto& p = request.parameters;
    const auto found = fund(p.valueOr("ofcode"), request.receivedAt);
    if (!found)
        return SimReply::error(kUnknownFund);
    if (found->status != (function == 34 ? 1 : 2))
        return SimReply::error(kNotOpen);
    // What the look-up announces and the contract check answers holds for the order too: no contract, no sale.
    if (needsContract(*found) && !contractSigned(found->code))
        return SimReply::error(kContractUnsigned);
    const auto typed = positiveCents(p.valueOr("balance"));
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    const double* amount = std::get_if<double>(&typed);
    if (p.valueOr("chkriskflag") != "0" && found->riskLevel > customerRiskLevel)
        return SimReply::error(kRiskRefusal);
    // The amount is held from the usable cash until the TA confirms the order.
    const bool paid = m_book.withAccount(false, [&](SimTradeBook::Account& account) { return account.purse().hold(*amount); });
    if (!paid)
        return SimReply::error(kNoCash);
    Order order { {}, function, found->code, found->name, *amount, {}, {}, SimTradeBook::today(), SimTradeBook::timeNow() };
    order.held = true;
    order.heldCash = *amount;
    return recorded(std::move(order));
}

const char* SimFundDesk::freezeShares(const std::string& code, double shares, std::string& name)
{
    // Redemption and conversion both hold the shares they move until the order ends.
    return m_book.withAccount(false, [&](SimTradeBook::Account& account) -> const char* {
        auto* held = heldFund(account, code);
        if (!held)
            return kNotHeld;
        if (freeFundUnits(*held) + 1e-9 < shares)
            return kTooManyShares;
        held->frozen = SimExchange::fen(held->frozen + shares);
        name = nameOf(code, held->name);
        return nullptr;
    });
}

SimReply SimFundDesk::redeem(const SimRequest& request)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const auto& p = request.parameters;
    const std::string code = p.valueOr("ofcode");
    const auto typed = positiveCents(p.valueOr("amount"));
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    const double* shares = std::get_if<double>(&typed);
    std::string name;
    if (const char* refusal = freezeShares(code, *shares, name))
        return SimReply::error(refusal);
    Order order { {}, 36, code, name, *shares, {}, p.valueOr("redeemtype"), SimTradeBook::today(), SimTradeBook::timeNow() };
    order.held = true;
    return recorded(std::move(order));
}

SimReply SimFundDesk::convert(const SimRequest& request)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const auto& p = request.parameters;
    const std::string code = p.valueOr("ofcode");
    const auto target = fund(p.valueOr("otherofcode"), request.receivedAt);
    if (!target || target->code == code)
        return SimReply::error(kUnknownFund);
    const auto typed = positiveCents(p.valueOr("trans_amount"));
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    const double* shares = std::get_if<double>(&typed);
    std::string name;
    if (const char* refusal = freezeShares(code, *shares, name))
        return SimReply::error(refusal);
    Order order { {}, 38, code, name, *shares, target->code, p.valueOr("redeemtype"), SimTradeBook::today(), SimTradeBook::timeNow() };
    order.held = true;
    return recorded(std::move(order));
}

SimReply SimFundDesk::setDividendMethod(const SimRequest& request)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const auto& p = request.parameters;
    const std::string code = p.valueOr("ofcode");
    const std::string method = p.valueOr("dividendmethod");
    if (method != "0" && method != "1")
        return SimReply::error("分红方式不正确");
    std::string name;
    const bool held = m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        auto* position = heldFund(account, code);
        if (!position)
            return false;
        position->dividendMethod = method;
        name = nameOf(code, position->name);
        return true;
    });
    if (!held)
        return SimReply::error(kNotHeld);
    return recorded({ {}, 39, code, name, 0, {}, method, SimTradeBook::today(), SimTradeBook::timeNow() });
}

SimReply SimFundDesk::recorded(Order order)
{
    using namespace SimTextSet;
    auto set = setOf({ { "serial_no", "委托编号" } });
    set.addRecord(cells({ addOrder(std::move(order)) }));
    return SimReply({ set });
}

std::string SimFundDesk::addOrder(Order order)
{
    if (order.market.empty())
        order.market = marketOf(order.code);
    if (order.secuid.empty())
        order.secuid = m_book.shareholderOf(false, order.market);
    if (order.taCode.empty()) {
        if (const SimFundProfile* found = m_market.universe().fund(order.code))
            order.taCode = found->taCode;
    }
    std::lock_guard lock(m_mutex);
    order.serialNo = std::to_string(m_nextSerial++);
    m_orders.push_back(order);
    return order.serialNo;
}

std::string SimFundDesk::addContract(Contract contract)
{
    std::lock_guard lock(m_mutex);
    if (contract.serialNo.empty())
        contract.serialNo = std::to_string(m_nextSerial++);
    m_contracts.push_back(contract);
    return contract.serialNo;
}

void SimFundDesk::refuseCancelOf(const std::string& serialNo)
{
    std::lock_guard lock(m_mutex);
    m_refusedCancels.push_back(serialNo);
}

void SimFundDesk::setOrderListFor(const std::string& kind, OrderList list)
{
    std::lock_guard lock(m_mutex);
    m_orderLists[kind] = std::move(list);
}

std::string SimFundDesk::marketOf(const std::string& code) { return code.starts_with("5") ? "1" : "0"; }

bool SimFundDesk::confirmed(const Order& order) { return order.function == 39 || !order.confirmDate.empty(); }

bool SimFundDesk::buysShares(const Order& order)
{
    switch (order.function) {
    case 34:
    case 35:
    case 900:
    case 200: return true;
    case 278: return order.method != "2";
    default: return false;
    }
}

std::string SimFundDesk::tradeDateOf(const Order& order)
{
    const int32_t date = std::atoi(order.date.c_str());
    int64_t day = SimMarketUniverse::tradingDayOf(date);
    // A day without trading gives the trading day before it; that one, or the day's own after its close,
    // hands the order on to the next.
    if (SimMarketUniverse::dateOf(day) != date || order.time > kConfirmTime)
        ++day;
    return std::to_string(SimMarketUniverse::dateOf(day));
}

std::string SimFundDesk::confirmDateOf(const Order& order)
{
    return std::to_string(SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(std::atoi(tradeDateOf(order).c_str())) + 1));
}

bool SimFundDesk::confirmDue()
{
    const std::string today = SimTradeBook::today();
    std::lock_guard lock(m_mutex);
    std::vector<Order*> due;
    for (auto& order : m_orders) {
        if ((openEnd(order) || exchangeTraded(order)) && order.function != 39 && !order.cancelled && order.confirmDate.empty()
            && confirmDateOf(order) <= today)
            due.push_back(&order);
    }
    if (due.empty())
        return false;
    // In the order the TA confirmed them, so the flow runs as the cash moved.
    std::stable_sort(due.begin(), due.end(), [](const Order* a, const Order* b) { return confirmDateOf(*a) < confirmDateOf(*b); });
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        for (Order* order : due)
            confirmOne(*order, account);
        return true;
    });
    return true;
}

void SimFundDesk::confirmOne(Order& order, SimTradeBook::Account& account)
{
    const auto& universe = m_market.universe();
    const int64_t day = SimMarketUniverse::tradingDayOf(std::atoi(tradeDateOf(order).c_str()));
    auto position = [&](const std::string& code) {
        auto found = std::find_if(account.funds.begin(), account.funds.end(), [&](const SimTradeBook::FundPosition& f) { return f.code == code; });
        return found;
    };
    // A fund the universe does not know keeps the net value its holding was last shown at.
    auto navOf = [&](const std::string& code) {
        if (const SimFundProfile* profile = universe.fund(code))
            return universe.netValue(profile->instrument, day);
        auto held = position(code);
        return held == account.funds.end() ? 0.0 : held->nav;
    };
    // A money-market fund charges no fee, nor does the registrar for an exchange-traded fund's units.
    auto feeRate = [&](double rate) {
        const SimFundProfile* profile = universe.fund(order.code);
        return (profile && profile->moneyMarket) || exchangeTraded(order) ? 0.0 : rate;
    };
    // Shares join a holding of the fund, or a new one.
    auto receive = [&](const std::string& code, double shares, double nav) {
        auto held = position(code);
        if (held == account.funds.end()) {
            const SimFundProfile* profile = universe.fund(code);
            account.funds.push_back({ code, nameOf(code, order.name), profile ? profile->company : std::string(), 0, nav });
            held = account.funds.end() - 1;
        }
        held->shares = SimExchange::fen(held->shares + shares);
    };
    order.confirmDate = confirmDateOf(order);
    order.confirmNav = navOf(order.code);
    auto& purse = account.purse();
    if (buysShares(order)) {
        if (exchangeTraded(order)) {
            // Units bought at the day's value: what they held is what they cost.
            order.confirmShares = order.amount;
            order.confirmBalance = SimExchange::fen(order.amount * order.confirmNav);
        } else {
            // The fee comes out of the amount; the rest buys shares at the day's value.
            const double amount = SimExchange::fen(order.amount);
            order.fee = SimExchange::fen(amount - amount / (1 + feeRate(purchaseFeeRate)));
            order.confirmBalance = amount;
            order.confirmShares = order.confirmNav > 0 ? SimExchange::fen((amount - order.fee) / order.confirmNav) : 0;
        }
        if (!order.held)
            return;
        // What the order held beyond its cost (an older order's estimate) is usable again.
        purse.payHeld(order.heldCash, order.confirmBalance);
        receive(order.code, order.confirmShares, order.confirmNav);
        account.flows.push_back({ order.confirmDate, "0", flowSummary(order), -order.confirmBalance, purse.current, order.code, order.name });
        return;
    }
    // A redemption or conversion: the held shares leave at the day's value, less the redemption fee.
    const double value = SimExchange::fen(order.amount * order.confirmNav);
    order.fee = SimExchange::fen(value * feeRate(redemptionFeeRate));
    order.confirmBalance = SimExchange::fen(value - order.fee);
    order.confirmShares = order.amount;
    auto held = position(order.code);
    // Nothing moves for shares the holding no longer has (a book started afresh under the desk).
    if (!order.held || held == account.funds.end())
        return;
    held->shares = std::max(0.0, SimExchange::fen(held->shares - order.amount));
    held->frozen = std::max(0.0, SimExchange::fen(held->frozen - order.amount));
    if (held->shares <= 0 && held->frozen <= 0)
        account.funds.erase(held);
    if (order.function == 38) {
        const double targetNav = navOf(order.target);
        if (targetNav > 0)
            receive(order.target, SimExchange::fen(order.confirmBalance / targetNav), targetNav);
        return;
    }
    // Usable at once; on the day of confirmation not yet withdrawable, as a sale's proceeds.
    if (SimTradeBook::today() == order.confirmDate) {
        purse.receiveProceeds(order.confirmBalance);
    } else {
        purse.move(order.confirmBalance);
    }
    account.flows.push_back({ order.confirmDate, "0", flowSummary(order), order.confirmBalance, purse.current, order.code, order.name });
}

// MARK: Order lists and cancels

namespace {

// The columns every fund order list shows; the position column is the client's bookkeeping. A list asked
// by kind also names each order's kind ("ofund_type": the cash product's "b", any other fund's "0"),
// untitled: it is read, never shown.
RecordSetWriter orderSet(bool withKind = false)
{
    auto set = SimTextSet::setOf({ { "date", "委托日期" }, { "time", "委托时间" }, { "ordersno", "委托编号" }, { "ofcode", "基金代码" },
        { "ofname", "基金名称" }, { "busi_name", "业务名称" }, { "balance", "委托金额" }, { "amount", "委托份额" },
        { "status_name", "委托状态" }, { "~market", "交易市场" }, { "secuid", "股东代码" }, { "tacode", "TA代码" },
        { "allotno", "申请编号" }, { "poststr", "定位串" } });
    if (withKind)
        set.addColumn(ColumnType::UnicodeText, "ofund_type", "");
    return set;
}

// A trade market ("0" Shenzhen, "1" Shanghai) as the order lists name it.
const char* marketName(const std::string& market) { return market == "1" ? "沪A" : "深A"; }

// An order as the order lists show it: money for subscriptions and purchases, shares for the others.
ValueArray orderRow(const SimFundDesk::Order& order, const char* status, const std::string& allotNo, int position, bool withKind = false)
{
    using SimTextSet::money;
    const bool cash = order.function == 34 || order.function == 35;
    auto row = SimTextSet::cells({ order.date, order.time, order.serialNo, order.code, order.name, businessName(order.function),
        cash ? money(order.amount) : "0.00", cash ? "0.00" : money(order.amount), status, marketName(order.market),
        order.secuid, order.taCode, allotNo, std::to_string(position) });
    if (withKind)
        row.push_back(Value(order.code == CashProductIdentity::kFundCode ? CashProductIdentity::kOrderListType : SimFundDesk::kOpenEndOrderType));
    return row;
}

// An order's state as the order lists name it.
const char* fundOrderStateText(bool cancelled, bool confirmed)
{
    return cancelled ? "已撤单" : confirmed ? "已确认" : "已报";
}

// Whether the TA's day of an open-end order has closed: from then on no cancel reaches it, and it waits
// for the confirmation.
bool pastCutOff(const SimFundDesk::Order& order)
{
    const std::string day = SimFundDesk::tradeDateOf(order);
    const std::string today = SimTradeBook::today();
    return today > day || (today == day && SimTradeBook::timeNow() > SimFundDesk::kConfirmTime);
}

// An order's state: taken, waiting for the TA (or registrar) once its day has closed, confirmed once its
// shares and cash have moved, or cancelled.
const char* orderStateText(const SimFundDesk::Order& order)
{
    if (order.cancelled || SimFundDesk::confirmed(order))
        return fundOrderStateText(order.cancelled, true);
    return pastCutOff(order) ? "待确认" : "已报";
}

}

RecordSetWriter SimFundDesk::everyStateOrders(const std::function<bool(const Order&)>& wanted, int& position) const
{
    auto set = orderSet(true);
    for (auto& order : m_orders) {
        if (wanted(order))
            set.addRecord(orderRow(order, orderStateText(order), allotNo(order), position++, true));
    }
    return set;
}

SimReply SimFundDesk::orderList(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    OrderList other;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_orderLists.find(request.parameters.valueOr("ofund_type"));
        if (found != m_orderLists.end())
            other = found->second;
    }
    if (other)
        return other(request);
    const std::string today = SimTradeBook::today();
    auto set = orderSet();
    std::lock_guard lock(m_mutex);
    int position = 0;
    // An empty kind asks for today's orders of every kind, whatever their state; the client keeps its own.
    if (auto kind = request.parameters.value("ofund_type"); kind && kind->empty())
        return SimReply({ everyStateOrders([&](const Order& order) { return openEnd(order) && order.date == today; }, position) });
    for (auto& order : m_orders) {
        // The cash product's orders have their own list.
        if (!openEnd(order) || order.date != today || order.cancelled || confirmed(order) || pastCutOff(order)
            || order.code == CashProductIdentity::kFundCode)
            continue;
        set.addRecord(orderRow(order, "已报", allotNo(order), position++));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::cashProductOrders(const SimRequest& request) const
{
    // Asked with "entrust_type=0": today's orders of the product, whatever their state.
    const bool todayOnly = request.parameters.valueOr("entrust_type") == "0";
    const std::string today = SimTradeBook::today();
    // The reserved withdrawals are the product's orders too; its own desk keeps them (and its lock).
    const std::string fundAccount = request.parameters.valueOr("fund_account");
    const auto reservations = m_cashProduct.reservations(fundAccount);
    const std::string name = m_cashProduct.productName();
    // A reservation goes through the product's market and the account's shareholder code there, as the
    // product's other orders do.
    const std::string market = marketOf(CashProductIdentity::kFundCode);
    const std::string secuid = m_book.shareholderOf(fundAccount == m_accounts.creditAccount, market);
    std::lock_guard lock(m_mutex);
    int position = 0;
    auto set = everyStateOrders(
        [&](const Order& order) { return order.code == CashProductIdentity::kFundCode && (!todayOnly || order.date == today); }, position);
    for (auto& reservation : reservations) {
        if (todayOnly && reservation.initDate != today)
            continue;
        // Its amount is money and the share it holds alike: the product's share is worth one yuan.
        set.addRecord(SimTextSet::cells({ reservation.initDate, reservation.initTime, reservation.serialNo, CashProductIdentity::kFundCode, name,
            kReservationBusiness, reservation.balance, reservation.balance, reservation.dealFlag, marketName(market), secuid,
            CashProductIdentity::kFundCompany, allotNo(reservation.initDate, reservation.serialNo), std::to_string(position++),
            CashProductIdentity::kOrderListType }));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::cancel(const SimRequest& request)
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const auto& p = request.parameters;
    Order order;
    {
        std::lock_guard lock(m_mutex);
        auto found = std::find_if(m_orders.begin(), m_orders.end(), [&](const Order& o) { return o.serialNo == p.valueOr("ordersno"); });
        // The order's own fields must name it: a cancel for another fund, market or TA application is refused.
        if (found == m_orders.end() || !openEnd(*found) || found->code != p.valueOr("ofcode") || allotNo(*found) != p.valueOr("allotno")
            || found->taCode != p.valueOr("tacode") || found->date != p.valueOr("date") || found->secuid != p.valueOr("secuid")
            || p.valueOr("market") != (found->market == "1" ? "2" : "1"))
            return SimReply::error(kUnknownOrder);
        if (found->cancelled || found->date != SimTradeBook::today() || confirmed(*found) || pastCutOff(*found)
            || std::find(m_refusedCancels.begin(), m_refusedCancels.end(), found->serialNo) != m_refusedCancels.end())
            return SimReply::error(kNotCancellable);
        found->cancelled = true;
        order = *found;
    }
    release(order);
    auto set = setOf({ { "ordersno", "委托编号" } });
    set.addRecord(cells({ order.serialNo }));
    return SimReply({ set });
}

void SimFundDesk::release(const Order& order)
{
    if (!order.held)
        return;
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        if (buysShares(order))
            account.purse().unhold(order.heldCash);
        else if (auto* held = heldFund(account, order.code))
            held->frozen = std::max(0.0, SimExchange::fen(held->frozen - order.amount));
        return true;
    });
}

SimReply SimFundDesk::orderQuery(const SimRequest& request, bool todayOnly, bool deals) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const std::string today = SimTradeBook::today();
    auto set = deals ? setOf({ { "date", "成交日期" }, { "ordersno", "委托编号" }, { "ofcode", "基金代码" }, { "ofname", "基金名称" },
                                 { "busi_name", "业务名称" }, { "balance", "确认金额" }, { "amount", "确认份额" }, { "nav", "确认净值" },
                                 { "charge", "手续费" }, { "poststr", "定位串" } })
                     : orderSet();
    std::lock_guard lock(m_mutex);
    int position = 0;
    // Newest first, as the order lists show them.
    for (auto it = m_orders.rbegin(); it != m_orders.rend(); ++it) {
        const Order& order = *it;
        if (!openEnd(order))
            continue;
        // An order is listed on the day it was placed, a deal on the day the TA confirmed it (a dividend
        // method is set on its day).
        if (deals && (order.cancelled || !confirmed(order)))
            continue;
        const std::string& date = deals && order.function != 39 ? order.confirmDate : order.date;
        if (todayOnly ? date != today : !SimTradeBook::requestCoversDate(request, date))
            continue;
        if (deals) {
            // Money paid or received, the shares bought or given up, at the net value they moved at.
            set.addRecord(cells({ date, order.serialNo, order.code, order.name, businessName(order.function), SimTextSet::money(order.confirmBalance),
                SimTextSet::money(order.confirmShares), SimTextSet::money(order.confirmNav, 4), SimTextSet::money(order.fee),
                std::to_string(position++) }));
            continue;
        }
        set.addRecord(orderRow(order, orderStateText(order), allotNo(order), position++));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::econtracts(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    auto set = setOf({ { "prod_code", "产品代码" }, { "econtract_id", "合同编号" }, { "econtract_date", "签署日期" },
        { "econtract_time", "签署时间" }, { "company_name", "基金公司" }, { "ofname", "基金名称" } });
    std::lock_guard lock(m_mutex);
    for (auto& contract : m_contracts) {
        auto company = std::find_if(companies.begin(), companies.end(), [&](const Company& c) { return c.taCode == contract.fundCompany; });
        const auto found = fund(contract.fundCode, request.receivedAt);
        set.addRecord(cells({ contract.fundCode, contract.serialNo, contract.date, contract.time,
            company == companies.end() ? contract.fundCompany : company->name, found ? found->name : std::string() }));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::wealthShareList(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    auto set = setOf({ { "prod_code", "产品代码" }, { "prod_name", "产品名称" }, { "current_amount", "当前份额" },
        { "enable_amount", "可用份额" }, { "nav", "产品净值" }, { "market_value", "参考市值" } });
    for (auto& share : wealthShares) {
        set.addRecord(cells({ share.code, share.name, SimTextSet::money(share.shares), SimTextSet::money(share.available),
            SimTextSet::money(share.nav, 4), SimTextSet::money(share.shares * share.nav) }));
    }
    return SimReply({ set });
}

Value SimFundDesk::state() const
{
    using SimStateFields::write;
    const std::string rights = m_accounts.clientRights();
    std::lock_guard lock(m_mutex);
    ValueDictionary desk;
    desk.set("taAccount", write(m_taAccounts, fundTAAccountFields<SimFieldWriter>));
    desk.set("contract", write(m_contracts, signedContractFields<SimFieldWriter>));
    desk.set("order", write(m_orders, fundOrderFields<SimFieldWriter>));
    const std::vector<DeskCounters> counters { { rights, m_nextSerial, m_nextAccount } };
    desk.set("counters", write(counters, deskCounterFields<SimFieldWriter>));
    desk.set("cashProduct", m_cashProduct.state());
    return Value(std::move(desk));
}

bool SimFundDesk::setState(const Value& state)
{
    using SimStateFields::read;
    std::vector<TAAccount> accounts;
    std::vector<Contract> contracts;
    std::vector<DeskCounters> counters;
    std::vector<Order> orders;
    // A desk written before it kept orders reads as one without orders.
    if (!state.isDictionary()
        || (!state["order"].isNull() && !readEither(state["order"], orders, fundOrderFields<SimFieldReader>, earlyFundOrderFields<SimFieldReader>))
        || !read(state["taAccount"], accounts, fundTAAccountFields<SimFieldReader>)
        || !readEither(state["contract"], contracts, signedContractFields<SimFieldReader>, undatedContractFields<SimFieldReader>)
        || !read(state["counters"], counters, deskCounterFields<SimFieldReader>) || counters.size() != 1)
        return false;
    // A desk written before it kept the cash product has no contract of it.
    if (!m_cashProduct.setState(state["cashProduct"].isNull() ? Value(ValueArray()) : state["cashProduct"]))
        return false;
    m_accounts.setClientRights(counters[0].clientRights);
    for (auto& order : orders) {
        // Orders kept before they carried their market are given it, so they can still be cancelled; they
        // held what they move, as the later ones before they noted the cash they hold.
        if (order.market.empty()) {
            order.held = holdsUntilConfirmed(order.function);
            order.heldCash = kHeldCashUnknown;
            order.market = marketOf(order.code);
            order.secuid = m_book.shareholderOf(false, order.market);
            if (const SimFundProfile* found = m_market.universe().fund(order.code))
                order.taCode = found->taCode;
        }
        // Orders kept before they noted the cash they hold: an open-end purchase held its amount; an
        // exchange-traded fund's order held from its taking (cash at the net value then, or its units),
        // and what it held has not moved.
        if (order.heldCash == kHeldCashUnknown) {
            if (exchangeTraded(order))
                order.held = true;
            order.heldCash = !order.held || !buysShares(order) ? 0
                : exchangeTraded(order) ? order.amount * netValueOf(order.code, SimExchange::wallTimeOf(order.date, order.time))
                                        : order.amount;
        }
    }
    std::lock_guard lock(m_mutex);
    m_taAccounts = std::move(accounts);
    m_contracts = std::move(contracts);
    m_orders = std::move(orders);
    m_nextSerial = counters[0].nextSerial;
    m_nextAccount = counters[0].nextAccount;
    return true;
}

// MARK: Exchange-traded funds

namespace {

// What an exchange-fund order answers: its number, or why it was not taken.
RecordSetWriter exchangeOrderSet()
{
    return SimTextSet::setOf({ { "entrust_no", "委托编号" }, { "error_info", "错误信息" } });
}

bool moneyFundFunction(int function) { return function == 900 || function == 200 || function == 201; }

}

std::optional<SimFundDesk::ExchangeFund> SimFundDesk::exchangeFund(const std::string& code) const
{
    const auto& universe = m_market.universe();
    const SimFundProfile* profile = universe.fund(code);
    if (!profile || !profile->listed)
        return std::nullopt;
    const SimInstrument& listed = universe.instruments()[profile->instrument];
    return ExchangeFund { code, listed.name, profile->company, listed.market == SimMarketId::Shanghai ? "1" : "0", profile->moneyMarket,
        profile->status == "1" ? 1 : 2 };
}

double SimFundDesk::netValueOn(const std::string& code, const std::string& date) const
{
    const auto& universe = m_market.universe();
    const SimFundProfile* profile = universe.fund(code);
    return profile ? universe.netValue(profile->instrument, SimMarketUniverse::tradingDayOf(std::atoi(date.c_str()))) : 0;
}

std::optional<SimReply> SimFundDesk::exchangeFundAnswer(const SimRequest& request, int subFunction)
{
    const auto& p = request.parameters;
    const bool information = (subFunction == 4 || subFunction == 5) && p.contains("hbjjsh");
    const bool moneyOrder = subFunction == 900 && p.valueOr("entrust_prop") == "3" && p.contains("stock_code") && !p.contains("stkcode");
    const bool listedOrder = subFunction == 278 && p.valueOr("entrust_prop") == "L";
    if (!information && !moneyOrder && !listedOrder)
        return std::nullopt;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    // These ride ahead of the book's own checks: the day's confirmations first, as every fund answer.
    const bool moved = confirmDue();
    if (information) {
        SimReply reply = exchangeFundInformation(request, subFunction == 5);
        return moved ? answered(std::move(reply)) : reply;
    }
    return answered(moneyOrder ? moneyFundOrder(request, 900) : listedFundOrder(request));
}

SimReply SimFundDesk::exchangeFundInformation(const SimRequest& request, bool redemption)
{
    using namespace SimTextSet;
    const auto found = exchangeFund(request.parameters.valueOr("stkcode"));
    if (!found)
        return SimReply::error(kUnknownFund);
    const double nav = netValueOf(found->code, request.receivedAt);
    double cash = 0, units = 0;
    m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        if (auto* yuan = account.yuanCash())
            cash = yuan->enable;
        if (auto* held = heldFund(account, found->code))
            units = freeFundUnits(*held);
        return true;
    });
    // The most units: what the cash pays for at the value a purchase taken now holds, or what is held to redeem.
    Order now;
    now.date = SimTradeBook::today();
    now.time = SimTradeBook::timeNow();
    const double holdingNav = netValueOn(found->code, tradeDateOf(now));
    const double most = redemption ? units : holdingNav > 0 ? std::floor(cash / holdingNav + 1e-9) : 0;
    auto set = setOf({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "price", "基金净值" }, { "num", "最大数量" },
        { "market", "交易市场" }, { "~market", "市场名称" }, { "fundavl", "可用资金" }, { "enable_amount", "可用数量" } });
    set.addRecord(cells({ found->code, found->name, money(nav, 4), number(static_cast<int64_t>(most)), found->market,
        SimTradeBook::marketNameOf(found->market), money(cash), number(static_cast<int64_t>(units)) }));
    return SimReply({ set });
}

SimReply SimFundDesk::listedRedeemable(const SimRequest& request)
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const auto found = exchangeFund(request.parameters.valueOr("stkcode"));
    if (!found || found->money)
        return SimReply::error(kUnknownFund);
    const double units = m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        auto* held = heldFund(account, found->code);
        return held ? freeFundUnits(*held) : 0.0;
    });
    auto set = setOf({ { "stkcode", "证券代码" }, { "stkname", "证券名称" }, { "enable_amount", "可赎数量" } });
    set.addRecord(cells({ found->code, found->name, number(static_cast<int64_t>(units)) }));
    return SimReply({ set });
}

std::optional<std::string> SimFundDesk::exchangeOrderRefusal(const SimRequest& request, const std::optional<ExchangeFund>& fund, double& units)
{
    const auto& p = request.parameters;
    if (!m_accounts.passwordMatches(false, SimTradeAccounts::PasswordKind::Trade, p.valueOr("password")))
        return std::string(SimTradeAccounts::kWrongPassword);
    if (!fund)
        return std::string(kUnknownFund);
    const std::string market = p.valueOr("market");
    if (market != fund->market || p.valueOr("exchange_type") != fund->market || p.valueOr("secuid").empty()
        || p.valueOr("secuid") != m_book.shareholderOf(false, market) || p.valueOr("stock_account") != p.valueOr("secuid"))
        return std::string(kWrongAccount);
    // Units as the fund shares keep them, to two decimals, so what they cost or bring is whole cents.
    const auto typed = positiveCents(p.valueOr("entrust_amount"));
    if (auto* refused = std::get_if<const char*>(&typed))
        return std::string(*refused);
    units = std::get<double>(typed);
    return std::nullopt;
}

SimReply SimFundDesk::takeExchangeOrder(Order order)
{
    order.held = true;
    if (buysShares(order)) {
        // The units' cost at the net value of the day the order counts for: what the confirmation pays.
        order.heldCash = SimExchange::fen(order.amount * netValueOn(order.code, tradeDateOf(order)));
        const bool paid = m_book.withAccount(false, [&](SimTradeBook::Account& account) { return account.purse().hold(order.heldCash); });
        if (!paid)
            return exchangeOrderAnswer({}, kNoCash);
    } else if (const char* refusal = freezeShares(order.code, order.amount, order.name)) {
        return exchangeOrderAnswer({}, refusal);
    }
    return exchangeOrderAnswer(addOrder(std::move(order)), {});
}

SimReply SimFundDesk::exchangeOrderAnswer(const std::string& number, const std::string& refusal)
{
    auto set = exchangeOrderSet();
    set.addRecord(SimTextSet::cells({ number, refusal }));
    return SimReply({ set });
}

SimReply SimFundDesk::moneyFundOrder(const SimRequest& request, int function)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    auto found = exchangeFund(request.parameters.valueOr("stock_code"));
    if (found && !found->money)
        found.reset();
    double units = 0;
    if (auto refusal = exchangeOrderRefusal(request, found, units))
        return exchangeOrderAnswer({}, *refusal);
    // Subscriptions in the subscription period, purchases and redemptions while the fund is open.
    if (found->status != (function == 900 ? 1 : 2))
        return exchangeOrderAnswer({}, kNotOpen);
    return takeExchangeOrder({ {}, function, found->code, found->name, units, {}, {}, SimTradeBook::today(), SimTradeBook::timeNow(), found->market,
        request.parameters.valueOr("secuid"), {} });
}

SimReply SimFundDesk::listedFundOrder(const SimRequest& request)
{
    const auto& p = request.parameters;
    auto found = exchangeFund(p.valueOr("stock_code"));
    if (found && found->money)
        found.reset();
    const std::string direction = p.valueOr("entrust_bs");
    double units = 0;
    if (auto refusal = exchangeOrderRefusal(request, found, units))
        return exchangeOrderAnswer({}, *refusal);
    if (direction != "1" && direction != "2")
        return exchangeOrderAnswer({}, "买卖方向不正确");
    return takeExchangeOrder({ {}, 278, found->code, found->name, units, {}, direction, SimTradeBook::today(), SimTradeBook::timeNow(), found->market,
        p.valueOr("secuid"), {} });
}

std::vector<SimTradeBook::Order> SimFundDesk::listedFundOrders() const
{
    std::vector<SimTradeBook::Order> listed;
    std::lock_guard lock(m_mutex);
    for (auto& order : m_orders) {
        if (order.function != 278)
            continue;
        SimTradeBook::Order row;
        row.ordersNo = order.serialNo;
        row.code = order.code;
        row.name = order.name;
        row.market = order.market;
        row.bsflag = order.method == "2" ? "赎回" : "申购";
        row.price = confirmed(order) ? order.confirmNav : netValueOf(order.code, Clock::current().now());
        row.qty = static_cast<int64_t>(order.amount);
        row.withdrawn = order.cancelled ? row.qty : 0;
        row.dealt = !order.cancelled && confirmed(order) ? row.qty : 0;
        row.date = order.date;
        row.time = order.time;
        listed.push_back(row);
    }
    return listed;
}

SimReply SimFundDesk::moneyFundOrders(const SimRequest& request, bool todayOnly) const
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    // "query_kind=1" asks for the orders that can still be cancelled.
    const bool cancellable = todayOnly && request.parameters.valueOr("query_kind") == "1";
    const std::string today = SimTradeBook::today();
    auto set = setOf({ { "entrust_date", "委托日期" }, { "entrust_time", "委托时间" }, { "entrust_no", "委托编号" }, { "stock_code", "基金代码" },
        { "stock_name", "基金名称" }, { "busi_name", "业务名称" }, { "entrust_amount", "委托份额" }, { "entrust_balance", "委托金额" },
        { "~entrust_status", "委托状态" }, { "entrust_status", "状态代码" }, { "entrust_way", "委托方式" }, { "entrust_type", "委托类别" },
        { "bsflag", "买卖标志" }, { "stock_account", "股东代码" }, { "market", "市场代码" }, { "poststr", "定位串" } });
    std::lock_guard lock(m_mutex);
    int position = 0;
    for (auto it = m_orders.rbegin(); it != m_orders.rend(); ++it) {
        const Order& order = *it;
        if (!moneyFundFunction(order.function))
            continue;
        if (todayOnly ? order.date != today : !SimTradeBook::requestCoversDate(request, order.date))
            continue;
        const bool done = confirmed(order);
        if (cancellable && (order.cancelled || done || pastCutOff(order)))
            continue;
        // A purchase's money is what it holds (and pays); a redemption's what it brought, or what its units
        // are worth until then.
        const double balance = buysShares(order) && order.held ? order.heldCash
            : done                                              ? order.confirmBalance
                                                                : SimExchange::fen(order.amount * netValueOf(order.code, request.receivedAt));
        set.addRecord(cells({ order.date, order.time, order.serialNo, order.code, order.name, businessName(order.function), money(order.amount),
            money(balance), orderStateText(order), order.cancelled ? "6" : done ? "8" : "2", "7", "0", order.function == 201 ? "S" : "B", order.secuid,
            order.market, std::to_string(position++) }));
    }
    return SimReply({ set });
}

SimReply SimFundDesk::moneyFundCancel(const SimRequest& request)
{
    using namespace SimTextSet;
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    const auto& p = request.parameters;
    Order order;
    {
        std::lock_guard lock(m_mutex);
        auto found = std::find_if(m_orders.begin(), m_orders.end(), [&](const Order& o) {
            return moneyFundFunction(o.function) && o.serialNo == p.valueOr("entrust_no");
        });
        if (found == m_orders.end() || found->code != p.valueOr("stock_code"))
            return SimReply::error(kUnknownOrder);
        if (found->cancelled || found->date != SimTradeBook::today() || confirmed(*found) || pastCutOff(*found))
            return SimReply::error(kNotCancellable);
        found->cancelled = true;
        order = *found;
    }
    release(order);
    auto set = setOf({ { "entrust_no", "委托编号" } });
    set.addRecord(cells({ order.serialNo }));
    return SimReply({ set });
}
