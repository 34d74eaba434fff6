#pragma once
// The cash product's electronic-signature status page: whether the electronic-signature agreement
// (电子签名约定书) is signed ("已签署" / "未签署", from the session's client rights or a signature made in
// this trade session), and one button that opens the agreement's text when it is signed or the signing
// page when it is not. Its request is the menu link's pairs (no session string; "client_rights=e" when
// the screen carries a message of type 0) and is sent only under a normal trade login; the button does
// nothing until the reply has named the agreement. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/RMQTLCCPContractSignViewControllerDelegate.h"

#include <memory>
#include <string>

class KAVTCRS;
class UIButton;
class UILabel;

class RMQTLCCPSignatureViewController : public KAVViewControllers, public RMQTLCCPContractSignViewControllerDelegate {
public:
    static constexpr const char* kUndecodable = "数据解析错误";
    static constexpr const char* kSigned = "已签署";
    static constexpr const char* kNotSigned = "未签署";
    static constexpr const char* kAgreement = "电子签名约定书";
    static constexpr int kSignButtonTag = 101;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The agreement's text when signed, else the signing page.
    void signBtnAction(UIButton* = nullptr);
    // The signing page's news of a confirmed signature.
    void resetStatus() override;

    const std::shared_ptr<UILabel>& m_signStatusLabel() const { return m_statusLabel; }
    bool bSignStatus() const { return m_bSignStatus; }
    void setBSignStatus(bool status) { m_bSignStatus = status; }
    const std::shared_ptr<KAVTCRS>& mytcrs() const { return m_mytcrs; }
    void setMytcrs(std::shared_ptr<KAVTCRS> set) { m_mytcrs = std::move(set); }
    const std::shared_ptr<UIButton>& signButton() const { return m_signButton; }

private:
    // The label follows this page's flag or the app's.
    bool showStatus();

    std::shared_ptr<UILabel> m_statusLabel;
    bool m_bSignStatus { false };
    std::shared_ptr<KAVTCRS> m_mytcrs;
    std::shared_ptr<UIButton> m_signButton;
};
