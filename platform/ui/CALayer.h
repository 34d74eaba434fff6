#pragma once
// The drawing properties of a view that live on its layer: rounded corners, border, shadow and clipping.
// Every view has exactly one; it belongs to the view and changes redraw it.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/CATransition.h"

#include <cstdint>
#include <map>

#include <optional>

class UIView;

class CALayer {
public:
    explicit CALayer(UIView* view) : m_view(view) { }
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    // Transitions under a key (a newer one under the same key replaces the older, which stops unfinished).
    void addAnimation(const CATransition& transition, const std::string& key);
    // A property animation under a key (a newer one under the same key replaces the older).
    void addAnimation(const CABasicAnimation& animation, const std::string& key);
    // Also ends the view's property animations, showing its model values.
    void removeAllAnimations();
    // The property animations still running, by key.
    const std::map<std::string, CABasicAnimation>& basicAnimations() const { return m_basicAnimations; }
    // The transitions still running, by key.
    const std::map<std::string, CATransition>& animations() const { return m_animations; }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; changed(); }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; changed(); }
    // Black by default, as on the platform.
    const UIColor& borderColor() const { return m_borderColor; }
    void setBorderColor(const UIColor& color) { m_borderColor = color; changed(); }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; changed(); }

    // A shadow is drawn only when its opacity is above 0.
    const UIColor& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const UIColor& color) { m_shadowColor = color; changed(); }
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity) { m_shadowOpacity = opacity; changed(); }
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize offset) { m_shadowOffset = offset; changed(); }
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius) { m_shadowRadius = radius; changed(); }

    UIView* delegateView() const { return m_view; }

private:
    void changed();

    UIView* m_view;
    double m_cornerRadius { 0 };
    double m_borderWidth { 0 };
    UIColor m_borderColor { UIColor::blackColor() };
    bool m_masksToBounds { false };
    UIColor m_shadowColor { UIColor::blackColor() };
    double m_shadowOpacity { 0 };
    CGSize m_shadowOffset { 0, -3 };
    double m_shadowRadius { 3 };
    std::map<std::string, CATransition> m_animations;
    std::map<std::string, CABasicAnimation> m_basicAnimations;
    std::map<std::string, uint64_t> m_animationSerials;
    uint64_t m_animationSerial { 0 };
};
