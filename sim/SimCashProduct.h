#pragma once
// The demo customer's cash-management product, beside the fund desk whose signing state it extends: per
// fund account (normal or credit) whether the product's contract is signed, how the contract list (303
// without "ofcode") shows the product's row, and the product's documents (501/30, one shape for every
// reader: "htmltext" the title and "htmllink" the address, row 0 the electronic-signature agreement,
// rows 1-4 the contract's documents, served as small pages by the content server). The TA account (the
// "98" company, "深市TA") and the agreement (the client rights "e") stay the fund desk's. Thread-safe.
#include "platform/foundation/Value.h"
#include "sim/RecordSetWriter.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SimCashProduct {
public:
    // How the contract list shows the product: the row as the account's signing made it (none before a
    // signed contract), a row whose status is "-", or a list without any rows.
    enum class ContractRow { AsSigned, Dash, NoRows };
    std::atomic<ContractRow> contractRow { ContractRow::AsSigned };

    struct Document {
        std::string title;
        std::string page;
    };
    // Row 0 the agreement, then the contract's documents in the order the client indexes them.
    std::vector<Document> documents {
        { "电子签名约定书", "docs/lccp-esign.html" },
        { "风险揭示书", "docs/lccp-risk.html" },
        { "交易申请表", "docs/lccp-application.html" },
        { "产品说明书", "docs/lccp-product.html" },
        { "资产管理合同", "docs/lccp-contract.html" },
    };
    // The status of a signed contract ("2" 成功).
    std::string signedStatus { "2" };

    // Where the content server serves the documents ("http://host:port").
    void setDocumentBase(std::function<std::string()> base) { m_base = std::move(base); }
    // The 501/30 set.
    RecordSetWriter documentSet() const;

    // The product's contract status on a fund account; none while it is not signed there.
    std::optional<std::string> contractStatus(const std::string& fundAccount) const;
    void signContract(const std::string& fundAccount, const std::string& date);
    // The product's 303 row for a fund account in the columns of contractColumns(); none when the list
    // shows no row for it.
    std::optional<ValueArray> contractRowOf(const std::string& fundAccount) const;
    // The columns of the contract list (303 without "ofcode").
    static RecordSetWriter contractColumns();

    // The signed contracts per fund account, for the state file; false (nothing changed) when the value
    // does not read as one.
    Value state() const;
    bool setState(const Value& state);

private:
    struct Signed {
        std::string status;
        std::string date;
    };
    std::function<std::string()> m_base;
    mutable std::mutex m_mutex;
    std::map<std::string, Signed> m_signed;
};
