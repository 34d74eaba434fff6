#include "sim/SimFundDesk.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimStateFields.h"
#include "sim/SimTradeAccounts.h"

#include <algorithm>

namespace {

template <typename V> void fundTAAccountFields(V& v, SimFundDesk::TAAccount& a) { v(a.taCode), v(a.name), v(a.account); }
template <typename V> void signedContractFields(V& v, SimFundDesk::Contract& c) { v(c.fundCompany), v(c.fundCode), v(c.serialNo); }
// The rights and the desk's numbering, kept as one record.
struct DeskCounters {
    std::string clientRights;
    int nextSerial { 0 };
    int nextAccount { 0 };
};
template <typename V> void deskCounterFields(V& v, DeskCounters& c) { v(c.clientRights), v(c.nextSerial), v(c.nextAccount); }

}

void SimFundDesk::install(BrokerSimulator& simulator)
{
    simulator.addHandler(500, 48, [this](const SimRequest& r) { return companyList(r); });
    simulator.addHandler(500, 43, [this](const SimRequest& r) { return accountList(r); });
    simulator.addHandler(500, 44, [this](const SimRequest& r) { return answered(openAccount(r)); });
    simulator.addHandler(500, 316, [this](const SimRequest& r) { return customerDetails(r); });
    simulator.addHandler(500, 301, [this](const SimRequest& r) { return answered(signAgreement(r)); });
    simulator.addHandler(500, 302, [this](const SimRequest& r) { return answered(signContract(r)); });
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
        .addColumn(ColumnType::Text, "ofaccount", "基金账号");
    for (auto& account : m_taAccounts)
        set.addRecord({ Value(account.taCode), Value(account.name), Value(account.account) });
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
    // The session carries the customer's rights as they were; the request's own value comes last.
    const auto given = request.parameters.values("client_rights");
    const std::string rights = given.empty() ? std::string() : given.back();
    if (rights.empty())
        return SimReply::error("签署类型错误");
    m_accounts.addClientRights(rights);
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
    std::lock_guard lock(m_mutex);
    Contract contract { p.valueOr("fund_company"), p.valueOr("fund_code"), std::to_string(m_nextSerial++) };
    m_contracts.push_back(contract);
    set.addRecord({ Value(contract.serialNo) });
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
    const std::vector<DeskCounters> counters { { rights, m_nextSerial, m_nextAccount } };
    desk.set("counters", write(counters, deskCounterFields<SimFieldWriter>));
    return Value(std::move(desk));
}

bool SimFundDesk::setState(const Value& state)
{
    using SimStateFields::read;
    std::vector<TAAccount> accounts;
    std::vector<Contract> contracts;
    std::vector<DeskCounters> counters;
    if (!state.isDictionary() || !read(state["taAccount"], accounts, fundTAAccountFields<SimFieldReader>)
        || !read(state["contract"], contracts, signedContractFields<SimFieldReader>)
        || !read(state["counters"], counters, deskCounterFields<SimFieldReader>) || counters.size() != 1)
        return false;
    m_accounts.setClientRights(counters[0].clientRights);
    std::lock_guard lock(m_mutex);
    m_taAccounts = std::move(accounts);
    m_contracts = std::move(contracts);
    m_nextSerial = counters[0].nextSerial;
    m_nextAccount = counters[0].nextAccount;
    return true;
}
