#pragma once
// The older 160-point stock-code keyboard: a digit board with code prefixes, a system-keyboard key and a
// close key, and a lower-case letter board; it slides away on close. It keeps no text: the target owns
// it, and the delegate (the sliding view's, when it also is a KeyBoardDelegate) hears of the search and
// of every new text. One shared keyboard serves the screens. Main thread only.
#include "uikit/KAVView.h"
#include "uikit/KeyBoardDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIButton;

// The owner of the text the older keyboard edits; every operation is optional.
class KAVFingerboardTarget : public KeyBoardDelegate {
public:
    // The user asked for the system keyboard instead.
    virtual void ShowSystemKeyboard() { }
    // The text was deleted down to less than two characters: the recently viewed stocks may be shown.
    virtual void ShowRecentBrowseStock() { }
};

class KAVFingerboard : public KAVView {
public:
    // A key: the text shown on it and the text it stands for.
    struct KeyEntry {
        std::string title;
        std::string value;
    };

    // The keyboard the screens share, made on first use on the digit board.
    static std::shared_ptr<KAVFingerboard> defaultKeyBoard();
    static void resetForTesting();

    // Screen-wide and 160 high, on the board of the type (2 letters, anything else digits).
    explicit KAVFingerboard(int boardType);

    void setKeyBoarType(int type);
    // Rebuilds the keys of the board showing.
    void reset();
    void setTitlesForButton();
    void keyAction(UIButton* key);
    // Switches between the digit and the letter board.
    void changeInputMode();
    void ShowSystemKeyboard();
    void ShowRecentBrowseStock();
    // Slides the keyboard down out of view, once.
    void HideKeyboard();
    std::string appendText(const std::string& text);
    // Puts the text in place of as many characters at the end of the working text.
    std::string replaceLastText(const std::string& text);

    int boardType() const { return m_boardType; }
    int inputMode() const { return m_inputMode; }
    std::shared_ptr<KAVFingerboardTarget> target() const { return m_target.lock(); }
    void setTarget(std::weak_ptr<KAVFingerboardTarget> target) { m_target = std::move(target); }
    const std::optional<std::string>& _tempString() const { return m_tempString; }
    void set_tempString(std::optional<std::string> text) { m_tempString = std::move(text); }
    bool m_bClose() const { return m_close; }
    void setM_bClose(bool closed) { m_close = closed; }
    bool m_bShowSystemKeyboard() const { return m_showSystemKeyboard; }
    void setM_bShowSystemKeyboard(bool on) { m_showSystemKeyboard = on; }
    const std::vector<KeyEntry>& dataOfNum() const { return m_dataOfNum; }
    const std::vector<KeyEntry>& dataOfChar() const { return m_dataOfChar; }

private:
    const std::vector<KeyEntry>& keysShowing() const { return m_inputMode == 1 ? m_dataOfChar : m_dataOfNum; }
    std::vector<CGRect> keyFrames() const;
    // The delegate's keyboard operations, when it has them.
    std::shared_ptr<KeyBoardDelegate> keyboardDelegate() const;

    std::vector<KeyEntry> m_dataOfNum;
    std::vector<KeyEntry> m_dataOfChar;
    int m_boardType { 0 };
    int m_inputMode { 0 };
    std::optional<std::string> m_tempString;
    std::weak_ptr<KAVFingerboardTarget> m_target;
    bool m_close { false };
    bool m_showSystemKeyboard { false };
    bool m_isUpper { false };
    // Kept for key repeats; cleared with every rebuild.
    double m_lastKeyTime { 0 };
    int m_lastKey { 0 };
    int m_repeatNum { 0 };
};
