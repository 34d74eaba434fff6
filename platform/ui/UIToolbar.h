#pragma once
// The 44-point bar of buttons, usually at the bottom of a screen or above a picker: its items laid out
// left to right, flexible spaces sharing what width is left, fixed spaces as wide as they say, titled
// and system items as buttons in the tint colour, custom views as they are. Main thread only.
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <optional>
#include <vector>

class UIToolbar : public UIView {
public:
    static constexpr double kHeight = 44;

    UIToolbar();
    explicit UIToolbar(const CGRect& frame);

    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);

    UIBarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(UIBarStyle style) { m_barStyle = style; setNeedsLayout(); setNeedsDisplay(); }
    const std::optional<UIColor>& barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<UIColor> color) { m_barTintColor = std::move(color); setNeedsDisplay(); }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on) { m_translucent = on; setNeedsDisplay(); }
    const std::shared_ptr<UIImage>& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { m_backgroundImage = std::move(image); setNeedsDisplay(); }

    // The view showing an item now (its custom view or the button built for it); null for spaces.
    std::shared_ptr<UIView> viewForItem(const UIBarButtonItem& item) const;

    void layoutSubviews() override;
    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width, kHeight); }
    void tintColorDidChange() override { rebuildButtons(); }

private:
    void rebuildButtons();

    std::vector<std::shared_ptr<UIBarButtonItem>> m_items;
    // The view of each item, in the same order; null for spaces.
    std::vector<std::shared_ptr<UIView>> m_views;
    UIBarStyle m_barStyle { UIBarStyle::Default };
    std::optional<UIColor> m_barTintColor;
    bool m_translucent { true };
    std::shared_ptr<UIImage> m_backgroundImage;
};
