/*
 * Keeps the application's state in one object and passes outside events on to the delegate and the
 * windows. Life-cycle steps that change the state set it first, then call the delegate, then post
 * the notification, so both listeners read the new state. Windows are held as raw pointers in the
 * window list, key history and touch table, so a window has to unregister before it is destroyed.
 * A new touch is offered to the visible windows from front to back, and the one that takes it gets
 * the rest of that touch.
 */
#include "platform/ui/UIApplication.h"

#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/services/DeviceToken.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>

// A delegate that overrides just handleOpenURL still gets its URLs, without the source application
// and annotation.
bool UIApplicationDelegate::openURL(UIApplication& application, const std::string& url, const std::string&, const Value&)
{
    return handleOpenURL(application, url);
}

void UIApplicationDelegate::performActionForShortcutItem(UIApplication&, const UIApplicationShortcutItem&, std::function<void(bool)> completion)
{
    // Answers false, so a caller waiting for the completion is not left without a reply.
    if (completion)
        completion(false);
}

UIApplication& UIApplication::sharedApplication()
{
    // Never deleted, so static destruction at exit does not end it and a window destroyed late can
    // still unregister.
    static UIApplication* application = new UIApplication();
    return *application;
}

void UIApplication::resetForTesting()
{
    // The fields are set directly, so no delegate call or notification goes out. m_windows is left
    // as it is.
    auto& app = sharedApplication();
    app.m_delegate.reset();
    app.m_state = UIApplicationState::Inactive;
    app.m_launched = false;
    app.m_keyWindow = nullptr;
    app.m_keyHistory.clear();
    app.m_touchWindows.clear();
    app.m_statusBarStyle = UIStatusBarStyle::Default;
    app.m_statusBarHidden = false;
    app.m_networkActivityIndicatorVisible = false;
    app.m_badge = 0;
    app.m_shortcutItems.clear();
    app.m_notificationTypes = UIUserNotificationTypeNone;
    app.m_registeredForRemote = false;
    app.m_idleTimerDisabled = false;
}

void UIApplication::post(const char* name)
{
    NSNotificationCenter::defaultCenter().postNotificationName(name);
}

// Life cycle -----------------------------------------------------------------------------------------

bool UIApplication::launch(const Value& launchOptions)
{
    if (m_launched)
        return false;
    // Set before the delegate runs, so a launch call made from inside it returns false instead of
    // launching twice.
    m_launched = true;
    // Without a delegate the launch counts as successful. A false answer from the delegate is
    // returned to the caller but does not stop the application from becoming active.
    bool ok = true;
    if (m_delegate)
        ok = m_delegate->didFinishLaunchingWithOptions(*this, launchOptions);
    becomeActive();
    return ok;
}

void UIApplication::becomeActive()
{
    m_state = UIApplicationState::Active;
    if (m_delegate)
        m_delegate->applicationDidBecomeActive(*this);
    post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::enterBackground()
{
    if (m_state == UIApplicationState::Background)
        return;
    // An active application passes through Inactive, so the delegate hears will-resign-active
    // before did-enter-background. One that is already inactive gets just the second call.
    if (m_state == UIApplicationState::Active) {
        m_state = UIApplicationState::Inactive;
        if (m_delegate)
            m_delegate->applicationWillResignActive(*this);
        post(UIApplicationWillResignActiveNotification);
    }
    m_state = UIApplicationState::Background;
    if (m_delegate)
        m_delegate->applicationDidEnterBackground(*this);
    post(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::enterForeground()
{
    if (m_state != UIApplicationState::Background)
        return;
    // The way back also has two steps, Background to Inactive to Active, with a delegate call and
    // a notification at each.
    m_state = UIApplicationState::Inactive;
    if (m_delegate)
        m_delegate->applicationWillEnterForeground(*this);
    post(UIApplicationWillEnterForegroundNotification);
    becomeActive();
}

void UIApplication::terminate()
{
    if (m_delegate)
        m_delegate->applicationWillTerminate(*this);
    post(UIApplicationWillTerminateNotification);
}

void UIApplication::receiveMemoryWarning()
{
    if (m_delegate)
        m_delegate->applicationDidReceiveMemoryWarning(*this);
}

// Entries from outside ------------------------------------------------------------------------------

bool UIApplication::deliverURL(const std::string& url, const std::string& sourceApplication)
{
    if (!m_delegate)
        return false;
    return m_delegate->openURL(*this, url, sourceApplication, Value());
}

void UIApplication::performShortcutItem(const UIApplicationShortcutItem& item, std::function<void(bool)> completion)
{
    // Calling an empty std::function throws, so a do-nothing one takes its place and the delegate
    // can call the completion without checking it.
    if (!completion)
        completion = [](bool) { };
    if (!m_delegate) {
        completion(false);
        return;
    }
    m_delegate->performActionForShortcutItem(*this, item, std::move(completion));
}

void UIApplication::deliverRemoteNotification(const Value& userInfo)
{
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(*this, userInfo);
}

bool UIApplication::deliverUserActivity(const std::string& activityType, const ValueDictionary& userInfo)
{
    return m_delegate && m_delegate->continueUserActivity(*this, activityType, userInfo);
}

// Push registration ---------------------------------------------------------------------------------

Bytes UIApplication::deviceToken() { return DeviceToken::current(); }

void UIApplication::registerUserNotificationSettings(unsigned types)
{
    // Stored at once, so currentUserNotificationSettings() gives the new value before the delegate
    // hears the confirmation.
    m_notificationTypes = types;
    // The types are captured by value, so two quick calls are each confirmed with their own. The
    // delegate is read when the job runs, so one set in the meantime gets the call.
    NSRunLoop::main().post([this, types] {
        if (m_delegate)
            m_delegate->didRegisterUserNotificationSettings(*this, types);
    });
}

void UIApplication::registerForRemoteNotifications()
{
    m_registeredForRemote = true;
    // The token is also fetched when the job runs, not at the time of the call.
    NSRunLoop::main().post([this] {
        if (m_delegate)
            m_delegate->didRegisterForRemoteNotificationsWithDeviceToken(*this, deviceToken());
    });
}

// Status bar and badge ------------------------------------------------------------------------------

void UIApplication::setStatusBarStyle(UIStatusBarStyle style, bool)
{
    m_statusBarStyle = style;
    UIView::noteDisplayChange();
}

void UIApplication::setStatusBarHidden(bool hidden, bool)
{
    if (m_statusBarHidden == hidden)
        return;
    m_statusBarHidden = hidden;
    // Navigation bars move up or down with it.
    for (auto* window : m_windows)
        window->setNeedsLayout();
    for (auto& window : windows()) {
        // An explicit stack instead of recursion reaches subviews at any depth. Hidden windows are
        // included, since windows() does not filter them out.
        std::vector<UIView*> stack { window.get() };
        while (!stack.empty()) {
            UIView* v = stack.back();
            stack.pop_back();
            v->setNeedsLayout();
            for (auto& child : v->subviews())
                stack.push_back(child.get());
        }
    }
    UIView::noteDisplayChange();
}

CGRect UIApplication::statusBarFrame() const
{
    // An empty rectangle contains no point, so a hidden bar takes no touches in sendTouch.
    if (m_statusBarHidden)
        return CGRectZero;
    return CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 20);
}

void UIApplication::setNetworkActivityIndicatorVisible(bool visible)
{
    m_networkActivityIndicatorVisible = visible;
    UIView::noteDisplayChange();
}

void UIApplication::setApplicationIconBadgeNumber(long number)
{
    // Negative numbers become 0: -3 clears the badge.
    m_badge = std::max(0L, number);
}

// Windows -------------------------------------------------------------------------------------------

void UIApplication::registerWindow(UIWindow* window)
{
    m_windows.push_back(window);
}

void UIApplication::unregisterWindow(UIWindow* window)
{
    // The window leaves the lists before the key is passed on, so it cannot be chosen again.
    // passKeyOn still calls resignKey on it, so it must be able to take that call.
    std::erase(m_windows, window);
    std::erase(m_keyHistory, window);
    // Later phases of these touches then find no entry, and sendTouch returns false instead of
    // calling a window that is gone.
    std::erase_if(m_touchWindows, [window](const auto& entry) { return entry.second == window; });
    if (m_keyWindow == window)
        passKeyOn(window);
    UIView::noteDisplayChange();
}

// windows() sorts stably by level, so a later place in m_windows means further forward among
// equals.
void UIApplication::windowDidShow(UIWindow* window)
{
    // The last window shown goes in front of the others of its level.
    std::erase(m_windows, window);
    m_windows.push_back(window);
}

void UIApplication::windowDidHide(UIWindow* window)
{
    // A hidden window stays registered but gives up its touches and, if it has it, the key.
    std::erase_if(m_touchWindows, [window](const auto& entry) { return entry.second == window; });
    if (m_keyWindow == window)
        passKeyOn(window);
}

void UIApplication::setKeyWindow(UIWindow* window)
{
    if (m_keyWindow == window)
        return;
    UIWindow* old = m_keyWindow;
    if (old) {
        // Erasing before adding keeps each window in the history once, most recent last. With
        // history A, B and key window C, making A key leaves B, C.
        std::erase(m_keyHistory, old);
        m_keyHistory.push_back(old);
    }
    // Changed before the two windows are told, so their callbacks see the new key window and a
    // nested call for the same window returns at once.
    m_keyWindow = window;
    std::erase(m_keyHistory, window);
    if (old)
        old->resignKey();
    if (window)
        window->becomeKeyWindow();
    UIKeyboard::shared().keyWindowDidChange();
}

void UIApplication::resignKeyWindow(UIWindow* window)
{
    if (m_keyWindow == window)
        passKeyOn(window);
}

void UIApplication::passKeyOn(UIWindow* leaving)
{
    // The key goes back to the most recent key window still showing, else to the frontmost window shown.
    UIWindow* next = nullptr;
    // Read from the most recent end. With history A, B where B is hidden, A gets the key.
    for (auto it = m_keyHistory.rbegin(); it != m_keyHistory.rend(); ++it) {
        if (*it != leaving && !(*it)->isHidden()) {
            next = *it;
            break;
        }
    }
    if (!next) {
        // The list runs back to front and the loop has no break, so the last match, the frontmost
        // window, wins. If none matches, next stays null and no window is key.
        for (auto& w : visibleWindows()) {
            if (w.get() != leaving)
                next = w.get();
        }
    }
    std::erase(m_keyHistory, leaving);
    if (leaving)
        leaving->resignKey();
    m_keyWindow = next;
    if (next) {
        std::erase(m_keyHistory, next);
        next->becomeKeyWindow();
    }
    UIKeyboard::shared().keyWindowDidChange();
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const
{
    return m_keyWindow ? m_keyWindow->sharedAs<UIWindow>() : nullptr;
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const
{
    // Sorts a copy, because m_windows itself has to keep the order of showing. If A (level 0), B
    // (level 1) and C (level 0) were shown in that order, the result is A, C, B.
    std::vector<UIWindow*> ordered = m_windows;
    std::stable_sort(ordered.begin(), ordered.end(), [](UIWindow* a, UIWindow* b) { return a->windowLevel() < b->windowLevel(); });
    std::vector<std::shared_ptr<UIWindow>> result;
    for (auto* w : ordered) {
        // The shared pointers keep the windows alive while a caller walks the result. A window
        // that yields none is left out.
        if (auto shared = w->sharedAs<UIWindow>())
            result.push_back(std::move(shared));
    }
    return result;
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::visibleWindows() const
{
    auto all = windows();
    std::erase_if(all, [](const auto& w) { return w->isHidden(); });
    return all;
}

void UIApplication::layoutWindows()
{
    // The loop runs over a snapshot, so a window shown or hidden during layout does not disturb
    // it.
    for (auto& window : visibleWindows())
        window->layoutIfNeeded();
}

bool UIApplication::sendTouch(int touchId, UITouchPhase phase, CGPoint screenPoint, double force)
{
    // The status bar's tap calls out too; what it lets go of lives until the touch is handled.
    NSAutoreleasePool pool;
    if (phase == UITouchPhase::Began) {
        // A finger id can come again without its earlier touch having ended; dropping the old
        // entry keeps one per id.
        std::erase_if(m_touchWindows, [touchId](const auto& e) { return e.first == touchId; });
        auto shown = visibleWindows();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            UIWindow* w = it->get();
            // The status bar lies over the windows below its level and takes the touches on it.
            if (w->windowLevel() < UIWindowLevelStatusBar && CGRectContainsPoint(statusBarFrame(), screenPoint)) {
                // A null window marks the touch as the status bar's, which the later phases check
                // for.
                m_touchWindows.emplace_back(touchId, nullptr);
                return true;
            }
            // A window's own coordinates relative to the screen come from its frame.
            CGPoint p = CGPointMake(screenPoint.x - w->frame().origin.x, screenPoint.y - w->frame().origin.y);
            // With a frame origin of (0, 100), the screen point (30, 150) becomes (30, 50). A
            // window that declines lets the next one behind it try, and a touch that none takes is
            // not recorded.
            if (w->sendTouch(touchId, phase, p, force)) {
                m_touchWindows.emplace_back(touchId, w);
                return true;
            }
        }
        return false;
    }
    auto it = std::find_if(m_touchWindows.begin(), m_touchWindows.end(), [touchId](const auto& e) { return e.first == touchId; });
    if (it == m_touchWindows.end())
        return false;
    UIWindow* w = it->second;
    // Erased before anything is called, since a callback may change m_touchWindows and make the
    // iterator invalid. The window pointer was copied out just above for the same reason.
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled)
        m_touchWindows.erase(it);
    if (!w) {
        // It counts as a tap only if the finger lifts on the bar. Sliding off or a cancelled touch
        // does nothing, yet the touch still counts as handled.
        if (phase == UITouchPhase::Ended && CGRectContainsPoint(statusBarFrame(), screenPoint))
            statusBarTapped();
        return true;
    }
    // The touch may make the application let go of this window, so it is held until the call
    // returns.
    auto keep = w->sharedAs<UIWindow>();
    CGPoint p = CGPointMake(screenPoint.x - w->frame().origin.x, screenPoint.y - w->frame().origin.y);
    return w->sendTouch(touchId, phase, p, force);
}

namespace {
// Scroll views that would answer a tap on the status bar: allowed to, and on screen.
void collectScrollsToTop(UIView& view, const CGRect& screen, std::vector<UIScrollView*>& found)
{
    // A hidden or nearly transparent view rules out its whole subtree.
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    if (auto* scroll = dynamic_cast<UIScrollView*>(&view); scroll && scroll->scrollsToTop() && scroll->isScrollEnabled()) {
        // The caller passes the window's bounds as the screen, and converting to null gives window
        // coordinates, so the two can be compared. A partial overlap is enough.
        CGRect shown = scroll->convertRectToView(scroll->bounds(), nullptr);
        if (CGRectIntersectsRect(shown, screen))
            found.push_back(scroll);
    }
    for (auto& child : view.subviews())
        collectScrollsToTop(*child, screen, found);
}
}

bool UIApplication::statusBarTapped()
{
    auto shown = visibleWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        // Windows at the bar's level or above are not beneath it, so its tap does not concern
        // them.
        if ((*it)->windowLevel() >= UIWindowLevelStatusBar)
            continue;
        std::vector<UIScrollView*> found;
        collectScrollsToTop(**it, (*it)->bounds(), found);
        // A window without candidates passes the tap to the one behind. The first window that has
        // some settles the answer, even if its scroll view returns false.
        if (found.empty())
            continue;
        // With more than one candidate on screen the tap has no effect.
        // Collected back to front: the last is the front-most.
        return found.back()->scrollToTopFromStatusBar();
    }
    return false;
}

bool UIApplication::openURL(const std::string& url)
{
    return URLOpener::shared().openURL(url);
}

bool UIApplication::canOpenURL(const std::string& url) const
{
    return URLOpener::shared().canOpenURL(url);
}
