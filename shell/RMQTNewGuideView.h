#pragma once
// The full-screen first-use overlay that points at a control: one guide picture between dark filler
// bands (pictures "01"-"05"), or one picture filling the overlay (any other name). A tap removes it and
// then runs the next-step callback; the bottom-right corner button runs the dismiss callback and then
// removes it. Main thread only.
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIButton;

class RMQTNewGuideView : public UIView, public UIGestureRecognizerDelegate {
public:
    // The top band of the banded pictures; nothing for pictures that fill the overlay.
    static std::optional<double> bandHeightForImage(const std::string& name);

    // The platform's initWithFrame:withImage:withTap:.
    RMQTNewGuideView(const CGRect& frame, const std::string& imageName, int taps);

    // Shows a guide of the screen's size with the picture, going on after `taps` taps: a tap runs `next`,
    // the close button ends the guide (the application's guide number becomes 0). Every screen's guide
    // is made here, so each dims the whole screen whatever the size of the screen's own view.
    static void showOverScreen(const std::string& imageName, int taps, std::function<void()> next);

    // Adds the overlay to the application's window, above everything.
    void show();
    void clickNext(UIGestureRecognizer* gesture);
    void clickDismiss(UIButton* button);
    void dismissSelf();
    void setImageView(const std::string& name);
    // A touch on the corner button belongs to the button, not to the tap.
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

    const std::function<void()>& clickNextBlock() const { return m_clickNextBlock; }
    void setClickNextBlock(std::function<void()> block) { m_clickNextBlock = std::move(block); }
    const std::function<void()>& clickDismissBlock() const { return m_clickDismissBlock; }
    void setClickDismissBlock(std::function<void()> block) { m_clickDismissBlock = std::move(block); }
    const std::shared_ptr<UIButton>& dismissButton() const { return m_dismissButton; }

private:
    std::function<void()> m_clickNextBlock;
    std::function<void()> m_clickDismissBlock;
    std::shared_ptr<UIButton> m_dismissButton;
    std::shared_ptr<UIGestureRecognizer> m_tap;
};
