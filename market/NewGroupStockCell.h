#pragma once
// One row of the group picker, 40 points high and as wide as the screen: the group's name as a button,
// a rename mark that turns the row into a name field with a confirm and a delete control, and the delete
// mark that the edit state shows. Main thread only.
#include "market/GroupStockCellDelegate.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"

#include <memory>

class UIButton;

class NewGroupStockCell : public UIView {
public:
    static constexpr double kHeight = 40;

    explicit NewGroupStockCell(const CGRect& frame);

    void setDelegate(std::weak_ptr<GroupStockCellDelegate> delegate) { m_delegate = std::move(delegate); }
    // YES shows the delete mark and control; the rename mark and control show either way.
    void setEditState(bool editing);
    bool isRenaming() const { return m_renaming; }

    void celllCenterAction(UIButton* sender);
    void celllLeftAction(UIButton* sender);
    // Enters rename mode.
    void celllRightAction(UIButton* sender);
    // Confirms a rename.
    void cellRightSaveButtonAction(UIButton* sender);
    void textFieldone(UIControl* sender);
    // Leaves rename mode; the title becomes the new name when one was given.
    void endRename(const std::optional<std::string>& newTitle);

    std::shared_ptr<UIButton> centerButton;
    std::shared_ptr<UIButton> leftButton;
    std::shared_ptr<UIButton> leftButtonAboveForDelete;
    std::shared_ptr<UITextField> middleField;
    std::shared_ptr<UIButton> rightButton;
    std::shared_ptr<UIButton> rightButtonAbove;
    std::shared_ptr<UIButton> rightSaveButton;
    std::shared_ptr<UIButton> rightButtonAboveForOk;

private:
    std::weak_ptr<GroupStockCellDelegate> m_delegate;
    bool m_renaming { false };
};
