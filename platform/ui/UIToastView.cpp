/*
 * Builds a rounded box around a label and runs it through a short life over another view. The
 * constructor measures the text and sizes the box from it; showText then places it, fades it in
 * and queues the fade-out, whose completion removes it. After showText the superview holds the
 * toast, while the queued steps hold weak references, so removing it early simply makes them do
 * nothing.
 */
#include "platform/ui/UIToastView.h"

#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr double kPaddingX = 12;
constexpr double kPaddingY = 8;
}

UIToastView::UIToastView(const std::string& text, const UIColor& background)
    : m_label(std::make_shared<UILabel>())
{
    m_label->setText(text);
    m_label->setFont(UIFont::systemFontOfSize(14));
    m_label->setTextColor(UIColor::whiteColor());
    m_label->setTextAlignment(NSTextAlignmentCenter);
    m_label->setBackgroundColor(UIColor::clearColor());
    // The very wide limit leaves room for the text on one line. A label of 100 x 17 gives a box of
    // 124 x 33.
    CGSize size = m_label->sizeThatFits(CGSize { 10000, 100 });
    setFrame(CGRectMake(0, 0, size.width + 2 * kPaddingX, size.height + 2 * kPaddingY));
    m_label->setFrame(CGRectMake(kPaddingX, kPaddingY, size.width, size.height));
    setBackgroundColor(background);
    layer().setCornerRadius(5);
    // Hit testing skips a view without interaction, so touches go to what lies beneath the toast.
    setUserInteractionEnabled(false);
    addSubview(m_label);
}

const std::string& UIToastView::text() const { return m_label->text(); }

std::shared_ptr<UIToastView> UIToastView::showText(const std::string& text, const UIColor& background,
    const std::shared_ptr<UIView>& view, double heightFraction)
{
    if (!view)
        return nullptr;
    auto toast = std::make_shared<UIToastView>(text, background);
    CGRect bounds = view->bounds();
    CGRect frame = toast->frame();
    // The bounds origin is added so that the toast lands in the visible part of a scrolled view.
    // In a view of 320 x 480 at fraction 0.8, a box of 120 x 40 goes to x 100, y 384 - 20 = 364.
    frame.origin.x = bounds.origin.x + (bounds.size.width - frame.size.width) / 2;
    frame.origin.y = bounds.origin.y + bounds.size.height * heightFraction - frame.size.height / 2;
    toast->setFrame(frame);
    // Fully clear before it is added, so that the fade has 0 to start from.
    toast->setAlpha(0);
    view->addSubview(toast);
    UIView::animateWithDuration(kFadeInSeconds, [&toast] { toast->setAlpha(1); });
    // The fade-out starts when the shown time is over (a block's values apply at once, so it cannot be
    // queued as a delayed animation without hiding the toast early).
    std::weak_ptr<UIToastView> weak = toast;
    PerformRequest::performAfterDelay(weak, kShownSeconds, [weak] {
        auto shown = weak.lock();
        if (!shown)
            return;
        UIView::animateWithDuration(kFadeOutSeconds, [&shown] { shown->setAlpha(0); }, [weak](bool) {
            // The completion flag is ignored: the toast leaves its superview whether or not the
            // fade ran to its end.
            if (auto gone = weak.lock())
                gone->removeFromSuperview();
        });
    });
    return toast;
}
