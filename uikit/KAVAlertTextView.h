#pragma once
// A system alert with a multi-line text view under its title.
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextView.h"

#include <memory>
#include <string>

class KAVAlertTextView : public UIAlertView, public UITextViewDelegate {
public:
    static constexpr double kTextViewHeight = 80;

    // initWithTitle:delegate:cancelButtonTitle:otherButtonTitles:
    KAVAlertTextView(const std::string& title, std::weak_ptr<UIAlertViewDelegate> delegate, const std::string& cancelButtonTitle,
        const std::string& otherButtonTitles);

    // The alert's show, then the text view starts editing.
    void show();

    const std::shared_ptr<UITextView>& textView() const { return m_view; }
    void setTextView(std::shared_ptr<UITextView> view) { m_view = std::move(view); }

private:
    std::shared_ptr<UITextView> m_view;
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};
