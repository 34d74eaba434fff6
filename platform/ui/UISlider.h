#pragma once
// A value between a minimum and a maximum chosen by dragging a round knob along a track, the part
// left of the knob in the tint colour. A drag sends UIControlEventValueChanged as the value moves
// (or once at the end when not continuous); setValue in code sends nothing. Main thread only.
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIControl.h"

#include <memory>
#include <optional>

class UISlider : public UIControl {
public:
    static constexpr double kHeight = 31;
    static constexpr double kThumbSize = 28;

    UISlider();
    explicit UISlider(const CGRect& frame);

    float value() const { return m_value; }
    // Clamped to the range.
    void setValue(float value, bool animated = false);
    float minimumValue() const { return m_minimumValue; }
    void setMinimumValue(float value);
    float maximumValue() const { return m_maximumValue; }
    void setMaximumValue(float value);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool on) { m_continuous = on; }

    const std::optional<UIColor>& minimumTrackTintColor() const { return m_minimumTrackTint; }
    void setMinimumTrackTintColor(std::optional<UIColor> color) { m_minimumTrackTint = std::move(color); setNeedsDisplay(); }
    const std::optional<UIColor>& maximumTrackTintColor() const { return m_maximumTrackTint; }
    void setMaximumTrackTintColor(std::optional<UIColor> color) { m_maximumTrackTint = std::move(color); setNeedsDisplay(); }
    const std::optional<UIColor>& thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(std::optional<UIColor> color) { m_thumbTint = std::move(color); setNeedsDisplay(); }
    // A picture for the knob (the normal state's is used in every state).
    void setThumbImage(std::shared_ptr<UIImage> image, unsigned state);

    // Where the knob is drawn for the current value, in this view's coordinates.
    CGRect thumbRect() const;

    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(bounds().size.width, kHeight); }
    void tintColorDidChange() override { setNeedsDisplay(); }
    bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

private:
    CGSize thumbSize() const;
    void moveTo(CGPoint point);

    float m_value { 0 };
    float m_minimumValue { 0 };
    float m_maximumValue { 1 };
    bool m_continuous { true };
    std::optional<UIColor> m_minimumTrackTint;
    std::optional<UIColor> m_maximumTrackTint;
    std::optional<UIColor> m_thumbTint;
    std::shared_ptr<UIImage> m_thumbImage;
    // Set while the knob follows a finger: where on the knob the finger took it.
    bool m_dragging { false };
    double m_grabOffset { 0 };
    float m_valueAtGrab { 0 };
};
