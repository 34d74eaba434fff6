#include "trade/kit/SlidingQuotePanel.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIView.h"

#include <algorithm>

// Slid in, the panel goes with the top of what shows of the form as it scrolls: carried along with the
// content, 卖⑤ and the rows under it would slide under the bars above the form.
class SlidingQuotePanel::FormFollower : public UIScrollViewObserver {
public:
    explicit FormFollower(SlidingQuotePanel& panel) : m_panel(panel) { }
    void scrollViewContentOffsetChanged(UIScrollView&, CGPoint) override
    {
        m_panel.keepInSight();
    }

private:
    SlidingQuotePanel& m_panel;
};

namespace {

UIColor panelGrey() { return UIColor::rgb255(51, 51, 51); }

std::shared_ptr<UILabel> panelLabel(UIView& panel, const CGRect& frame, const std::string& text, const UIFont& font)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(panelGrey());
    panel.addSubview(label);
    return label;
}

}

SlidingQuotePanel::SlidingQuotePanel(UIView& parent, double left, double width, std::function<void(const std::string&)> pricePicked)
    : m_left(left)
    , m_pricePicked(std::move(pricePicked))
{
    static const char* const names[10] = { "卖⑤", "卖④", "卖③", "卖②", "卖①", "买①", "买②", "买③", "买④", "买⑤" };
    m_view = std::make_shared<UIView>(CGRectMake(left, 0, width, 10 * kRowHeight));
    m_view->setBackgroundColor(panelGrey());
    for (int row = 0; row < 10; ++row) {
        const double y = row * kRowHeight;
        panelLabel(*m_view, CGRectMake(30, y, 70, kRowHeight), names[row], UIFont::fontWithName("Helvetica-Bold", 15));
        m_prices[row] = panelLabel(*m_view, CGRectMake(100, y, 63, kRowHeight), "--", UIFont::fontWithName("Arial", 15));
        // Slid in, the panel shows only its first 225 points: the volume column ends there rather than
        // under the screen's edge.
        m_volumes[row] = panelLabel(*m_view, CGRectMake(163, y, std::min(77.0, kSlide - 163), kRowHeight), "--", UIFont::fontWithName("Arial", 15));
        // A long figure shrinks to fit its column rather than run out of it.
        m_prices[row]->setAdjustsFontSizeToFitWidth(true);
        m_volumes[row]->setAdjustsFontSizeToFitWidth(true);
    }
    auto handle = std::make_shared<UIImageView>(CGRectMake(0, 170, 30, 50));
    handle->setImage(UIImage::imageNamed("wudang"));
    m_view->addSubview(handle);
    parent.addSubview(m_view);
    if (auto* scroll = dynamic_cast<UIScrollView*>(&parent)) {
        m_follower = std::make_shared<FormFollower>(*this);
        scroll->addObserver(m_follower);
    }
}

SlidingQuotePanel::~SlidingQuotePanel() = default;

void SlidingQuotePanel::toggle()
{
    auto* parent = m_view->superview();
    if (parent)
        parent->bringSubviewToFront(m_view.get());
    m_showing = !m_showing;
    keepInSight();
    const double x = m_showing ? m_left - kSlide : m_left;
    auto view = m_view;
    UIView::animateWithDuration(0.5, [view, x] {
        CGRect frame = view->frame();
        frame.origin.x = x;
        view->setFrame(frame);
    });
}

void SlidingQuotePanel::keepInSight()
{
    auto* parent = m_view->superview();
    if (!m_showing || !parent)
        return;
    // The top of what shows of the form, in its own coordinates: its scrolled bounds, less what the bars
    // above cover; the panel stays within the form's content and the room the keyboard opens below it.
    const double visibleTop = m_visibleTop ? m_visibleTop() : 0;
    const double covered = parent->convertPointFromView(CGPointMake(0, visibleTop), nullptr).y;
    const double top = std::max(parent->bounds().origin.y, covered);
    auto* scroll = dynamic_cast<UIScrollView*>(parent);
    const double content = scroll ? std::max(scroll->contentSize().height + scroll->contentInset().bottom, parent->bounds().size.height)
                                  : parent->bounds().size.height;
    CGRect frame = m_view->frame();
    frame.origin.y = std::clamp(top, 0.0, std::max(0.0, content - frame.size.height));
    if (frame.origin.y != m_view->frame().origin.y)
        m_view->setFrame(frame);
}

void SlidingQuotePanel::tapAt(CGPoint point)
{
    if (auto price = priceAt(point); price && m_pricePicked)
        m_pricePicked(*price);
    toggle();
}

std::optional<std::string> SlidingQuotePanel::priceAt(CGPoint point) const
{
    // Bounds are exclusive: a tap on the line between two rows picks neither.
    for (int row = 0; row < 10; ++row) {
        const double top = row * kRowHeight;
        if (!(point.y > top && point.y < top + kRowHeight))
            continue;
        if (row >= 6 && !(point.x > 30.2))
            return std::nullopt;
        return m_prices[row]->text();
    }
    return std::nullopt;
}

void SlidingQuotePanel::setLevel(bool buy, int level, const std::string& price, const std::string& volume, const UIColor& color)
{
    if (level < 1 || level > 5)
        return;
    const int row = rowOf(buy, level);
    for (auto* label : { m_prices[row].get(), m_volumes[row].get() }) {
        label->setText(label == m_prices[row].get() ? price : volume);
        label->setTextColor(color);
        setLabelFont(*label);
    }
}

void SlidingQuotePanel::clear()
{
    for (int row = 0; row < 10; ++row) {
        for (auto* label : { m_prices[row].get(), m_volumes[row].get() }) {
            label->setText("--");
            label->setTextColor(UIColor::whiteColor());
        }
    }
}

const std::shared_ptr<UILabel>& SlidingQuotePanel::priceLabel(bool buy, int level) const { return m_prices[rowOf(buy, level)]; }

const std::shared_ptr<UILabel>& SlidingQuotePanel::volumeLabel(bool buy, int level) const { return m_volumes[rowOf(buy, level)]; }

void SlidingQuotePanel::setLabelFont(UILabel& label)
{
    const bool shortText = utf16Length(label.text()) < 7;
    label.setFont(UIFont::fontWithName("Arial", shortText ? 15 : 13));
    label.setTextAlignment(shortText ? NSTextAlignmentCenter : NSTextAlignmentLeft);
}
