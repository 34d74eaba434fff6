#pragma once
// The account-and-password panel of the collateral-transfer login: the account shown (not editable),
// the password typed, and 确定 checked before it reaches the delegate. A tap anywhere on the panel
// ends editing of both fields without swallowing taps on its buttons, and the password's return key closes
// the keyboard. The panel does not close itself.
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"

#include <memory>

class KXAlertPrompt2;
class UIButton;
class UITapGestureRecognizer;
class UITextField;

class KXAlertPrompt2Delegate {
public:
    virtual ~KXAlertPrompt2Delegate() = default;
    // 0 for 确定 (after the checks pass), 1 for 取消.
    virtual void fromKXAlertPrompt2(KXAlertPrompt2& prompt, int buttonIndex) = 0;
};

class KXAlertPrompt2 : public UIView, public UIGestureRecognizerDelegate {
public:
    explicit KXAlertPrompt2(const CGRect& frame);

    const std::shared_ptr<UITextField>& plainTextField() const { return m_plainTextField; }
    void setPlainTextField(std::shared_ptr<UITextField> field) { m_plainTextField = std::move(field); }
    const std::shared_ptr<UITextField>& secretTextField() const { return m_secretTextField; }
    void setSecretTextField(std::shared_ptr<UITextField> field) { m_secretTextField = std::move(field); }
    std::shared_ptr<KXAlertPrompt2Delegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KXAlertPrompt2Delegate> delegate) { m_delegate = std::move(delegate); }

    void clickAction(UIButton* button);
    void setupHideKeyboardHandler();
    void cleanupHideKeyboardHandler();
    void hideKeyboardForCountField(UIGestureRecognizer* recognizer);
    void hideKeyboardForPriceField();

    // The longest account or password the check lets through.
    static constexpr size_t kMaxInputLength = 50;

private:
    std::shared_ptr<UITextField> m_plainTextField;
    std::shared_ptr<UITextField> m_secretTextField;
    std::weak_ptr<KXAlertPrompt2Delegate> m_delegate;
    std::shared_ptr<UITapGestureRecognizer> m_hideKeyboardRecognizer;
};
