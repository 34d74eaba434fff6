/*
 * Builds a digit or a letter board out of subviews and turns key presses into edits of the
 * delegate's text. setKeyBoarType clears the view and lays out the wanted board, and the switch
 * key on each board calls it again. Most keys are buttons that fire their own action, but letter
 * keys take no touches: the view's touch handlers find the key, show its pop-up and type it on
 * release. Edits start from currentText and end in deliver, which writes the text back and may
 * start the search. Without a delegate the text reads as empty and nothing is written.
 */
#include "uikit/RMQTFingerboard.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "uikit/ShowBigKeyView.h"

namespace {

constexpr double kHeight = 216;
constexpr double kKeyHeight = 47.75;
// A key of 47.75 plus a gap of 5.
constexpr double kRowStep = 52.75;
// The fourth row: 5 + 3 * 52.75 = 163.25. Its keys end at 211, which leaves 5 below them in the
// 216 of kHeight.
constexpr double kBottomRow = 163.25;
constexpr double kLetterWidth = 28;

void setKeyTitle(UIButton& key, const std::string& title, double size)
{
    key.setTitle(title, UIControlStateNormal);
    key.setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    key.titleLabel()->setFont(UIFont::fontWithName("Arial", size));
}

}

RMQTFingerboard::RMQTFingerboard(int boardType)
    : UIView(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, kHeight))
{
    setUserInteractionEnabled(true);
    setBackgroundColor(UIColor::rgb255(229, 230, 232));
    setKeyBoarType(boardType);
}

RMQTFingerboard::RMQTFingerboard(const CGRect& frame) : UIView(frame) { }

void RMQTFingerboard::clearKeyboard()
{
    // Walks its own list, because removing a view changes the subviews.
    auto views = subviews();
    for (auto& view : views)
        view->removeFromSuperview();
}

void RMQTFingerboard::setKeyBoarType(int type)
{
    clearKeyboard();
    // Dropped together with the views: characterKeyAt searches this list, so leftover letter keys
    // would still be hit and typed on the digit board.
    m_characterKeys.clear();
    m_boardType = type;
    if (type == 2) {
        m_inputMode = 1;
        drawCharacterBoard();
    } else {
        m_inputMode = 0;
        drawNumberBoard();
    }
}

void RMQTFingerboard::setNumInputMode(UIView*)
{
    setKeyBoarType(1);
}

void RMQTFingerboard::setCharaterInputMode(UIView*)
{
    setKeyBoarType(2);
}

std::shared_ptr<UIButton> RMQTFingerboard::addKey(const CGRect& frame, const std::string& image, const std::string& pressedImage)
{
    auto key = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    key->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
    key->setBackgroundImage(UIImage::imageNamed(pressedImage), UIControlStateHighlighted);
    addSubview(key);
    return key;
}

void RMQTFingerboard::drawNumberBoard()
{
    double w = bounds().size.width;
    // Width of a digit key: what is left after the 62 column, the 60 column and six gaps of 5,
    // split in three. At a width of 320 that is (320 - 152) / 3 = 56.
    double k = (w - 62 - 60 - 30) / 3;
    for (size_t i = 0; i < dataOfmNumKeys.size(); ++i) {
        // Five keys of 37.2 at steps of 42.2 end at 5 + 168.8 + 37.2 = 211, level with the bottom
        // row of the other columns.
        auto key = addKey(CGRectMake(5, 5 + 42.2 * i, 62, 37.2), "number_left.png", "number_left_pressed.png");
        setKeyTitle(*key, dataOfmNumKeys[i], 18);
        key->addTarget(this, &RMQTFingerboard::keyInSideAction, UIControlEventTouchUpInside);
    }
    for (size_t n = 0; n < dataOfNums.size(); ++n) {
        // n % 3 is the column and n / 3 the row: "8" has n = 7, so column 1 and row 2, which at k
        // = 56 is x 133, y 110.5.
        auto key = addKey(CGRectMake(72 + (k + 5) * (n % 3), 5 + kRowStep * (n / 3), k, kKeyHeight), "number_middle.png",
            "number_middle_pressed.png");
        setKeyTitle(*key, dataOfNums[n], 18);
        key->addTarget(this, &RMQTFingerboard::keyInSideAction, UIControlEventTouchUpInside);
    }
    for (size_t i = 0; i < dataOfFunctionKeys.size(); ++i) {
        const std::string& name = dataOfFunctionKeys[i];
        auto key = addKey(CGRectMake(3 * k + 87, 5 + kRowStep * i, 60, kKeyHeight), name, name + "_pressed");
        // functionkeyAction chooses by this tag, so the order of dataOfFunctionKeys decides what
        // each key does: delete, hide, clear.
        key->setTag(200 + int(i));
        if (i == 0)
            key->setAccessibilityLabel(UIKeyboardDeleteKeyLabel);
        key->addTarget(this, &RMQTFingerboard::functionkeyAction, UIControlEventTouchUpInside);
    }
    auto letters = addKey(CGRectMake(72, kBottomRow, k, kKeyHeight), "keyboard_letter.png", "keyboard_letter_pressed.png");
    letters->setAccessibilityLabel(UIKeyboardMoreKeyLabel);
    letters->addTarget(this, &RMQTFingerboard::setCharaterInputMode, UIControlEventTouchUpInside);
    auto zero = addKey(CGRectMake(77 + k, kBottomRow, k, kKeyHeight), "number_middle.png", "number_middle_pressed.png");
    setKeyTitle(*zero, "0", 18);
    zero->addTarget(this, &RMQTFingerboard::keyInSideAction, UIControlEventTouchUpInside);
    // Spans the third digit column and the function column: at k = 56 it runs from 194 to 315, the
    // right edge of the keys above.
    auto search = addKey(CGRectMake(82 + 2 * k, kBottomRow, k + 65, kKeyHeight), "keyboard_search.png", "keyboard_search_pressed.png");
    search->setAccessibilityLabel(UIKeyboardReturnKeyLabel);
    search->addTarget(this, &RMQTFingerboard::searchAction, UIControlEventTouchUpInside);
}

void RMQTFingerboard::drawCharacterBoard()
{
    double w = bounds().size.width;
    m_characterKeys.clear();
    auto letterKey = [&](const std::string& title, double x, double y) {
        auto key = addKey(CGRectMake(x, y, kLetterWidth, kKeyHeight), "letter_letter.png", "letter_letter.png");
        setKeyTitle(*key, title, 21);
        // The keyboard finds the key under the finger itself, so the pop-up can follow a sliding finger.
        key->setUserInteractionEnabled(false);
        m_characterKeys.push_back(key);
    };
    // Ten keys take 280 and the margins 10; the rest is shared by the nine gaps, 30 / 9 = 3.33
    // each at a width of 320.
    for (size_t n = 0; n < dataOfCharRow_1.size(); ++n)
        letterKey(dataOfCharRow_1[n], 5 + n * (kLetterWidth + (w - 10 - 280) / 9), 5);
    for (size_t n = 0; n < dataOfCharRow_2.size(); ++n)
        letterKey(dataOfCharRow_2[n], 10 + n * (kLetterWidth + (w - 20 - 252) / 8), 57.75);
    // The third row sits between two 50-wide keys, with a gap before, between and after its seven
    // letters, eight in all. At a width of 320 that is 14 / 8 = 1.75, so the letters run from
    // 56.75 to 263.25 and the delete key starts at 265.
    double gap = (w - 10 - 100 - 196) / 8;
    for (size_t n = 0; n < dataOfCharRow_3.size(); ++n)
        letterKey(dataOfCharRow_3[n], 55 + gap + n * (kLetterWidth + gap), 110.5);

    auto digits = addKey(CGRectMake(5, 110.5, 50, kKeyHeight), "letter_number.png", "letter_number_pressed.png");
    digits->setAccessibilityLabel(UIKeyboardMoreKeyLabel);
    digits->addTarget(this, &RMQTFingerboard::setNumInputMode, UIControlEventTouchUpInside);
    auto back = addKey(CGRectMake(w - 55, 110.5, 50, kKeyHeight), "letter_back.png", "letter_back_pressed.png");
    back->setAccessibilityLabel(UIKeyboardDeleteKeyLabel);
    back->addTarget(this, &RMQTFingerboard::delOneCharater, UIControlEventTouchUpInside);
    auto clear = addKey(CGRectMake(5, kBottomRow, 60, kKeyHeight), "letter_delete.png", "letter_delete_pressed.png");
    clear->addTarget(this, &RMQTFingerboard::clearInputContent, UIControlEventTouchUpInside);
    auto space = addKey(CGRectMake(70, kBottomRow, (w - 80) / 2, kKeyHeight), "letter_space.png", "letter_space_pressed.png");
    // The title is what gets typed, so it has to be a real space even though the picture already
    // marks the key.
    setKeyTitle(*space, " ", 18);
    space->addTarget(this, &RMQTFingerboard::keyInSideAction, UIControlEventTouchUpInside);
    auto search = addKey(CGRectMake((w - 80) / 2 + 75, kBottomRow, (w - 80) / 2, kKeyHeight), "keyboard_search.png",
        "keyboard_search_pressed.png");
    search->setAccessibilityLabel(UIKeyboardReturnKeyLabel);
    search->addTarget(this, &RMQTFingerboard::searchAction, UIControlEventTouchUpInside);
}

// Typing ----------------------------------------------------------------------------------------------

std::string RMQTFingerboard::currentText() const
{
    auto d = delegate();
    return d ? d->getText() : std::string();
}

void RMQTFingerboard::deliver(const std::string& text)
{
    // Keeps the keyboard alive to the end of the call, since the delegate may let go of it while
    // handling the text.
    auto keep = sharedAs<UIView>();
    if (auto d = delegate())
        d->setText(text);
    // From two characters on every key runs the search on what is shown.
    if (utf16Length(text) >= 2) {
        // The delegate is fetched again because setText may have changed or released it. Typing
        // "6" into an empty field only sets the text, while the single key "600" reaches this call
        // at once.
        if (auto d = delegate())
            d->returnFromKeyboard(*this);
    }
}

std::string RMQTFingerboard::appendText(const std::string& text)
{
    // Adds to the last stored text, not to the delegate's; keyInSideAction therefore loads the
    // current text first.
    m_tempString = m_tempString ? *m_tempString + text : text;
    return *m_tempString;
}

void RMQTFingerboard::keyInSideAction(UIButton* key)
{
    if (!key)
        return;
    // Read afresh at each press, so that text changed outside the keyboard is not overwritten with
    // an old copy.
    m_tempString = currentText();
    deliver(appendText(key->titleForState(UIControlStateNormal).value_or("")));
}

void RMQTFingerboard::functionkeyAction(UIButton* key)
{
    if (!key)
        return;
    switch (key->tag()) {
    case 200: delOneCharater(key); break;
    case 201: HideKeyboard(); break;
    case 202: clearInputContent(key); break;
    default: break;
    }
}

void RMQTFingerboard::delOneCharater(UIView*)
{
    std::string text = currentText();
    if (!text.empty()) {
        // Counted in UTF-16 units, as a character can take more than one. For "600" the length is
        // 3 and the last character 1, so the unit at 2 goes and "60" is delivered, which still
        // runs the search.
        size_t last = utf16LengthOfLastCharacter(text);
        text = utf16Replace(text, utf16Length(text) - last, last, {}).value_or(std::string());
    }
    m_tempString = text;
    deliver(text);
}

void RMQTFingerboard::clearInputContent(UIView*)
{
    // The delegate does the clearing. m_tempString keeps its old value, which does no harm because
    // the next typing or delete key replaces it.
    if (auto d = delegate())
        d->clearInputContent();
}

void RMQTFingerboard::searchAction(UIView*)
{
    // Runs at any text length, unlike the search in deliver.
    if (auto d = delegate())
        d->returnFromKeyboard(*this);
}

void RMQTFingerboard::HideKeyboard()
{
    if (auto d = delegate())
        d->KeyboardHidded();
}

// Letter keys -----------------------------------------------------------------------------------------

void RMQTFingerboard::addPopupToButton(UIButton& key)
{
    // The pop-up reaches past its 28-wide key, 9 to the left, 11 to the right and 43 above, so
    // neighbouring keys added later would otherwise cover it.
    bringSubviewToFront(&key);
    auto popup = std::make_shared<ShowBigKeyView>(CGRectMake(-9, -43, 48, 90), key.titleForState(UIControlStateNormal).value_or(""));
    popup->setTag(kPopupTag);
    popup->layer().setShadowColor(UIColor::colorWithWhite(0.1, 1));
    popup->layer().setShadowOffset(CGSizeMake(0, 3));
    popup->layer().setShadowOpacity(1);
    popup->layer().setShadowRadius(5);
    popup->setClipsToBounds(false);
    key.addSubview(popup);
}

void RMQTFingerboard::removePopups()
{
    for (auto& key : m_characterKeys) {
        // Iterates over a copy, since removeFromSuperview alters the key's own list.
        for (auto& view : std::vector(key->subviews())) {
            if (view->tag() == kPopupTag)
                view->removeFromSuperview();
        }
    }
}

std::shared_ptr<UIButton> RMQTFingerboard::characterKeyAt(const UITouchSet& touches) const
{
    auto touch = anyTouch(touches);
    if (!touch)
        return nullptr;
    // Taken in the keyboard's coordinates, the same as the key frames. A point in a gap between
    // keys matches none and gives null.
    CGPoint point = touch->locationInView(this);
    for (auto& key : m_characterKeys) {
        if (CGRectContainsPoint(key->frame(), point))
            return key;
    }
    return nullptr;
}

void RMQTFingerboard::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    // The old pop-up goes first, so sliding from Q to W, which arrives here through touchesMoved,
    // leaves just the one on W.
    removePopups();
    if (auto key = characterKeyAt(touches))
        addPopupToButton(*key);
}

void RMQTFingerboard::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    touchesBegan(touches, event);
}

void RMQTFingerboard::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    removePopups();
    // The key under the finger at release is typed, not the one first touched; letting go in a gap
    // types nothing.
    if (auto key = characterKeyAt(touches))
        keyInSideAction(key.get());
}

void RMQTFingerboard::touchesCancelled(const UITouchSet&, UIEvent*)
{
    // A cancelled touch takes the pop-up away without typing.
    removePopups();
}
