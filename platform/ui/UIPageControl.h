#pragma once
// A row of dots, one per page, the current one lit. A tap right of the current dot moves to the next
// page and one left of it to the page before, sending UIControlEventValueChanged; a control with one
// page hides itself when asked to. Main thread only.
#include "platform/ui/UIControl.h"

#include <optional>

class UIPageControl : public UIControl {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotPitch = 16;
    static constexpr double kHeight = 37;

    UIPageControl();
    explicit UIPageControl(const CGRect& frame);

    int numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_currentPage; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool on) { m_hidesForSinglePage = on; setNeedsDisplay(); }
    // When on, a tap changes currentPage but the dots keep showing the old page until updateCurrentPageDisplay.
    bool defersCurrentPageDisplay() const { return m_defersDisplay; }
    void setDefersCurrentPageDisplay(bool on) { m_defersDisplay = on; }
    void updateCurrentPageDisplay();

    const std::optional<UIColor>& pageIndicatorTintColor() const { return m_pageTint; }
    void setPageIndicatorTintColor(std::optional<UIColor> color) { m_pageTint = std::move(color); setNeedsDisplay(); }
    const std::optional<UIColor>& currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(std::optional<UIColor> color) { m_currentTint = std::move(color); setNeedsDisplay(); }

    // Whether nothing shows (one page or none, with hidesForSinglePage).
    bool isShowingNothing() const { return m_hidesForSinglePage && m_numberOfPages <= 1; }
    CGSize sizeForNumberOfPages(int pages) const;
    // The dot of a page, in this view's coordinates.
    CGRect dotRect(int page) const;

    void drawRect(CGContext& context) override;
    CGSize sizeThatFits(CGSize) const override { return sizeForNumberOfPages(m_numberOfPages); }
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

private:
    int m_numberOfPages { 0 };
    int m_currentPage { 0 };
    int m_displayedPage { 0 };
    bool m_hidesForSinglePage { false };
    bool m_defersDisplay { false };
    std::optional<UIColor> m_pageTint;
    std::optional<UIColor> m_currentTint;
};
