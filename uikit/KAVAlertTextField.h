#pragma once
// A system alert with one text field under its title: the field starts editing when the alert shows
// and ends editing when the text reaches the allowed length (the text stays, the alert stays open).
// Callers read the typed text from textField() in their alert delegate.
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextField.h"

#include <memory>
#include <string>

class KAVAlertTextField : public UIAlertView, public UITextFieldDelegate {
public:
    // initWithTitle:keyBoard:allowLen:delegate:cancelButtonTitle:otherButtonTitles:
    KAVAlertTextField(const std::string& title, UIKeyboardType keyBoard, size_t allowLen, std::weak_ptr<UIAlertViewDelegate> delegate,
        const std::string& cancelButtonTitle, const std::string& otherButtonTitles);

    // The alert's show, then the field starts editing.
    void show();

    const std::shared_ptr<UITextField>& textField() const { return m_field; }
    void setTextField(std::shared_ptr<UITextField> field) { m_field = std::move(field); }

    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField& textField) override;

private:
    std::shared_ptr<UITextField> m_field;
    size_t m_maxLength { 0 };
    // The field's delegate link lives as long as the alert.
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};
