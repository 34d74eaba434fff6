#pragma once
// A scroll view that asks its target to hide the keyboard when it is touched; the touch goes no further.
#include "platform/ui/UIScrollView.h"

class RMQTScrollViewTarget {
public:
    virtual ~RMQTScrollViewTarget() = default;
    virtual void HideKeyBoard() { }
};

class RMQTScrollView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;

    std::shared_ptr<RMQTScrollViewTarget> target() const { return m_target.lock(); }
    void setTarget(std::weak_ptr<RMQTScrollViewTarget> target) { m_target = std::move(target); }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

private:
    std::weak_ptr<RMQTScrollViewTarget> m_target;
};
