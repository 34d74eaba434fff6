#pragma once
// The trade login (交易登录): logs the normal or the credit trade account in with 500/1, keeps the trade
// session in KAVParamter and the remembered accounts in the settings, sets the application's login
// flags, asks once per session for the customer's fund-account list (500/115) and then continues to the
// screen its opener asked for. Made plain, configured by its setters, pushed on the centre stack.
// Main thread only.
#include "platform/ui/UIGestureRecognizer.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"
#include "uikit/RMQTPullDownView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KAVKeyboardDoneKey;
class KAVTCRS;
class UIButton;
class UIControl;
class UILabel;
class UITapGestureRecognizer;
class UITextField;

// Told of a successful login when the opener asked for no continuation of its own.
class RMQTTradeLoginSuccessDelegate {
public:
    virtual ~RMQTTradeLoginSuccessDelegate() = default;
    virtual void loginTradeSuccess(int64_t loginType) { }
};

class RMQTTradeLoginViewController : public KAVViewControllers, public RMQTTradeLoginViewControllerServices,
                                     public RMQTPullDownViewDelegate, public UIGestureRecognizerDelegate {
public:
    static constexpr const char* kHuAName = "沪A股东";
    static constexpr int kAccountButtonTag = 300;
    static constexpr int kDeleteButtonTag = 500;

    RMQTTradeLoginViewController();
    ~RMQTTradeLoginViewController() override;

    // Configuration.
    void setLogintype(int64_t type) override { m_logintype = type; }
    int64_t logintype() const { return m_logintype; }
    void setM_flag_forRzRq(int64_t flag) override { m_flag_forRzRq = flag; }
    int64_t m_flag_forRzRqValue() const { return m_flag_forRzRq; }
    void setM_flag_for_Jump(int64_t flag) override { m_flag_for_Jump = flag; }
    int64_t m_flag_for_JumpValue() const { return m_flag_for_Jump; }
    void setM_flagForFuWuDingZhi(int64_t flag) override { m_flagForFuWuDingZhi = flag; }
    int64_t m_flagForFuWuDingZhiValue() const { return m_flagForFuWuDingZhi; }
    void addAfterReturn(std::function<void()> action) override { m_afterReturn.push_back(std::move(action)); }
    void setM_flag_For_exitRZRQ(int64_t flag) { m_flag_For_exitRZRQ = flag; }
    void setLoginSuccessDelegate(std::weak_ptr<RMQTTradeLoginSuccessDelegate> delegate) { m_loginSuccessDelegate = std::move(delegate); }
    const std::string& accountCode() const { return m_accountCode; }
    void setAccountCode(std::string code) { m_accountCode = std::move(code); }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Request and answer.
    void confirmLogin(UIButton* sender);
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // "Client_ID" := the "client_id" value of the session set's "ER_String"; saved at once.
    static void saveClientID(KAVTCRS& sessionSet);

    // Continuations.
    void loginTradeSuccess(int64_t loginType);
    void loginTradeSuccessForRzRq(int64_t loginType);

    // The status-bar toast; "成功退出融资融券!" also drops the collateral login.
    void showClearSuccessFor_exit_login(const std::string& text);
    void clearCachesSuccessFor_exit_login();
    void setNavigationRightExitButtonForstock();

    // Account controls.
    void showAccountTypeList(UIButton* sender);
    void ShowTypes();
    void SetSelectedContent(const std::string& content) override;
    void accountChanged(UIControl* sender);
    void moreAccount(UIButton* sender);
    void buttonAction(UIButton* sender);
    void rememberAccount(UIButton* sender);
    void registerOpenAccount(UIButton* sender);

    // Keyboard.
    void PreKeyboardDidShow();
    void keyboardDidShow();
    void handleKeyboardWillHide();
    void keyboardDidHide();
    void Done(UIButton* sender);
    void hideKeyboardForTextField();
    void hideKeyboardForCountField(UIGestureRecognizer* recognizer);
    void handleSingleTap2(UIGestureRecognizer* recognizer);
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch*) override { return true; }

    // The account types: name shown and inputtype value.
    static const std::vector<std::pair<std::string, std::string>>& allAccountType();

    // Parts, for tests.
    const std::shared_ptr<UITextField>& nameTextField() const { return m_nameTextField; }
    const std::shared_ptr<UITextField>& passwordTextField() const { return m_passwordTextField; }
    const std::shared_ptr<UILabel>& accountLabel() const { return m_accountLabel; }
    const std::shared_ptr<RMQTPullDownView>& pullDownView() const { return m_pullDownView; }
    const std::shared_ptr<UIView>& dimmingView() const { return m_dimmingView; }
    const std::shared_ptr<UIView>& moreAccountView() const { return m_moreAccountView; }
    const std::shared_ptr<UIButton>& rememberBox() const { return m_rememberBox; }
    const std::shared_ptr<UITapGestureRecognizer>& singleFingerTap() const { return m_singleFingerTap; }
    bool m_bReqAccoutList() const { return m_reqAccountList; }
    bool isKeyboardShow() const { return m_isKeyboardShow; }
    const KAVKeyboardDoneKey* doneInKeyboardButton() const { return m_doneInKeyboardButton.get(); }

private:
    void initializeData();
    void initializeUI();
    // The row's icon, caption and background from x 10 at the row's y.
    void addRow(double y, const char* icon, const char* caption);
    // The account to send: the field's text, without its "A"s for 沪A股东.
    std::string typedAccount() const;
    std::string currentTypeName() const;
    void hideTypeList();
    void rebuildMoreAccountView(const ValueArray& accounts);
    void rememberLogin(const std::string& account);
    void continueAfterLogin();
    std::shared_ptr<UINavigationController> centreStack() const;

    int64_t m_logintype { 0 };
    int64_t m_flag_forRzRq { 0 };
    int64_t m_flag_for_Jump { 0 };
    int64_t m_flagForFuWuDingZhi { 0 };
    // What the screens under the login do once it has gone (a lost session's lists ask again).
    std::vector<std::function<void()>> m_afterReturn;
    int64_t m_flag_For_exitRZRQ { 0 };
    std::weak_ptr<RMQTTradeLoginSuccessDelegate> m_loginSuccessDelegate;
    std::string m_accountCode { "Z" };

    bool m_bHuAAccount { false };
    bool m_reqAccountList { false };
    bool m_rememberAccountNumber { false };
    bool m_isKeyboardShow { false };
    std::shared_ptr<UITextField> m_nameTextField;
    std::shared_ptr<UITextField> m_passwordTextField;
    std::shared_ptr<UILabel> m_accountLabel;
    std::shared_ptr<UIButton> m_moreAccountButton;
    std::shared_ptr<UIView> m_moreAccountArrow;
    std::shared_ptr<UIButton> m_rememberBox;
    std::shared_ptr<RMQTPullDownView> m_pullDownView;
    std::shared_ptr<UIView> m_dimmingView;
    std::shared_ptr<UIView> m_moreAccountView;
    std::unique_ptr<KAVKeyboardDoneKey> m_doneInKeyboardButton;
    std::shared_ptr<UITapGestureRecognizer> m_singleFingerTap;
};
