/*
 * Builds and runs a modal box in its own window. setDelegate stores the texts and sizes the panel,
 * then show assembles the views and hands the panel to an animation object. A tap on a standard
 * button goes to the delegate first and then into dismiss, which starts the fade. The animation
 * calls back when the fade ends, and that callback drops the alert's reference to itself and tells
 * the delegate.
 */
#include "uikit/CustomeAlertView.h"

#include "network/KAVUserDefoult.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <cstdlib>

namespace {

CGRect screenBounds()
{
    return UIScreen::mainScreen().bounds();
}

}

// The parts are created here but not joined until createView, so a caller can replace the content
// view or backdrop before show. The panel is 10 points wider than the alert, 5 on each side: on a
// screen 320 wide it starts at x = 15 and is 290 wide.
CustomeAlertView::CustomeAlertView()
    : UIWindow(screenBounds())
{
    CGRect screen = screenBounds();
    double sw = screen.size.width, sh = screen.size.height;
    double w = m_alertWidth, h = m_alertHeigh;
    setBackgroundColor(UIColor::clearColor());
    setWindowLevel(UIWindowLevelNormal);

    m_myView = std::make_shared<UIView>(CGRectMake((sw - w) / 2 - 5, (sh - h) / 2, w + 10, h));

    m_myViewBackImage = std::make_shared<UIImageView>(CGRectMake(5, 0, w, h));
    m_myViewBackImage->setImage(UIImage::imageNamed("alertBackgroundBig"));
    // Nothing in this class unhides the picture; a caller does that through myViewBackImage().
    m_myViewBackImage->setHidden(true);

    m_myContentView = std::make_shared<UIView>(CGRectMake(0, 0, w + 10, h));
    m_myContentView->setBackgroundColor(UIColor::clearColor());

    m_myBackgroundView = std::make_shared<UIView>(screen);
    m_myBackgroundView->setBackgroundColor(UIColor::blackColor());
    m_myBackgroundView->setAlpha(0.4);

    // One screen arms this for the very next box (a tap beside its list must reach it), whoever creates it.
    KAVUserDefoult& settings = KAVUserDefoult::standerDefoult();
    if (settings.getBoolForKey(kHiddenButtonKey)) {
        m_hiddenButton = UIButton::buttonWithType(UIButtonType::Custom);
        m_hiddenButton->setBackgroundColor(UIColor::clearColor());
        CGSize backdrop = m_myBackgroundView->bounds().size;
        m_hiddenButton->setFrame(CGRectMake(0, 0, backdrop.width, backdrop.height));
        m_hiddenButton->addTarget(this, &CustomeAlertView::pressHideButton, UIControlEventTouchUpInside);
        // Index 0 puts the button at the bottom, so whatever createView adds later lies above it
        // and gets its own taps.
        m_myView->insertSubview(m_hiddenButton, 0);
        settings.setBool(false, kHiddenButtonKey);
        settings.saveToFile();
    }
}

CustomeAlertView::~CustomeAlertView()
{
    // The animation is shared and can outlive the alert, so its link back is cut.
    if (m_animation)
        m_animation->setDelegate({});
}

int CustomeAlertView::panelHeightForType(int type)
{
    switch (type) {
    case 1:
        return 170;
    case 2:
        return 220;
    case 4:
        return 140;
    default:
        return 250;
    }
}

// Call this before show: createView reads the texts and the height once, and later changes do not
// rebuild labels or buttons that already exist.
void CustomeAlertView::setDelegate(std::weak_ptr<CustomeAlertViewDelegate> delegate, std::optional<std::string> title,
    std::optional<std::string> message, std::optional<std::string> cancelButton, std::optional<std::string> otherButton,
    int type)
{
    m_delegate = std::move(delegate);
    m_myTitle = std::move(title);
    m_myMessage = std::move(message);
    m_myStrCancel = std::move(cancelButton);
    m_myStrOther = std::move(otherButton);
    m_myType = type;
    m_alertHeigh = panelHeightForType(type);
    reSetViewFrame();
}

void CustomeAlertView::reSetViewFrame()
{
    CGRect screen = screenBounds();
    double w = m_alertWidth, h = m_alertHeigh;
    m_myView->setFrame(CGRectMake((screen.size.width - w) / 2 - 5, (screen.size.height - h) / 2, w + 10, h));
    m_myViewBackImage->setFrame(CGRectMake(5, 0, w, h));
    // Every type other than 1 and 2 uses the big picture, including type 4 with its 140 points.
    const char* picture = m_myType == 1 ? "alertBackgroundSmall" : m_myType == 2 ? "alertBackgroundNormal" : "alertBackgroundBig";
    m_myViewBackImage->setImage(UIImage::imageNamed(picture));
}

void CustomeAlertView::keepSelfAlive()
{
    // The alert owning itself is a deliberate cycle. It is broken in dismiss when there is no
    // animation, otherwise in the callback at the end of the fade. The alert must already be owned
    // by a shared pointer.
    if (!m_self)
        m_self = sharedAs<CustomeAlertView>();
    // Its buttons call its screen, which is its delegate unless a caller said otherwise.
    if (!hasOpeningScreen())
        setOpeningScreen(dynamic_cast<const UIResponder*>(m_delegate.lock().get()));
}

// createView has to run before the last step, because it creates the animation that bounces the
// panel.
void CustomeAlertView::show()
{
    keepSelfAlive();
    createView();
    makeKeyAndVisible();
    if (m_animation)
        m_animation->showAlertAnimation();
}

// Relies on an earlier show for the views and the animation; without an animation the window
// appears with no bounce.
void CustomeAlertView::reShow()
{
    keepSelfAlive();
    makeKeyAndVisible();
    if (m_animation)
        m_animation->showAlertAnimation();
}

// Each call adds a fresh set of labels and buttons to the panel, so use reShow to bring a built
// alert back.
void CustomeAlertView::createView()
{
    const int w = m_alertWidth, h = m_alertHeigh;
    m_myView->addSubview(m_myViewBackImage);
    if (m_myContentView)
        m_myView->addSubview(m_myContentView);

    // Height taken by the title. At type 2 a message gets 220 - 40 - 45 = 135 points under a
    // title, or 175 without one.
    int top = 0;
    if (m_myTitle) {
        auto title = std::make_shared<UILabel>(CGRectMake(5, 0, w, 40));
        title->setText(*m_myTitle);
        title->setBackgroundColor(UIColor::clearColor());
        title->setFont(UIFont::systemFontOfSize(24));
        title->setTextAlignment(NSTextAlignmentCenter);
        m_myView->addSubview(title);
        top = 40;
    }
    if (m_myMessage) {
        CGSize box = CGSizeMake(w - 10, h - top - kButtonHeight);
        auto message = std::make_shared<UILabel>(CGRectMake(10, top, box.width, box.height));
        message->setText(*m_myMessage);
        message->setBackgroundColor(UIColor::clearColor());
        message->setFont(UIFont::systemFontOfSize(18));
        message->setTextColor(UIColor::blackColor());
        message->setTextAlignment(NSTextAlignmentLeft);
        message->setNumberOfLines(0);
        // A long message is cut to the space above the buttons.
        CGSize fitted = TextLayout::sizeOfText(*m_myMessage, box, TextStyle { message->font() });
        // A label centres its text vertically, so shrinking the frame to the measured size keeps a
        // short message at the top.
        message->setFrame(CGRectMake(10, top, fitted.width, fitted.height));
        m_myView->addSubview(message);
    }

    const UIColor titleBlue = UIColor::colorWithRed(0, 122.0 / 255, 1, 1);
    auto first = UIButton::buttonWithType(UIButtonType::Custom);
    if (m_myStrCancel) {
        first->setTitle(*m_myStrCancel, UIControlStateNormal);
        first->addTarget(this, &CustomeAlertView::pressoKButton, UIControlEventTouchUpInside);
        first->setTitleColor(titleBlue, UIControlStateNormal);
        first->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        first->setTag(kCancelButtonTag);
        first->setBackgroundImage(UIImage::imageNamed("alertOneButton"), UIControlStateNormal);
        first->setBackgroundImage(UIImage::imageNamed("alertOneButton_down"), UIControlStateHighlighted);
        first->setFrame(CGRectMake(5, h - kButtonHeight, w, kButtonHeight));
    }
    // A second button turns the first into the left half, overriding the full-width frame and
    // pictures set above. With a width of 280 the halves span 5 to 145 and 145 to 285.
    if (m_myStrOther) {
        first->setBackgroundImage(UIImage::imageNamed("alertTwoButtonL"), UIControlStateNormal);
        first->setBackgroundImage(UIImage::imageNamed("alertTwoButtonL_down"), UIControlStateHighlighted);
        first->setFrame(CGRectMake(5, h - kButtonHeight, w / 2, kButtonHeight));
    }
    m_myView->addSubview(first);

    if (m_myStrOther) {
        auto second = UIButton::buttonWithType(UIButtonType::Custom);
        second->setTitle(*m_myStrOther, UIControlStateNormal);
        second->addTarget(this, &CustomeAlertView::pressoKButton, UIControlEventTouchUpInside);
        second->setTag(kOtherButtonTag);
        second->setBackgroundImage(UIImage::imageNamed("alertTwoButtonR"), UIControlStateNormal);
        second->setBackgroundImage(UIImage::imageNamed("alertTwoButtonR_down"), UIControlStateHighlighted);
        second->setFrame(CGRectMake(w / 2 + 5, h - kButtonHeight, w / 2, kButtonHeight));
        second->setTitleColor(titleBlue, UIControlStateNormal);
        second->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        m_myView->addSubview(second);
    }

    // A replaced animation may still be running; once detached, its end can no longer reach this
    // alert and release m_self.
    if (m_animation)
        m_animation->setDelegate({});
    m_animation = CustomizedAlertAnimation::customizedAlertAnimationWithUIview(m_myView);
    m_animation->setDelegate(sharedAs<CustomeAlertView>());

    // The backdrop goes in first so that it dims the screen but not the panel.
    addSubview(m_myBackgroundView);
    addSubview(m_myView);
}

void CustomeAlertView::dismiss()
{
    // m_self may be the last owner, and clearing it below would otherwise destroy the alert inside
    // its own method.
    auto keep = sharedAs<CustomeAlertView>();
    // atof reads only the leading number, so "9.3.5" counts as 9.3. From 9.1 on the window
    // vanishes at once and the fade runs unseen, but its end still does the cleanup.
    if (std::atof(UIDevice::currentDevice().systemVersion().c_str()) >= 9.1)
        setHidden(true);
    resignKeyWindow();
    if (m_animation)
        m_animation->dismissAlertAnimation();
    else
        m_self = nullptr; // never shown: nothing to fade, nothing to tell
}

void CustomeAlertView::pressoKButton(UIButton* button)
{
    // The delegate may let go of the alert while handling the tap, so this reference keeps it
    // valid until dismiss returns. A null button skips the report but still dismisses.
    auto keep = sharedAs<CustomeAlertView>();
    if (auto delegate = m_delegate.lock(); delegate && button)
        delegate->clickButtonIndex(*this, button->tag());
    dismiss();
}

void CustomeAlertView::pressHideButton()
{
    // Keeps the alert valid if the delegate drops it during the call.
    auto keep = sharedAs<CustomeAlertView>();
    if (auto delegate = m_delegate.lock())
        delegate->CustomeAlertViewHiddenButton(*this);
}

// The centre is in the panel's coordinates, which match the window's once the panel starts at 0,0.
// On a 320 by 480 screen it is (160, 240).
void CustomeAlertView::resetMyViewAndmyContentViewFrame()
{
    CGRect screen = screenBounds();
    if (m_myContentView)
        m_myContentView->setCenter(CGPointMake(screen.size.width / 2, screen.size.height / 2));
    m_myView->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
}

// On a 320 by 480 screen the content view's centre becomes (160, 430).
void CustomeAlertView::resetMyViewAndmyContentViewFrameForLogin()
{
    CGRect screen = screenBounds();
    if (m_myContentView)
        m_myContentView->setCenter(CGPointMake(screen.size.width / 2, screen.size.height - 50));
    m_myView->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
}

// Nothing waits for the bounce, and the alert's own delegate has no call for it.
void CustomeAlertView::showCustomizedAlertAnimationIsOverWithUIView(UIView&)
{
}

void CustomeAlertView::dismissCustomizedAlertAnimationIsOverWithUIView(UIView&)
{
    // Emptied before the delegate is told, so a delegate that shows the alert again sets a new
    // reference that survives this call. The local one keeps the alert alive until the delegate
    // returns.
    auto keep = std::move(m_self);
    if (!keep)
        keep = sharedAs<CustomeAlertView>();
    if (auto delegate = m_delegate.lock())
        delegate->CustomeAlertViewDismiss(*this);
}
