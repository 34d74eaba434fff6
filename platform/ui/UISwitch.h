#pragma once
// The on/off switch (51 x 31 points): a rounded track, green when on, with a white knob. A tap flips
// it and sends UIControlEventValueChanged; setOn in code sends nothing. Main thread only.
#include "platform/ui/UIControl.h"

#include <optional>

class UISwitch : public UIControl {
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;

    UISwitch();
    // The size is always the switch's own; only the origin is taken.
    explicit UISwitch(const CGRect& frame);

    bool isOn() const { return m_on; }
    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);

    const std::optional<UIColor>& onTintColor() const { return m_onTintColor; }
    void setOnTintColor(std::optional<UIColor> color) { m_onTintColor = std::move(color); setNeedsDisplay(); }
    const std::optional<UIColor>& thumbTintColor() const { return m_thumbTintColor; }
    void setThumbTintColor(std::optional<UIColor> color) { m_thumbTintColor = std::move(color); setNeedsDisplay(); }

    void setFrame(const CGRect& frame) override;
    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize) const override { return CGSizeMake(kWidth, kHeight); }
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

private:
    bool m_on { false };
    std::optional<UIColor> m_onTintColor;
    std::optional<UIColor> m_thumbTintColor;
};
