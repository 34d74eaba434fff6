#pragma once
// The bounce-in and fade-out of a modal panel: the panel grows from nothing past its size, shrinks a
// little below it and settles (0.2 + 0.15 + 0.15 seconds), and fades out in 0.15 seconds. The
// animation object holds its view; its delegate is not owned. Main thread only.
#include "platform/graphics/Geometry.h"

#include <memory>

class UIView;

class CustomizedAlertAnimationDelegate {
public:
    virtual ~CustomizedAlertAnimationDelegate() = default;
    // Sent as the last stage of the bounce starts.
    virtual void showCustomizedAlertAnimationIsOverWithUIView(UIView& view) = 0;
    // Sent when the fade has finished.
    virtual void dismissCustomizedAlertAnimationIsOverWithUIView(UIView& view) = 0;
};

class CustomizedAlertAnimation : public std::enable_shared_from_this<CustomizedAlertAnimation> {
public:
    static constexpr double kGrowDuration = 0.2;
    static constexpr double kShrinkDuration = 0.15;
    static constexpr double kSettleDuration = 0.15;
    static constexpr double kFadeDuration = 0.15;

    explicit CustomizedAlertAnimation(std::shared_ptr<UIView> view) : m_view(std::move(view)) { }
    static std::shared_ptr<CustomizedAlertAnimation> customizedAlertAnimationWithUIview(std::shared_ptr<UIView> view);

    // The rotation that matches the status bar's orientation.
    static CGAffineTransform transformForOrientation();
    static CGAffineTransform transformForOrientation(int statusBarOrientation);

    void showAlertAnimation();
    void firstBouncesDidStop();
    void secondBouncesDidStop();
    void dismissAlertAnimation();
    void dismissAlertAnimationDidStoped();

    const std::shared_ptr<UIView>& view() const { return m_view; }
    void setView(std::shared_ptr<UIView> view) { m_view = std::move(view); }
    std::shared_ptr<CustomizedAlertAnimationDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<CustomizedAlertAnimationDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    // Runs the stage on this object when the animation ends, unless the object is gone by then.
    void animate(double duration, const CGAffineTransform& target, void (CustomizedAlertAnimation::*next)());

    std::shared_ptr<UIView> m_view;
    std::weak_ptr<CustomizedAlertAnimationDelegate> m_delegate;
};
