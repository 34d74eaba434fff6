/*
 * Stacks three buttons in one row and passes each tap to the delegate, with the row itself and its
 * tag. The tag is the only thing that tells the delegate which group is meant, so it has to be set
 * before the row can be tapped.
 */
#include "market/GroupStockCell.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"

GroupStockCell::GroupStockCell(const CGRect& frame)
    : UIView(frame)
{
    centerButton = UIButton::buttonWithType(UIButtonType::Custom);
    centerButton->setFrame(CGRectMake(1, 0, 288, 40));
    centerButton->setBackgroundColor(UIColor::clearColor());
    centerButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    centerButton->addTarget(this, &GroupStockCell::celllCenterAction, UIControlEventTouchUpInside);
    // Added first, so that the side buttons lie over it: they cover x 5 to 45 and 240 to 280 of
    // its 1 to 289 and take the taps there.
    addSubview(centerButton);

    leftButton = UIButton::buttonWithType(UIButtonType::Custom);
    leftButton->setFrame(CGRectMake(5, 0, 40, 40));
    leftButton->setImage(UIImage::imageNamed("group_delete.png"), UIControlStateNormal);
    leftButton->addTarget(this, &GroupStockCell::celllLeftAction, UIControlEventTouchUpInside);
    addSubview(leftButton);

    rightButton = UIButton::buttonWithType(UIButtonType::Custom);
    rightButton->setFrame(CGRectMake(240, 0, 40, 40));
    rightButton->setImage(UIImage::imageNamed("popup_edit.png"), UIControlStateNormal);
    rightButton->addTarget(this, &GroupStockCell::celllRightAction, UIControlEventTouchUpInside);
    addSubview(rightButton);
}

// The constructor leaves both controls showing, so a new row needs this call to start without
// them.
void GroupStockCell::setEditState(bool editing)
{
    leftButton->setHidden(!editing);
    rightButton->setHidden(!editing);
}

void GroupStockCell::celllCenterAction(UIButton*)
{
    if (auto delegate = m_delegate.lock())
        delegate->selectGroupStockCell(*this, tag());
}

void GroupStockCell::celllLeftAction(UIButton*)
{
    // The picker answers a delete by taking out all its rows, this one too, so nothing here
    // touches the row after the call.
    if (auto delegate = m_delegate.lock())
        delegate->deleteGroupStockCell(*this, tag());
}

void GroupStockCell::celllRightAction(UIButton*)
{
    if (auto delegate = m_delegate.lock())
        delegate->renameGroupStockCell(*this, tag());
}
