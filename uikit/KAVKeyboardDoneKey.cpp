/*
 * Keeps one button for its whole life and moves it on and off the frontmost window, so showAt and
 * remove can alternate freely.
 */
#include "uikit/KAVKeyboardDoneKey.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

KAVKeyboardDoneKey::KAVKeyboardDoneKey(UIControl::Action action)
{
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    m_button->setBackgroundColor(UIColor::clearColor());
    m_button->setTitle("完成", UIControlStateNormal);
    m_button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    m_button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_button->addTarget(std::move(action), UIControlEventTouchUpInside);
}

void KAVKeyboardDoneKey::showAt(const CGRect& frame)
{
    auto windows = UIApplication::sharedApplication().visibleWindows();
    if (windows.empty())
        return;
    // Without a visible window the call has already returned, leaving the key as it was.
    m_button->setFrame(frame);
    windows.back()->addSubview(m_button);
}

void KAVKeyboardDoneKey::remove()
{
    m_button->removeFromSuperview();
}

bool KAVKeyboardDoneKey::isShown() const
{
    // Asks the button itself, so the answer holds even if something else removed it from its
    // window.
    return m_button->superview() != nullptr;
}
