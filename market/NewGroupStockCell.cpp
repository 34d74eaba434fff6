/*
 * A row for a stock group that can be picked, deleted or renamed in place. The pictures at its
 * ends ignore touches; wider clear buttons laid over them take the taps and pass them to the
 * weakly held delegate along with the row's tag. A rename starts at the right button, which swaps
 * the title for a text field and an OK button. The OK tap reports to the delegate, and endRename
 * returns the row to its plain look.
 */
#include "market/NewGroupStockCell.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

std::shared_ptr<UIButton> clearButton(const CGRect& frame)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(UIColor::clearColor());
    return button;
}

std::shared_ptr<UIButton> pictureButton(const CGRect& frame, const char* image)
{
    auto button = clearButton(frame);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}

}

NewGroupStockCell::NewGroupStockCell(const CGRect& frame)
    : UIView(frame)
{
    // The right-hand parts are placed from the screen's width, not from the frame passed in, so
    // the row has to span the screen. At a width of 375 the edit picture covers x 340 to 360 and
    // its tap area 325 to 375.
    const double w = UIScreen::mainScreen().bounds().size.width;
    const UIColor text = UIColor::rgb255(51, 51, 51);

    // Added first, so it lies under the views that follow. It spans nearly the whole row, and the
    // clear buttons at the ends take their taps from it while they are shown.
    centerButton = clearButton(CGRectMake(1, 0, w - 2, kHeight));
    centerButton->setTitleColor(text, UIControlStateNormal);
    centerButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    centerButton->addTarget(this, &NewGroupStockCell::celllCenterAction, UIControlEventTouchUpInside);
    addSubview(centerButton);

    leftButton = pictureButton(CGRectMake(8, 5, 30, 30), "group_delete.png");
    leftButton->setUserInteractionEnabled(false);
    addSubview(leftButton);
    leftButtonAboveForDelete = clearButton(CGRectMake(0, 0, 50, kHeight));
    leftButtonAboveForDelete->setHidden(true);
    leftButtonAboveForDelete->addTarget(this, &NewGroupStockCell::celllLeftAction, UIControlEventTouchUpInside);
    addSubview(leftButtonAboveForDelete);

    middleField = std::make_shared<UITextField>(CGRectMake(100, 10, 120, 20));
    middleField->setTextColor(text);
    middleField->setFont(UIFont::systemFontOfSize(17));
    middleField->setTextAlignment(NSTextAlignmentCenter);
    middleField->setBorderStyle(UITextBorderStyle::None);
    middleField->setBackgroundColor(UIColor::clearColor());
    middleField->setClearsOnBeginEditing(false);
    middleField->setHidden(true);
    // The keyboard's return key ends up in textFieldone, which just closes the keyboard. The name
    // is reported to the delegate by the OK button alone.
    middleField->addTarget(this, &NewGroupStockCell::textFieldone, UIControlEventEditingDidEndOnExit);
    addSubview(middleField);

    rightButton = pictureButton(CGRectMake(w - 35, 10, 20, 20), "popup_edit.png");
    rightButton->setUserInteractionEnabled(false);
    addSubview(rightButton);
    rightButtonAbove = clearButton(CGRectMake(w - 50, 0, 50, kHeight));
    rightButtonAbove->addTarget(this, &NewGroupStockCell::celllRightAction, UIControlEventTouchUpInside);
    addSubview(rightButtonAbove);

    rightSaveButton = clearButton(CGRectMake(w - 41, 5, 30, 30));
    rightSaveButton->setBackgroundColor(UIColor::rgb255(245, 245, 245));
    rightSaveButton->setBackgroundImage(UIImage::imageNamed("ok.png"), UIControlStateNormal);
    rightSaveButton->setUserInteractionEnabled(false);
    rightSaveButton->setHidden(true);
    addSubview(rightSaveButton);
    rightButtonAboveForOk = clearButton(CGRectMake(w - 50, 0, 50, kHeight));
    rightButtonAboveForOk->setHidden(true);
    rightButtonAboveForOk->addTarget(this, &NewGroupStockCell::cellRightSaveButtonAction, UIControlEventTouchUpInside);
    addSubview(rightButtonAboveForOk);
}

void NewGroupStockCell::setEditState(bool editing)
{
    // The delete picture and its tap area are switched together. A shown picture with a hidden tap
    // area would let the tap through to the title button below and select the row.
    leftButton->setHidden(!editing);
    leftButtonAboveForDelete->setHidden(!editing);
    rightButton->setHidden(false);
    rightButtonAbove->setHidden(false);
}

void NewGroupStockCell::celllCenterAction(UIButton*)
{
    // The delegate is locked for the length of the call, so it cannot vanish midway; if it is
    // already gone the tap does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->selectGroupStockCell(*this, tag());
}

void NewGroupStockCell::celllLeftAction(UIButton*)
{
    if (auto delegate = m_delegate.lock())
        delegate->deleteGroupStockCell(*this, tag());
}

void NewGroupStockCell::celllRightAction(UIButton*)
{
    m_renaming = true;
    // The members have different types, and the braced list needs a single one, hence the casts to
    // UIView. The delete pair is shown too, even if the row was not in its edit state.
    for (auto& shown : { std::static_pointer_cast<UIView>(middleField), std::static_pointer_cast<UIView>(rightSaveButton),
             std::static_pointer_cast<UIView>(rightButtonAboveForOk), std::static_pointer_cast<UIView>(leftButton),
             std::static_pointer_cast<UIView>(leftButtonAboveForDelete) })
        shown->setHidden(false);
    centerButton->setHidden(true);
    rightButton->setHidden(true);
    rightButtonAbove->setHidden(true);
    middleField->becomeFirstResponder();
    // The delegate is told last, when the field is already visible and has asked for the keyboard.
    // This method puts no text in the field.
    if (auto delegate = m_delegate.lock())
        delegate->NewrenameGroupStockCell(*this, tag());
}

void NewGroupStockCell::cellRightSaveButtonAction(UIButton*)
{
    // The rename stays open here: m_renaming remains true and the field and OK button stay up
    // until endRename is called. The OK tap area has the same frame as the edit one and was added
    // later, so it still gets the taps.
    rightButton->setHidden(false);
    rightButtonAbove->setHidden(false);
    if (auto delegate = m_delegate.lock())
        delegate->renameGroupStockCell(*this, tag());
}

void NewGroupStockCell::textFieldone(UIControl*)
{
    middleField->resignFirstResponder();
}

void NewGroupStockCell::endRename(const std::optional<std::string>& newTitle)
{
    m_renaming = false;
    // The delete pair is hidden as well, so a row still being edited needs setEditState(true)
    // afterwards to show it again.
    for (auto& hidden : { std::static_pointer_cast<UIView>(leftButton), std::static_pointer_cast<UIView>(leftButtonAboveForDelete),
             std::static_pointer_cast<UIView>(middleField), std::static_pointer_cast<UIView>(rightSaveButton),
             std::static_pointer_cast<UIView>(rightButtonAboveForOk) })
        hidden->setHidden(true);
    rightButton->setHidden(false);
    rightButtonAbove->setHidden(false);
    centerButton->setHidden(false);
    // Without a new title the old one stays, as after an abandoned rename. An empty string counts
    // as a title and replaces it.
    if (newTitle)
        centerButton->setTitle(*newTitle, UIControlStateNormal);
}
