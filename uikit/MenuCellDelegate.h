#pragma once
// What a menu row tells its owner when it is tapped.
class MenukCell;

class MenuCellDelegate {
public:
    virtual ~MenuCellDelegate() = default;
    virtual void selectMenuCell(MenukCell& cell) { }
};
