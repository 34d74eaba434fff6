#pragma once
// The owner of the text a stock-code keyboard edits: the keyboard reads the text, computes the new one
// and hands it back; from two characters on it asks for a live search. Every operation is optional.
#include <string>

class UIView;

class KeyBoardDelegate {
public:
    virtual ~KeyBoardDelegate() = default;
    // The current text; an owner that keeps none answers the empty text.
    virtual std::string getText() { return {}; }
    virtual void setText(const std::string& text) { }
    // Run the search on the text now.
    virtual void returnFromKeyboard(UIView& keyboard) { }
    virtual void clearInputContent() { }
    // The user asked to hide the keyboard.
    virtual void KeyboardHidded() { }
    // The new text, sent by the older keyboard only.
    virtual void keyboard(UIView& keyboard, const std::string& text) { }
};
