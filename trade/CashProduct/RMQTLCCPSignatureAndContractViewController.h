#pragma once
// "电子签名", the first tab of the cash product: the product's three prerequisites on one scrolling page,
// each with its state. (1) a fund account at the Shenzhen transfer agent (500/43; "开通深TA户" opens the
// fund account opening); (2) the electronic-signature agreement (its title and address by the menu
// item's link, then read, ticked and signed through 500/301); (3) the product's contract, asked of a
// hidden contract list (500/303): signed, or its four documents (501/30) to read, tick and sign through
// 500/302. The loading chain runs TA accounts -> agreement -> contract list -> documents. Step 3 waits for
// the electronic signature (the shared rule, or a signature confirmed here). Main thread only.
#include "platform/ui/UIAlertView.h"
#include "shell/KAVViewControllers.h"
#include "trade/CashProduct/LCCPAgreementBlock.h"
#include "trade/CashProduct/LCCPContractDocuments.h"
#include "trade/kit/RMQTLCCPContractViewControllerDelegate.h"

#include <memory>
#include <string>

class KAVTCRS;
class RMQTLCCPContractViewController;
class UIButton;
class UILabel;
class UIView;

class RMQTLCCPSignatureAndContractViewController : public KAVViewControllers, public RMQTLCCPContractViewControllerDelegate,
                                                   public RMQTLCCPContractSignViewControllerDelegate {
public:
    static constexpr const char* kAgreementSigned = LCCPAgreementBlock::kSigned;
    static constexpr const char* kContractSigned = "报入成功";
    static constexpr const char* kReadFirst = LCCPAgreementBlock::kReadFirst;
    static constexpr const char* kGateTitle = "温馨提示";
    static constexpr const char* kGateMessage = "请先签署电子签名约定书！";
    static constexpr const char* kLeaveQuestion = "您确定放弃此项协议签署吗？";
    static constexpr int kLeaveAlertTag = 500;
    // The steps whose request is in flight (m_Frame_status), and the base step of loading or signing.
    enum Step { kTAAccounts = 0, kAgreement = 1, kContract = 2 };
    static constexpr int kLoad = 0;
    static constexpr int kSubmit = 100;
    enum Tag { kFirstStatus = 100, kFirstHeader = 109, kSecondStatus = 200, kSecondHeader = 209, kThirdStatus = 300, kThirdHeader = 309,
        kSignedAgreementButton = 101 };

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // From the container and the account opening.
    void setMyRequest();
    void setSecondRequest();
    void openAccountSuccess();

    // The hidden contract list's and the agreement page's news.
    void loadTheAgreementViewComplate() override;
    void adjustForTheDelegateSign() override;
    void adjustForThrDelegateNotSign() override;

    // The controls, as a person taps them.
    void openTheSZAccount(UIButton* = nullptr);
    void readSecondContract(UIButton* = nullptr);
    void selectReadContractedOrNot(UIButton* = nullptr);
    void submitAction(UIButton* = nullptr);
    void disagreeAction(UIButton* = nullptr);
    void signBtnAction(UIButton* = nullptr);
    void agreeAction(UIButton* = nullptr);
    void readContract(UIButton* = nullptr);
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // State, for tests.
    int m_Frame_status() const { return _m_Frame_status; }
    int64_t step() const { return frameStatus; }
    bool bSignStatus() const { return m_bSignStatus; }
    bool m_loadFinishValue() const { return m_loadFinish; }
    const std::shared_ptr<KAVTCRS>& mytcrs() const { return m_mytcrs; }
    double contentHight() const { return m_contentHight; }
    double secondViewHight() const { return m_secondViewHight; }
    LCCPContractDocuments& documents() { return *m_documents; }
    const LCCPAgreementBlock& agreementBlock() const { return m_agreementBlock; }
    const std::shared_ptr<UIView>& firstNotOpenView() const { return m_firstNotOpenView; }
    const std::shared_ptr<UIView>& firstOpenView() const { return m_firstOpenView; }
    const std::shared_ptr<UIView>& secondNotSignView() const { return m_secondNotSignView; }
    const std::shared_ptr<UIView>& secondSignView() const { return m_secondSignView; }
    const std::shared_ptr<UIView>& notSignContractView() const { return m_NotSignElectrinicContractView; }
    const std::shared_ptr<UIView>& thirdView() const { return m_thirdView; }
    const std::shared_ptr<UIButton>& signTermActionButton() const { return m_signTermActionButton; }
    const std::shared_ptr<RMQTLCCPContractViewController>& contractList() const { return m_dzhtController; }
    std::string statusText(int statusTag) const;

private:
    std::shared_ptr<UIView> addDivisionView(const std::string& status, const std::string& title, int tag, int statusTag);
    void setStatus(int statusTag, const std::string& text);
    void initOpenAccountView();
    void initUISignSignature(bool signedBySession);
    void addElectronicContractView();
    void openSZAccount();
    void notOpenSZAccount();
    void resetStatusAndSecondViewFrame();
    void resetThirdViewFrame();
    void updateContentSize();
    // The gate of step 3: false, after telling the user, while the signature is absent.
    bool decideStatus();

    int _m_Frame_status { kTAAccounts };
    bool m_bSignStatus { false };
    bool m_loadFinish { false };
    std::shared_ptr<KAVTCRS> m_mytcrs;
    bool m_bReadContract { false };
    std::shared_ptr<LCCPContractDocuments> m_documents { std::make_shared<LCCPContractDocuments>() };
    LCCPAgreementBlock m_agreementBlock;
    std::shared_ptr<RMQTLCCPContractViewController> m_dzhtController;
    double m_contentHight { 0 };
    double m_secondViewHight { 250 };
    std::shared_ptr<UIView> m_firstNotOpenView;
    std::shared_ptr<UIView> m_firstOpenView;
    std::shared_ptr<UIView> m_secondNotSignView;
    std::shared_ptr<UIView> m_secondSignView;
    std::shared_ptr<UIView> m_thirdHeader;
    std::shared_ptr<UIView> m_NotSignElectrinicContractView;
    std::shared_ptr<UIView> m_thirdView;
    std::shared_ptr<UIButton> m_signTermActionButton;
    std::shared_ptr<UIButton> m_signedAgreementButton;
    std::shared_ptr<UIAlertView> m_leaveAlert;
};
