#pragma once
// What a row of a group picker tells its picker; the arguments are the row and its tag. Both pickers'
// rows use it. Every operation does nothing unless overridden.
class UIView;

class GroupStockCellDelegate {
public:
    virtual ~GroupStockCellDelegate() = default;
    // The row's title was tapped.
    virtual void selectGroupStockCell(UIView& cell, int index) { }
    virtual void deleteGroupStockCell(UIView& cell, int index) { }
    // The new row: its rename was confirmed; the older row: its rename control was tapped.
    virtual void renameGroupStockCell(UIView& cell, int index) { }
    // A new row has just entered rename mode; the picker fills its field.
    virtual void NewrenameGroupStockCell(UIView& cell, int index) { }
};
