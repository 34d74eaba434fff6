#pragma once
// A row of the older group picker, 290 x 40: the group's name on a white title, with delete and rename
// controls that the edit state shows. Main thread only.
#include "market/GroupStockCellDelegate.h"
#include "platform/ui/UIView.h"

#include <memory>

class UIButton;

class GroupStockCell : public UIView {
public:
    explicit GroupStockCell(const CGRect& frame);

    void setDelegate(std::weak_ptr<GroupStockCellDelegate> delegate) { m_delegate = std::move(delegate); }
    // YES shows the delete and rename controls, NO hides both.
    void setEditState(bool editing);

    void celllCenterAction(UIButton* sender);
    void celllLeftAction(UIButton* sender);
    void celllRightAction(UIButton* sender);

    std::shared_ptr<UIButton> centerButton;
    std::shared_ptr<UIButton> leftButton;
    std::shared_ptr<UIButton> rightButton;

private:
    std::weak_ptr<GroupStockCellDelegate> m_delegate;
};
