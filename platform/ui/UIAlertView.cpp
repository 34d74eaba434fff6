/*
 * Builds an alert's dialog window and sees it through to dismissal. show() makes the window from
 * the titles, fields and input views as they stand at that moment, so these have to be set before
 * it, and a static list then holds the alert. A tap goes through buttonTapped to finish, a
 * dismissal in code goes to finish directly, and both end in leaveWindow, which closes the window
 * and takes the alert off the list. m_window doubles as the mark that the alert is shown, which
 * keeps a second dismissal from telling the delegate again.
 */
#include "platform/ui/UIAlertView.h"

#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIDialogWindow.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UITextField.h"

#include <algorithm>
#include <utility>

namespace {
std::vector<std::shared_ptr<UIAlertView>>& shownAlerts()
{
    static std::vector<std::shared_ptr<UIAlertView>> alerts;
    return alerts;
}
}

UIAlertView::UIAlertView(std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
    const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_delegate(std::move(delegate))
{
    // Cancel goes in first to get index 0: "No" with others "A" and "B" gives 0, 1, 2. Without it
    // m_cancelButtonIndex stays -1 and the others start at 0.
    if (!cancelButtonTitle.empty()) {
        m_buttonTitles.push_back(cancelButtonTitle);
        m_cancelButtonIndex = 0;
    }
    for (auto& other : otherButtonTitles)
        m_buttonTitles.push_back(other);
}

UIAlertView::~UIAlertView()
{
    if (m_window)
        m_window->dismiss();
}

void UIAlertView::setAlertViewStyle(UIAlertViewStyle style)
{
    m_style = style;
    // Starts afresh even for the same style: fields handed out earlier no longer belong to the
    // alert.
    m_fields.clear();
    auto make = [this](bool secure) {
        auto field = std::make_shared<UITextField>();
        field->setBorderStyle(UITextBorderStyle::Line);
        field->setSecureTextEntry(secure);
        m_fields.push_back(field);
    };
    switch (style) {
    case UIAlertViewStyle::Default: break;
    case UIAlertViewStyle::SecureTextInput: make(true); break;
    case UIAlertViewStyle::PlainTextInput: make(false); break;
    // The order fixes the indexes: login is field 0, password field 1.
    case UIAlertViewStyle::LoginAndPasswordInput: make(false); make(true); break;
    }
}

std::shared_ptr<UITextField> UIAlertView::textFieldAtIndex(size_t index) const
{
    return index < m_fields.size() ? m_fields[index] : nullptr;
}

int UIAlertView::addButtonWithTitle(const std::string& title)
{
    m_buttonTitles.push_back(title);
    return numberOfButtons() - 1;
}

std::string UIAlertView::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[index] : std::string();
}

int UIAlertView::firstOtherButtonIndex() const
{
    // With cancel at 0 and two buttons this gives 1, without a cancel button 0, and with nothing
    // but cancel -1.
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != m_cancelButtonIndex)
            return i;
    }
    return -1;
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts()
{
    return shownAlerts();
}

void UIAlertView::resetForTesting()
{
    // The list is moved out first, so a dismissal that reaches shownAlerts() cannot disturb the
    // loop. A moved-from vector has no promised content, hence the clear().
    auto alerts = std::move(shownAlerts());
    shownAlerts().clear();
    for (auto& alert : alerts) {
        if (alert->m_window)
            alert->m_window->dismiss();
        alert->m_window.reset();
    }
}

void UIAlertView::show()
{
    if (m_window)
        return;
    std::vector<UIDialogWindow::Button> buttons;
    // A lone button is not marked as cancel, even if it is the cancel button.
    for (int i = 0; i < numberOfButtons(); ++i)
        buttons.push_back({ m_buttonTitles[i], i == m_cancelButtonIndex && numberOfButtons() > 1, false });
    // The window holds these callbacks and the alert holds the window, so a strong pointer here
    // would form a cycle. shared_from_this() needs the alert to be owned by a shared_ptr already.
    std::weak_ptr<UIAlertView> weak = shared_from_this();
    m_window = std::make_shared<UIDialogWindow>(m_title, m_message, std::move(buttons), UIDialogWindow::Placement::Centre,
        [weak](int index) {
            if (auto self = weak.lock())
                self->buttonTapped(index);
        });
    for (auto& field : m_fields)
        m_window->addTextField(field);
    for (auto& [view, height] : m_inputViews)
        m_window->addInputView(view, height);
    // A cast across classes: it gives null when there is no delegate or the delegate is not also a
    // UIResponder.
    m_window->setOpeningScreen(dynamic_cast<const UIResponder*>(delegate().get()));
    m_window->setCloseWithScreen([weak] {
        if (auto self = weak.lock())
            self->leaveWindow();
    });
    shownAlerts().push_back(shared_from_this());
    m_window->present();
    if (!m_fields.empty())
        m_fields.front()->becomeFirstResponder();
}

void UIAlertView::buttonTapped(int index)
{
    // The delegate may close its screen from the button: it lives until the button's calls are over.
    NSAutoreleasePool pool;
    // The delegate may dismiss the alert from its click, which drops the list's reference; this
    // one keeps the object valid for finish().
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->alertViewClickedButtonAtIndex(this, index);
    finish(index);
}

void UIAlertView::dismissWithClickedButtonIndex(int buttonIndex, bool)
{
    NSAutoreleasePool pool;
    if (m_window)
        finish(buttonIndex);
}

void UIAlertView::leaveWindow()
{
    // The erase at the end may drop the last other reference, so the alert holds itself until the
    // method returns.
    auto keep = shared_from_this();
    // The keyboard goes with the alert.
    for (auto& field : m_fields) {
        if (field->isFirstResponder())
            field->resignFirstResponder();
    }
    for (auto& input : m_inputViews) {
        if (input.first->isFirstResponder())
            input.first->resignFirstResponder();
    }
    if (m_window) {
        m_window->dismiss();
        // Closed from its own button, the box lives until the button's call is over.
        NSAutoreleasePool::autorelease(std::exchange(m_window, nullptr));
    }
    std::erase(shownAlerts(), keep);
}

void UIAlertView::finish(int index)
{
    auto keep = shared_from_this();
    if (!m_window)
        return; // the click handler already dismissed it
    if (auto d = delegate())
        d->alertViewWillDismissWithButtonIndex(this, index);
    leaveWindow();
    // The job's strong reference carries the alert past its removal from the list. The delegate is
    // looked up when the job runs, so one that has gone by then is not called.
    NSRunLoop::main().post([keep, index] {
        if (auto d = keep->delegate())
            d->alertViewDidDismissWithButtonIndex(keep.get(), index);
    });
}
