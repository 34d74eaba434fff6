#pragma once
// The input field of the forms: a bordered text field that shows a "完成" key beside itself while
// edited, can show a unit text at its right end, tells its delegate once a change lands exactly on the
// maximum length (ending editing there, but refusing nothing), and reports editing under its own names.
// Screens read and write the text only through it. Main thread only.
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <string>

class UIButton;
class UILabel;

class KAVTextField : public UIView, public UITextFieldDelegate {
public:
    KAVTextField(const CGRect& frame, size_t length, const std::string& hoderText, UIKeyboardType keyBoardType);
    ~KAVTextField() override;
    static std::shared_ptr<KAVTextField> TextFieldWithFrame(const CGRect& frame, size_t length, const std::string& hoderText,
        UIKeyboardType keyBoardType);

    void setText(const std::string& text);
    // The text without leading and trailing spaces; the trimmed text is also left in the field.
    std::string getText();
    void setTextplaceholder(const std::string& text) { setPlaceHolder(text); }
    void setPlaceHolder(const std::string& text);
    std::string getPlaceHolder() const;
    void setFont(const UIFont& font);
    UIFont getFont() const;
    void setTextColor(const UIColor& color);
    UIColor getTextColor() const;
    void setSecureTextEntry(bool secure);
    bool getSecureTextEntry() const;
    void setkeyBoardType(UIKeyboardType type);
    void setEnable(bool enabled);
    bool getEnable() const;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Whether the inner field is being edited (the control itself never is first responder).
    bool isFirstResponder() const;

    // Shows the unit at the right end; ignored while editing.
    void setUnit(const std::string& unit);
    void setFrame(const CGRect& frame) override;
    // The 完成 key's action.
    void didOk();

    std::shared_ptr<KAVTextFieldDelegate> fieldDelegate() const { return m_myDelegate.lock(); }
    void setFieldDelegate(std::weak_ptr<KAVTextFieldDelegate> delegate) { m_myDelegate = std::move(delegate); }
    size_t maxLength() const { return m_maxLength; }
    void setMaxLength(size_t length) { m_maxLength = length; }

    // The parts, for layout checks.
    const std::shared_ptr<UITextField>& field() const { return m_field; }
    const std::shared_ptr<UILabel>& unitLabel() const { return m_uinit; }
    const std::shared_ptr<UIButton>& returnKey() const { return m_returnKey; }

    // The inner field's delegate.
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    bool textFieldShouldEndEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    bool textFieldShouldClear(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

private:
    // Takes the 完成 key away and gives its room back to the field.
    void detachReturnKey();
    bool returnKeyShown() const;
    bool unitShown() const;

    std::shared_ptr<UITextField> m_field;
    std::shared_ptr<UILabel> m_uinit;
    std::shared_ptr<UIButton> m_returnKey;
    size_t m_maxLength { 0 };
    std::weak_ptr<KAVTextFieldDelegate> m_myDelegate;
};
