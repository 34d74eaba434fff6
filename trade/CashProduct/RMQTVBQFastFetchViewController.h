#pragma once
// "快取", fast withdrawal from the cash product: a chain of checks (the product's contract 500/303, the
// bank 500/603, the product account and agreement 500/605) ends with the available share shown and
// "提交" enabled; a withdrawal (500/602) is followed by the account query again. A failed check sends the
// user to the sign-up or registration tab of the cash-product container below the form. Main thread only.
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <optional>
#include <string>

class RMQTVBQContentViewController;
class UIButton;
class UILabel;
class UITapGestureRecognizer;

class RMQTVBQFastFetchViewController : public KAVViewControllers, public UIGestureRecognizerDelegate, public UITextFieldDelegate {
public:
    enum Step : uint64_t { kContract = 0, kBank = 1, kAccount = 2, kWithdraw = 3 };
    static constexpr const char* kNotice
        = "温馨提示：\n1、快速取现申报时间为：\n交易日9:30-11:30,13:00-15:00；\n2、单日累计上限为20万元；\n3、快速取款请求提交后不可撤销。";
    static constexpr const char* kUndecodable = "数据解析错误!";
    static constexpr const char* kNoAmount = "快取金额需大于0";
    static constexpr const char* kNoContract = "您尚未开通Fenwood保证金理财功能，请到“电子合同”页面开通";
    static constexpr const char* kNotRegistered = "请先去理财产品登记菜单登记开通Fenwood。";
    static constexpr const char* kAskAgreement = "是否签署快取业务协议？";
    static constexpr double kToastSeconds = 3.0;

    void viewDidLoad() override;
    bool isEncryData() override { return true; }
    bool isCompressData() override { return true; }
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void pressSubmitButton(UIButton* = nullptr);
    void inputExit(UIGestureRecognizer* = nullptr);
    bool textFieldShouldReturn(UITextField& textField) override;
    // The box of the failed check: the contract's at step 0, the registration's after it.
    void backContentViewControllerHandle();
    void signedContractStatusHandle(const std::shared_ptr<RMQTVBQContentViewController>& container);
    void registerVBQHandle(const std::shared_ptr<RMQTVBQContentViewController>& container);
    void showSuccessToast(const std::string& text);
    void clearSuccessToast();
    // "快速取款业务暂只支持A、B，其它银行暂不支持；…"
    static std::string bankNotice(const std::vector<std::string>& banks);
    // Whether an "enable_sell" text lets the user submit.
    static bool isUsableShare(const std::optional<std::string>& enableSell);

    uint64_t requestType() const { return m_requestType; }
    const std::shared_ptr<UITextField>& enableSellTextField() const { return m_enableSellTextField; }
    const std::shared_ptr<UITextField>& fetchAmountTextField() const { return m_fetchAmountTextField; }
    const std::shared_ptr<UIButton>& submitButton() const { return m_submitButton; }
    const std::shared_ptr<UILabel>& hintLabel() const { return m_hintLabel; }
    const std::shared_ptr<CustomeAlertView>& VBQFetchAlertView() const { return m_toast; }

private:
    void initUI();
    std::shared_ptr<UITextField> createTextFieldWithFrame(CGRect frame);
    void send(uint64_t step);
    void infoBox(const std::string& message, const std::string& title, std::function<void()> onClose = {});
    // The failed check's box; its close tells the container below (when still there) through `handle`.
    void failedCheckBox(const std::shared_ptr<RMQTVBQContentViewController>& container, const std::string& message,
        void (RMQTVBQContentViewController::*handle)());

    uint64_t m_requestType { kContract };
    std::shared_ptr<UITextField> m_enableSellTextField;
    std::shared_ptr<UITextField> m_fetchAmountTextField;
    std::shared_ptr<UIButton> m_submitButton;
    std::shared_ptr<UILabel> m_hintLabel;
    std::shared_ptr<UITapGestureRecognizer> m_hideKeyboardTap;
    std::shared_ptr<CustomeAlertView> m_toast;
};
