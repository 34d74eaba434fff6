/*
 * Slides a container holding the centre's view to the right by m_offset, uncovering the left
 * controller's view, which lies at the back of the same root. Opening, closing and the end of a
 * pan go through animateTo, which begins the left controller's appearance transition, moves the
 * container and settles m_openSide at the end. A serial number ties each ending to its start, so
 * an overtaken one changes no state. Touches first pass the gate, which weighs where they land
 * against the open or close mask.
 */
#include "platform/services/DrawerController.h"

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"

#include <algorithm>

// Lets a gesture start only where the mask of the drawer's current state allows it.
class DrawerController::GestureGate : public UIGestureRecognizerDelegate {
public:
    explicit GestureGate(DrawerController* owner)
        : m_owner(owner)
    {
    }
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override
    {
        return m_owner && m_owner->gestureMayStart(recognizer, touch);
    }
    // Not owning. The gate is shared and may outlive the drawer, so the drawer's destructor clears
    // this pointer and the gate then refuses touches.
    DrawerController* m_owner;
};

// The centre's container. While the drawer shows, the centre's navigation bar keeps its buttons (the
// drawer button closes the drawer again) and a touch anywhere else in the centre lands on the container
// itself, where only the drawer's own gestures see it.
class DrawerController::CentreContainer : public UIView {
public:
    CentreContainer(DrawerController* owner, const CGRect& frame)
        : UIView(frame)
        , m_owner(owner)
    {
    }
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override
    {
        auto hit = UIView::hitTest(point, event);
        if (!hit || !m_owner || m_owner->m_offset <= 0)
            return hit;
        // Climbs from the view that was hit towards this container; meeting a navigation bar on
        // the way means the touch belongs to the bar or one of its buttons.
        for (UIView* v = hit.get(); v && v != this; v = v->superview()) {
            if (dynamic_cast<UINavigationBar*>(v))
                return hit;
        }
        return sharedAs<UIView>();
    }
    DrawerController* m_owner;
};

namespace {
// A pan faster than this (points per second) decides the side whatever the position.
constexpr double kDecidingVelocity = 200;
}

DrawerController::DrawerController(std::shared_ptr<UIViewController> centre, std::shared_ptr<UIViewController> left)
    : m_centre(std::move(centre))
    , m_left(std::move(left))
{
    if (m_centre)
        addChildViewController(m_centre);
    if (m_left)
        addChildViewController(m_left);
}

DrawerController::~DrawerController()
{
    // Gate and container are shared objects that others may still hold, so both lose their way
    // back to the drawer before it goes.
    if (m_gate)
        m_gate->m_owner = nullptr;
    if (auto container = std::dynamic_pointer_cast<CentreContainer>(m_centreContainer))
        container->m_owner = nullptr;
}

void DrawerController::loadView()
{
    auto root = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
}

void DrawerController::viewDidLoad()
{
    auto root = view();
    // The container must exist before the next calls: applyShadow and installCentre both return
    // without doing anything when there is none.
    m_centreContainer = std::make_shared<CentreContainer>(this, root->bounds());
    m_centreContainer->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(m_centreContainer);
    applyShadow();
    installCentre(false);

    m_gate = std::make_shared<GestureGate>(this);
    m_pan = std::make_shared<UIPanGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &DrawerController::handlePan));
    m_pan->setMaximumNumberOfTouches(1);
    m_pan->setDelegate(m_gate);
    root->addGestureRecognizer(m_pan);
    m_tap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>(this, &DrawerController::handleTap));
    m_tap->setDelegate(m_gate);
    root->addGestureRecognizer(m_tap);
}

void DrawerController::viewDidLayoutSubviews()
{
    if (!m_centreContainer)
        return;
    CGRect b = view()->bounds();
    // The current offset goes into the new frame, so a layout pass during a size change keeps an
    // open drawer open.
    m_centreContainer->setFrame(CGRectMake(m_offset, 0, b.size.width, b.size.height));
    if (m_leftShowing && m_left && m_left->isViewLoaded())
        placeLeftView(*m_left->view());
}

void DrawerController::placeLeftView(UIView& drawerView)
{
    // The drawer's view rests at the left edge and the visual state moves it by its transform alone, so
    // it is placed by bounds and centre, which the transform leaves as they are (a frame would carry the
    // transform's shift into the resting place).
    double height = view()->bounds().size.height;
    CGRect b = drawerView.bounds();
    drawerView.setBounds(CGRectMake(b.origin.x, b.origin.y, m_maximumWidth, height));
    // With a width of 200 and a height of 600 the centre is (100, 300), which puts the left edge
    // at 0 while the transform is the identity.
    drawerView.setCenter(CGPointMake(m_maximumWidth / 2, height / 2));
}

void DrawerController::installCentre(bool appearanceEvents)
{
    if (!m_centre || !m_centreContainer)
        return;
    auto cv = m_centre->view();
    cv->setFrame(m_centreContainer->bounds());
    cv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The transition begins before the view joins the tree. Its matching end is sent by
    // setCenterViewController once the old centre is gone, so a caller passing true owes that
    // call.
    if (appearanceEvents)
        m_centre->beginAppearanceTransition(true, false);
    m_centreContainer->addSubview(cv);
    m_centre->didMoveToParentViewController(this);
}

void DrawerController::setCenterViewController(std::shared_ptr<UIViewController> centre, bool withCloseAnimation,
    std::function<void(bool)> completion)
{
    if (!centre)
        return;
    // Appearance callbacks and the completion run code from outside, which may drop the last other
    // reference to the drawer; this one keeps it alive until the method returns.
    auto keep = sharedAs<DrawerController>();
    // A drawer that rests closed has nothing to close: what the new centre does as it appears (opening
    // the drawer, say) stands.
    const bool restingClosed = !m_animating && m_openSide == DrawerSide::None && m_offset == 0;
    // Passing the present centre again skips the swap and only closes the drawer.
    if (centre != m_centre) {
        auto old = m_centre;
        bool visible = isVisible() && isViewLoaded();
        if (old && visible)
            old->beginAppearanceTransition(false, false);
        m_centre = centre;
        addChildViewController(m_centre);
        if (isViewLoaded())
            installCentre(visible);
        if (old) {
            // The old stack leaves the tree and, once nobody else holds it, is released.
            old->willMoveToParentViewController(nullptr);
            // The old view is removed only while it still sits in this container, in case an
            // appearance callback has already moved it elsewhere.
            if (old->isViewLoaded() && old->view()->superview() == m_centreContainer.get())
                old->view()->removeFromSuperview();
            old->removeFromParentViewController();
            if (visible)
                old->endAppearanceTransition();
        }
        if (visible)
            m_centre->endAppearanceTransition();
    }
    if (restingClosed) {
        if (completion)
            completion(true);
        return;
    }
    animateTo(false, withCloseAnimation, std::move(completion));
}

void DrawerController::setMaximumLeftDrawerWidth(double width)
{
    m_maximumWidth = std::max(0.0, width);
    // An open drawer's centre moves at once to the new edge; a closed one stays at 0 and uses the
    // width at the next opening.
    if (m_openSide == DrawerSide::Left)
        placeCentre(m_maximumWidth);
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void DrawerController::setShowsShadow(bool shows)
{
    m_showsShadow = shows;
    applyShadow();
}

void DrawerController::applyShadow()
{
    if (!m_centreContainer)
        return;
    auto& layer = m_centreContainer->layer();
    layer.setShadowColor(UIColor::blackColor());
    layer.setShadowOpacity(m_showsShadow ? 0.8 : 0);
    layer.setShadowRadius(m_showsShadow ? 10 : 0);
    layer.setShadowOffset(CGSizeMake(0, 0));
}

DrawerController::VisualStateCallback DrawerController::slideVisualStateBlock()
{
    return [](DrawerController& drawer, DrawerSide side, double percent) {
        if (side != DrawerSide::Left || !drawer.m_left || !drawer.m_left->isViewLoaded())
            return;
        double p = std::clamp(percent, 0.0, 1.0);
        // The drawer's view travels half its width while the centre travels all of it. At width
        // 200 it is shifted by -100 when closed, by -75 at a quarter open (0.75 * 200 / 2) and by
        // 0 when open. The clamp keeps it from passing its resting place.
        drawer.m_left->view()->setTransform(CGAffineTransformMakeTranslation(-(1 - p) * drawer.m_maximumWidth / 2, 0));
    };
}

void DrawerController::placeCentre(double offset)
{
    m_offset = offset;
    if (m_centreContainer) {
        CGRect f = m_centreContainer->frame();
        m_centreContainer->setFrame(CGRectMake(offset, f.origin.y, f.size.width, f.size.height));
    }
    // A width of zero reports 0 instead of dividing by it.
    if (m_visualState)
        m_visualState(*this, DrawerSide::Left, m_maximumWidth > 0 ? offset / m_maximumWidth : 0);
}

void DrawerController::beginShowingLeft(bool animated)
{
    if (!m_left || !isViewLoaded())
        return;
    auto root = view();
    auto lv = m_left->view();
    // The view is still in the tree when a closing drawer is opened again; it then keeps its place
    // and only the appearance transition is begun anew.
    if (lv->superview() != root.get()) {
        placeLeftView(*lv);
        lv->setAutoresizingMask(UIViewAutoresizingFlexibleHeight | UIViewAutoresizingFlexibleRightMargin);
    }
    if (isVisible())
        m_left->beginAppearanceTransition(true, animated);
    // Index 0 puts the drawer's view behind the centre container, which covers it until it slides
    // away.
    if (lv->superview() != root.get())
        root->insertSubview(lv, 0);
    m_leftShowing = true;
}

void DrawerController::beginHidingLeft(bool animated)
{
    // The view stays in the tree, visible while the centre slides back, until finishLeftTransition
    // takes it out.
    if (m_left && isVisible())
        m_left->beginAppearanceTransition(false, animated);
}

void DrawerController::finishLeftTransition()
{
    if (!m_left)
        return;
    // Relies on m_openSide being settled already: None means the drawer has closed, so its view
    // leaves the tree before the end of the transition is announced.
    if (m_openSide == DrawerSide::None) {
        if (m_left->isViewLoaded())
            m_left->view()->removeFromSuperview();
        m_leftShowing = false;
    }
    m_left->endAppearanceTransition();
}

void DrawerController::animateTo(bool open, bool animated, std::function<void(bool)> completion)
{
    auto keep = sharedAs<DrawerController>();
    // Without a left controller, a request to open becomes a request to close.
    if (open && !m_left)
        open = false;
    // Nothing to move: the drawer already rests where asked.
    if (!m_animating && (m_openSide == DrawerSide::Left) == open && m_offset == (open ? m_maximumWidth : 0)) {
        if (completion)
            completion(true);
        return;
    }
    if (open)
        beginShowingLeft(animated);
    else if (m_leftShowing)
        beginHidingLeft(animated);
    // Each start takes a new number and its ending compares that with the latest. If an opening
    // takes 5 and a close then takes 6, the opening's ending finds 6, leaves the state alone and
    // reports false to its caller.
    uint64_t serial = ++m_animationSerial;
    double target = open ? m_maximumWidth : 0;
    auto finish = [this, serial, open, completion = std::move(completion)](bool) {
        // A later open, close or pan took over: only its completion settles the state.
        if (serial != m_animationSerial) {
            if (completion)
                completion(false);
            return;
        }
        m_animating = false;
        m_openSide = open ? DrawerSide::Left : DrawerSide::None;
        finishLeftTransition();
        if (completion)
            completion(true);
    };
    // Without animation the move and its ending run before this method returns, so the completion
    // is called synchronously.
    if (!animated) {
        placeCentre(target);
        finish(true);
        return;
    }
    m_animating = true;
    m_animatingOpen = open;
    std::weak_ptr<DrawerController> weak = keep;
    // The ending holds only a weak reference, so a running animation does not keep the drawer
    // alive; if the drawer has gone, the caller's completion is not called. The finished flag is
    // not looked at: the serial alone decides whether the state settles.
    UIView::animateWithDuration(kAnimationDuration, 0, UIViewAnimationOptionCurveEaseInOut,
        [this, target] { placeCentre(target); },
        [weak, finish](bool finished) {
            if (weak.lock())
                finish(finished);
        });
}

void DrawerController::openDrawerSide(DrawerSide side, bool animated, std::function<void(bool)> completion)
{
    // A side other than Left closes the drawer.
    animateTo(side == DrawerSide::Left, animated, std::move(completion));
}

void DrawerController::closeDrawerAnimated(bool animated, std::function<void(bool)> completion)
{
    animateTo(false, animated, std::move(completion));
}

void DrawerController::toggleDrawerSide(DrawerSide side, bool animated, std::function<void(bool)> completion)
{
    // For another side nothing moves and the completion is not called.
    if (side != DrawerSide::Left)
        return;
    // The side settles only when the animation ends: a press while the drawer opens (say, the one the
    // watch list's first use makes) must close it, not open it once more and look ignored.
    const bool openOrOpening = m_animating ? m_animatingOpen : m_openSide == DrawerSide::Left;
    animateTo(!openOrOpening, animated, std::move(completion));
}

unsigned DrawerController::gestureRegionAt(CGPoint point, bool pan)
{
    if (!m_centreContainer)
        return 0;
    CGRect centre = m_centreContainer->frame();
    bool onBar = false;
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(m_centre); nav && nav->isViewLoaded() && !nav->isNavigationBarHidden()) {
        auto& bar = nav->navigationBar();
        // The bar is measured in the root view's coordinates, the same ones the point and the
        // container's frame use, so the test holds wherever the centre has slid.
        CGRect r = bar.convertRectToView(bar.bounds(), view().get());
        // The status bar strip above the bar counts with it.
        r.size.height += r.origin.y - centre.origin.y;
        r.origin.y = centre.origin.y;
        onBar = CGRectContainsPoint(r, point);
    }
    bool inCentre = CGRectContainsPoint(centre, point);
    bool inStrip = !onBar && inCentre && point.x < centre.origin.x + kStripWidth;
    if (pan) {
        if (onBar)
            return DrawerGesturePanNavigationBar;
        if (inStrip) {
            double width = view()->bounds().size.width;
            // The strip moves with the centre, but the edges are those of the whole view. At a
            // view width of 320, a closed drawer's strip is 0 to 20 and all of it is near the
            // edge; with the centre at 200, a pan at 210 is in the strip but not near an edge.
            bool nearEdge = point.x < kStripWidth || point.x > width - kStripWidth;
            return DrawerGesturePanStrip | (nearEdge ? unsigned(DrawerGesturePanStripNearEdge) : 0u);
        }
        // Also covers pans that start outside the centre, on the uncovered drawer.
        return DrawerGesturePanElsewhere;
    }
    // Taps on the bar or on the drawer's own view match no bit, so they never close the drawer.
    if (!inCentre || onBar)
        return 0;
    return DrawerGestureTapCentre | (inStrip ? unsigned(DrawerGestureTapStrip) : 0u);
}

bool DrawerController::gestureMayStart(UIGestureRecognizer* recognizer, UITouch* touch)
{
    if (!isViewLoaded() || !touch)
        return false;
    bool pan = recognizer == m_pan.get();
    // This is the settled side. During an opening animation it is still None, so pans are judged
    // by the open mask and taps are refused.
    bool open = m_openSide == DrawerSide::Left;
    // A tap only closes.
    if (!pan && !open)
        return false;
    unsigned mask = open ? m_closeMask : m_openMask;
    // One shared bit is enough, so a near-edge pan starts when the mask holds either the strip bit
    // or the near-edge bit.
    return (gestureRegionAt(touch->locationInView(view().get()), pan) & mask) != 0;
}

void DrawerController::handlePan(UIPanGestureRecognizer* pan)
{
    switch (pan->state()) {
    case UIGestureRecognizerState::Began:
        ++m_animationSerial; // a running animation no longer settles the state
        m_animating = false;
        // Later movement is added to this offset, so the centre follows the finger from where it
        // stood, even when the pan caught it in mid-animation.
        m_panStartOffset = m_offset;
        // A left view that is already showing and not on its way out has had its appearance begun;
        // beginning it again would repeat the event.
        if (!m_leftShowing || m_left->appearanceState() == AppearanceState::Disappearing)
            beginShowingLeft(true);
        break;
    case UIGestureRecognizerState::Changed:
        // The translation counts from the pan's start, not from the last change. At width 200, a
        // pan from 0 by 250 stops at 200, and one from 200 by -50 gives 150.
        placeCentre(std::clamp(m_panStartOffset + pan->translationInView(view().get()).x, 0.0, m_maximumWidth));
        break;
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled: {
        placeCentre(std::clamp(m_panStartOffset + pan->translationInView(view().get()).x, 0.0, m_maximumWidth));
        double v = pan->velocityInView(view().get()).x;
        // At width 200 and offset 40, a release at 300 points per second opens the drawer, while
        // one at 100 falls back on position and closes it, as 40 is not past 100.
        bool open = v > kDecidingVelocity ? true : v < -kDecidingVelocity ? false : m_offset > m_maximumWidth / 2;
        // The drawer is moving: settle from where the finger left it.
        m_openSide = DrawerSide::None;
        // Makes animateTo skip its check for a drawer already at rest. A pan released at offset 0
        // would otherwise return there, leaving the left view in the tree and its appearance
        // transition without an end.
        m_animating = true;
        animateTo(open, true, {});
        break;
    }
    default:
        break;
    }
}

void DrawerController::handleTap(UITapGestureRecognizer* tap)
{
    // The side is checked again because the drawer may have closed between the touch the gate let
    // through and the end of the tap.
    if (tap->state() == UIGestureRecognizerState::Ended && m_openSide == DrawerSide::Left)
        closeDrawerAnimated(true);
}
