#pragma once
// What the older group picker tells its host. Every operation does nothing unless overridden.
#include <string>

class GroupStockViewDelegate {
public:
    virtual ~GroupStockViewDelegate() = default;
    virtual void youSelectedGroupKeyName(const std::string& key) { }
    virtual void youSelectedHold() { }
    // The close control outside edit mode.
    virtual void youSelectedClose() { }
    // The rename control of a row in edit mode; the row's group key.
    virtual void youRenameGroupKeyName(const std::string& key) { }
};
