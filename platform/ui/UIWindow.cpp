#include "platform/ui/UIWindow.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/foundation/NSTimer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// A second tap counts towards a multiple tap when it comes this soon and this near to the last.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 25;
// How long a scroll view that delays content touches waits for the finger to start scrolling.
constexpr double kContentTouchDelay = 0.15;

// Holds what a touch reaches for as long as the caller keeps the answer: the views up from the touched
// one and from the recognisers' views, with the screens they belong to (the responder chain of each).
std::vector<std::shared_ptr<UIResponder>> keepReached(const UIView* hit,
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& recognizers)
{
    std::vector<std::shared_ptr<UIResponder>> kept;
    auto keepChain = [&kept](const UIResponder* from) {
        for (const UIResponder* r = from; r; r = r->nextResponder()) {
            if (auto shared = const_cast<UIResponder*>(r)->weak_from_this().lock())
                kept.push_back(std::move(shared));
        }
    };
    keepChain(hit);
    for (auto& recognizer : recognizers)
        keepChain(recognizer->view());
    return kept;
}
}

UIWindow::UIWindow()
    : UIWindow(UIScreen::mainScreen().bounds())
{
}

UIWindow::UIWindow(const CGRect& frame)
    : UIView(frame)
{
    UIView::setHidden(true);
    UIApplication::sharedApplication().registerWindow(this);
}

UIWindow::~UIWindow()
{
    UIApplication::sharedApplication().unregisterWindow(this);
}

void UIWindow::setWindowLevel(double level)
{
    m_windowLevel = level;
    noteDisplayChange();
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller)
{
    if (m_rootViewController == controller)
        return;
    auto old = m_rootViewController;
    m_rootViewController = controller;
    // On a window already showing, the screens swapped in and out get their appearance calls, as when the
    // window itself shows or hides.
    bool showing = !isHidden();
    if (old && old->isViewLoaded() && old->view()->superview() == this) {
        if (showing)
            old->beginAppearanceTransition(false, false);
        old->view()->removeFromSuperview();
        if (showing)
            old->endAppearanceTransition();
    }
    // The old root may be replaced from inside one of its own calls: it lives until that call has returned.
    NSAutoreleasePool::autorelease(std::move(old));
    if (controller) {
        auto root = controller->view();
        root->setFrame(bounds());
        root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (showing)
            controller->beginAppearanceTransition(true, false);
        addSubview(root);
        if (showing)
            controller->endAppearanceTransition();
    }
}

void UIWindow::setHidden(bool hidden)
{
    if (hidden == isHidden())
        return;
    auto keep = weak_from_this().lock();
    auto root = m_rootViewController;
    // The root screen appears with the window and disappears with it.
    bool rootOnWindow = root && root->isViewLoaded() && root->view()->superview() == this;
    if (hidden) {
        cancelAllTouches();
        if (rootOnWindow)
            root->beginAppearanceTransition(false, false);
        UIView::setHidden(true);
        if (rootOnWindow)
            root->endAppearanceTransition();
        UIApplication::sharedApplication().windowDidHide(this);
    } else {
        if (rootOnWindow)
            root->beginAppearanceTransition(true, false);
        UIView::setHidden(false);
        UIApplication::sharedApplication().windowDidShow(this);
        if (rootOnWindow)
            root->endAppearanceTransition();
    }
    // Children of the window itself (other controllers' views) follow through their own hooks.
}

// Boxes shown for a screen ----------------------------------------------------------------------------

void UIWindow::setOpeningScreen(const UIResponder* responder)
{
    m_openingScreen = nullptr;
    m_openingScreenAlive.reset();
    for (const UIResponder* r = responder; r; r = r->nextResponder()) {
        if (auto* screen = dynamic_cast<const UIViewController*>(r)) {
            m_openingScreen = screen;
            m_openingScreenAlive = screen->lifetimeToken();
            return;
        }
    }
}

UIViewController* UIWindow::openingScreen() const
{
    return m_openingScreenAlive.expired() ? nullptr : const_cast<UIViewController*>(m_openingScreen);
}

void UIWindow::closeWindowsOpenedWithin(const UIViewController& leaving)
{
    for (auto& window : UIApplication::sharedApplication().windows()) {
        const UIViewController* screen = window->openingScreen();
        if (!screen || window->isHidden())
            continue;
        // The screen lies in the leaving one when the leaving one is on its responder chain (a child, a page
        // whose view is inside, a presented screen).
        for (const UIResponder* r = screen; r; r = r->nextResponder()) {
            if (r == &leaving) {
                window->setOpeningScreen(nullptr);
                window->closeWithOpeningScreen();
                break;
            }
        }
    }
}

void UIWindow::closeWindowsOpenedFor(const UIViewController& gone)
{
    for (auto& window : UIApplication::sharedApplication().windows()) {
        if (window->m_openingScreen != &gone)
            continue;
        window->setOpeningScreen(nullptr);
        if (!window->isHidden())
            window->closeWithOpeningScreen();
    }
}

void UIWindow::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
}

void UIWindow::makeKeyWindow()
{
    UIApplication::sharedApplication().setKeyWindow(this);
}

void UIWindow::resignKeyWindow()
{
    if (isKeyWindow())
        UIApplication::sharedApplication().resignKeyWindow(this);
}

bool UIWindow::isKeyWindow() const
{
    return UIApplication::sharedApplication().keyWindowPointer() == this;
}

UIResponder* UIWindow::nextResponder() const
{
    return &UIApplication::sharedApplication();
}

// Touches --------------------------------------------------------------------------------------------

UIEvent UIWindow::makeEvent(double now) const
{
    UIEvent event;
    event.setTimestamp(now);
    UITouchSet all;
    for (auto& [id, active] : m_touches)
        all.insert(active.touch);
    event.setTouches(std::move(all));
    return event;
}

void UIWindow::offerToRecognizers(ActiveTouch& active, UITouchPhase phase, UIEvent& event)
{
    UITouchSet one { active.touch };
    for (auto& recognizer : active.recognizers) {
        if (!recognizer->isEnabled() || !recognizer->view())
            continue;
        recognizer->noteTouch(active.touch);
        switch (phase) {
        case UITouchPhase::Began: recognizer->touchesBegan(one, &event); break;
        case UITouchPhase::Moved:
        case UITouchPhase::Stationary: recognizer->touchesMoved(one, &event); break;
        case UITouchPhase::Ended: recognizer->touchesEnded(one, &event); break;
        case UITouchPhase::Cancelled: recognizer->touchesCancelled(one, &event); break;
        }
        // Kept until the recogniser has seen the last phase, so locations still answer there.
        if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled)
            recognizer->dropTouch(active.touch);
    }
    if (!active.deliverToView)
        return;
    for (auto& recognizer : active.recognizers) {
        if (recognizer->hasRecognized() && recognizer->cancelsTouchesInView()) {
            active.deliverToView = false;
            // Content whose began phase is still held never saw the touch, so hears no cancel either.
            if (phase != UITouchPhase::Began && !active.beganHeld) {
                active.touch->setPhase(UITouchPhase::Cancelled);
                if (auto view = active.touch->view())
                    view->touchesCancelled(one, &event);
                active.touch->setPhase(phase);
            }
            break;
        }
    }
}

bool UIWindow::sendTouch(int touchId, UITouchPhase phase, CGPoint point, double force)
{
    auto keep = sharedAs<UIWindow>();
    // What the touch reaches lives until it is handled, whatever its handlers close or let go of.
    NSAutoreleasePool pool;
    std::vector<std::shared_ptr<UIResponder>> reached;
    double now = Clock::current().now();
    if (phase == UITouchPhase::Began) {
        if (m_touches.count(touchId))
            sendTouch(touchId, UITouchPhase::Cancelled, point, force);
        if (isHidden())
            return false;
        layoutIfNeeded();
        UIEvent probe = makeEvent(now);
        auto hit = hitTest(point, &probe);
        if (!hit)
            return false;
        // A view that takes one finger at a time ignores a second one.
        if (!hit->isMultipleTouchEnabled()) {
            for (auto& [id, other] : m_touches) {
                if (other.touch->view() == hit)
                    return false;
            }
        }
        ActiveTouch active;
        active.touch = std::make_shared<UITouch>();
        bool repeat = now - m_lastTapTime <= kMultiTapInterval
            && std::hypot(point.x - m_lastTapPoint.x, point.y - m_lastTapPoint.y) <= kMultiTapDistance;
        active.touch->setTapCount(repeat ? m_lastTapCount + 1 : 1);
        active.touch->setPhase(UITouchPhase::Began);
        active.touch->setTimestamp(now);
        active.touch->setView(hit);
        active.touch->setWindow(keep);
        active.touch->setForce(force);
        active.touch->placeAt(point);
        active.landing = point;
        // A button, switch, segmented or page control keeps its own single tap: a one-finger, one-tap
        // recogniser of a view enclosing it does not see the touch (the platform's rule since version 6).
        const UIView* control = nullptr;
        for (UIView* v = hit.get(); v && !control; v = v->superview()) {
            if (dynamic_cast<UIButton*>(v) || dynamic_cast<UISwitch*>(v) || dynamic_cast<UISegmentedControl*>(v)
                || dynamic_cast<UIPageControl*>(v))
                control = v;
        }
        bool aboveControl = false;
        for (UIView* v = hit.get(); v; v = v->superview()) {
            for (auto& recognizer : v->gestureRecognizers()) {
                auto* tap = dynamic_cast<UITapGestureRecognizer*>(recognizer.get());
                if (aboveControl && tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1)
                    continue;
                if (recognizer->isEnabled() && recognizer->shouldReceiveTouch(active.touch.get()))
                    active.recognizers.push_back(recognizer);
            }
            if (v == control)
                aboveControl = true;
        }
        reached = keepReached(hit.get(), active.recognizers);
        auto& stored = m_touches[touchId] = std::move(active);
        UIEvent event = makeEvent(now);
        auto touch = stored.touch;
        offerToRecognizers(stored, phase, event);
        auto found = m_touches.find(touchId);
        if (found == m_touches.end() || found->second.touch != touch || !found->second.deliverToView)
            return true;
        if (delaysTouchesIn(*hit)) {
            found->second.beganHeld = true;
            std::weak_ptr<UIWindow> weakWindow = keep;
            std::weak_ptr<UITouch> weakTouch = touch;
            found->second.holdTimer = NSTimer::scheduledTimerInCommonModes(kContentTouchDelay,
                [weakWindow, weakTouch, touchId](NSTimer&) {
                    auto window = weakWindow.lock();
                    auto held = weakTouch.lock();
                    if (!window || !held)
                        return;
                    auto reached = keepReached(held->view().get(), {});
                    UIEvent late = window->makeEvent(Clock::current().now());
                    window->releaseHeldTouch(touchId, held, late);
                },
                false);
            return true;
        }
        hit->touchesBegan({ touch }, &event);
        return true;
    }

    auto it = m_touches.find(touchId);
    if (it == m_touches.end())
        return false;
    auto touch = it->second.touch;
    reached = keepReached(touch->view().get(), it->second.recognizers);
    touch->moveTo(point);
    if (it->second.beganHeld) {
        auto& path = it->second.heldPath;
        const CGPoint last = path.empty() ? it->second.landing : path.back();
        if (point.x != last.x || point.y != last.y)
            path.push_back(point);
    }
    touch->setTimestamp(now);
    touch->setForce(force);
    touch->setPhase(phase);
    UIEvent event = makeEvent(now);
    offerToRecognizers(it->second, phase, event);
    bool deliver = it->second.deliverToView;
    if (it->second.beganHeld) {
        if (!deliver || phase == UITouchPhase::Cancelled) {
            // The scroll view took the touch (or it was called off) before the content ever saw it.
            it->second.beganHeld = false;
            if (it->second.holdTimer)
                it->second.holdTimer->invalidate();
            it->second.holdTimer = nullptr;
            deliver = false;
        } else if (phase == UITouchPhase::Ended) {
            // A quick tap: the content sees the began phase now, then the end.
            releaseHeldTouch(touchId, touch, event);
            touch->setPhase(phase);
            it = m_touches.find(touchId);
            if (it == m_touches.end() || it->second.touch != touch)
                return true;
            deliver = it->second.deliverToView;
        } else {
            deliver = false;
        }
    }
    auto recognizers = it->second.recognizers;
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled) {
        m_touches.erase(it);
        if (phase == UITouchPhase::Ended) {
            m_lastTapTime = now;
            m_lastTapPoint = point;
            m_lastTapCount = touch->tapCount();
        }
    }
    if (deliver) {
        if (auto view = touch->view()) {
            UITouchSet one { touch };
            switch (phase) {
            case UITouchPhase::Moved:
            case UITouchPhase::Stationary: view->touchesMoved(one, &event); break;
            case UITouchPhase::Ended: view->touchesEnded(one, &event); break;
            case UITouchPhase::Cancelled: view->touchesCancelled(one, &event); break;
            default: break;
            }
        }
    }
    if (m_touches.empty()) {
        for (auto& recognizer : recognizers) {
            auto s = recognizer->state();
            if (s == UIGestureRecognizerState::Ended || s == UIGestureRecognizerState::Cancelled || s == UIGestureRecognizerState::Failed)
                recognizer->reset();
        }
    }
    return true;
}

bool UIWindow::delaysTouchesIn(const UIView& hit)
{
    for (UIView* v = hit.superview(); v; v = v->superview()) {
        auto* scroll = dynamic_cast<UIScrollView*>(v);
        // The hold only lets a drag take the touch first; content whose touch no drag takes (a table
        // row's reorder grip) has it at once, and the row follows the finger from its first move.
        if (scroll && scroll->delaysContentTouches() && scroll->isScrollEnabled() && scroll->touchesShouldCancelInContentView(&hit))
            return true;
    }
    return false;
}

void UIWindow::releaseHeldTouch(int touchId, const std::shared_ptr<UITouch>& touch, UIEvent& event)
{
    auto it = m_touches.find(touchId);
    if (it == m_touches.end() || it->second.touch != touch || !it->second.beganHeld)
        return;
    it->second.beganHeld = false;
    if (it->second.holdTimer)
        it->second.holdTimer->invalidate();
    it->second.holdTimer = nullptr;
    if (!it->second.deliverToView)
        return;
    auto view = touch->view();
    if (!view)
        return;
    // The content hears the touch as it went: begun where the finger landed, then each move it made
    // meanwhile, so a finger that moved during the hold is never taken for one that rested.
    const UITouchPhase phase = touch->phase();
    const CGPoint previous = touch->previousLocationInView(nullptr), now = touch->windowLocation();
    const std::vector<CGPoint> path = std::exchange(it->second.heldPath, {});
    touch->placeAt(it->second.landing);
    touch->setPhase(UITouchPhase::Began);
    view->touchesBegan({ touch }, &event);
    for (const CGPoint& step : path) {
        auto still = m_touches.find(touchId);
        if (still == m_touches.end() || still->second.touch != touch || !still->second.deliverToView)
            break;
        touch->moveTo(step);
        touch->setPhase(UITouchPhase::Moved);
        view->touchesMoved({ touch }, &event);
    }
    // Back to the phase and places of the event that released the touch.
    touch->placeAt(previous);
    touch->moveTo(now);
    touch->setPhase(phase);
}

void UIWindow::cancelAllTouches()
{
    std::vector<int> ids;
    for (auto& [id, active] : m_touches)
        ids.push_back(id);
    for (int id : ids) {
        auto it = m_touches.find(id);
        if (it != m_touches.end())
            sendTouch(id, UITouchPhase::Cancelled, it->second.touch->windowLocation(), 0);
    }
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UIWindow::gestureRecognizersOfTouch(const UITouch& touch) const
{
    for (auto& [id, active] : m_touches) {
        if (active.touch.get() == &touch)
            return active.recognizers;
    }
    return {};
}
