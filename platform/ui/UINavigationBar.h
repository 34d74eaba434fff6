#pragma once
// The 44-point bar at the top of a navigation stack: the top item's title (or title view) in the middle,
// its left items or the back button on the left, its right items on the right. Appearance values not set
// on a bar come from the shared appearance (UINavigationBar::appearance()).
#include "platform/graphics/NSAttributedString.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UIButton;
class UILabel;

enum class UIBarStyle { Default = 0, Black = 1 };

// What a navigation bar looks like; every value left empty falls back to the platform's look.
struct UINavigationBarAppearance {
    std::optional<std::shared_ptr<UIImage>> backgroundImage;
    std::optional<std::shared_ptr<UIImage>> shadowImage;
    std::optional<TextAttributes> titleTextAttributes;
    std::optional<UIColor> barTintColor;
    std::optional<UIColor> tintColor;
};

class UINavigationBar;

// Told of items pushed and popped on a bar that stands alone (not a navigation controller's).
class UINavigationBarDelegate {
public:
    virtual ~UINavigationBarDelegate() = default;
    virtual bool shouldPushItem(UINavigationBar& bar, UINavigationItem& item) { return true; }
    virtual void didPushItem(UINavigationBar& bar, UINavigationItem& item) { }
    virtual bool shouldPopItem(UINavigationBar& bar, UINavigationItem& item) { return true; }
    virtual void didPopItem(UINavigationBar& bar, UINavigationItem& item) { }
};

class UINavigationBar : public UIView {
public:
    static constexpr double kHeight = 44;

    UINavigationBar();
    explicit UINavigationBar(const CGRect& frame);
    ~UINavigationBar() override;

    // Values every bar uses unless it sets its own.
    static UINavigationBarAppearance& appearance();
    static void resetAppearanceForTesting();

    // The items, bottom to top; the last is shown.
    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated = false);
    std::shared_ptr<UINavigationItem> topItem() const { return m_items.empty() ? nullptr : m_items.back(); }
    std::shared_ptr<UINavigationItem> backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2]; }
    // Puts an item on top (unless the delegate refuses); its back button shows the item below.
    void pushNavigationItem(std::shared_ptr<UINavigationItem> item, bool animated);
    // Takes the top item off (unless the delegate refuses) and answers it; null when refused or empty.
    std::shared_ptr<UINavigationItem> popNavigationItemAnimated(bool animated);
    std::shared_ptr<UINavigationBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UINavigationBarDelegate> delegate) { m_delegate = std::move(delegate); }

    std::shared_ptr<UIImage> backgroundImage() const;
    // A picture behind the bar (for the default metrics); an opaque picture makes the bar opaque.
    void setBackgroundImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> shadowImage() const;
    void setShadowImage(std::shared_ptr<UIImage> image);
    TextAttributes titleTextAttributes() const;
    void setTitleTextAttributes(const TextAttributes& attributes);
    std::optional<UIColor> barTintColor() const;
    void setBarTintColor(std::optional<UIColor> color);
    UIColor barItemTintColor() const;
    UIBarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(UIBarStyle style) { m_barStyle = style; setNeedsLayout(); }
    // A translucent bar lets the content run under it; setting a background picture makes it opaque.
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    // How far above the bar its background reaches (under the status bar).
    double backgroundExtension() const { return m_backgroundExtension; }
    void setBackgroundExtension(double points) { m_backgroundExtension = points; setNeedsDisplay(); }

    // Called when the back button is tapped (the navigation controller pops); without it the bar pops its top item.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // What is shown now (for tests and the harness).
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIButton> backButton() const { return m_backButton; }

    void layoutSubviews() override;
    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width, kHeight); }

private:
    void rebuild();
    void observeItems(bool on);
    std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);

    std::vector<std::shared_ptr<UINavigationItem>> m_items;
    UINavigationBarAppearance m_own;
    UIBarStyle m_barStyle { UIBarStyle::Default };
    bool m_translucent { true };
    double m_backgroundExtension { 0 };
    std::function<void()> m_backAction;
    std::weak_ptr<UINavigationBarDelegate> m_delegate;

    // The views shown for the top item, rebuilt when it changes.
    std::vector<std::shared_ptr<UIView>> m_itemViews;
    std::vector<std::pair<std::shared_ptr<UIBarButtonItem>, std::shared_ptr<UIView>>> m_builtButtons;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIButton> m_backButton;
};
