/*
 * Builds the overlay, puts it on the application's window and takes it off again. The constructor
 * lays out the pictures, the corner button and the tap recognizer; showOverScreen then fills in
 * both callbacks and calls show, which sets the recognizer's delegate and adds the view.
 * showOverScreen keeps no reference of its own to the guide. Both ways out end in dismissSelf, but
 * they run their callback on different sides of the removal.
 */
#include "shell/RMQTNewGuideView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"

std::optional<double> RMQTNewGuideView::bandHeightForImage(const std::string& name)
{
    if (name == "01" || name == "02" || name == "04")
        return 20;
    if (name == "03" || name == "05")
        return 64;
    return std::nullopt;
}

RMQTNewGuideView::RMQTNewGuideView(const CGRect& frame, const std::string& imageName, int taps)
    : UIView(frame)
{
    // The pictures go in before the button, so the button lies above them and can receive its
    // touches.
    setImageView(imageName);
    m_dismissButton = std::make_shared<UIButton>(CGRectMake(frame.size.width - 120, frame.size.height - 60, 120, 60), UIButtonType::Custom);
    m_dismissButton->setBackgroundColor(UIColor::clearColor());
    m_dismissButton->addTarget(this, &RMQTNewGuideView::clickDismiss, UIControlEventTouchUpInside);
    addSubview(m_dismissButton);
    auto tap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &RMQTNewGuideView::clickNext));
    tap->setNumberOfTapsRequired(taps);
    addGestureRecognizer(tap);
    m_tap = tap;
}

bool RMQTNewGuideView::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch)
{
    // Without this refusal a press on the button could also count as a tap and run clickNext
    // besides clickDismiss.
    return !touch || touch->view() != m_dismissButton;
}

void RMQTNewGuideView::showOverScreen(const std::string& imageName, int taps, std::function<void()> next)
{
    auto guide = std::make_shared<RMQTNewGuideView>(UIScreen::mainScreen().bounds(), imageName, taps);
    guide->setClickNextBlock(std::move(next));
    guide->setClickDismissBlock([] {
        if (auto app = AppDelegate::shared())
            app->iNewGuideImage = 0;
    });
    guide->show();
}

void RMQTNewGuideView::show()
{
    // The delegate is this view, which exists as a shared object only once made.
    m_tap->setDelegate(sharedAs<UIGestureRecognizerDelegate>());
    auto app = AppDelegate::shared();
    if (app && app->window())
        app->window()->addSubview(sharedAs<UIView>());
}

void RMQTNewGuideView::setImageView(const std::string& name)
{
    double w = frame().size.width, h = frame().size.height;
    auto band = bandHeightForImage(name);
    auto picture = UIImage::imageNamed(name);
    if (!band) {
        auto whole = std::make_shared<UIImageView>(CGRectMake(0, 0, w, h));
        whole->setImage(picture);
        addSubview(whole);
        return;
    }
    double b = *band;
    // Gives the height at the overlay's width that keeps the picture's proportions: 640 x 960 on a
    // width of 320 gives 320 * 960 / 640 = 480. A missing picture or one of zero width gives 0
    // instead of a division by zero.
    auto aspectHeight = [w](const std::shared_ptr<UIImage>& image) {
        CGSize size = image ? image->size() : CGSizeMake(0, 0);
        return size.width > 0 ? w * size.height / size.width : 0.0;
    };
    double p = aspectHeight(picture);
    auto bottomImage = UIImage::imageNamed("newhere_button");
    double g = aspectHeight(bottomImage);
    auto filler = UIImage::imageNamed("newhere_black");

    auto top = std::make_shared<UIImageView>(CGRectMake(0, 0, w, b));
    top->setImage(filler);
    auto guide = std::make_shared<UIImageView>(CGRectMake(0, b, w, p));
    guide->setImage(picture);
    // Takes the height left between guide and button picture: with h 568, b 20, p 400 and g 60 it
    // starts at 420 and is 88 high, ending at 508, where the bottom picture begins.
    auto middle = std::make_shared<UIImageView>(CGRectMake(0, b + p, w, h - b - p - g));
    middle->setImage(filler);
    auto bottom = std::make_shared<UIImageView>(CGRectMake(0, h - g, w, g));
    bottom->setImage(bottomImage);
    addSubview(top);
    addSubview(guide);
    addSubview(middle);
    addSubview(bottom);
}

void RMQTNewGuideView::clickNext(UIGestureRecognizer*)
{
    // The removal may drop the last other reference to this view, and the callback member is still
    // read after it.
    auto keep = sharedAs<UIView>();
    dismissSelf();
    if (m_clickNextBlock)
        m_clickNextBlock();
}

void RMQTNewGuideView::clickDismiss(UIButton*)
{
    auto keep = sharedAs<UIView>();
    if (m_clickDismissBlock)
        m_clickDismissBlock();
    dismissSelf();
}

void RMQTNewGuideView::dismissSelf()
{
    removeFromSuperview();
}
