/*
 * Shows, lays out and hides the on-screen keyboard through one shared object, which keeps the
 * window, the key views and the last request. A text input calls show, which records the request,
 * puts the input view and accessory in the window, posts will-show and starts a timer for
 * did-show; hide and a change of key window go through slideDown, which mirrors this. Observers
 * run inside these posts and may call back in, so the visible flag is set before each will- post
 * that changes it and read again after it. Taps on the standard keys go from KeyboardKey to
 * KeyboardKeys::pressed and on to the first responder.
 */
#include "platform/ui/UIKeyboard.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cstdio>
#include <vector>

namespace {

// A full-screen window that only takes touches on what it shows (keys, added buttons).
class KeyboardWindow : public UIWindow {
public:
    KeyboardWindow() : UIWindow(UIScreen::mainScreen().bounds()) { setBackgroundColor(std::nullopt); }
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override
    {
        // The window covers the whole screen, so a hit on the window itself means the touch fell
        // outside its views; null leaves that touch unclaimed.
        auto hit = UIWindow::hitTest(point, event);
        return hit.get() == this ? nullptr : hit;
    }
};

// One key of the standard keyboards: it acts when a finger lifts on it, anywhere in its cell (the gaps
// between the drawn keys belong to the nearest key, as on the phone).
class KeyboardKey : public UIControl {
public:
    // Character and Function swap their two colours when highlighted. Action is the blue return
    // key, and Bar is text alone, with no face or shadow.
    enum class Look { Character, Function, Action, Bar };
    KeyboardKey(const std::string& title, const std::string& label, Look look, double fontSize)
        : m_title(title), m_look(look), m_fontSize(fontSize)
    {
        setAccessibilityLabel(label);
        setBackgroundColor(std::nullopt);
    }
    const std::string& title() const { return m_title; }
    // The key gives its place to a key of the app's own laid over it (the forms' "完成" over the number
    // pad's done key): its face still shows, its title does not, so the app's title is the only one seen.
    void setGivesWayToLaidOverKey(bool yes) { m_givesWay = yes; }
    void drawRect(CGContext& c) override
    {
        CGRect b = bounds();
        UIColor fill = UIColor::whiteColor(), text = UIColor::blackColor();
        switch (m_look) {
        case Look::Character: fill = isHighlighted() ? UIColor::rgb255(171, 178, 189) : UIColor::whiteColor(); break;
        case Look::Function: fill = isHighlighted() ? UIColor::whiteColor() : UIColor::rgb255(171, 178, 189); break;
        case Look::Action:
            fill = isHighlighted() ? UIColor::rgb255(171, 178, 189) : UIColor::rgb255(0, 122, 255);
            text = UIColor::whiteColor();
            break;
        case Look::Bar: text = isHighlighted() ? UIColor::rgb255(171, 178, 189) : UIColor::rgb255(0, 122, 255); break;
        }
        // The face is inset within the cell, while touches count in the whole cell: a 32x54 cell
        // draws a 26x44 face.
        CGRect key = m_look == Look::Bar ? b : CGRectMake(3, 5, b.size.width - 6, b.size.height - 10);
        if (m_look != Look::Bar) {
            // The thin shadow under each key.
            c.setFillColor(UIColor::rgb255(136, 138, 142));
            // The shadow is the same shape one point lower and is painted first, so the face
            // covers all but a thin strip at the bottom.
            c.addRoundedRect(CGRectOffset(key, 0, 1), 5);
            c.fillPath();
            c.setFillColor(fill);
            c.addRoundedRect(key, 5);
            c.fillPath();
        }
        // Checked after the face is painted and before the title, so a key that gives way still
        // shows as a blank key.
        if (m_givesWay && laidOver(key))
            return;
        TextStyle style { m_look == Look::Character ? UIFont::systemFontOfSize(m_fontSize) : UIFont::boldSystemFontOfSize(m_fontSize) };
        style.color = text;
        style.alignment = m_look == Look::Bar ? NSTextAlignmentRight : NSTextAlignmentCenter;
        style.numberOfLines = 1;
        // The text box is 1.3 times the font size and centred on the face: at size 22 it is 28.6
        // high, so in a 44-point face it starts 7.7 below the top.
        double lineHeight = m_fontSize * 1.3;
        CGRect line = CGRectMake(key.origin.x, key.origin.y + (key.size.height - lineHeight) / 2, key.size.width - (m_look == Look::Bar ? 15 : 0), lineHeight);
        c.drawText(m_title, line, style);
    }

private:
    // Whether a view the app put on the keyboard's window (not the keys, not an accessory above them)
    // stands over the middle of the drawn key. Read while drawing, so it follows the app's key as it comes,
    // moves and goes.
    bool laidOver(const CGRect& face) const
    {
        UIWindow* keyboard = window();
        if (!keyboard)
            return false;
        // Frames of the window's subviews are in the window's coordinates, so the middle of the
        // face must be converted before it is compared with them.
        const CGPoint middle = convertPointToView(CGPointMake(CGRectGetMidX(face), CGRectGetMidY(face)), keyboard);
        for (auto& view : keyboard->subviews()) {
            // The subview that holds this key also contains the point; without the descendant test
            // every key would count as laid over. Hidden and fully transparent views cover
            // nothing.
            if (isDescendantOfView(view.get()) || view->isHidden() || view->alpha() <= 0)
                continue;
            if (CGRectContainsPoint(view->frame(), middle))
                return true;
        }
        return false;
    }

    std::string m_title;
    Look m_look;
    double m_fontSize;
    bool m_givesWay { false };
};

// The standard keys in their layouts. A key typed reaches the first responder as a desktop key does
// (insertText, deleteBackward, "\n" for the return key); the number pads' done key ends editing.
class KeyboardKeys : public UIView {
public:
    enum class Layout { Letters, Digits, Symbols, NumberPad, DecimalPad };

    KeyboardKeys() { setBackgroundColor(UIColor::rgb255(209, 213, 219)); }
    Layout layout() const { return m_layout; }
    // Picks the starting layout for a newly focused input. Types without a case of their own, such
    // as URL and EmailAddress, get the letters. The keys are rebuilt even if the layout stays the
    // same, because the return key's title and colour may differ.
    void setType(UIKeyboardType type, UIReturnKeyType returnKey)
    {
        switch (type) {
        case UIKeyboardType::NumberPad:
        case UIKeyboardType::PhonePad: m_layout = Layout::NumberPad; break;
        case UIKeyboardType::DecimalPad: m_layout = Layout::DecimalPad; break;
        case UIKeyboardType::NumbersAndPunctuation: m_layout = Layout::Digits; break;
        default: m_layout = Layout::Letters; break;
        }
        m_returnKey = returnKey;
        m_shifted = false;
        rebuild();
    }
    void layoutSubviews() override
    {
        // setType may build keys before the view has its final frame, and those are replaced here
        // once the size differs. With an unchanged size the keys stay, so a repeated layout does
        // not discard a key under a finger.
        if (bounds().size != m_builtFor)
            rebuild();
    }

private:
    using Look = KeyboardKey::Look;
    enum class Action { Type, Shift, ToLetters, ToDigits, ToSymbols, Delete, Return, Done };

    // Replaces all keys with new ones for the current layout, shift state and size. References to
    // earlier keys must not be kept across a call, since m_keys gives up its hold on them.
    void rebuild()
    {
        for (auto& key : m_keys)
            key->removeFromSuperview();
        m_keys.clear();
        // Recorded before building, so that layoutSubviews finds the sizes equal and does not
        // build again.
        m_builtFor = bounds().size;
        if (m_layout == Layout::NumberPad || m_layout == Layout::DecimalPad)
            buildPad();
        else
            buildBoard();
        setNeedsDisplay();
    }

    // Creates a key, wires its tap to pressed and keeps it in m_keys for the next rebuild to
    // remove. The returned reference lasts until that rebuild; growing the vector moves only the
    // shared pointers, not the keys.
    KeyboardKey& addKey(const CGRect& frame, const std::string& title, const std::string& label, Look look, double fontSize, Action action,
        const std::string& typed = {})
    {
        auto key = std::make_shared<KeyboardKey>(title, label, look, fontSize);
        key->setFrame(frame);
        // The lambda holds a bare this pointer, hence the view's lifetime token beside it; action
        // and typed are copied in, as the caller's strings are temporary.
        key->addTarget(UIControl::Action(lifetimeToken(), [this, action, typed](UIControl*) { pressed(action, typed); }), UIControlEventTouchUpInside);
        addSubview(key);
        m_keys.push_back(std::move(key));
        return *m_keys.back();
    }

    // The letters, digits or symbols: three rows of characters, the third between two function keys, and
    // a bottom row with the layout key, the space bar and the return key.
    void buildBoard()
    {
        static const char* letters[] = { "qwertyuiop", "asdfghjkl", "zxcvbnm" };
        static const std::vector<std::string> digits[] = {
            { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0" },
            { "-", "/", ":", ";", "(", ")", "$", "&", "@", "\"" },
            { ".", ",", "?", "!", "'" } };
        static const std::vector<std::string> symbols[] = {
            { "[", "]", "{", "}", "#", "%", "^", "*", "+", "=" },
            { "_", "\\", "|", "~", "<", ">", "€", "£", "¥", "•" },
            { ".", ",", "?", "!", "'" } };
        // Four rows of 54 points fill the standard height of 216. Widths follow the view, with ten
        // units across: 32 points each when it is 320 wide.
        const double w = bounds().size.width, rowStep = 54, top = 0, keyHeight = 54, unit = w / 10;
        for (int r = 0; r < 3; ++r) {
            std::vector<std::string> row;
            if (m_layout == Layout::Letters) {
                // Letters are contiguous in ASCII, so 'q' - 'a' + 'A' gives 'Q'. The shifted
                // letter becomes the key's title, its label and the text it types.
                for (char k : std::string(letters[r]))
                    row.push_back(std::string(1, m_shifted ? char(k - 'a' + 'A') : k));
            } else {
                row = m_layout == Layout::Digits ? digits[r] : symbols[r];
            }
            double y = top + r * rowStep;
            // The third row of the digits and symbols has wider keys, as it holds only five.
            double width = (r == 2 && m_layout != Layout::Letters) ? unit * 1.4 : unit;
            // Each row is centred. At 320 points, nine letters take 288 and start at 16; the third
            // row takes 224 in every layout (seven keys of 32 or five of 44.8) and starts at 48,
            // clear of the 41.6-point function key at the edge.
            double x = (w - row.size() * width) / 2;
            for (auto& k : row) {
                addKey(CGRectMake(x, y, width, keyHeight), k, k, Look::Character, 22, Action::Type, k);
                x += width;
            }
        }
        double y = top + 2 * rowStep, side = unit * 1.3;
        if (m_layout == Layout::Letters)
            addKey(CGRectMake(0, y, side, keyHeight), m_shifted ? "⬆" : "⇧", UIKeyboardShiftKeyLabel, Look::Function, 20, Action::Shift);
        else if (m_layout == Layout::Digits)
            addKey(CGRectMake(0, y, side, keyHeight), "#+=", UIKeyboardMoreKeyLabel, Look::Function, 15, Action::ToSymbols);
        else
            addKey(CGRectMake(0, y, side, keyHeight), "123", UIKeyboardMoreKeyLabel, Look::Function, 15, Action::ToDigits);
        addKey(CGRectMake(w - side, y, side, keyHeight), "⌫", UIKeyboardDeleteKeyLabel, Look::Function, 20, Action::Delete);
        y += rowStep;
        const double quarter = w / 4;
        if (m_layout == Layout::Letters)
            addKey(CGRectMake(0, y, quarter, keyHeight), "123", UIKeyboardMoreKeyLabel, Look::Function, 15, Action::ToDigits);
        else
            addKey(CGRectMake(0, y, quarter, keyHeight), "ABC", UIKeyboardMoreKeyLabel, Look::Function, 15, Action::ToLetters);
        // The label is the space it types, as for other character keys, while the title is a word
        // because a space would show nothing.
        addKey(CGRectMake(quarter, y, w / 2, keyHeight), "空格", " ", Look::Character, 15, Action::Type, " ");
        // A return type other than Default gets the blue look as well as its own title.
        addKey(CGRectMake(3 * quarter, y, quarter, keyHeight), returnTitle(), UIKeyboardReturnKeyLabel,
            m_returnKey == UIReturnKeyType::Default ? Look::Function : Look::Action, 15, Action::Return);
    }

    // The number pads: three columns of four rows, the bottom-right key deleting; the number pad's empty
    // bottom-left key is its done key (where forms lay a "完成" key of their own, which it gives way to), the
    // decimal pad has the point there and a done bar above the keys.
    void buildPad()
    {
        const double w = bounds().size.width, h = bounds().size.height;
        const bool decimal = m_layout == Layout::DecimalPad;
        const double bar = decimal ? 40 : 0;
        // Unlike the board, the pad divides the view's actual height: at 216 points the number
        // pad's rows are 54 high, and the decimal pad's are 44 after its 40-point bar.
        const double keyWidth = w / 3, keyHeight = (h - bar) / 4;
        if (decimal)
            addKey(CGRectMake(w / 2, 0, w / 2, bar), "完成", UIKeyboardReturnKeyLabel, Look::Bar, 17, Action::Done);
        const char* digits = "123456789";
        for (int i = 0; i < 9; ++i) {
            std::string k(1, digits[i]);
            // The index gives column i % 3 and row i / 3: the digit 6 is at index 5, so it lands
            // in column 2 of row 1, counting from zero.
            addKey(CGRectMake((i % 3) * keyWidth, bar + (i / 3) * keyHeight, keyWidth, keyHeight), k, k, Look::Character, 24, Action::Type, k);
        }
        double y = bar + 3 * keyHeight;
        if (decimal)
            addKey(CGRectMake(0, y, keyWidth, keyHeight), ".", ".", Look::Character, 24, Action::Type, ".");
        else
            addKey(CGRectMake(0, y, keyWidth, keyHeight), "完成", UIKeyboardReturnKeyLabel, Look::Function, 20, Action::Done).setGivesWayToLaidOverKey(true);
        addKey(CGRectMake(keyWidth, y, keyWidth, keyHeight), "0", "0", Look::Character, 24, Action::Type, "0");
        // The last column takes what is left of the width, so rounding in the thirds leaves no gap
        // at the right edge.
        addKey(CGRectMake(2 * keyWidth, y, w - 2 * keyWidth, keyHeight), "⌫", UIKeyboardDeleteKeyLabel, Look::Function, 22, Action::Delete);
    }

    // Gives the title only. Whatever it says, the key sends "\n" through pressed, and the input
    // decides what that means.
    std::string returnTitle() const
    {
        switch (m_returnKey) {
        case UIReturnKeyType::Go: return "前往";
        case UIReturnKeyType::Google:
        case UIReturnKeyType::Yahoo:
        case UIReturnKeyType::Search: return "搜索";
        case UIReturnKeyType::Join: return "加入";
        case UIReturnKeyType::Next: return "下一项";
        case UIReturnKeyType::Route: return "路线";
        case UIReturnKeyType::Send: return "发送";
        case UIReturnKeyType::Done: return "完成";
        case UIReturnKeyType::EmergencyCall: return "紧急";
        case UIReturnKeyType::Default: break;
        }
        return "换行";
    }

    // Runs for each tap in two stages: keys that change the layout act on this view alone and
    // return, and the rest need a first responder and do nothing without one.
    void pressed(Action action, const std::string& typed)
    {
        // Holds this view until the method ends, since the responder's reaction may run code that
        // drops the keyboard's views.
        auto keep = sharedAs<UIView>();
        switch (action) {
        case Action::Shift: m_shifted = !m_shifted; rebuild(); return;
        case Action::ToLetters: m_layout = Layout::Letters; m_shifted = false; rebuild(); return;
        case Action::ToDigits: m_layout = Layout::Digits; rebuild(); return;
        case Action::ToSymbols: m_layout = Layout::Symbols; rebuild(); return;
        default: break;
        }
        UIResponder* responder = UIResponder::currentFirstResponder();
        if (!responder)
            return;
        switch (action) {
        case Action::Type:
            // A shifted letter shifts one key only.
            if (m_shifted) {
                m_shifted = false;
                rebuild();
            }
            responder->insertText(typed);
            break;
        case Action::Delete: responder->deleteBackward(); break;
        case Action::Return: responder->insertText("\n"); break;
        // Ends the editing rather than hiding the keyboard directly; the input calls hide as it
        // stops being first responder.
        case Action::Done: responder->resignFirstResponder(); break;
        default: break;
        }
    }

    Layout m_layout { Layout::Letters };
    UIReturnKeyType m_returnKey { UIReturnKeyType::Default };
    bool m_shifted { false };
    CGSize m_builtFor;
    std::vector<std::shared_ptr<KeyboardKey>> m_keys;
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
    // The timer goes first: its callback works on this same shared object, and a did-hide still
    // pending would otherwise be posted after the reset, because it only checks that the keyboard
    // is not visible.
    if (k.m_timer)
        k.m_timer->invalidate();
    k.m_timer.reset();
    if (k.m_window)
        k.m_window->setHidden(true);
    k.m_window.reset();
    k.m_keys.reset();
    k.m_inputView.reset();
    k.m_accessoryView.reset();
    k.m_request = {};
    k.m_waiting = false;
    k.m_visible = false;
}

std::string UIKeyboard::stringFromRect(const CGRect& r)
{
    char text[128];
    // %g keeps six significant digits and drops trailing zeros, so the standard keyboard on a
    // 320x480 screen reads "{{0, 264}, {320, 216}}", while 1234.5678 would become 1234.57.
    std::snprintf(text, sizeof text, "{{%g, %g}, {%g, %g}}", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

CGRect UIKeyboard::rectFromUserInfo(const ValueDictionary& userInfo, const char* key)
{
    CGRect r;
    const Value* value = userInfo.find(key);
    // A missing key, a value that is not text and a text with fewer than four readable numbers all
    // give the zero rectangle, so a half-filled r is not returned.
    if (!value || !value->text()
        || std::sscanf(value->text()->c_str(), "{{%lf, %lf}, {%lf, %lf}}", &r.origin.x, &r.origin.y, &r.size.width, &r.size.height) != 4)
        return CGRectZero;
    return r;
}

CGRect UIKeyboard::frame() const
{
    CGRect screen = UIScreen::mainScreen().bounds();
    // Only an input view of the app's own sets the height; the standard keys, or no view yet,
    // count as 216. With a 44-point accessory on a 480-point screen the total is 260 and the top
    // is at 220.
    double height = m_inputView && m_inputView != m_keys ? m_inputView->bounds().size.height : UIKeyboardHeight;
    if (m_accessoryView)
        height += m_accessoryView->bounds().size.height;
    return CGRectMake(0, screen.size.height - height, screen.size.width, height);
}

std::shared_ptr<UIWindow> UIKeyboard::keyboardWindow() const
{
    return m_visible ? m_window : nullptr;
}

// Stacks the accessory on top and gives the input view the rest down to the screen's bottom edge.
// m_inputView must be set before the call. The accessory keeps its own height and takes the full
// width.
void UIKeyboard::layout()
{
    CGRect f = frame();
    double y = f.origin.y;
    if (m_accessoryView) {
        m_accessoryView->setFrame(CGRectMake(0, y, f.size.width, m_accessoryView->bounds().size.height));
        y += m_accessoryView->bounds().size.height;
    }
    m_inputView->setFrame(CGRectMake(0, y, f.size.width, CGRectGetMaxY(f) - y));
    // The keys are there to be touched as soon as the keyboard shows.
    m_inputView->layoutIfNeeded();
}

// Observers run before this returns, so callers must have their fields in order first and check
// m_visible afterwards if they have more to do.
void UIKeyboard::post(const char* name, const CGRect& begin, const CGRect& end)
{
    ValueDictionary info;
    info.set(UIKeyboardFrameBeginUserInfoKey, stringFromRect(begin));
    info.set(UIKeyboardFrameEndUserInfoKey, stringFromRect(end));
    info.set(UIKeyboardAnimationDurationUserInfoKey, UIKeyboardAnimationDuration);
    info.set(UIKeyboardAnimationCurveUserInfoKey, 7);
    NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, std::move(info));
}

// True for the decimal pad too. The cast holds because show is the only place that fills m_keys,
// and it makes a KeyboardKeys; an input view of the app's own is ruled out before the cast.
bool UIKeyboard::showsNumberPad() const
{
    if (!m_visible || !m_inputView || m_inputView != m_keys)
        return false;
    auto layout = std::static_pointer_cast<KeyboardKeys>(m_keys)->layout();
    return layout == KeyboardKeys::Layout::NumberPad || layout == KeyboardKeys::Layout::DecimalPad;
}

bool UIKeyboard::showsDecimalPoint() const
{
    return showsNumberPad() && std::static_pointer_cast<KeyboardKeys>(m_keys)->layout() == KeyboardKeys::Layout::DecimalPad;
}

void UIKeyboard::show(std::shared_ptr<UIView> inputView, std::shared_ptr<UIView> accessoryView, UIKeyboardType type, UIReturnKeyType returnKey)
{
    // Recorded before the check below, so a keyboard that cannot show yet can be asked for again
    // by keyWindowDidChange with the same views and types.
    m_request = Request { inputView, accessoryView, type, returnKey };
    if (coveredByOtherKeyWindow()) {
        slideDown();
        m_waiting = true;
        return;
    }
    m_waiting = false;
    // Made once and kept, because comparing m_inputView with m_keys is how the other methods tell
    // the standard keys from an app's own view.
    if (!m_keys)
        m_keys = std::make_shared<KeyboardKeys>();
    if (!inputView) {
        // Comes before the early return below, so moving from a letters field to a number field
        // changes the keys even though the keyboard stays up.
        std::static_pointer_cast<KeyboardKeys>(m_keys)->setType(type, returnKey);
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
    // Must be read before the views are swapped, as frame() measures the current ones. A visible
    // keyboard starts from where it is; a hidden one starts one height lower, so the standard keys
    // on a 480-point screen go from y 480 to 264.
    CGRect before = wasVisible ? frame() : CGRectOffset(frame(), 0, frame().size.height);
    // Only views being replaced leave the window; one shared by both inputs stays in it.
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
    // Set before the post, so that an observer sees the keyboard as visible and a hide() it calls
    // takes effect.
    m_visible = true;
    post(UIKeyboardWillShowNotification, before, after);
    // An observer may have ended editing already.
    if (!m_visible)
        return;
    m_window->setHidden(false);
    // Drops a did- notification still pending from the previous slide, so a quick hide and show
    // announces only the final state.
    if (m_timer)
        m_timer->invalidate();
    m_timer = NSTimer::scheduledTimerInCommonModes(UIKeyboardAnimationDuration, [this, before, after](NSTimer&) {
        // Cleared before posting, since an observer may call show or hide and store a new timer,
        // which a later reset would lose.
        m_timer.reset();
        if (m_visible)
            post(UIKeyboardDidShowNotification, before, after);
    }, false);
}

// Ends the wait and forgets the request, so a later change of key window does not bring the
// keyboard back for an input that is done. If it is already down behind another window, no second
// will-hide is posted.
void UIKeyboard::hide()
{
    m_waiting = false;
    m_request = {};
    slideDown();
}

void UIKeyboard::keyWindowDidChange()
{
    if (coveredByOtherKeyWindow()) {
        // With an alert over a focused field, the first call takes the keyboard down and starts
        // the wait; once the field's window is key again, a later call shows it from the saved
        // request. A keyboard that is already down keeps its waiting state.
        if (m_visible) {
            slideDown();
            m_waiting = true;
        }
        return;
    }
    if (!m_waiting)
        return;
    m_waiting = false;
    // The input that asked is still first responder: its resignation would have ended the wait.
    auto request = m_request;
    // The check above is also false when no view is first responder, so this makes sure there is
    // still an input to show the keys for.
    if (dynamic_cast<UIView*>(UIResponder::currentFirstResponder()))
        show(request.inputView, request.accessoryView, request.type, request.returnKey);
}

// False if no view is first responder, if that view is in no window, or if there is no key window;
// in those cases the keyboard is not held back.
bool UIKeyboard::coveredByOtherKeyWindow()
{
    auto* input = dynamic_cast<UIView*>(UIResponder::currentFirstResponder());
    UIWindow* own = input ? input->window() : nullptr;
    auto key = UIApplication::sharedApplication().keyWindow();
    return own && key && key.get() != own;
}

// Takes the keyboard down but keeps m_request and the views, which lets keyWindowDidChange bring
// it back and lets frame() still answer. Does nothing when already down, so will-hide is posted
// once per hiding.
void UIKeyboard::slideDown()
{
    if (!m_visible)
        return;
    CGRect before = frame();
    CGRect after = CGRectOffset(before, 0, before.size.height);
    m_visible = false;
    post(UIKeyboardWillHideNotification, before, after);
    // An observer may have shown the keyboard again; its window and timer then belong to that new
    // showing and must be left alone.
    if (m_visible)
        return;
    if (m_window)
        m_window->setHidden(true);
    if (m_timer)
        m_timer->invalidate();
    // The window is hidden at once, and did-hide follows after the slide's 0.25 seconds, provided
    // the keyboard has not come back by then.
    m_timer = NSTimer::scheduledTimerInCommonModes(UIKeyboardAnimationDuration, [this, before, after](NSTimer&) {
        m_timer.reset();
        if (!m_visible)
            post(UIKeyboardDidHideNotification, before, after);
    }, false);
}
