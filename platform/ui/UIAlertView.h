#pragma once
// The system alert: a title, a message and buttons (the cancel button at index 0, then the others in
// order), shown in its own window over the application. Tapping a button tells the delegate the
// index (clicked, then will-dismiss, then did-dismiss on the next turn of the run loop); dismissing in
// code skips the click. A shown alert keeps itself alive until it is dismissed. An alert whose delegate
// is a screen (or lies in one) goes, telling no one, when that screen leaves its stack or is destroyed.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

class UIAlertView;
class UIDialogWindow;
class UITextField;
class UIView;

enum class UIAlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) { }
    virtual void alertViewWillDismissWithButtonIndex(UIAlertView* alertView, int buttonIndex) { }
    virtual void alertViewDidDismissWithButtonIndex(UIAlertView* alertView, int buttonIndex) { }
};

class UIAlertView : public std::enable_shared_from_this<UIAlertView> {
public:
    // An empty cancel title means no cancel button.
    UIAlertView(std::string title, std::string message, std::weak_ptr<UIAlertViewDelegate> delegate,
        const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles = {});
    ~UIAlertView();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& message() const { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setDelegate(std::weak_ptr<UIAlertViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UIAlertViewDelegate> delegate() const { return m_delegate.lock(); }

    // Text inputs: one plain or secure field, or a login field above a secure password field.
    UIAlertViewStyle alertViewStyle() const { return m_style; }
    void setAlertViewStyle(UIAlertViewStyle style);
    // Null when the style has no such field.
    std::shared_ptr<UITextField> textFieldAtIndex(size_t index) const;
    // A further input of the caller's own (a text view), shown under the fields at the given height.
    void addInputView(std::shared_ptr<UIView> view, double height) { m_inputViews.push_back({ std::move(view), height }); }

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(m_buttonTitles.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelButtonIndex; }
    void setCancelButtonIndex(int index) { m_cancelButtonIndex = index; }
    int firstOtherButtonIndex() const;

    void show();
    bool isVisible() const { return m_window != nullptr; }
    // Dismisses as if the button was chosen, without the click callback.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    // The window it shows in, while shown.
    const std::shared_ptr<UIDialogWindow>& window() const { return m_window; }

    // The alerts on screen, oldest first.
    static std::vector<std::shared_ptr<UIAlertView>> visibleAlerts();
    // Forgets every shown alert without callbacks (between tests).
    static void resetForTesting();

private:
    void buttonTapped(int index);
    void finish(int index);
    // Off the screen at once: the keyboard of its fields goes, the window closes, the alert lets go of itself.
    void leaveWindow();

    std::string m_title;
    std::string m_message;
    std::weak_ptr<UIAlertViewDelegate> m_delegate;
    std::vector<std::string> m_buttonTitles;
    int m_cancelButtonIndex { -1 };
    int m_tag { 0 };
    std::shared_ptr<UIDialogWindow> m_window;
    UIAlertViewStyle m_style { UIAlertViewStyle::Default };
    std::vector<std::shared_ptr<UITextField>> m_fields;
    std::vector<std::pair<std::shared_ptr<UIView>, double>> m_inputViews;
};
