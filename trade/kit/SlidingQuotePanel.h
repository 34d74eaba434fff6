#pragma once
// The quote panel that slides in over the right part of a trade form: ten rows of 38 points, 卖⑤ … 卖①
// then 买① … 买⑤, each with its name, price and volume (white on dark grey, "--" until filled), and a
// handle on its left edge; every figure fits its column within the part that slides in, shrinking when
// long. It lives off the form's right edge and slides 225 points in and out; slid in, it keeps to the top
// of what shows of the form however the form scrolls. A tap on it hands the price of the row tapped to its
// owner, then slides it. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class UILabel;
class UIView;

class SlidingQuotePanel {
public:
    static constexpr double kRowHeight = 38;
    static constexpr double kSlide = 225;

    // Made inside `parent` (the form, a scroll view whose scrolling it follows) at x = `left` (the page's
    // width), `width` wide; `pricePicked` hears the price text of a tapped row (which may be "--").
    SlidingQuotePanel(UIView& parent, double left, double width, std::function<void(const std::string&)> pricePicked);
    ~SlidingQuotePanel();
    SlidingQuotePanel(const SlidingQuotePanel&) = delete;
    SlidingQuotePanel& operator=(const SlidingQuotePanel&) = delete;

    const std::shared_ptr<UIView>& view() const { return m_view; }
    bool isShowing() const { return m_showing; }
    // The window height below which the form shows (under the bars and title strips above it); without
    // it, the form's own top.
    void setVisibleTop(std::function<double()> visibleTop) { m_visibleTop = std::move(visibleTop); }
    // Brings the panel to the front and slides it in or back out in 0.5 s. Sliding in, it first moves down
    // the form to the top of what shows of it, so a scrolled or lifted form shows 卖⑤ too.
    void toggle();
    // Slid in, back to the top of what shows of the form, after the form moved on screen other than by its
    // scrolling (a page lifted for the keyboard, or let down).
    void keepInSight();
    // The tap at a point of the panel: the price of the row under it, then the slide.
    void tapAt(CGPoint point);
    // The price of the row at a point: the sell rows by y alone, 买① too, 买② … 买⑤ only right of the
    // handle; nothing between rows or outside them.
    std::optional<std::string> priceAt(CGPoint point) const;

    // Level 1-5 of a side: price and volume texts in the colour, each in the font its length takes.
    void setLevel(bool buy, int level, const std::string& price, const std::string& volume, const UIColor& color);
    // Every value back to "--" in white.
    void clear();
    // Labels of a side's level 1-5.
    const std::shared_ptr<UILabel>& priceLabel(bool buy, int level) const;
    const std::shared_ptr<UILabel>& volumeLabel(bool buy, int level) const;

    // Arial 15 centred for texts of fewer than 7 characters, Arial 13 left-aligned for longer ones.
    static void setLabelFont(UILabel& label);

private:
    class FormFollower;

    // Row 0-9 of the panel: 卖⑤ is row 0, 卖① row 4, 买① row 5, 买⑤ row 9.
    static int rowOf(bool buy, int level) { return buy ? 4 + level : 5 - level; }

    std::shared_ptr<UIView> m_view;
    std::function<double()> m_visibleTop;
    // Hears the form scroll, while the panel lives.
    std::shared_ptr<FormFollower> m_follower;
    double m_left { 0 };
    bool m_showing { false };
    std::array<std::shared_ptr<UILabel>, 10> m_prices;
    std::array<std::shared_ptr<UILabel>, 10> m_volumes;
    std::function<void(const std::string&)> m_pricePicked;
};
