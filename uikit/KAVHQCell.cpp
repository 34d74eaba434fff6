/*
 * Lays out a table row's views in columns of given widths. loadItems swaps the views, keeps the
 * widths and requests a layout; layoutSubviews then places everything once and sets m_isLayoutOK.
 * Later passes return early, so a change of the row's size moves nothing until loadItems runs
 * again.
 */
#include "uikit/KAVHQCell.h"

#include "platform/ui/UIButton.h"

#include <algorithm>
#include <cmath>

KAVHQCell::KAVHQCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
}

KAVHQCell::KAVHQCell(const CGRect& frame, std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier))
    , m_isLayoutOK(true)
{
    setFrame(frame);
}

void KAVHQCell::loadItems(const std::vector<std::shared_ptr<UIView>>& items, const std::vector<double>& widthArray)
{
    // The list is read afresh on each turn because removing a view changes it.
    while (!contentView()->subviews().empty()) {
        auto last = contentView()->subviews().back();
        last->removeFromSuperview();
    }
    m_widthArray = widthArray;
    size_t count = std::min(items.size(), widthArray.size());
    for (size_t i = 0; i < count; ++i)
        contentView()->addSubview(items[i]);
    m_isLayoutOK = false;
    setNeedsLayout();
}

void KAVHQCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    auto& views = contentView()->subviews();
    if (m_isLayoutOK || views.empty() || m_widthArray.empty())
        return;
    CGRect b = contentView()->bounds();
    // Single precision, as the row's arithmetic has always been.
    size_t count = std::min(m_widthArray.size(), views.size());
    float used = 0;
    for (size_t i = 0; i < count; ++i)
        used += static_cast<float>(m_widthArray[i]);
    // For a width of 320 and columns of 100, 80 and 60, spare is 64 and each gap 21.33, so columns
    // start at 8, 129 and 230. Widths that exceed the room make the gap negative and the columns
    // overlap.
    float spare = static_cast<float>(b.size.width - 16) - used;
    float gap = spare / static_cast<float>(views.size());
    float x = static_cast<float>(b.origin.x + 8);
    for (size_t i = 0; i < count; ++i) {
        auto& view = views[i];
        float w = static_cast<float>(m_widthArray[i]);
        CGRect f = view->frame();
        float y = std::floor(static_cast<float>(b.origin.y + (b.size.height - f.size.height) * 0.5f));
        if (dynamic_cast<UIButton*>(view.get()))
            view->setFrame(CGRectMake(std::floor(x + (w - static_cast<float>(f.size.width)) * 0.5f), y, f.size.width, f.size.height));
        else
            view->setFrame(CGRectMake(std::floor(x), y, std::floor(w), f.size.height));
        x += w + gap;
    }
    m_isLayoutOK = true;
}
