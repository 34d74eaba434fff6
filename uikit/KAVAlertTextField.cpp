#include "uikit/KAVAlertTextField.h"

#include "platform/foundation/TextEncoding.h"

KAVAlertTextField::KAVAlertTextField(const std::string& title, UIKeyboardType keyBoard, size_t allowLen,
    std::weak_ptr<UIAlertViewDelegate> delegate, const std::string& cancelButtonTitle, const std::string& otherButtonTitles)
    : UIAlertView(title, "", std::move(delegate), cancelButtonTitle, std::vector<std::string> { otherButtonTitles })
    , m_maxLength(allowLen)
{
    // The platform alert's own text input, so the field sits between the title and the buttons.
    setAlertViewStyle(UIAlertViewStyle::PlainTextInput);
    m_field = textFieldAtIndex(0);
    m_field->setBackgroundColor(UIColor::whiteColor());
    m_field->setKeyboardType(keyBoard);
    m_field->setTextAlignment(NSTextAlignmentCenter);
    m_field->setContentVerticalAlignment(UIControlContentVerticalAlignment::Top);
    m_field->setReturnKeyType(UIReturnKeyType::Done);
    m_field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    m_field->setDelegate(std::shared_ptr<UITextFieldDelegate>(m_alive, static_cast<UITextFieldDelegate*>(this)));
}

void KAVAlertTextField::show()
{
    UIAlertView::show();
    m_field->becomeFirstResponder();
}

bool KAVAlertTextField::shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement)
{
    auto text = utf16Replace(textField.text(), range.location, range.length, replacement);
    if (!text || utf16Length(*text) != m_maxLength)
        return true;
    // At the allowed length the field takes the text itself and stops editing; the change is then
    // already made, so it must not be applied a second time.
    textField.setText(*text);
    textField.endEditing(true);
    return false;
}

bool KAVAlertTextField::textFieldShouldReturn(UITextField& textField)
{
    textField.endEditing(true);
    return true;
}
