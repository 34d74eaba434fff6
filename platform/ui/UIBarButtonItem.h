#pragma once
// An item of a navigation bar or toolbar: a custom view, a title or picture with a target-action, or a
// space. The bar builds the button that shows a title or picture; a custom view is shown as it is.
#include "platform/graphics/UIImage.h"
#include "platform/ui/TargetAction.h"
#include "platform/ui/UIView.h"

#include <memory>
#include <string>

enum class UIBarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

enum class UIBarButtonSystemItem {
    Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action, Organize,
    Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind, FastForward, Undo, Redo,
};

class UIButton;

class UIBarButtonItem {
public:
    using Action = TargetAction<UIBarButtonItem>;

    UIBarButtonItem() = default;
    explicit UIBarButtonItem(std::shared_ptr<UIView> customView);
    UIBarButtonItem(const std::string& title, UIBarButtonItemStyle style, Action action = {});
    UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action = {});
    UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action = {});

    const std::shared_ptr<UIView>& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<UIView> view) { m_customView = std::move(view); changed(); }
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; changed(); }
    const std::shared_ptr<UIImage>& image() const { return m_image; }
    void setImage(std::shared_ptr<UIImage> image) { m_image = std::move(image); changed(); }
    UIBarButtonItemStyle style() const { return m_style; }
    void setStyle(UIBarButtonItemStyle style) { m_style = style; }
    bool isSystemItem() const { return m_isSystemItem; }
    UIBarButtonSystemItem systemItem() const { return m_systemItem; }
    // Width of a fixed space (may be negative, pulling the next item outwards); 0 means "as wide as needed".
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; changed(); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; changed(); }
    const std::optional<UIColor>& tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<UIColor> color) { m_tintColor = std::move(color); changed(); }

    void setAction(Action action) { m_action = std::move(action); }
    const Action& action() const { return m_action; }
    // Sends the action to the target, as a tap on the item does.
    void performAction();

    bool isSpace() const { return m_isSystemItem && (m_systemItem == UIBarButtonSystemItem::FixedSpace || m_systemItem == UIBarButtonSystemItem::FlexibleSpace); }
    // The text a system item shows.
    std::string displayTitle() const;
    // The button a bar shows for a titled, pictured or system item, sending the item's action when tapped.
    static std::shared_ptr<UIButton> makeButton(const std::shared_ptr<UIBarButtonItem>& item, const UIColor& tint);

private:
    void changed() { UIView::noteDisplayChange(); }

    std::shared_ptr<UIView> m_customView;
    std::string m_title;
    std::shared_ptr<UIImage> m_image;
    UIBarButtonItemStyle m_style { UIBarButtonItemStyle::Plain };
    bool m_isSystemItem { false };
    UIBarButtonSystemItem m_systemItem { UIBarButtonSystemItem::Done };
    double m_width { 0 };
    int m_tag { 0 };
    bool m_enabled { true };
    std::optional<UIColor> m_tintColor;
    Action m_action;
};
