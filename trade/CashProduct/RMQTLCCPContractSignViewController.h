#pragma once
// "电子合同签署书": the electronic-signature agreement. It loads the agreement's title and address (the
// menu item's link with the trade session), lets the user open it, requires the acceptance box to be
// ticked after it was opened, and sends the signature (tc_mfuncno 500, tc_sfuncno 301, client_rights
// "e"). A confirmed signature sets the app's `m_Signed` and is passed on to the opener through
// RMQTLCCPContractSignViewControllerDelegate (not retained). Main thread only.
#include "network/KAVTCRS.h"
#include "shell/KAVViewControllers.h"
#include "trade/CashProduct/LCCPAgreementBlock.h"
#include "trade/kit/RMQTLCCPContractSignViewControllerDelegate.h"

#include <memory>
#include <string>

class UIButton;

class RMQTLCCPContractSignViewController : public KAVViewControllers {
public:
    static constexpr const char* kTitle = "电子合同签署书";
    static constexpr const char* kAgreement = "电子签名约定书";
    static constexpr const char* kSigned = LCCPAgreementBlock::kSigned;
    static constexpr const char* kReadFirst = LCCPAgreementBlock::kReadFirst;
    static constexpr int kLoad = 0;
    static constexpr int kSign = 100;

    const std::weak_ptr<RMQTLCCPContractSignViewControllerDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<RMQTLCCPContractSignViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<KAVTCRS>& mytcrs() const { return m_mytcrs; }
    void setMytcrs(std::shared_ptr<KAVTCRS> set) { m_mytcrs = std::move(set); }

    // What an agreement button of the signing screens opens: the agreement's text ("htmllink", titled
    // "htmltext", a web address only) when it is signed, else this page for the opener's menu item.
    static void openAgreementOrSigning(bool isSigned, const std::shared_ptr<KAVTCRS>& agreement,
        std::weak_ptr<RMQTLCCPContractSignViewControllerDelegate> delegate, std::shared_ptr<KAVMenu> menu);

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The controls, as a person taps them.
    void readContract(UIButton* = nullptr);
    void selectReadContractedOrNot(UIButton* = nullptr);
    void submitAction(UIButton* = nullptr);
    void disagreeAction(UIButton* = nullptr);

    bool m_bReadContractValue() const { return m_bReadContract; }
    bool m_disagreeContractValue() const { return m_disagreeContract; }
    const std::shared_ptr<UIButton>& signTermActionButton() const { return m_block.sign; }
    const std::shared_ptr<UIButton>& acceptanceBox() const { return m_block.box; }
    int64_t step() const { return frameStatus; }

private:
    std::weak_ptr<RMQTLCCPContractSignViewControllerDelegate> m_delegate;
    std::shared_ptr<KAVTCRS> m_mytcrs;
    bool m_bReadContract { false };
    bool m_disagreeContract { false };
    LCCPAgreementBlock m_block;
};
