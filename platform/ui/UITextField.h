#pragma once
// A one-line text input: text or placeholder in a font, colour and alignment, a border style, left and
// right views shown by their modes, a clear button, secure entry, keyboard and return-key types, a
// custom input view. Tapping it (or becomeFirstResponder) starts editing and brings up the keyboard; the
// delegate is asked and told in the platform's order, and the editing control events and text
// notifications follow. Main thread only.
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIKeyboard.h"

#include <memory>
#include <string>

class UITextField;

enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };
enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

// Every operation has the platform's default answer. Ranges count UTF-16 units.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField& textField) { return true; }
    virtual void textFieldDidBeginEditing(UITextField& textField) { }
    virtual bool textFieldShouldEndEditing(UITextField& textField) { return true; }
    virtual void textFieldDidEndEditing(UITextField& textField) { }
    virtual bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) { return true; }
    virtual bool textFieldShouldClear(UITextField& textField) { return true; }
    virtual bool textFieldShouldReturn(UITextField& textField) { return true; }
};

class UITextField : public UIControl {
public:
    UITextField();
    explicit UITextField(const CGRect& frame);

    std::shared_ptr<UITextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    // Setting the text in code tells nobody.
    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder) { m_placeholder = placeholder; setNeedsDisplay(); }
    const std::optional<NSAttributedString>& attributedPlaceholder() const { return m_attributedPlaceholder; }
    void setAttributedPlaceholder(std::optional<NSAttributedString> placeholder);
    const UIFont& font() const { return m_font; }
    void setFont(const UIFont& font) { m_font = font; setNeedsDisplay(); }
    const UIColor& textColor() const { return m_textColor; }
    void setTextColor(const UIColor& color) { m_textColor = color; setNeedsDisplay(); }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { m_alignment = alignment; setNeedsDisplay(); }
    UITextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(UITextBorderStyle style);

    const std::shared_ptr<UIView>& leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<UIView> view);
    UITextFieldViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(UITextFieldViewMode mode) { m_leftViewMode = mode; setNeedsLayout(); }
    const std::shared_ptr<UIView>& rightView() const { return m_rightView; }
    void setRightView(std::shared_ptr<UIView> view);
    UITextFieldViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(UITextFieldViewMode mode) { m_rightViewMode = mode; setNeedsLayout(); }
    UITextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(UITextFieldViewMode mode) { m_clearButtonMode = mode; setNeedsLayout(); }
    bool clearsOnBeginEditing() const { return m_clearsOnBeginEditing; }
    void setClearsOnBeginEditing(bool on) { m_clearsOnBeginEditing = on; }

    // Secure entry hides the text; focused again with text in it, the next key replaces the whole text.
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; setNeedsDisplay(); }
    // Number and phone pads offer no letters: other characters typed are dropped.
    UIKeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(UIKeyboardType type) { m_keyboardType = type; }
    UIReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(UIReturnKeyType type) { m_returnKeyType = type; }
    // Shown instead of the keys while editing (a picker, a custom pad), with an accessory bar above.
    const std::shared_ptr<UIView>& inputView() const { return m_inputView; }
    void setInputView(std::shared_ptr<UIView> view) { m_inputView = std::move(view); }
    const std::shared_ptr<UIView>& inputAccessoryView() const { return m_inputAccessoryView; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) { m_inputAccessoryView = std::move(view); }

    bool isEditing() const { return m_editing; }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Keyboard input: text at the end ("\n" is the return key), and the delete key.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    // The clear button's action.
    void clearButtonTapped();

    void setEnabled(bool enabled) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;
    void drawRect(CGContext& context) override;
    virtual CGRect textRectForBounds(const CGRect& bounds) const;
    virtual CGRect editingRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }

private:
    bool showsFor(UITextFieldViewMode mode) const;
    bool shows(const std::shared_ptr<UIView>& view, UITextFieldViewMode mode) const { return view && showsFor(mode); }
    bool clearButtonShows() const;
    // Replaces a UTF-16 range after asking the delegate; answers whether it changed.
    bool replace(NSRange range, const std::string& replacement);
    void textChangedByUser();
    std::string accepted(const std::string& typed) const;

    std::weak_ptr<UITextFieldDelegate> m_delegate;
    std::string m_text;
    std::string m_placeholder;
    std::optional<NSAttributedString> m_attributedPlaceholder;
    UIFont m_font { UIFont::systemFontOfSize(17) };
    UIColor m_textColor { UIColor::blackColor() };
    NSTextAlignment m_alignment { NSTextAlignmentLeft };
    UITextBorderStyle m_borderStyle { UITextBorderStyle::None };
    std::shared_ptr<UIView> m_leftView;
    UITextFieldViewMode m_leftViewMode { UITextFieldViewMode::Never };
    std::shared_ptr<UIView> m_rightView;
    UITextFieldViewMode m_rightViewMode { UITextFieldViewMode::Never };
    UITextFieldViewMode m_clearButtonMode { UITextFieldViewMode::Never };
    std::shared_ptr<UIView> m_clearButton;
    bool m_clearsOnBeginEditing { false };
    bool m_secure { false };
    UIKeyboardType m_keyboardType { UIKeyboardType::Default };
    UIReturnKeyType m_returnKeyType { UIReturnKeyType::Default };
    std::shared_ptr<UIView> m_inputView;
    std::shared_ptr<UIView> m_inputAccessoryView;
    bool m_editing { false };
    // A secure field that gets focus with text in it: the first key typed (or a delete) replaces it all.
    bool m_replaceOnNextKey { false };
};
