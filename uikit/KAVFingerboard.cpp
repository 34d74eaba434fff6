/*
 * Shows a key panel with a number layout and a letter layout, and turns each press into edited
 * text or a command. Keys and frames are matched by position: reset makes one button for each pair
 * and stores the index as its tag, and keyAction uses the tag to find the entry again. The text
 * belongs to the target, so a press reads it from there, edits it, writes it back and then informs
 * the delegate. Changing the layout rebuilds the buttons through reset.
 */
#include "uikit/KAVFingerboard.h"

#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <mutex>

namespace {

constexpr double kHeight = 160;

std::shared_ptr<KAVFingerboard>& sharedKeyboard()
{
    static std::shared_ptr<KAVFingerboard> keyboard;
    return keyboard;
}

std::mutex& sharedKeyboardLock()
{
    static std::mutex lock;
    return lock;
}

// Title and value start out equal, so either one can be used for the pressed key.
std::vector<KAVFingerboard::KeyEntry> entries(std::initializer_list<const char*> texts)
{
    std::vector<KAVFingerboard::KeyEntry> result;
    for (const char* text : texts)
        result.push_back({ text, text });
    return result;
}

std::string withoutLastCharacter(const std::string& text)
{
    if (text.empty())
        return text;
    // The last character can span several UTF-16 units, as an emoji does, so the cut uses its
    // measured length. For "abc" one unit is removed at offset 2, leaving "ab".
    size_t last = utf16LengthOfLastCharacter(text);
    return utf16Replace(text, utf16Length(text) - last, last, {}).value_or(std::string());
}

}

std::shared_ptr<KAVFingerboard> KAVFingerboard::defaultKeyBoard()
{
    // The lock covers both the test and the creation, so two threads cannot each make a keyboard.
    std::lock_guard guard(sharedKeyboardLock());
    auto& keyboard = sharedKeyboard();
    if (!keyboard)
        keyboard = std::make_shared<KAVFingerboard>(0);
    return keyboard;
}

void KAVFingerboard::resetForTesting()
{
    std::lock_guard guard(sharedKeyboardLock());
    // Only the shared reference is dropped: a holder keeps its old keyboard, and the next
    // defaultKeyBoard call makes a new one.
    sharedKeyboard().reset();
}

KAVFingerboard::KAVFingerboard(int boardType)
    : KAVView(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, kHeight))
{
    // The empty entry is the delete key.
    m_dataOfNum = entries({ "03", "1", "2", "3", "系统键", "04", "4", "5", "6", "字母", "600", "7", "8", "9", "关闭", "300", "000", "00",
        "0", "" });
    m_dataOfChar = entries({ "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s", "d", "f", "g", "h", "j", "k", "l", "z", "x", "c",
        "v", "b", "n", "m", "123", "系统键", "关闭", "" });
    // Must follow the filling of both key lists, because it calls reset, which lays out buttons
    // from them.
    setKeyBoarType(boardType);
    setBackgroundColor(UIColor::lightGrayColor());
}

void KAVFingerboard::setKeyBoarType(int type)
{
    m_boardType = type;
    // Type 2 opens with letters, any other type with digits.
    m_inputMode = type == 2 ? 1 : 0;
    reset();
}

std::vector<CGRect> KAVFingerboard::keyFrames() const
{
    double w = bounds().size.width;
    std::vector<CGRect> frames;
    if (m_inputMode == 0) {
        // Five columns leave six gaps of 5, hence the 30: at width 320 a key is 58 wide and the
        // last one ends at 315. Four rows at a pitch of 38.75 fill the 160 points with the same
        // margin.
        double width = (w - 30) / 5;
        for (int i = 0; i < 20; ++i)
            frames.push_back(CGRectMake(5 + (i % 5) * (width + 5), 5 + (i / 5) * 38.75, width, 33.75));
        return frames;
    }
    // Letter rows 37.5 high, keys 2 points apart from x 2; rows of 10, 9 and 8 keys fill the width.
    const double rowY[] = { 2, 41.5, 81, 120.5 };
    auto row = [&](int row, const std::vector<double>& widths) {
        double x = 2;
        for (double width : widths) {
            frames.push_back(CGRectMake(x, rowY[row], width, 37.5));
            x += width + 2;
        }
    };
    for (int r = 0; r < 3; ++r) {
        int count = 10 - r;
        // A row of n keys has n + 1 gaps of 2. At width 320, ten keys are 29.8 wide each and nine
        // are about 33.3.
        row(r, std::vector<double>(count, (w - 2 - 2 * count) / count));
    }
    // At width 320 the outer keys are 82 wide. The rows give 10 + 9 + 8 + 3 = 30 frames, one for
    // each entry of the letter list.
    row(3, { (w - 156) / 2, 150, (w - 156) / 2 });
    return frames;
}

void KAVFingerboard::reset()
{
    m_lastKeyTime = 0;
    m_lastKey = 0;
    m_repeatNum = 0;
    m_isUpper = false;
    // Iterates over a copy, since removing a view changes the list of subviews.
    for (auto& view : std::vector(subviews()))
        view->removeFromSuperview();
    const auto& keys = keysShowing();
    auto frames = keyFrames();
    // Stops at the shorter of the two lists, so a key without a frame gets no button.
    for (size_t i = 0; i < keys.size() && i < frames.size(); ++i) {
        auto key = std::make_shared<UIButton>(frames[i], UIButtonType::Custom);
        bool isDelete = keys[i].title.empty();
        key->setBackgroundImage(UIImage::imageNamed(isDelete ? "delkey1.png" : "key1.png"), UIControlStateNormal);
        key->setBackgroundImage(UIImage::imageNamed(isDelete ? "delkey2.png" : "key2.png"), UIControlStateHighlighted);
        key->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
        key->titleLabel()->setFont(UIFont::fontWithName("Arial", 15));
        key->setTag(int(i));
        key->addTarget(this, &KAVFingerboard::keyAction, UIControlEventTouchUpInside);
        addSubview(key);
    }
    setTitlesForButton();
}

void KAVFingerboard::setTitlesForButton()
{
    const auto& keys = keysShowing();
    for (auto& view : subviews()) {
        auto key = std::dynamic_pointer_cast<UIButton>(view);
        if (!key || key->tag() < 0 || size_t(key->tag()) >= keys.size())
            continue;
        const std::string& title = keys[key->tag()].title;
        key->setTitle(m_isUpper ? uppercaseString(title) : lowercaseString(title), UIControlStateNormal);
    }
}

std::shared_ptr<KeyBoardDelegate> KAVFingerboard::keyboardDelegate() const
{
    // Gives null when the view's delegate does not implement KeyBoardDelegate, so callers test the
    // result.
    return std::dynamic_pointer_cast<KeyBoardDelegate>(delegate());
}

void KAVFingerboard::keyAction(UIButton* key)
{
    const auto& keys = keysShowing();
    if (!key || key->tag() < 0 || size_t(key->tag()) >= keys.size())
        return;
    // Holds a reference for the whole press, because the callbacks below may release the keyboard.
    auto keep = sharedAs<UIView>();
    // A copy, so the pressed text stays valid even if a callback changes the key lists.
    const KeyEntry entry = keys[key->tag()];
    auto owner = target();
    std::string text = owner ? owner->getText() : std::string();

    // Letters go by what the key shows, digits by what it stands for.
    const std::string& pressed = m_inputMode == 1 ? entry.title : entry.value;
    if (pressed == "系统键") {
        ShowSystemKeyboard();
        return;
    }
    if (pressed == "关闭") {
        // Command keys return early, leaving the owner's text as it was.
        HideKeyboard();
        if (auto t = target())
            t->KeyboardHidded();
        return;
    }
    if ((m_inputMode == 1 && pressed == "123") || (m_inputMode == 0 && pressed == "字母")) {
        changeInputMode();
        return;
    }
    if (pressed.empty()) {
        text = withoutLastCharacter(text);
        // Deleting from "60" leaves one unit and brings up the recent list; deleting from "600"
        // leaves two and does not. The letter layout skips this.
        if (m_inputMode == 0 && utf16Length(text) < 2)
            ShowRecentBrowseStock();
    } else {
        // A key may add several characters at once: "600" appends all three.
        text += pressed;
    }

    // The owner has the new text before the search runs, so the search is on what is shown.
    if (auto t = target())
        t->setText(text);
    // Target and delegate are fetched again for each call, since the previous callback may have
    // changed or released them.
    if (auto d = keyboardDelegate())
        d->keyboard(*this, text);
    // Two units are enough to report, also after a deletion, so "600" cut to "60" reports again.
    if (utf16Length(text) >= 2) {
        if (auto d = keyboardDelegate())
            d->returnFromKeyboard(*this);
    }
}

void KAVFingerboard::changeInputMode()
{
    m_inputMode = m_inputMode == 0 ? 1 : 0;
    reset();
}

void KAVFingerboard::ShowSystemKeyboard()
{
    m_showSystemKeyboard = true;
    if (auto t = target())
        t->ShowSystemKeyboard();
}

void KAVFingerboard::ShowRecentBrowseStock()
{
    if (auto t = target())
        t->ShowRecentBrowseStock();
}

void KAVFingerboard::HideKeyboard()
{
    // A second call would otherwise slide the panel down by another full height.
    if (m_close)
        return;
    m_close = true;
    UIView::animateWithDuration(0.3, [this] {
        // Moves the panel down by its own height: y 320 with height 160 becomes 480.
        CGRect f = frame();
        setFrame(CGRectMake(0, f.origin.y + f.size.height, f.size.width, f.size.height));
    });
}

std::string KAVFingerboard::appendText(const std::string& text)
{
    // An unset buffer counts as empty, so the first call stores the text itself.
    m_tempString = m_tempString ? *m_tempString + text : text;
    return *m_tempString;
}

std::string KAVFingerboard::replaceLastText(const std::string& text)
{
    size_t length = utf16Length(text);
    // The new text overwrites as many UTF-16 units at the end as it has itself: "abcd" with "xy"
    // becomes "abxy". Text as long as the buffer or longer replaces it whole, as does a failed
    // replacement.
    if (m_tempString && !m_tempString->empty() && length < utf16Length(*m_tempString)) {
        size_t total = utf16Length(*m_tempString);
        m_tempString = utf16Replace(*m_tempString, total - length, length, text).value_or(text);
    } else {
        m_tempString = text;
    }
    return *m_tempString;
}
