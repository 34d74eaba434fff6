#include "sim/SimPledge.h"

#include "sim/BrokerSimulator.h"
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

template <typename V> void pledgeContractFields(V& v, SimPledge::Contract& c)
{
    v(c.id), v(c.joinId), v(c.code), v(c.name), v(c.market), v(c.funderNo), v(c.days), v(c.initDate), v(c.dateBack), v(c.qty), v(c.balance),
        v(c.yearRate), v(c.agent);
}

struct PledgeNumbering {
    int next { 1 };
};
template <typename V> void pledgeNumberingFields(V& v, PledgeNumbering& n) { v(n.next); }

double pledgeInterest(double balance, double yearRate, int days) { return std::round(balance * yearRate / 100 * days / 365 * 100) / 100; }

}

void SimPledge::install(BrokerSimulator& simulator)
{
    for (int sub : { 400, 411, 412, 402, 406 })
        simulator.addHandler(500, sub, [this, sub](const SimRequest& r) {
            SimReply reply = answer(r, sub);
            if (m_afterAnswer)
                m_afterAnswer();
            return reply;
        });
}

Value SimPledge::state()
{
    std::lock_guard lock(m_mutex);
    ValueDictionary book;
    book.set("contract", SimStateFields::write(m_contracts, pledgeContractFields<SimFieldWriter>));
    book.set("numbering", SimStateFields::write(std::vector<PledgeNumbering> { { m_next } }, pledgeNumberingFields<SimFieldWriter>));
    return Value(std::move(book));
}

bool SimPledge::setState(const Value& state)
{
    std::vector<Contract> contracts;
    std::vector<PledgeNumbering> numbering;
    if (!state.isDictionary() || !SimStateFields::read(state["contract"], contracts, pledgeContractFields<SimFieldReader>)
        || !SimStateFields::read(state["numbering"], numbering, pledgeNumberingFields<SimFieldReader>) || numbering.size() > 1)
        return false;
    std::lock_guard lock(m_mutex);
    m_contracts = std::move(contracts);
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

double SimPledge::yearRateOf(const std::string& days)
{
    // Longer terms cost more.
    const int n = std::atoi(days.c_str());
    return n <= 14 ? 6.5 : n <= 90 ? 7.2 : 7.8;
}

SimReply SimPledge::answer(const SimRequest& request, int subFunction)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    switch (subFunction) {
    case 400: {
        std::lock_guard lock(m_mutex);
        auto set = setOf({ { "client_rights", "客户权限" } });
        set.addRecord(cells({ m_clientRights }));
        return SimReply({ set });
    }
    case 411: {
        std::lock_guard lock(m_mutex);
        // One record per funder and term, as the server lists its products.
        auto set = setOf({ { "funder_no", "融出方编号" }, { "funder_name", "融出方名称" }, { "market", "交易市场" }, { "srp_kind_days", "产品天数" } });
        for (auto& funder : m_funders) {
            for (auto& days : funder.days)
                set.addRecord(cells({ funder.no, funder.name, funder.market, days }));
        }
        return SimReply({ set });
    }
    case 412:
        return trial(request);
    case 402:
        return order(request);
    default:
        return contractList();
    }
}

const SimPledge::Funder* SimPledge::funderOf(const std::string& no, const std::string& market) const
{
    for (auto& funder : m_funders) {
        if (funder.no == no && funder.market == market)
            return &funder;
    }
    return nullptr;
}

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
    return std::floor(stock->price * static_cast<double>(qty) * kAssureRatio * 100) / 100;
}

SimReply SimPledge::trial(const SimRequest& request)
{
    const auto& p = request.parameters;
    auto stock = m_book.stockOfCode(p.valueOr("stock_code"));
    if (!stock)
        return SimReply::error(kUnknownStock);
    if (!holdsAccount(stock->market, p.valueOr("stock_account")))
        return SimReply::error(kUnknownAccount);
    const int64_t qty = SimParameters::wholeNumber(p.valueOr("entrust_amount")).value_or(0);
    if (qty <= 0)
        return SimReply::error(kBadQuantity);
    const std::string days = p.valueOr("srp_kind_days");
    std::lock_guard lock(m_mutex);
    const Funder* funder = funderOf(p.valueOr("funder_no"), stock->market);
    if (!funder || std::find(funder->days.begin(), funder->days.end(), days) == funder->days.end())
        return SimReply::error(kUnknownFunder);
    const double in = *financeable(stock->code, qty);
    const double rate = yearRateOf(days);
    const double profit = pledgeInterest(in, rate, std::atoi(days.c_str()));
    auto set = setOf({ { "assure_ratio", "折算率" }, { "in_balance", "应收金额" }, { "srp_kind_days", "购回期限" }, { "expire_year_rate", "购回利率" },
        { "profit", "预计利息" }, { "av_margin_ratio", "履约保障比" }, { "out_balance", "购回应付" }, { "date_back", "购回日期" } });
    set.addRecord(cells({ money(kAssureRatio), money(in), days, money(rate), money(profit), money(1 / kAssureRatio), money(in + profit),
        dayAfter(std::atoi(days.c_str())) }));
    return SimReply({ set });
}

std::string SimPledge::nextNumber()
{
    char text[16];
    std::snprintf(text, sizeof text, "ZY%06d", m_next++);
    return text;
}

bool SimPledge::freeze(const std::string& code, int64_t qty)
{
    return m_book.withAccount(false, [&](SimTradeBook::Account& account) {
        for (auto& holding : account.holdings) {
            if (holding.code == code && holding.enable >= qty) {
                holding.enable -= qty;
                return true;
            }
        }
        return false;
    });
}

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
        if (standing == m_contracts.end() || standing->code != p.valueOr("stock_code"))
            return SimReply::error(kUnknownContract);
        made = *standing;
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
        if (p.valueOr("entrust_date") != SimTradeBook::today())
            return SimReply::error(kBadDate);
        const double balance = std::atof(p.valueOr("entrust_balance").c_str());
        if (balance <= 0 || balance > *financeable(stock->code, qty) + 1e-9)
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
    if (!freeze(made.code, qty))
        return SimReply::error(kOverEnable);
    made.id = nextNumber();
    if (join.empty())
        made.joinId = made.id;
    made.initDate = SimTradeBook::today();
    made.qty = qty;
    m_contracts.push_back(made);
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
        const double interest = pledgeInterest(c.balance, c.yearRate, std::atoi(c.days.c_str()));
        auto price = m_book.stockOfCode(c.code);
        const double value = price ? price->price * static_cast<double>(c.qty) : 0;
        set.addRecord(cells({ c.id, c.joinId, c.code, c.name, money(c.yearRate), c.initDate, number(c.qty), money(c.balance),
            money(c.balance + interest), c.dateBack, "0", "0.00", "", money(c.yearRate), "0", "0.00", "0", "0.00", c.initDate, c.id.substr(2), c.days,
            money(value), price ? money(price->price) : "0.00", "0", "00", "1.40", "1.30", c.market, c.funderNo }));
    }
    return SimReply({ set });
}
