#include "sim/SimCashProduct.h"

#include "network/CashProductIdentity.h"
#include "sim/SimStateFields.h"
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

namespace {

// One fund account's signed contract, as the state file keeps it.
struct KeptProductContract {
    std::string account;
    std::string status;
    std::string date;
};
template <typename V> void keptProductContractFields(V& v, KeptProductContract& c) { v(c.account), v(c.status), v(c.date); }

}

Value SimCashProduct::state() const
{
    std::vector<KeptProductContract> kept;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [account, contract] : m_signed)
            kept.push_back({ account, contract.status, contract.date });
    }
    return SimStateFields::write(kept, keptProductContractFields<SimFieldWriter>);
}

bool SimCashProduct::setState(const Value& state)
{
    std::vector<KeptProductContract> kept;
    if (!SimStateFields::read(state, kept, keptProductContractFields<SimFieldReader>))
        return false;
    std::map<std::string, Signed> read;
    for (auto& contract : kept)
        read[contract.account] = { contract.status, contract.date };
    std::lock_guard lock(m_mutex);
    m_signed = std::move(read);
    return true;
}
