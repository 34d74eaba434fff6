/*
 * Builds an alert that hosts a text view of fixed height and gives it the keyboard focus after the
 * alert is shown.
 */
#include "uikit/KAVAlertTextView.h"

KAVAlertTextView::KAVAlertTextView(const std::string& title, std::weak_ptr<UIAlertViewDelegate> delegate,
    const std::string& cancelButtonTitle, const std::string& otherButtonTitles)
    : UIAlertView(title, "", std::move(delegate), cancelButtonTitle, std::vector<std::string> { otherButtonTitles })
{
    m_view = std::make_shared<UITextView>();
    m_view->setBackgroundColor(UIColor::whiteColor());
    // The aliasing pointer counts references on m_alive while pointing at this alert, so releasing
    // it never deletes the alert.
    m_view->setDelegate(std::shared_ptr<UITextViewDelegate>(m_alive, static_cast<UITextViewDelegate*>(this)));
    addInputView(m_view, kTextViewHeight);
}

void KAVAlertTextView::show()
{
    UIAlertView::show();
    m_view->becomeFirstResponder();
}
