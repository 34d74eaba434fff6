#pragma once
// A tappable control with a title, a picture and a background picture for each state (normal,
// highlighted, disabled, selected, and their combinations); a state without its own value shows the
// normal one. Custom buttons show exactly what they are given; system buttons draw their title in the
// tint colour and dim it while pressed. The picture sits left of the title, the pair centred within the
// content insets; image and title insets move each by half their difference, and the picture is kept
// inside the content less its image insets (shrunk to fit when they leave less room than it needs).
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIControl.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class UILabel;
class UIImageView;

enum class UIButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5, RoundedRect = System };

class UIButton : public UIControl {
public:
    explicit UIButton(UIButtonType type = UIButtonType::Custom);
    explicit UIButton(const CGRect& frame, UIButtonType type = UIButtonType::Custom);
    // The platform's buttonWithType:.
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    UIButtonType buttonType() const { return m_type; }

    void setTitle(const std::string& title, unsigned state);
    void setTitleColor(const UIColor& color, unsigned state);
    void setTitleShadowColor(const UIColor& color, unsigned state);
    void setImage(std::shared_ptr<UIImage> image, unsigned state);
    void setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state);
    void setAttributedTitle(std::optional<NSAttributedString> title, unsigned state);

    // The value set for that state, or else the normal state's.
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<UIColor> titleColorForState(unsigned state) const;
    std::shared_ptr<UIImage> imageForState(unsigned state) const;
    std::shared_ptr<UIImage> backgroundImageForState(unsigned state) const;

    // What the current state shows.
    std::string currentTitle() const;
    UIColor currentTitleColor() const;
    std::shared_ptr<UIImage> currentImage() const;
    std::shared_ptr<UIImage> currentBackgroundImage() const;
    std::optional<NSAttributedString> currentAttributedTitle() const;

    // The label and picture views (font, alignment and line settings go through the label).
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UIImageView> imageView();

    UIEdgeInsets contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(UIEdgeInsets insets) { m_contentEdgeInsets = insets; setNeedsLayout(); }
    UIEdgeInsets titleEdgeInsets() const { return m_titleEdgeInsets; }
    void setTitleEdgeInsets(UIEdgeInsets insets) { m_titleEdgeInsets = insets; setNeedsLayout(); }
    UIEdgeInsets imageEdgeInsets() const { return m_imageEdgeInsets; }
    void setImageEdgeInsets(UIEdgeInsets insets) { m_imageEdgeInsets = insets; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return m_adjustsImageWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool on) { m_adjustsImageWhenHighlighted = on; setNeedsDisplay(); }
    bool adjustsImageWhenDisabled() const { return m_adjustsImageWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool on) { m_adjustsImageWhenDisabled = on; setNeedsDisplay(); }
    bool showsTouchWhenHighlighted() const { return m_showsTouchWhenHighlighted; }
    void setShowsTouchWhenHighlighted(bool on) { m_showsTouchWhenHighlighted = on; }

    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    void tintColorDidChange() override { refreshContent(); }
    void drawRect(CGContext& context) override;

protected:
    void stateDidChange() override;

private:
    template<typename T> static const T* lookup(const std::map<unsigned, T>& values, unsigned state);
    // The value set for exactly that state.
    template<typename T> static const T* exact(const std::map<unsigned, T>& values, unsigned state);
    void refreshContent();
    CGSize titleSize() const;

    UIButtonType m_type;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, UIColor> m_titleColors;
    std::map<unsigned, UIColor> m_titleShadowColors;
    std::map<unsigned, std::shared_ptr<UIImage>> m_images;
    std::map<unsigned, std::shared_ptr<UIImage>> m_backgroundImages;
    std::map<unsigned, NSAttributedString> m_attributedTitles;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_imageView;
    UIEdgeInsets m_contentEdgeInsets;
    UIEdgeInsets m_titleEdgeInsets;
    UIEdgeInsets m_imageEdgeInsets;
    bool m_adjustsImageWhenHighlighted { true };
    bool m_adjustsImageWhenDisabled { true };
    bool m_showsTouchWhenHighlighted { false };
};
