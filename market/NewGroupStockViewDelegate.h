#pragma once
// What the group picker tells its host. Every operation does nothing unless overridden; answersGroupKeyName
// tells the picker whether the host takes a picked group at all.
#include <string>

class NewGroupStockViewDelegate {
public:
    virtual ~NewGroupStockViewDelegate() = default;
    // Whether the host answers NewyouSelectedGroupKeyName.
    virtual bool answersGroupKeyName() const { return true; }
    // A group was picked, or one was deleted ("your stocks"); the picker has stored the key already.
    virtual void NewyouSelectedGroupKeyName(const std::string& key) { }
    virtual void NewyouSelectedHold() { }
    // Declared for hosts; the picker never sends these.
    virtual void NewyouSelectedClose() { }
    virtual void NewyouRenameGroupKeyName(const std::string& key) { }
};
