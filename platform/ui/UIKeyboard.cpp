#include "platform/ui/UIKeyboard.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cstdio>

namespace {

// A full-screen window that only takes touches on what it shows (keys, added buttons).
class KeyboardWindow : public UIWindow {
public:
    KeyboardWindow() : UIWindow(UIScreen::mainScreen().bounds()) { setBackgroundColor(std::nullopt); }
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override
    {
        auto hit = UIWindow::hitTest(point, event);
        return hit.get() == this ? nullptr : hit;
    }
};

// The picture of the standard keys; typing reaches the first responder from the host or the tests.
class KeyboardKeys : public UIView {
public:
    KeyboardKeys() { setBackgroundColor(UIColor::rgb255(209, 213, 219)); }
    bool digits() const { return m_digits; }
    bool decimalPoint() const { return m_digits && m_point; }
    void setDigits(bool digits, bool point)
    {
        if (digits != m_digits || point != m_point) {
            m_digits = digits;
            m_point = point;
            setNeedsDisplay();
        }
    }
    void drawRect(CGContext& c) override
    {
        if (m_digits) {
            drawDigits(c);
            return;
        }
        static const char* rows[] = { "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM" };
        CGRect b = bounds();
        double keyWidth = (b.size.width - 6) / 10, keyHeight = 42, gap = 12;
        TextStyle style { UIFont::systemFontOfSize(18) };
        style.alignment = NSTextAlignmentCenter;
        style.numberOfLines = 1;
        for (int r = 0; r < 3; ++r) {
            std::string keys = rows[r];
            double x = (b.size.width - keys.size() * keyWidth) / 2;
            for (char k : keys) {
                CGRect key = CGRectMake(x + 3, 10 + r * (keyHeight + gap), keyWidth - 6, keyHeight);
                c.setFillColor(UIColor::whiteColor());
                c.addRoundedRect(key, 5);
                c.fillPath();
                c.drawText(std::string(1, k), CGRectOffset(key, 0, 10), style);
                x += keyWidth;
            }
        }
        CGRect space = CGRectMake(b.size.width / 4, 10 + 3 * (keyHeight + gap), b.size.width / 2, keyHeight);
        c.setFillColor(UIColor::whiteColor());
        c.addRoundedRect(space, 5);
        c.fillPath();
    }

private:
    // The number pad: three columns of four rows, the bottom-left key empty (no return key) or, on the
    // decimal pad, the decimal point, and the bottom-right one deleting, as the platform draws it.
    void drawDigits(CGContext& c)
    {
        const char* keys[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", m_point ? "." : "", "0", "⌫" };
        CGRect b = bounds();
        double keyWidth = b.size.width / 3, keyHeight = b.size.height / 4;
        TextStyle style { UIFont::systemFontOfSize(24) };
        style.alignment = NSTextAlignmentCenter;
        style.numberOfLines = 1;
        for (int i = 0; i < 12; ++i) {
            CGRect key = CGRectMake((i % 3) * keyWidth, (i / 3) * keyHeight, keyWidth, keyHeight);
            bool plain = (i == 9 && !m_point) || i == 11;
            c.setFillColor(plain ? UIColor::rgb255(209, 213, 219) : UIColor::whiteColor());
            c.fillRect(CGRectInset(key, 0.5, 0.5));
            c.drawText(keys[i], CGRectOffset(key, 0, keyHeight / 2 - 15), style);
        }
    }

    bool m_digits { false };
    bool m_point { false };
};

}

UIKeyboard& UIKeyboard::shared()
{
    static UIKeyboard keyboard;
    return keyboard;
}

void UIKeyboard::resetForTesting()
{
    auto& k = shared();
    if (k.m_timer)
        k.m_timer->invalidate();
    k.m_timer.reset();
    if (k.m_window)
        k.m_window->setHidden(true);
    k.m_window.reset();
    k.m_keys.reset();
    k.m_inputView.reset();
    k.m_accessoryView.reset();
    k.m_visible = false;
}

std::string UIKeyboard::stringFromRect(const CGRect& r)
{
    char text[128];
    std::snprintf(text, sizeof text, "{{%g, %g}, {%g, %g}}", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

CGRect UIKeyboard::rectFromUserInfo(const ValueDictionary& userInfo, const char* key)
{
    CGRect r;
    const Value* value = userInfo.find(key);
    if (!value || !value->text()
        || std::sscanf(value->text()->c_str(), "{{%lf, %lf}, {%lf, %lf}}", &r.origin.x, &r.origin.y, &r.size.width, &r.size.height) != 4)
        return CGRectZero;
    return r;
}

CGRect UIKeyboard::frame() const
{
    CGRect screen = UIScreen::mainScreen().bounds();
    double height = m_inputView && m_inputView != m_keys ? m_inputView->bounds().size.height : UIKeyboardHeight;
    if (m_accessoryView)
        height += m_accessoryView->bounds().size.height;
    return CGRectMake(0, screen.size.height - height, screen.size.width, height);
}

std::shared_ptr<UIWindow> UIKeyboard::keyboardWindow() const
{
    return m_visible ? m_window : nullptr;
}

void UIKeyboard::layout()
{
    CGRect f = frame();
    double y = f.origin.y;
    if (m_accessoryView) {
        m_accessoryView->setFrame(CGRectMake(0, y, f.size.width, m_accessoryView->bounds().size.height));
        y += m_accessoryView->bounds().size.height;
    }
    m_inputView->setFrame(CGRectMake(0, y, f.size.width, CGRectGetMaxY(f) - y));
}

void UIKeyboard::post(const char* name, const CGRect& begin, const CGRect& end)
{
    ValueDictionary info;
    info.set(UIKeyboardFrameBeginUserInfoKey, stringFromRect(begin));
    info.set(UIKeyboardFrameEndUserInfoKey, stringFromRect(end));
    info.set(UIKeyboardAnimationDurationUserInfoKey, UIKeyboardAnimationDuration);
    info.set(UIKeyboardAnimationCurveUserInfoKey, 7);
    NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, std::move(info));
}

bool UIKeyboard::showsNumberPad() const
{
    return m_visible && m_inputView && m_inputView == m_keys && std::static_pointer_cast<KeyboardKeys>(m_keys)->digits();
}

bool UIKeyboard::showsDecimalPoint() const
{
    return showsNumberPad() && std::static_pointer_cast<KeyboardKeys>(m_keys)->decimalPoint();
}

void UIKeyboard::show(std::shared_ptr<UIView> inputView, std::shared_ptr<UIView> accessoryView, bool numberPad, bool decimalPoint)
{
    if (!m_keys)
        m_keys = std::make_shared<KeyboardKeys>();
    if (!inputView) {
        std::static_pointer_cast<KeyboardKeys>(m_keys)->setDigits(numberPad, decimalPoint);
        inputView = m_keys;
    }
    if (m_visible && inputView == m_inputView && accessoryView == m_accessoryView) {
        // Another input taking over keeps the keyboard in place, but the system announces it as a keyboard
        // about to show all the same (with whatever keys the new input asks for).
        post(UIKeyboardWillShowNotification, frame(), frame());
        return;
    }
    if (!m_window)
        m_window = std::make_shared<KeyboardWindow>();
    m_window->setWindowLevel(UIWindowLevelKeyboard);
    m_window->setFrame(UIScreen::mainScreen().bounds());
    bool wasVisible = m_visible;
    CGRect before = wasVisible ? frame() : CGRectOffset(frame(), 0, frame().size.height);
    if (m_inputView && m_inputView != inputView)
        m_inputView->removeFromSuperview();
    if (m_accessoryView && m_accessoryView != accessoryView)
        m_accessoryView->removeFromSuperview();
    m_inputView = std::move(inputView);
    m_accessoryView = std::move(accessoryView);
    m_window->addSubview(m_inputView);
    if (m_accessoryView)
        m_window->addSubview(m_accessoryView);
    layout();
    CGRect after = frame();
    m_visible = true;
    post(UIKeyboardWillShowNotification, before, after);
    // An observer may have ended editing already.
    if (!m_visible)
        return;
    m_window->setHidden(false);
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimerInCommonModes(UIKeyboardAnimationDuration, [this, before, after](NSTimer&) {
        m_timer.reset();
        if (m_visible)
            post(UIKeyboardDidShowNotification, before, after);
    }, false);
}

void UIKeyboard::hide()
{
    if (!m_visible)
        return;
    CGRect before = frame();
    CGRect after = CGRectOffset(before, 0, before.size.height);
    m_visible = false;
    post(UIKeyboardWillHideNotification, before, after);
    if (m_visible)
        return;
    if (m_window)
        m_window->setHidden(true);
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimerInCommonModes(UIKeyboardAnimationDuration, [this, before, after](NSTimer&) {
        m_timer.reset();
        if (!m_visible)
            post(UIKeyboardDidHideNotification, before, after);
    }, false);
}
