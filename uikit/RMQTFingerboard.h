#pragma once
// The 216-point stock-code keyboard of the search screens: a digit board with common code prefixes as
// single keys, and a QWERTY letter board whose keys the keyboard hit-tests itself so an enlarged pop-up
// follows the finger. It keeps no text: it reads the delegate's, computes the new text and hands it
// back, asking for a live search from two characters on. Main thread only.
#include "platform/ui/UIView.h"
#include "uikit/KeyBoardDelegate.h"

#include <memory>
#include <string>
#include <vector>

class UIButton;

class RMQTFingerboard : public UIView {
public:
    // Screen-wide and 216 high, on the board of the type (2 letters, anything else digits).
    explicit RMQTFingerboard(int boardType);
    // A plain view without keys.
    explicit RMQTFingerboard(const CGRect& frame);

    // Rebuilds the keys for the type: 2 the letter board, anything else the digit board.
    void setKeyBoarType(int type);
    void setNumInputMode(UIView* sender);
    void setCharaterInputMode(UIView* sender);

    // Key actions.
    void keyInSideAction(UIButton* key);
    void functionkeyAction(UIButton* key);
    void delOneCharater(UIView* sender);
    void clearInputContent(UIView* sender);
    void searchAction(UIView* sender);
    void HideKeyboard();
    std::string appendText(const std::string& text);
    void addPopupToButton(UIButton& key);

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    int inputMode() const { return m_inputMode; }
    int boardType() const { return m_boardType; }
    std::shared_ptr<KeyBoardDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KeyBoardDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::vector<std::shared_ptr<UIButton>>& characterKeys() const { return m_characterKeys; }
    void setCharacterKeys(std::vector<std::shared_ptr<UIButton>> keys) { m_characterKeys = std::move(keys); }
    const std::optional<std::string>& _tempString() const { return m_tempString; }
    void set_tempString(std::optional<std::string> text) { m_tempString = std::move(text); }

    // The tag of a key's pop-up.
    static constexpr int kPopupTag = 101;

private:
    void clearKeyboard();
    void drawNumberBoard();
    void drawCharacterBoard();
    std::shared_ptr<UIButton> addKey(const CGRect& frame, const std::string& image, const std::string& pressedImage);
    void removePopups();
    // The letter key whose frame holds the touch, if any.
    std::shared_ptr<UIButton> characterKeyAt(const UITouchSet& touches) const;
    // Gives the delegate the text and, from two characters on, asks for the search.
    void deliver(const std::string& text);
    std::string currentText() const;

    std::vector<std::string> dataOfmNumKeys { "600", "601", "000", "002", "300" };
    std::vector<std::string> dataOfNums { "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    std::vector<std::string> dataOfFunctionKeys { "number_back", "number_down", "number_delete" };
    std::vector<std::string> dataOfCharRow_1 { "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P" };
    std::vector<std::string> dataOfCharRow_2 { "A", "S", "D", "F", "G", "H", "J", "K", "L" };
    std::vector<std::string> dataOfCharRow_3 { "Z", "X", "C", "V", "B", "N", "M" };
    int m_boardType { 0 };
    int m_inputMode { 0 };
    std::optional<std::string> m_tempString;
    std::weak_ptr<KeyBoardDelegate> m_delegate;
    std::vector<std::shared_ptr<UIButton>> m_characterKeys;
};
