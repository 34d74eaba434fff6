#pragma once
// What a form learns from its text field with unit label; every operation is optional.
#include <cstddef>
#include <string>

class KAVTextField;

class KAVTextFieldDelegate {
public:
    virtual ~KAVTextFieldDelegate() = default;
    // Editing is about to begin (the 完成 key already placed); NO keeps it from beginning.
    virtual bool myTextFieldWillShowKeyboard(KAVTextField& field) { return true; }
    virtual void myTextFieldDidShowKeyboard(KAVTextField& field) { }
    // Editing is about to end (the 完成 key already removed); NO keeps it going.
    virtual bool myTextFieldWillHideKeyboard(KAVTextField& field) { return true; }
    virtual void myTextFieldDidHideKeyboard(KAVTextField& field) { }
    // reachMax: a change made the text exactly the maximum length; editing has ended.
    virtual void myTextField(KAVTextField& field, size_t reachMax) { }
    // willChangeText: any other change, with the text it will give.
    virtual void myTextField(KAVTextField& field, const std::string& willChangeText) { }
    virtual void myTextFieldShouldClear(KAVTextField& field) { }
    // The return key or the 完成 key.
    virtual void myTextFieldReturn(KAVTextField& field) { }
};
