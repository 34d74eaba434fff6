#pragma once
// The three things an open-end fund needs before it can be bought, as three stacked steps in one scroll
// view: (1) a fund account at the fund's transfer agent (500/43; the "开通" button opens KAVJJNewAccount),
// (2) the electronic-signature agreement (signed when the session's client rights hold "e" or the app
// knows it signed; else read the agreement, tick and sign through 500/301), (3) the fund's documents read
// and ticked, then the contract signed (500/302). Every appearance asks the customer's details (500/316)
// and then the TA accounts (500/43). The documents' addresses come from the content server when the view
// loads (a synchronous GET of at most 5 seconds); an address that is not an http(s) address is not used.
// The screen leaves after a signed contract only when all three steps are done. Main thread only.
#include "platform/ui/UIAlertView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/RMQTLCCPContractViewControllerDelegate.h"

#include <memory>
#include <optional>
#include <string>

class UIButton;
class UILabel;
class UIView;

class RMQTSignatureAndContractViewController : public KAVViewControllers, public RMQTLCCPContractViewControllerDelegate,
                                               public RMQTLCCPContractSignViewControllerDelegate {
public:
    static constexpr const char* kBadAddress = "跳转网址有误，请联系客服！";
    static constexpr const char* kBadCustomerInfo = "客户信息有误，请联系客服！";
    static constexpr const char* kReadFirst = "请先阅读相关条款";
    static constexpr const char* kSignFirst = "请先签署电子签名约定书！";
    static constexpr const char* kAgreementSigned = "已成功提交到柜台！";
    static constexpr const char* kContractSigned = "报入成功！";
    static constexpr const char* kLeaveQuestion = "您确定放弃此项协议签署吗？";
    static constexpr const char* kAddressPath = "GetData.ashx/SelectProjectUrlByCode?projectCode=";
    static constexpr double kAddressTimeout = 5;
    static constexpr const char* kContractLink = "LCCPContract?tc_mfuncno=500&tc_sfuncno=303";
    // Tags of the views found again.
    enum Tag {
        kFirstHeader = 109, kFirstStatus = 100, kSecondHeader = 209, kSecondStatus = 200, kThirdHeader = 309, kThirdStatus = 300,
        kInfoBox = 199, kRiskBox = 203, kIntroductionBox = 207, kContractBox = 212, kThirdSignButton = 210,
    };

    // Inputs, set before the push.
    void setStrTACode(std::string text) { m_strTACode = std::move(text); }
    void setStrExchangeName(std::string text) { m_strExchangeName = std::move(text); }
    void setStrOFCode(std::string text) { m_strOFCode = std::move(text); }
    void setStrOFName(std::string text) { m_strOFName = std::move(text); }
    const std::string& strTACode() const { return m_strTACode; }
    const std::string& strExchangeName() const { return m_strExchangeName; }
    const std::string& strOFCode() const { return m_strOFCode; }
    const std::string& strOFName() const { return m_strOFName; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The contract list's and the agreement page's news.
    void loadTheAgreementViewComplate() override;
    void adjustForTheDelegateSign() override;
    void adjustForThrDelegateNotSign() override;

    // The controls, as a person taps them.
    void openAccount();
    void openAgreement();
    void tickAgreement();
    void signAgreement();
    void askToLeave();
    void showCustomerInfo();
    // The three documents by their step-3 box tag (kRiskBox, kIntroductionBox, kContractBox).
    void openDocument(int boxTag);
    void tickDocument(int boxTag);
    void signContract();
    void openContractList();
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // State, for tests.
    int64_t m_Frame_status() const { return _m_Frame_status; }
    bool bSignStatus() const { return m_bSignStatus; }
    bool firstStep() const { return m_bFirstStep; }
    bool secondStep() const { return m_bSecondStep; }
    bool thirdStep() const { return m_bThirdStep; }
    double contentHight() const { return m_contentHight; }
    double secondViewHight() const { return m_secondViewHight; }
    const std::optional<std::string>& strESignAppoint() const { return m_strESignAppoint; }
    const std::optional<std::string>& strRiskInfo() const { return m_strRiskInfo; }
    const std::optional<std::string>& strProdInfo() const { return m_strProdInfo; }
    const std::optional<std::string>& strEContract() const { return m_strEContract; }
    const std::string& strAccountInfo() const { return m_strAccountInfo; }
    const std::shared_ptr<UIView>& firstNotOpenView() const { return m_firstNotOpenView; }
    const std::shared_ptr<UIView>& firstOpenView() const { return m_firstOpenView; }
    const std::shared_ptr<UIView>& secondNotSignView() const { return m_secondNotSignView; }
    const std::shared_ptr<UIView>& secondSignView() const { return m_secondSignView; }
    const std::shared_ptr<UIView>& documentsView() const { return m_NotSignElectrinicContractView; }
    const std::shared_ptr<UIView>& thirdView() const { return m_thirdView; }
    const std::shared_ptr<UIButton>& signTermActionButton() const { return m_signTermActionButton; }
    const std::shared_ptr<UIButton>& agreementBox() const { return m_agreementBox; }
    const std::shared_ptr<UIViewController>& dzhtController() const { return m_dzhtController; }

private:
    struct Document {
        int boxTag;
        const char* title;
        std::optional<std::string>* address;
        bool* read;
        bool* ticked;
    };
    Document* documentOfBox(int boxTag);
    std::shared_ptr<UIView> addHeader(const std::string& title, const std::string& status, int tag, int statusTag);
    void setStatus(int statusTag, const std::string& text);
    std::shared_ptr<UIButton> addButton(UIView& parent, const std::string& title, CGRect frame, const char* image,
        void (RMQTSignatureAndContractViewController::*action)(UIButton*));
    void buildFirstStep();
    void buildSecondStep(bool eSigned);
    void buildThirdStep();
    void fetchDocumentAddresses();
    void showFirstStep(bool opened);
    void becomeSigned();
    void showThirdSigned();
    // Signed here: the agreement is signed, by the rights or by the app's knowledge.
    bool isSigned() const;
    // The alert a step-3 control shows while the agreement is unsigned; answers whether it showed.
    bool refuseUnsigned();
    // A web document pushed with its title; the address is escaped by the page.
    void pushDocument(const std::string& address, const std::string& title);
    void tell(const std::string& text, const std::string& title, std::function<void()> then = {});
    void updateSignButton();

    void openAccountTapped(UIButton*) { openAccount(); }
    void agreementTapped(UIButton*) { openAgreement(); }
    void agreementBoxTapped(UIButton*) { tickAgreement(); }
    void signAgreementTapped(UIButton*) { signAgreement(); }
    void leaveTapped(UIButton*) { askToLeave(); }
    void infoTapped(UIButton*) { showCustomerInfo(); }
    void riskTapped(UIButton*) { openDocument(kRiskBox); }
    void introductionTapped(UIButton*) { openDocument(kIntroductionBox); }
    void contractTapped(UIButton*) { openDocument(kContractBox); }
    void boxTapped(UIButton* box);
    void signContractTapped(UIButton*) { signContract(); }
    void contractListTapped(UIButton*) { openContractList(); }

    std::string m_strTACode;
    std::string m_strExchangeName;
    std::string m_strOFCode;
    std::string m_strOFName;
    std::optional<std::string> m_strESignAppoint;
    std::optional<std::string> m_strRiskInfo;
    std::optional<std::string> m_strProdInfo;
    std::optional<std::string> m_strEContract;
    std::string m_strAccountInfo;
    int64_t _m_Frame_status { 3 };
    bool m_bSignStatus { false };
    bool m_bFirstStep { false };
    bool m_bSecondStep { false };
    bool m_bThirdStep { false };
    bool m_loadFinish { false };
    bool m_bReadContract { false };
    bool m_disagreeContract { false };
    bool bCheckInfo { false };
    bool bCheckRisk { false };
    bool bCheckAgreeIntruction { false };
    bool bCheckAgreeContract { false };
    bool bAgreeInfo { false };
    bool bAgreeRisk { false };
    bool bAgreeIntruction { false };
    bool bAgreeContract { false };
    Document m_documents[4] {
        { kInfoBox, "客户信息确认", nullptr, &bCheckInfo, &bAgreeInfo },
        { kRiskBox, "风险揭示书", &m_strRiskInfo, &bCheckRisk, &bAgreeRisk },
        { kIntroductionBox, "产品说明书", &m_strProdInfo, &bCheckAgreeIntruction, &bAgreeIntruction },
        { kContractBox, "资产管理合同", &m_strEContract, &bCheckAgreeContract, &bAgreeContract },
    };
    double m_contentHight { 0 };
    double m_firstViewHight { 100 };
    double m_secondViewHight { 250 };
    double thirdViewHight { 300 };
    double m_thirdViewHight { 300 };
    std::shared_ptr<UIView> m_firstNotOpenView;
    std::shared_ptr<UIView> m_firstOpenView;
    std::shared_ptr<UIView> m_secondNotSignView;
    std::shared_ptr<UIView> m_secondSignView;
    std::shared_ptr<UIView> m_NotSignElectrinicContractView;
    std::shared_ptr<UIView> m_thirdView;
    std::shared_ptr<UIView> m_thirdHeader;
    std::shared_ptr<UIButton> m_signTermActionButton;
    std::shared_ptr<UIButton> m_agreementBox;
    std::shared_ptr<UIViewController> m_dzhtController;
    std::shared_ptr<UIAlertView> m_leaveAlert;
};
