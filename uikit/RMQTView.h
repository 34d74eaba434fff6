#pragma once
// The white content view that the base screen class puts into every screen, in which screens build their
// content. It scrolls only when a screen gives it a content size, and it reports touches that begin and
// end on it to an optional delegate (not owned) instead of passing them on. Main thread only.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"

#include <memory>

class RMQTViewDelegate {
public:
    virtual ~RMQTViewDelegate() = default;
    virtual void TouchBegin() { }
    virtual void TouchEnd() { }
};

class RMQTView : public UIScrollView {
public:
    explicit RMQTView(const CGRect& frame);

    // The touch-report delegate; it replaces the scroll view's delegate accessors in the screens' eyes.
    std::shared_ptr<RMQTViewDelegate> touchDelegate() const { return m_touchDelegate.lock(); }
    void setTouchDelegate(std::weak_ptr<RMQTViewDelegate> delegate) { m_touchDelegate = std::move(delegate); }

    const std::shared_ptr<UIImageView>& m_imageView() const { return _m_imageView; }
    void setM_imageView(std::shared_ptr<UIImageView> view) { _m_imageView = std::move(view); }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    std::weak_ptr<RMQTViewDelegate> m_touchDelegate;
    std::shared_ptr<UIImageView> _m_imageView;
};
