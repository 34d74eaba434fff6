/*
 * Builds the button list of a sheet and carries it through a showing, which lasts as long as
 * m_window is set. A tap or dismissWithClickedButtonIndex ends in finish, which tells the delegate
 * around a call to leaveWindow; removeFromSuperview calls leaveWindow alone. A shown sheet holds a
 * strong reference to itself, so a shared_ptr must own it before showInView, and the closing paths
 * hold another until they are done.
 */
#include "platform/ui/UIActionSheet.h"

#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/ui/UIDialogWindow.h"
#include "platform/ui/UIView.h"

#include <utility>

UIActionSheet::UIActionSheet(std::string title, std::weak_ptr<UIActionSheetDelegate> delegate, const std::string& cancelButtonTitle,
    const std::string& destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : m_title(std::move(title))
    , m_delegate(std::move(delegate))
{
    if (!destructiveButtonTitle.empty()) {
        m_buttonTitles.push_back(destructiveButtonTitle);
        m_destructiveButtonIndex = 0;
    }
    for (auto& other : otherButtonTitles)
        m_buttonTitles.push_back(other);
    if (!cancelButtonTitle.empty()) {
        m_buttonTitles.push_back(cancelButtonTitle);
        // With a destructive, two other and a cancel title, cancel gets index 3; without the
        // destructive one it gets 2.
        m_cancelButtonIndex = numberOfButtons() - 1;
    }
}

UIActionSheet::~UIActionSheet()
{
    if (m_window)
        m_window->dismiss();
}

int UIActionSheet::addButtonWithTitle(const std::string& title)
{
    m_buttonTitles.push_back(title);
    return numberOfButtons() - 1;
}

std::string UIActionSheet::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[index] : std::string();
}

int UIActionSheet::firstOtherButtonIndex() const
{
    // Buttons added after cancel count too: with cancel at 0 and one added later, the answer is 1.
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != m_cancelButtonIndex && i != m_destructiveButtonIndex)
            return i;
    }
    return -1;
}

void UIActionSheet::showInView(UIView* view)
{
    if (m_window)
        return;
    std::vector<UIDialogWindow::Button> buttons;
    for (int i = 0; i < numberOfButtons(); ++i)
        buttons.push_back({ m_buttonTitles[i], i == m_cancelButtonIndex, i == m_destructiveButtonIndex });
    // The sheet owns the window, so the window's callbacks hold the sheet weakly; strong captures
    // would make a cycle.
    std::weak_ptr<UIActionSheet> weak = shared_from_this();
    m_window = std::make_shared<UIDialogWindow>(m_title, std::string(), std::move(buttons), UIDialogWindow::Placement::Bottom,
        [weak](int index) {
            if (auto self = weak.lock())
                self->buttonTapped(index);
        });
    if (m_contentView)
        m_window->setContentView(m_contentView);
    m_window->setOpeningScreen(view ? static_cast<const UIResponder*>(view) : dynamic_cast<const UIResponder*>(delegate().get()));
    m_window->setCloseWithScreen([weak] {
        if (auto self = weak.lock())
            self->removeFromSuperview();
    });
    m_selfWhileShown = shared_from_this();
    willMoveToWindow(m_window.get());
    // The willMoveToWindow hook may have taken the sheet down again, leaving no window to present.
    if (m_window)
        m_window->present();
}

void UIActionSheet::buttonTapped(int index)
{
    // The delegate may close its screen from the button: it lives until the button's calls are over.
    NSAutoreleasePool pool;
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->actionSheetClickedButtonAtIndex(this, index);
    // If the delegate already dismissed the sheet from its clicked call, m_window is null and
    // finish does nothing, so the dismissal is told once.
    finish(index);
}

void UIActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool)
{
    NSAutoreleasePool pool;
    if (m_window)
        finish(buttonIndex);
}

void UIActionSheet::removeFromSuperview()
{
    auto keep = shared_from_this();
    leaveWindow();
}

void UIActionSheet::leaveWindow()
{
    if (!m_window)
        return;
    willMoveToWindow(nullptr);
    if (m_window) {
        m_window->dismiss();
        // Closed from its own button, the box lives until the button's call is over.
        NSAutoreleasePool::autorelease(std::exchange(m_window, nullptr));
    }
    // This may drop the last reference to the sheet, which is why callers of leaveWindow keep
    // their own.
    m_selfWhileShown.reset();
}

void UIActionSheet::finish(int index)
{
    auto keep = shared_from_this();
    if (!m_window)
        return;
    if (auto d = delegate())
        d->actionSheetWillDismissWithButtonIndex(this, index);
    leaveWindow();
    // The posted call owns the sheet until did-dismiss is told, and looks the delegate up afresh,
    // since it may be gone by then.
    NSRunLoop::main().post([keep, index] {
        if (auto d = keep->delegate())
            d->actionSheetDidDismissWithButtonIndex(keep.get(), index);
    });
}
