/*
 * Builds a notice banner and drives its text with a repeating timer. Both show calls fill and
 * place the label, start the timer, then add the banner to the parent with a transition. A tick
 * moves the label one point left or, once the text has passed, puts it back at the right and
 * counts the pass. After the last pass the timer ends in closeMarquee, the same exit the close
 * button uses. Text, font and speed are read from the item on showing, so later changes to them
 * wait for the next show.
 */
#include "uikit/KAVMarquee.h"

#include "platform/foundation/NSTimer.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CATransition.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "uikit/KAVAnimation.h"

#include <cmath>

namespace {

const std::string kTransitionKey = "transitionViewAnimation";

std::shared_ptr<UIView> darkPanel(const CGRect& frame)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(UIColor::colorWithWhite(0.2));
    view->setOpaque(true);
    return view;
}

std::shared_ptr<UIButton> infoButton(const CGRect& frame)
{
    auto button = UIButton::buttonWithType(UIButtonType::InfoLight);
    button->setFrame(frame);
    return button;
}

}

KAVMarquee::KAVMarquee(std::shared_ptr<KAVMarqueeItem> item)
    : UIView(CGRectMake(0, 380, UIScreen::mainScreen().bounds().size.width, kHeight))
{
    bool detail = item && !item->detailRequest().empty();
    double textWidth = detail ? 266 : 286;
    double areaWidth = detail ? 257 : 277;

    auto background = std::make_shared<UIImageView>(CGRectMake(-3, 1, textWidth, 36));
    background->setImage(UIImage::imageNamed("mbg.png")->stretchableImageWithLeftCapWidth(2, 2));
    m_offContext = std::make_shared<UILabel>();
    m_offContext->setBackgroundColor(UIColor::clearColor());
    background->addSubview(m_offContext);
    // Subviews added later are drawn on top, so the panels must follow the background that holds
    // the label, or the text would run across the left edge and the buttons.
    addSubview(background);

    addSubview(darkPanel(CGRectMake(-1, 0, 4, kHeight)));

    m_contentView = std::make_shared<UIImageView>(CGRectMake(3, 1, areaWidth, 36));
    m_contentView->setImage(UIImage::imageNamed("kbg.png")->stretchableImageWithLeftCapWidth(3, 3));
    addSubview(m_contentView);

    auto panel = darkPanel(detail ? CGRectMake(260, 0, 60, kHeight) : CGRectMake(280, 0, 40, kHeight));
    m_closeButton = infoButton(detail ? CGRectMake(30, 4, 30, 30) : CGRectMake(5, 4, 30, 30));
    m_closeButton->setImage(UIImage::imageNamed("close.png"), UIControlStateNormal);
    m_closeButton->addTarget(this, &KAVMarquee::closeMarquee, UIControlEventTouchUpInside);
    panel->addSubview(m_closeButton);
    if (detail) {
        m_detailButton = infoButton(CGRectMake(0, 4, 30, 30));
        m_detailButton->addTarget(this, &KAVMarquee::detailMarquee, UIControlEventTouchUpInside);
        panel->addSubview(m_detailButton);
    }
    addSubview(panel);

    setBackgroundColor(UIColor::colorWithWhite(0.222, 0.9));
    // Comes last because the move empties the parameter, which the layout above depends on.
    m_msgInfo = std::move(item);
}

KAVMarquee::~KAVMarquee()
{
    if (m_timer)
        m_timer->invalidate();
}

bool KAVMarquee::isScrolling() const
{
    return m_timer && m_timer->isValid();
}

void KAVMarquee::prepareLabel()
{
    m_offContext->setText(m_msgInfo->marqueeTitle());
    m_offContext->setFont(m_msgInfo->titleFont());
    m_offContext->setTextColor(m_msgInfo->titleColor());
    // Measured last, since the fitting size depends on the text and font set above.
    m_offContext->sizeToFit();
}

void KAVMarquee::showInView(const std::shared_ptr<UIView>& parent, const std::string& animationSubtype)
{
    if (!m_msgInfo)
        return;
    prepareLabel();
    CGRect area = m_contentView->frame();
    CGRect label = m_offContext->frame();
    // Without a detail request the area ends at 280, so the label starts at x = 279; a label 21
    // high gets y = round(7.5) = 8.
    label.origin = CGPointMake(CGRectGetMaxX(area) - 1, std::round((area.size.height - label.size.height) / 2));
    m_offContext->setFrame(label);
    startScroll();
    show(parent, animationSubtype);
}

void KAVMarquee::showInViewStatic(const std::shared_ptr<UIView>& parent, const std::string& animationSubtype)
{
    if (!m_msgInfo)
        return;
    prepareLabel();
    m_offContext->setFrame(CGRectMake(5, 1, 277, 36));
    startScroll();
    show(parent, animationSubtype);
}

void KAVMarquee::startScroll()
{
    if (m_timer)
        m_timer->invalidate();
    // -1 marks an endless run, whose passes marqueeScrollWell does not count.
    m_counter = m_msgInfo->scrollTimes() == 0 ? -1 : 0;
    // The default speed of 20 gives a tick every 0.05 s; zero or less falls back to one tick a
    // second, which also avoids dividing by zero.
    double interval = m_msgInfo->scrollSpeed() > 0 ? 1.0 / m_msgInfo->scrollSpeed() : 1.0;
    // Bound to the banner's life: the timer never keeps a banner alive.
    m_timer = NSTimer::scheduledTimerWithTimeInterval(interval, lifetimeToken(), [this](NSTimer&) { marqueeScrollWell(); }, true);
}

void KAVMarquee::show(const std::shared_ptr<UIView>& parent, const std::string& subtype)
{
    if (!parent)
        return;
    CATransition transition = KAVAnimation::getAnimationWithDirect(subtype, 0.5);
    // This subtype docks the banner at the parent's bottom edge: in a parent 480 high, y becomes
    // 480 - 38 = 442. Otherwise it keeps its current y.
    if (subtype == kCATransitionFromTop) {
        CGRect f = frame();
        f.origin.y = CGRectGetMaxY(parent->bounds()) - kHeight;
        setFrame(f);
    }
    parent->addSubview(sharedAs<UIView>());
    layer().addAnimation(transition, kTransitionKey);
}

void KAVMarquee::marqueeScrollWell()
{
    CGRect label = m_offContext->frame();
    CGRect area = m_contentView->frame();
    // A label 100 wide that starts at 279 ends at 379 and has passed when its right end reaches 3:
    // 376 ticks move it, and the 377th puts it back.
    if (CGRectGetMaxX(label) > CGRectGetMinX(area)) {
        label.origin.x -= 1;
        m_offContext->setFrame(label);
        return;
    }
    // The text has passed: it comes in again from the right.
    label.origin.x = CGRectGetMaxX(area) - 1;
    m_offContext->setFrame(label);
    if (m_counter < 0)
        return;
    if (++m_counter == m_msgInfo->scrollTimes()) {
        m_counter = 0;
        closeMarquee();
    }
}

void KAVMarquee::closeMarquee()
{
    UIView* parent = superview();
    if (!parent)
        return;
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    // Judged by the banner's top edge: y = 380 in a parent 480 high is not less than 240, so it
    // leaves with the from-bottom subtype.
    bool upperHalf = frame().origin.y < CGRectGetMidY(parent->bounds());
    CATransition transition = KAVAnimation::getAnimationWithDirect(upperHalf ? kCATransitionFromTop : kCATransitionFromBottom, 0.3);
    setHidden(true);
    layer().addAnimation(transition, kTransitionKey);
    std::weak_ptr<UIView> weak = sharedAs<UIView>();
    // Removal waits 0.35 s so that the 0.3 s transition can finish. The weak pointer lets the
    // banner be freed in the meantime.
    NSTimer::scheduledTimerWithTimeInterval(0.35, [weak](NSTimer&) {
        if (auto self = weak.lock())
            self->removeFromSuperview();
    }, false);
}
