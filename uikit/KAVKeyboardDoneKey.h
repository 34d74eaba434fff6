#pragma once
// The "完成" key that forms put over the empty bottom-left key of the number pad, which has no return
// key of its own: a clear button with a bold black title, made once, laid on the frontmost window (the
// keyboard's while it shows) and taken off again. Its action is the owner's. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIControl.h"

#include <memory>

class UIButton;

class KAVKeyboardDoneKey {
public:
    explicit KAVKeyboardDoneKey(UIControl::Action action);

    // Puts the key at the frame (window coordinates) on the frontmost visible window.
    void showAt(const CGRect& frame);
    void remove();
    bool isShown() const;
    const std::shared_ptr<UIButton>& button() const { return m_button; }

private:
    std::shared_ptr<UIButton> m_button;
};
