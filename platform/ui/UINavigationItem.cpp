/*
 * Setting a single bar button replaces that side's whole list, null leaving it empty; each change
 * raises the generation count and asks the observing bar for layout.
 */
#include "platform/ui/UINavigationItem.h"

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool)
{
    m_left.clear();
    if (item)
        m_left.push_back(std::move(item));
    changed();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool)
{
    m_right.clear();
    if (item)
        m_right.push_back(std::move(item));
    changed();
}

void UINavigationItem::changed()
{
    ++m_generation;
    if (m_observer)
        m_observer->setNeedsLayout();
    UIView::noteDisplayChange();
}
