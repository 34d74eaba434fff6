#pragma once
// The spinning activity indicator: twelve spokes drawn in the style's colour while it animates (hidden when
// stopped unless told otherwise). The stand-in draws the spokes still; the window host redraws it as it is.
// Main thread only.
#include "platform/ui/UIView.h"

enum class UIActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class UIActivityIndicatorView : public UIView {
public:
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void drawRect(CGContext& context) override;

private:
    UIActivityIndicatorViewStyle m_style;
    bool m_animating { false };
    bool m_hidesWhenStopped { true };
};
