#pragma once
// The announcement pop-up: a white panel titled "公 告" with a scrolling read-only text and a red
// "确 定" button, laid over a dimmed copy of the top-most screen. It bounces in when added and
// shrinks away when its button is tapped. The creator shows it and keeps no hold on it: the screen's
// view holds it until it has shrunk away. Main thread only.
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

class CustomizedAlertAnimation;
class UILabel;
class UITextView;
class UIViewController;

class RMQTNoticeView : public UIView {
public:
    static constexpr double kShrinkDuration = 0.2;

    // The plain view, nothing more.
    explicit RMQTNoticeView(const CGRect& frame);
    // The pop-up with the notice text (initWithcontentText:).
    explicit RMQTNoticeView(const std::string& contentText);

    // Adds the pop-up to the top-most screen, where it bounces in.
    void show();
    // The key window's root screen, followed through the screens it presents.
    static std::shared_ptr<UIViewController> appRootViewController();
    void willMoveToSuperview(UIView* newSuperview) override;
    // The action of "确 定".
    void dismissAlert();
    // Takes the dimming away at once, then shrinks the pop-up and takes it off the screen.
    void removeFromSuperview();

    const std::shared_ptr<CustomizedAlertAnimation>& animation() const { return m_animation; }
    void setAnimation(std::shared_ptr<CustomizedAlertAnimation> animation) { m_animation = std::move(animation); }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_labelTitle; }
    const std::shared_ptr<UITextView>& textView() const { return m_textViewMsg; }
    const std::shared_ptr<UIView>& dimmingView() const { return m_viewBackImage; }

private:
    std::shared_ptr<UILabel> m_labelTitle;
    std::shared_ptr<UITextView> m_textViewMsg;
    std::shared_ptr<UIView> m_viewBackImage;
    std::shared_ptr<CustomizedAlertAnimation> m_animation;
};
