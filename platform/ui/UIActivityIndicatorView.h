#pragma once
// The spinning wheel of twelve spokes shown while something loads: large white, white or grey, or a
// colour of its own. Turns on the run loop's clock while animating; hidden while stopped unless told
// otherwise. It turns only while in a window. Main thread only.
#include "platform/ui/UIView.h"

#include <memory>
#include <optional>

class NSTimer;

enum class UIActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class UIActivityIndicatorView : public UIView {
public:
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);
    explicit UIActivityIndicatorView(const CGRect& frame);
    ~UIActivityIndicatorView() override;

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
    // Null: the style's colour.
    const std::optional<UIColor>& color() const { return m_color; }
    void setColor(std::optional<UIColor> color) { m_color = std::move(color); setNeedsDisplay(); }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool on);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    // The spoke drawn brightest now (0-11), moving on while animating.
    int phase() const { return m_phase; }

    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize) const override;
    void didMoveToWindow() override;

private:
    void turnWhileInWindow();

    UIActivityIndicatorViewStyle m_style { UIActivityIndicatorViewStyle::White };
    std::optional<UIColor> m_color;
    bool m_hidesWhenStopped { true };
    bool m_animating { false };
    int m_phase { 0 };
    std::shared_ptr<NSTimer> m_timer;
};
