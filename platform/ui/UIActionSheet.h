#pragma once
// The system action sheet: an optional title over a column of buttons rising from the bottom of the
// screen (numbered: the destructive button at index 0, then the others, then the cancel button, then any
// added later; the cancel button is drawn last, apart from the others), shown in its
// own window. Tapping a button tells the delegate the index (clicked, will-dismiss, then did-dismiss
// on the next turn of the run loop). A shown sheet keeps itself alive until dismissed; it goes, telling no
// one, when the screen of the view it was shown in leaves its stack or is destroyed. Main thread only.
#include <memory>
#include <string>
#include <vector>

class UIActionSheet;
class UIDialogWindow;
class UIView;

enum class UIActionSheetStyle { Automatic = -1, Default = 0, BlackTranslucent = 1, BlackOpaque = 2 };

class UIActionSheetDelegate {
public:
    virtual ~UIActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) { }
    virtual void actionSheetWillDismissWithButtonIndex(UIActionSheet* actionSheet, int buttonIndex) { }
    virtual void actionSheetDidDismissWithButtonIndex(UIActionSheet* actionSheet, int buttonIndex) { }
};

class UIActionSheet : public std::enable_shared_from_this<UIActionSheet> {
public:
    // Empty titles mean no such button.
    UIActionSheet(std::string title, std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle,
        const std::string& destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles = {});
    virtual ~UIActionSheet();

    const std::string& title() const { return m_title; }
    // Takes effect the next time the sheet is shown.
    void setTitle(std::string title) { m_title = std::move(title); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setDelegate(std::weak_ptr<UIActionSheetDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UIActionSheetDelegate> delegate() const { return m_delegate.lock(); }

    UIActionSheetStyle actionSheetStyle() const { return m_style; }
    void setActionSheetStyle(UIActionSheetStyle style) { m_style = style; }

    // A view of the caller's own shown at the bottom instead of the buttons (which still count for
    // the indexes); its height is the sheet's.
    void setContentView(std::shared_ptr<UIView> view) { m_contentView = std::move(view); }
    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }

    // Appended after every button so far; the cancel button keeps its index. Answers the new index.
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(m_buttonTitles.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelButtonIndex; }
    int destructiveButtonIndex() const { return m_destructiveButtonIndex; }
    int firstOtherButtonIndex() const;

    // Shown over the window of the view (the view only anchors it).
    void showInView(UIView* view);
    bool isVisible() const { return m_window != nullptr; }
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    // Takes the sheet off the screen at once, telling no delegate (the view's removeFromSuperview).
    void removeFromSuperview();
    const std::shared_ptr<UIDialogWindow>& window() const { return m_window; }

protected:
    // Told just before the sheet enters its window (showInView) and, with null, before it leaves it.
    virtual void willMoveToWindow(UIDialogWindow* window) { }

private:
    void buttonTapped(int index);
    void finish(int index);
    void leaveWindow();

    std::string m_title;
    std::weak_ptr<UIActionSheetDelegate> m_delegate;
    std::vector<std::string> m_buttonTitles;
    int m_cancelButtonIndex { -1 };
    int m_destructiveButtonIndex { -1 };
    int m_tag { 0 };
    UIActionSheetStyle m_style { UIActionSheetStyle::Automatic };
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIDialogWindow> m_window;
    std::shared_ptr<UIActionSheet> m_selfWhileShown;
};
