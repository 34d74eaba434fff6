/*
 * Draws a centred row of page dots and turns a tap beside the current dot into a step of one page.
 * The current page and the page drawn as lit are held apart, so with deferred display a tap moves
 * the first while the second waits for updateCurrentPageDisplay or setCurrentPage.
 */
#include "platform/ui/UIPageControl.h"

#include "platform/graphics/CGContext.h"

#include <algorithm>

UIPageControl::UIPageControl()
    : UIPageControl(CGRectZero)
{
}

UIPageControl::UIPageControl(const CGRect& frame)
    : UIControl(frame)
{
}

void UIPageControl::setNumberOfPages(int pages)
{
    m_numberOfPages = std::max(0, pages);
    // Clamps the current page to the new count: going from 5 pages to 2 moves page 4 to page 1.
    setCurrentPage(m_currentPage);
    setNeedsDisplay();
}

void UIPageControl::setCurrentPage(int page)
{
    // The inner max keeps the upper bound at 0 when there are no pages, as clamp needs a range
    // that is not reversed.
    m_currentPage = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
    m_displayedPage = m_currentPage;
    setNeedsDisplay();
}

void UIPageControl::updateCurrentPageDisplay()
{
    m_displayedPage = m_currentPage;
    setNeedsDisplay();
}

CGSize UIPageControl::sizeForNumberOfPages(int pages) const
{
    return CGSizeMake(std::max(0, pages) * kDotPitch, kHeight);
}

CGRect UIPageControl::dotRect(int page) const
{
    double width = m_numberOfPages * kDotPitch;
    // In a width of 100, 3 pages take 48, so the row starts at 26 and dot 0, centred in its pitch,
    // at 30.5.
    double x = (bounds().size.width - width) / 2 + page * kDotPitch + (kDotPitch - kDotSize) / 2;
    return CGRectMake(x, (bounds().size.height - kDotSize) / 2, kDotSize, kDotSize);
}

void UIPageControl::drawRect(CGContext& context)
{
    if (isShowingNothing())
        return;
    for (int page = 0; page < m_numberOfPages; ++page) {
        bool current = page == m_displayedPage;
        context.setFillColor(current ? m_currentTint.value_or(UIColor::whiteColor()) : m_pageTint.value_or(UIColor::colorWithWhite(1, 0.35)));
        context.fillEllipseInRect(dotRect(page));
    }
}

std::shared_ptr<UIView> UIPageControl::hitTest(CGPoint point, UIEvent* event)
{
    if (isShowingNothing())
        return nullptr;
    return UIControl::hitTest(point, event);
}

void UIPageControl::endTrackingWithTouch(UITouch* touch, UIEvent*)
{
    if (!touch || m_numberOfPages == 0 || !CGRectContainsPoint(bounds(), touch->locationInView(this)))
        return;
    double x = touch->locationInView(this).x;
    double middle = CGRectGetMidX(dotRect(m_currentPage));
    int page = std::clamp(x > middle ? m_currentPage + 1 : m_currentPage - 1, 0, m_numberOfPages - 1);
    // At either end the clamp gives the same page back, and no event is sent.
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    if (!m_defersDisplay)
        m_displayedPage = page;
    setNeedsDisplay();
    // Holds the control alive while the actions run, as one of them may drop the last other
    // reference.
    auto keep = weak_from_this().lock();
    sendActionsForControlEvents(UIControlEventValueChanged);
}
