#pragma once
// "电子合同签署": the four documents of the cash product's electronic contract and its signature (500/302).
// In signing mode (not signed) each document has a tick box that can be ticked once the document was
// opened, and "我同意签署" is enabled while all four are ticked; in view mode (signed) only the documents
// and the note "状态说明:已签署". The documents' titles and addresses load when the view loads (the menu
// item's link with tc_mfuncno 501 and tc_sfuncno 30; encrypted, as every request that carries the trade
// session). Embedded by the contract list when no contract
// exists, pushed by it in view mode. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/CashProduct/LCCPContractDocuments.h"

#include <memory>
#include <string>
#include <vector>

class UIButton;

class RMQTLCCPContractOrderViewController : public KAVViewControllers {
public:
    static constexpr const char* kTitle = "电子合同签署";
    static constexpr const char* kSigned = "报入成功";
    static constexpr int kLoad = 0;
    static constexpr int kSign = 100;

    RMQTLCCPContractOrderViewController() = default;
    RMQTLCCPContractOrderViewController(std::string companyCode, std::string fundCode, bool contractSigned)
        : m_bSigned(contractSigned), m_strFund_CompanyCode(std::move(companyCode)), m_strFund_Code(std::move(fundCode)) { }
    static std::shared_ptr<RMQTLCCPContractOrderViewController> initWithCompanyCode(const std::string& companyCode,
        const std::string& fundCode, bool contractSigned)
    {
        return std::make_shared<RMQTLCCPContractOrderViewController>(companyCode, fundCode, contractSigned);
    }

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // "我同意签署" and "我不同意签署".
    void agreeAction(UIButton*);
    void disagreeAction(UIButton*);

    bool m_bSignedMode() const { return m_bSigned; }
    const std::string& strFund_CompanyCode() const { return m_strFund_CompanyCode; }
    const std::string& strFund_Code() const { return m_strFund_Code; }
    const std::vector<std::string>& mylinkArray() const { return m_documents->addresses(); }
    const std::vector<std::string>& mylinktitleArray() const { return m_documents->titles(); }
    LCCPContractDocuments& documents() { return *m_documents; }
    const std::shared_ptr<UIButton>& agreeButton() const { return m_agreeButton; }
    const std::shared_ptr<UIButton>& disagreeButton() const { return m_disagreeButton; }
    int64_t step() const { return frameStatus; }

private:
    bool m_bSigned { false };
    std::string m_strFund_CompanyCode;
    std::string m_strFund_Code;
    std::shared_ptr<LCCPContractDocuments> m_documents { std::make_shared<LCCPContractDocuments>() };
    std::shared_ptr<UIButton> m_agreeButton;
    std::shared_ptr<UIButton> m_disagreeButton;
};
