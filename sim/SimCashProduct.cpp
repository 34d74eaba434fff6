#include "sim/SimCashProduct.h"

#include "network/CashProductIdentity.h"
#include "sim/SimTextSet.h"

RecordSetWriter SimCashProduct::documentSet() const
{
    using namespace SimTextSet;
    // The page readers take the title and the address by position (3 and 4), the agreement readers by name.
    auto set = setOf({ { "doc_id", "编号" }, { "doc_type", "类别" }, { "fund_code", "产品代码" }, { "htmltext", "标题" },
        { "htmllink", "地址" } });
    const std::string base = m_base ? m_base() : std::string();
    for (size_t i = 0; i < documents.size(); ++i) {
        set.addRecord(cells({ std::to_string(i), i == 0 ? "0" : "1", i == 0 ? "" : CashProductIdentity::kFundCode, documents[i].title,
            base + "/" + documents[i].page }));
    }
    return set;
}

std::optional<std::string> SimCashProduct::contractStatus(const std::string& fundAccount) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_signed.find(fundAccount);
    if (found == m_signed.end())
        return std::nullopt;
    return found->second.status;
}

void SimCashProduct::signContract(const std::string& fundAccount, const std::string& date)
{
    std::lock_guard lock(m_mutex);
    m_signed[fundAccount] = { signedStatus, date };
}

RecordSetWriter SimCashProduct::contractColumns()
{
    return SimTextSet::setOf({ { "ofcode", "产品代码" }, { "stock_name", "产品名称" }, { "tacode", "登记机构" },
        { "charge_type", "前后收费类型" }, { "client_type", "客户类别" }, { "sign_date", "签署日期" }, { "status", "合同状态" } });
}

std::optional<ValueArray> SimCashProduct::contractRowOf(const std::string& fundAccount) const
{
    using namespace SimTextSet;
    const ContractRow shown = contractRow;
    if (shown == ContractRow::NoRows)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    auto found = m_signed.find(fundAccount);
    if (shown == ContractRow::Dash)
        return cells({ CashProductIdentity::kFundCode, "Fenwood现金管理", CashProductIdentity::kFundCompany, "0", "0", "", "-" });
    if (found == m_signed.end())
        return std::nullopt;
    return cells({ CashProductIdentity::kFundCode, "Fenwood现金管理", CashProductIdentity::kFundCompany, "0", "0", found->second.date,
        found->second.status });
}

Value SimCashProduct::state() const
{
    std::lock_guard lock(m_mutex);
    ValueDictionary accounts;
    for (auto& [account, contract] : m_signed)
        accounts.set(account, Value(ValueArray { Value(contract.status), Value(contract.date) }));
    return Value(std::move(accounts));
}

bool SimCashProduct::setState(const Value& state)
{
    const ValueDictionary* accounts = state.dictionaryValue();
    if (!accounts)
        return false;
    std::map<std::string, Signed> read;
    for (auto& [account, contract] : *accounts) {
        const ValueArray* fields = contract.arrayValue();
        if (!fields || fields->size() != 2 || !(*fields)[0].isText() || !(*fields)[1].isText())
            return false;
        read[account] = { *(*fields)[0].text(), *(*fields)[1].text() };
    }
    std::lock_guard lock(m_mutex);
    m_signed = std::move(read);
    return true;
}
