/*
 * Wraps an inner text field in a control that makes room at its right end for a unit text and,
 * while edited, for a 完成 key. The control is the inner field's delegate: editing events arrive
 * here, move the key where needed and are passed on to the form's delegate, which is held weakly
 * and may be absent. Starting to edit narrows the field by the key's width plus 2, and
 * detachReturnKey gives the same amount back. The return key, the 完成 key and a change landing
 * exactly on the maximum length all ask the field to end editing.
 */
#include "uikit/KAVTextField.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

KAVTextField::KAVTextField(const CGRect& frame, size_t length, const std::string& hoderText, UIKeyboardType keyBoardType)
    : UIView(frame)
{
    CGRect area = CGRectMake(0, 0, frame.size.width, frame.size.height);
    // Added before the field and so lying beneath it; the unit can be seen only because setUnit
    // narrows the field, whose background is opaque white.
    m_uinit = std::make_shared<UILabel>(area);
    m_uinit->setTextAlignment(NSTextAlignmentRight);
    m_uinit->setBackgroundColor(UIColor::clearColor());
    m_uinit->setHidden(true);
    addSubview(m_uinit);

    m_maxLength = length;

    m_field = std::make_shared<UITextField>(area);
    // The text starts 5 points in from the border.
    m_field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 5, frame.size.height)));
    m_field->setLeftViewMode(UITextFieldViewMode::Always);
    m_field->layer().setBorderWidth(0.5);
    m_field->layer().setBorderColor(UIColor::grayColor());
    m_field->layer().setCornerRadius(1);
    m_field->setBackgroundColor(UIColor::whiteColor());
    m_field->setFont(UIFont::systemFontOfSize(16));
    m_field->setKeyboardType(keyBoardType);
    m_field->setReturnKeyType(UIReturnKeyType::Done);
    m_field->setPlaceholder(hoderText);
    m_field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    m_field->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    // The delegate link lives exactly as long as this control.
    m_field->setDelegate(std::shared_ptr<UITextFieldDelegate>(lifetimeToken().lock(), static_cast<UITextFieldDelegate*>(this)));
    addSubview(m_field);

    double h = frame.size.height;
    m_returnKey = UIButton::buttonWithType(UIButtonType::System);
    // Sized from the control's height: a control 40 high gets a key 60 wide. The key has no
    // superview yet; textFieldShouldBeginEditing adds it.
    m_returnKey->setFrame(CGRectMake(0, 0, 1.5 * h, h));
    m_returnKey->setTitle("完成", UIControlStateNormal);
    m_returnKey->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    m_returnKey->addTarget(this, &KAVTextField::didOk, UIControlEventTouchUpInside);
    m_returnKey->setHidden(true);
}

KAVTextField::~KAVTextField()
{
    // Nobody is told of an editing that ends because the form is going away.
    m_field->setDelegate({});
    if (m_field->isFirstResponder())
        m_field->endEditing(true);
}

std::shared_ptr<KAVTextField> KAVTextField::TextFieldWithFrame(const CGRect& frame, size_t length, const std::string& hoderText,
    UIKeyboardType keyBoardType)
{
    return std::make_shared<KAVTextField>(frame, length, hoderText, keyBoardType);
}

// Text and looks --------------------------------------------------------------------------------------

void KAVTextField::setText(const std::string& text)
{
    m_field->setText(text);
}

std::string KAVTextField::getText()
{
    // Only the space character is trimmed, and the field keeps the trimmed text.
    const std::string text = m_field->text();
    // For two spaces, "ab" and one space, first is 2 and the last non-space is 3, so the length is
    // 3 - 2 + 1 = 2. Text made only of spaces finds no first character and becomes empty.
    const size_t first = text.find_first_not_of(' ');
    const std::string trimmed = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (trimmed != text)
        m_field->setText(trimmed);
    return m_field->text();
}

void KAVTextField::setPlaceHolder(const std::string& text)
{
    m_field->setPlaceholder(text);
}

std::string KAVTextField::getPlaceHolder() const
{
    return m_field->placeholder();
}

void KAVTextField::setFont(const UIFont& font)
{
    m_field->setFont(font);
}

UIFont KAVTextField::getFont() const
{
    return m_field->font();
}

void KAVTextField::setTextColor(const UIColor& color)
{
    m_field->setTextColor(color);
}

UIColor KAVTextField::getTextColor() const
{
    return m_field->textColor();
}

void KAVTextField::setSecureTextEntry(bool secure)
{
    m_field->setSecureTextEntry(secure);
}

bool KAVTextField::getSecureTextEntry() const
{
    return m_field->isSecureTextEntry();
}

void KAVTextField::setkeyBoardType(UIKeyboardType type)
{
    m_field->setKeyboardType(type);
}

void KAVTextField::setEnable(bool enabled)
{
    m_field->setEnabled(enabled);
}

bool KAVTextField::getEnable() const
{
    return m_field->isEnabled();
}

bool KAVTextField::becomeFirstResponder()
{
    return m_field->becomeFirstResponder();
}

bool KAVTextField::resignFirstResponder()
{
    return m_field->resignFirstResponder();
}

bool KAVTextField::isFirstResponder() const
{
    return m_field->isFirstResponder();
}

// Layout ----------------------------------------------------------------------------------------------

bool KAVTextField::returnKeyShown() const
{
    return !m_returnKey->isHidden();
}

bool KAVTextField::unitShown() const
{
    return !m_uinit->isHidden();
}

void KAVTextField::setUnit(const std::string& unit)
{
    // While the key is shown, the field's width already leaves room for it. Setting the width from
    // the bounds here would lose that, and detachReturnKey would then widen the field too far.
    if (returnKeyShown())
        return;
    // In a control 200 wide, a unit measuring 14 leaves the field 200 - 14 - 2 = 184. The label
    // gets the same font below, so the measured width fits what is drawn.
    double u = TextLayout::sizeOfText(unit, m_field->font()).width;
    CGRect b = bounds();
    m_field->setFrame(CGRectMake(b.origin.x, b.origin.y, b.size.width - u - 2, b.size.height));
    m_uinit->setText(unit);
    m_uinit->setFont(m_field->font());
    m_uinit->setHidden(false);
}

void KAVTextField::setFrame(const CGRect& frame)
{
    UIView::setFrame(frame);
    if (!m_field)
        return;
    // The unit label spans the control so its right-aligned text stays at the right end.
    m_uinit->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    if (unitShown()) {
        setUnit(m_uinit->text());
        return;
    }
    CGRect f = m_field->frame();
    double width = frame.size.width;
    // The amount taken off must match what detachReturnKey adds back, or the field would end up
    // with the wrong width after editing.
    if (returnKeyShown())
        width -= m_returnKey->frame().size.width + 2;
    m_field->setFrame(CGRectMake(f.origin.x, f.origin.y, width, frame.size.height));
}

void KAVTextField::detachReturnKey()
{
    // One end of editing can come through here several times, from the return, should-end and
    // did-end callbacks. The superview test lets only the first call give the room back.
    if (!m_returnKey->superview())
        return;
    m_returnKey->removeFromSuperview();
    m_returnKey->setHidden(true);
    CGRect f = m_field->frame();
    f.size.width += m_returnKey->frame().size.width + 2;
    m_field->setFrame(f);
}

// Editing ---------------------------------------------------------------------------------------------

bool KAVTextField::textFieldShouldBeginEditing(UITextField&)
{
    // The key is placed before the delegate answers; after a refusal it is already there, and the
    // field must not lose its room a second time.
    if (!m_returnKey->superview()) {
        // In a control 200 wide and 40 high without a unit, the key is 60 wide: the field shrinks
        // to 138 and the key starts at 140, ending at 200.
        CGRect f = m_field->frame();
        CGRect key = m_returnKey->frame();
        f.size.width -= key.size.width + 2;
        m_field->setFrame(f);
        m_returnKey->setFrame(CGRectMake(f.origin.x + f.size.width + 2, 0, key.size.width, key.size.height));
        m_returnKey->setHidden(false);
        addSubview(m_returnKey);
    }
    auto d = fieldDelegate();
    // Without a delegate, editing may begin.
    return d ? d->myTextFieldWillShowKeyboard(*this) : true;
}

void KAVTextField::textFieldDidBeginEditing(UITextField&)
{
    if (auto d = fieldDelegate())
        d->myTextFieldDidShowKeyboard(*this);
}

bool KAVTextField::textFieldShouldEndEditing(UITextField&)
{
    // The key goes before the delegate is asked, so the delegate sees the field at its full width
    // again.
    detachReturnKey();
    auto d = fieldDelegate();
    return d ? d->myTextFieldWillHideKeyboard(*this) : true;
}

void KAVTextField::textFieldDidEndEditing(UITextField&)
{
    // An end the field was not asked about (a page left, a forced end) still leaves it idle, key away.
    detachReturnKey();
    if (auto d = fieldDelegate())
        d->myTextFieldDidHideKeyboard(*this);
}

bool KAVTextField::textFieldShouldReturn(UITextField&)
{
    // The delegate's callback may drop the last reference to this control; holding one here keeps
    // m_field usable for the resign that follows.
    auto keep = sharedAs<KAVTextField>();
    detachReturnKey();
    if (auto d = fieldDelegate())
        d->myTextFieldReturn(*this);
    // Resigning comes after the delegate has heard of the return, so myTextFieldReturn arrives
    // before the callbacks for the end of editing.
    m_field->resignFirstResponder();
    return true;
}

void KAVTextField::didOk()
{
    // Takes the same path as the keyboard's return key, so the delegate cannot tell the two apart.
    textFieldShouldReturn(*m_field);
}

bool KAVTextField::textFieldShouldClear(UITextField&)
{
    // The delegate is only informed; its callback returns nothing, so it cannot stop the clearing.
    if (auto d = fieldDelegate())
        d->myTextFieldShouldClear(*this);
    return true;
}

bool KAVTextField::shouldChangeCharactersInRange(UITextField&, NSRange range, const std::string& replacement)
{
    // Both the delegate calls and the end of editing can release the control, so a reference is
    // held until the method returns.
    auto keep = sharedAs<KAVTextField>();
    // The range counts UTF-16 units, not the bytes of the std::string. When the replacement yields
    // no value, the current text stands in.
    std::string text = utf16Replace(m_field->text(), range.location, range.length, replacement).value_or(m_field->text());
    // Tests for equality, not for a limit: with a maximum of 6, typing the sixth character ends
    // editing, while a paste taking the text from 5 to 8 goes through as an ordinary change.
    if (utf16Length(text) != m_maxLength) {
        if (auto d = fieldDelegate())
            d->myTextField(*this, text);
        return true;
    }
    // The change has not been applied yet, so the text is stored before resigning; the
    // end-of-editing callbacks then find it complete.
    m_field->setText(text);
    m_field->resignFirstResponder();
    // Passing a size_t picks the overload for reaching the maximum; the string passed above picks
    // the one for an ordinary change.
    if (auto d = fieldDelegate())
        d->myTextField(*this, m_maxLength);
    // The new text is in the field already; had editing not ended, letting the change through would
    // put it in twice.
    return !m_field->isEditing();
}
