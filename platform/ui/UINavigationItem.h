#pragma once
// What the navigation bar shows while its controller is on top: a title or a title view, the left and
// right bar button items, and the back button that the next screen shows for it.
#include "platform/ui/UIBarButtonItem.h"

#include <memory>
#include <string>
#include <vector>

class UINavigationItem {
public:
    using Items = std::vector<std::shared_ptr<UIBarButtonItem>>;

    UINavigationItem() = default;
    explicit UINavigationItem(std::string title) : m_title(std::move(title)) { }

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; changed(); }
    const std::shared_ptr<UIView>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<UIView> view) { m_titleView = std::move(view); changed(); }

    std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front(); }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
    const Items& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(Items items, bool animated = false) { m_left = std::move(items); changed(); }
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front(); }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
    // Ordered from the right edge inwards, as on the platform.
    const Items& rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(Items items, bool animated = false) { m_right = std::move(items); changed(); }

    const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { m_back = std::move(item); changed(); }
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false) { m_hidesBackButton = hides; changed(); }
    bool leftItemsSupplementBackButton() const { return m_leftItemsSupplementBackButton; }
    void setLeftItemsSupplementBackButton(bool on) { m_leftItemsSupplementBackButton = on; changed(); }

    // Counts changes, so the bar showing the item knows to lay itself out again.
    uint64_t generation() const { return m_generation; }
    // The bar showing this item, told of every change (set and cleared by the bar).
    void setObserver(UIView* bar) { m_observer = bar; }
    UIView* observer() const { return m_observer; }

private:
    void changed();

    std::string m_title;
    std::shared_ptr<UIView> m_titleView;
    Items m_left;
    Items m_right;
    std::shared_ptr<UIBarButtonItem> m_back;
    bool m_hidesBackButton { false };
    bool m_leftItemsSupplementBackButton { false };
    uint64_t m_generation { 0 };
    UIView* m_observer { nullptr };
};
