#pragma once
// The on-screen keyboard stand-in. It shows while a text input is first responder: at the bottom of the
// screen, 216 points high (or as high as the input's own input view), in a window of its own that is the
// application's frontmost while it shows, so screens can add keys (a "完成" button) to it; the number pad's
// own done key shows no title while such a key stands over it, so one title is seen. It serves the
// key window: while another window is key (an alert, an action sheet, a box the app makes key), it goes
// down without ending the editing and comes back up when the input's window is key again. It posts the
// will-show / did-show / will-hide / did-hide notifications with its frames, the did- ones after the
// 0.25-second slide. Its keys are views that take taps: a key typed by touch reaches the first responder
// through insertText and deleteBackward, as a desktop key does; every layout has a delete and a return or
// done key. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

class NSTimer;
class UIView;
class UIWindow;

enum class UIKeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad };
enum class UIReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// The accessibility labels of the keys that type no character of their own (a character key is labelled
// with what it types): the shift key, the keys that change between letters, digits and symbols, the
// delete key, and the return key (the done key of the number pads).
inline constexpr const char* UIKeyboardShiftKeyLabel = "shift";
inline constexpr const char* UIKeyboardMoreKeyLabel = "more";
inline constexpr const char* UIKeyboardDeleteKeyLabel = "delete";
inline constexpr const char* UIKeyboardReturnKeyLabel = "return";

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
// The user-info keys: the frames in screen coordinates as "{{x, y}, {w, h}}" texts (read them with
// UIKeyboard::rectFromUserInfo), the slide's duration in seconds and its curve.
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

inline constexpr double UIKeyboardHeight = 216;
inline constexpr double UIKeyboardAnimationDuration = 0.25;
// Above every other window, alerts included.
inline constexpr double UIWindowLevelKeyboard = 10000000;

class UIKeyboard {
public:
    static UIKeyboard& shared();
    // Hidden, without notifications, its window gone.
    static void resetForTesting();

    bool isVisible() const { return m_visible; }
    // Where the keyboard is (or would be) on screen, its input accessory included.
    CGRect frame() const;
    // The keyboard's window while it shows, else null.
    std::shared_ptr<UIWindow> keyboardWindow() const;
    // The view that shows the keys, or the input's own input view.
    std::shared_ptr<UIView> inputView() const { return m_inputView; }

    // Called by the text inputs as they become and stop being first responder. Without an input view of
    // their own the standard keys show in the layout of the keyboard type: the letters (shift, delete, a
    // key to the digits and symbols, the return key titled by its type), the digits and punctuation first
    // for NumbersAndPunctuation, the number pad (its bottom-left key "完成" ends editing) for the number
    // and phone pads, and the decimal pad (the point bottom-left, a "完成" bar above the keys).
    void show(std::shared_ptr<UIView> inputView, std::shared_ptr<UIView> accessoryView,
        UIKeyboardType type = UIKeyboardType::Default, UIReturnKeyType returnKey = UIReturnKeyType::Default);
    // Whether the standard keys show as the number pad, and whether as the decimal pad.
    bool showsNumberPad() const;
    bool showsDecimalPoint() const;
    void hide();
    // Called as the key window changes: down while the first responder's window is not key, up again once
    // it is.
    void keyWindowDidChange();

    static std::string stringFromRect(const CGRect& rect);
    static CGRect rectFromUserInfo(const ValueDictionary& userInfo, const char* key);

private:
    // What the first responder asked to show.
    struct Request {
        std::shared_ptr<UIView> inputView;
        std::shared_ptr<UIView> accessoryView;
        UIKeyboardType type { UIKeyboardType::Default };
        UIReturnKeyType returnKey { UIReturnKeyType::Default };
    };

    UIKeyboard() = default;
    void post(const char* name, const CGRect& begin, const CGRect& end);
    void layout();
    // Another window is key than the one the first responder is in.
    static bool coveredByOtherKeyWindow();
    void slideDown();

    bool m_visible { false };
    Request m_request;
    // The first responder's keys wait for its window to be key again.
    bool m_waiting { false };
    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<UIView> m_keys;
    std::shared_ptr<UIView> m_inputView;
    std::shared_ptr<UIView> m_accessoryView;
    std::shared_ptr<NSTimer> m_timer;
};
