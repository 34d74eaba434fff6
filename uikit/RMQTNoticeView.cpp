/*
 * Shows a panel in the middle of the top-most screen, with a dimming view under it. show picks the
 * host view and adds the panel; the rest happens in willMoveToSuperview, which adds the dimming,
 * centres the panel and starts the animation. The button leads through dismissAlert to
 * removeFromSuperview, which takes the dimming away, shrinks the panel and only then detaches it.
 * The panel's size comes from the screen width, its position from the host view.
 */
#include "uikit/RMQTNoticeView.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/CustomizedAlertAnimation.h"

namespace {

UIColor grey(double g)
{
    return UIColor::colorWithRed(g, g, g, 1);
}

}

RMQTNoticeView::RMQTNoticeView(const CGRect& frame)
    : UIView(frame)
{
}

// The panel is sw - 30 wide and sw high, though its own frame is set only when it is shown. On a
// screen 320 wide that is 290 x 320: the title takes 0 to 50, the text 65 to 245 and the button
// 260 to 320.
RMQTNoticeView::RMQTNoticeView(const std::string& contentText)
{
    double sw = UIScreen::mainScreen().bounds().size.width;
    layer().setCornerRadius(4);
    setBackgroundColor(UIColor::whiteColor());

    m_labelTitle = std::make_shared<UILabel>(CGRectMake(0, 0, sw - 30, 50));
    m_labelTitle->setFont(UIFont::systemFontOfSize(25));
    m_labelTitle->setTextColor(grey(0.2));
    m_labelTitle->setBackgroundColor(UIColor::clearColor());
    m_labelTitle->setTextAlignment(NSTextAlignmentCenter);
    m_labelTitle->setText("公 告");
    addSubview(m_labelTitle);

    auto line = std::make_shared<UIView>(CGRectMake(0, 50, sw - 30, 1));
    line->setBackgroundColor(grey(0.8));
    addSubview(line);

    m_textViewMsg = std::make_shared<UITextView>(CGRectMake(15, 65, sw - 60, sw - 140));
    m_textViewMsg->setEditable(false);
    m_textViewMsg->setTextAlignment(NSTextAlignmentLeft);
    m_textViewMsg->setTextColor(grey(0.4));
    m_textViewMsg->setBackgroundColor(UIColor::clearColor());
    m_textViewMsg->setFont(UIFont::systemFontOfSize(20));
    m_textViewMsg->setText(contentText);
    addSubview(m_textViewMsg);

    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, sw - 60, sw - 30, 60));
    button->setTitle("确 定", UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(25));
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("button_red_short"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("button_red_short_pressed"), UIControlStateHighlighted);
    button->addTarget(this, &RMQTNoticeView::dismissAlert, UIControlEventTouchUpInside);
    addSubview(button);

    // Only the margins flex, so the panel keeps its size and stays centred when its superview is
    // resized.
    setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin
        | UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    // The animation is given the pop-up once the pop-up is in a superview.
    m_animation = CustomizedAlertAnimation::customizedAlertAnimationWithUIview(nullptr);
}

std::shared_ptr<UIViewController> RMQTNoticeView::appRootViewController()
{
    auto window = UIApplication::sharedApplication().keyWindow();
    if (!window)
        return nullptr;
    auto top = window->rootViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void RMQTNoticeView::show()
{
    auto root = appRootViewController();
    auto self = sharedAs<RMQTNoticeView>();
    if (!root || !self)
        return;
    auto host = root->view();
    double sw = UIScreen::mainScreen().bounds().size.width;
    CGSize rs = host->bounds().size;
    // Above the upper edge: with sw 320 the panel reaches from y -350 to -30. Adding it runs
    // willMoveToSuperview, which replaces this frame with the centred one.
    setFrame(CGRectMake((rs.width - (sw - 30)) / 2, -30 - sw, sw - 30, sw));
    host->addSubview(self);
}

void RMQTNoticeView::willMoveToSuperview(UIView* newSuperview)
{
    if (newSuperview) {
        m_viewBackImage = std::make_shared<UIView>(newSuperview->bounds());
        m_viewBackImage->setBackgroundColor(UIColor::blackColor());
        m_viewBackImage->setAlpha(0.6);
        m_viewBackImage->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        // Goes in before the panel itself does, so the dimming lies below it.
        newSuperview->addSubview(m_viewBackImage);

        double sw = UIScreen::mainScreen().bounds().size.width;
        CGSize rs = newSuperview->bounds().size;
        setFrame(CGRectMake((rs.width - (sw - 30)) / 2, (rs.height - sw) / 2, sw - 30, sw));
        // m_animation is null for a view made from a frame and after a pop-up has closed. An
        // animation that already has a view keeps it.
        if (m_animation) {
            // The superview keeps the pop-up; the animation, which the pop-up owns, only points at it, so
            // a pop-up whose superview goes away is not kept alive by its own animation.
            if (!m_animation->view())
                m_animation->setView(std::shared_ptr<UIView>(std::shared_ptr<UIView>(), this));
            m_animation->showAlertAnimation();
        }
    }
    UIView::willMoveToSuperview(newSuperview);
}

void RMQTNoticeView::dismissAlert()
{
    removeFromSuperview();
}

void RMQTNoticeView::removeFromSuperview()
{
    if (m_viewBackImage) {
        m_viewBackImage->removeFromSuperview();
        m_viewBackImage = nullptr;
    }
    // Without a shared pointer nothing could hold the panel through the animation, so it is
    // detached at once.
    auto self = sharedAs<RMQTNoticeView>();
    if (!self) {
        UIView::removeFromSuperview();
        return;
    }
    // Both blocks hold self, so the panel lives until it has shrunk away even if its superview
    // lets go of it.
    UIView::animateWithDuration(kShrinkDuration, 0, UIViewAnimationOptionCurveEaseOut,
        [self] { self->setTransform(CGAffineTransformMakeScale(0.01, 0.01)); },
        [self](bool) {
            // The qualified call reaches the base class; a plain one would come back to this
            // method and start the shrinking again.
            self->UIView::removeFromSuperview();
            self->m_animation = nullptr;
        });
}
