/*
 * Turns a list of bar items into views and spreads them along the bar. m_views runs parallel to
 * m_items, with null for spaces, and layout and lookup both rely on equal indexes. Setting items
 * or changing the tint rebuilds the views and marks the bar for layout; layoutSubviews then
 * positions them without changing their sizes. The background is painted separately in drawRect.
 */
#include "platform/ui/UIToolbar.h"

#include "platform/graphics/CGContext.h"
#include "platform/ui/UIButton.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kToolbarEdgeMargin = 16;
constexpr double kToolbarItemSpacing = 8;
}

UIToolbar::UIToolbar()
    : UIToolbar(CGRectMake(0, 0, 320, kHeight))
{
}

UIToolbar::UIToolbar(const CGRect& frame)
    : UIView(frame)
{
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
}

// The views are rebuilt at once whatever the second argument says. Items must not be null, since
// they are dereferenced while building and laying out.
void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool)
{
    m_items = std::move(items);
    rebuildButtons();
}

void UIToolbar::rebuildButtons()
{
    // Old views leave before new ones are added, so a custom view present in both lists is taken
    // out and put back.
    for (auto& view : m_views) {
        if (view)
            view->removeFromSuperview();
    }
    m_views.clear();
    // A black bar without a bar tint of its own gets white buttons, readable on the dark fill;
    // otherwise the inherited tint applies. The colour is fixed when a button is made, which is
    // why a tint change rebuilds them.
    UIColor tint = m_barStyle == UIBarStyle::Black && !m_barTintColor ? UIColor::whiteColor() : tintColor();
    for (auto& item : m_items) {
        std::shared_ptr<UIView> view;
        if (item->customView())
            view = item->customView();
        else if (!item->isSpace())
            view = UIBarButtonItem::makeButton(item, tint);
        if (view)
            addSubview(view);
        // Spaces add a null entry as well; leaving them out would shift the indexes.
        m_views.push_back(view);
    }
    setNeedsLayout();
}

std::shared_ptr<UIView> UIToolbar::viewForItem(const UIBarButtonItem& item) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Items are matched by identity, so an equal-looking copy is not found and gives null.
        if (m_items[i].get() == &item)
            return m_views[i];
    }
    return nullptr;
}

void UIToolbar::layoutSubviews()
{
    // First pass: everything of known width, including the gap before each item after the first.
    // For two 40-wide buttons around a flexible space in 320 that is 32 + 40 + 8 + 8 + 40 = 128.
    double width = bounds().size.width, height = bounds().size.height;
    double used = 2 * kToolbarEdgeMargin;
    int flexible = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        auto& item = *m_items[i];
        if (i > 0)
            used += kToolbarItemSpacing;
        if (item.isSystemItem() && item.systemItem() == UIBarButtonSystemItem::FlexibleSpace)
            ++flexible;
        else if (item.isSpace())
            used += item.width();
        else
            used += m_views[i]->bounds().size.width;
    }
    // In that example the single space takes 192, so the second button starts at 264 and ends at
    // 304, one margin from the edge. When the items are too wide the spaces shrink to zero and the
    // row runs on to the right.
    double stretch = flexible ? std::max(0.0, (width - used) / flexible) : 0;
    double x = kToolbarEdgeMargin;
    for (size_t i = 0; i < m_items.size(); ++i) {
        auto& item = *m_items[i];
        if (i > 0)
            x += kToolbarItemSpacing;
        if (item.isSystemItem() && item.systemItem() == UIBarButtonSystemItem::FlexibleSpace) {
            x += stretch;
            continue;
        }
        if (item.isSpace()) {
            x += item.width();
            continue;
        }
        auto& view = m_views[i];
        CGSize size = view->bounds().size;
        // Centred vertically and rounded to a whole point: a height of 30 in 44 gives y 7.
        view->setFrame(CGRectMake(x, std::round((height - size.height) / 2), size.width, size.height));
        x += size.width;
    }
}

void UIToolbar::drawRect(CGContext& context)
{
    if (m_backgroundImage) {
        m_backgroundImage->drawInRect(context, bounds());
    } else {
        // A bar tint is used as given; translucency affects just the two built-in fills.
        UIColor fill = m_barTintColor.value_or(m_barStyle == UIBarStyle::Black ? UIColor::colorWithWhite(0.1, m_translucent ? 0.9 : 1)
                                                                               : UIColor::colorWithWhite(0.97, m_translucent ? 0.94 : 1));
        context.setFillColor(fill);
        context.fillRect(bounds());
    }
    // The hairline along the top edge.
    context.setFillColor(UIColor::colorWithWhite(0, 0.3));
    context.fillRect(CGRectMake(0, 0, bounds().size.width, 0.5));
}
