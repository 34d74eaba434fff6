#pragma once
// The running application: its delegate and life cycle (launch, active, background, terminate), its
// windows (key window, windows by level), the status bar (20 points, style, network-activity
// indicator), the icon badge, home-screen shortcut items, and URLs both ways (opening other apps'
// URLs through the system URL opener; handing URLs meant for this app to the delegate).
// Main thread only.
#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIApplication;
class UIWindow;

// Keys of the launch options.
inline constexpr const char* UIApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";
inline constexpr const char* UIApplicationLaunchOptionsSourceApplicationKey = "UIApplicationLaunchOptionsSourceApplicationKey";
inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
inline constexpr const char* UIApplicationLaunchOptionsShortcutItemKey = "UIApplicationLaunchOptionsShortcutItemKey";
// Names of the life-cycle notifications posted on the default notification centre.
inline constexpr const char* UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

enum class UIApplicationState { Active = 0, Inactive = 1, Background = 2 };

// Notification kinds a user may allow (bit set).
enum UIUserNotificationType : unsigned {
    UIUserNotificationTypeNone = 0,
    UIUserNotificationTypeBadge = 1 << 0,
    UIUserNotificationTypeSound = 1 << 1,
    UIUserNotificationTypeAlert = 1 << 2,
};

// A home-screen quick action.
struct UIApplicationShortcutItem {
    std::string type;
    std::string localizedTitle;
    std::string localizedSubtitle;
    // The catalogue name of its icon, or empty.
    std::string iconName;
    ValueDictionary userInfo;
};

// The application's delegate: every operation has the platform's default answer.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    // The launch options are a dictionary (null when the app was simply started).
    virtual bool didFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions) { return true; }
    virtual void applicationWillResignActive(UIApplication& application) { }
    virtual void applicationDidEnterBackground(UIApplication& application) { }
    virtual void applicationWillEnterForeground(UIApplication& application) { }
    virtual void applicationDidBecomeActive(UIApplication& application) { }
    virtual void applicationWillTerminate(UIApplication& application) { }
    virtual void applicationDidReceiveMemoryWarning(UIApplication& application) { }
    // A URL for this application; the default hands it to handleOpenURL.
    virtual bool openURL(UIApplication& application, const std::string& url, const std::string& sourceApplication, const Value& annotation);
    virtual bool handleOpenURL(UIApplication& application, const std::string& url) { return false; }
    virtual void performActionForShortcutItem(UIApplication& application, const UIApplicationShortcutItem& item,
        std::function<void(bool succeeded)> completion);
    // A continued system-search result or other activity; answers whether it was handled.
    virtual bool continueUserActivity(UIApplication& application, const std::string& activityType, const ValueDictionary& userInfo) { return false; }
    virtual void didReceiveRemoteNotification(UIApplication& application, const Value& userInfo) { }
    virtual void didRegisterUserNotificationSettings(UIApplication& application, unsigned types) { }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application, const Bytes& deviceToken) { }
    virtual void didFailToRegisterForRemoteNotificationsWithError(UIApplication& application, const NSError& error) { }
};

class UIApplication : public UIResponder {
public:
    static UIApplication& sharedApplication();
    // Back to a fresh, not launched application without windows' state, delegate or status-bar settings.
    static void resetForTesting();

    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    // Life cycle, as the system drives it (hosts and tests call these).
    // Launch: didFinishLaunchingWithOptions, then becoming active.
    bool launch(const Value& launchOptions = {});
    void enterBackground();
    void enterForeground();
    void terminate();
    void receiveMemoryWarning();
    UIApplicationState applicationState() const { return m_state; }

    // URLs this application is asked to open (from the widget, another app or the system).
    bool deliverURL(const std::string& url, const std::string& sourceApplication = {});
    // The user chose a home-screen quick action.
    void performShortcutItem(const UIApplicationShortcutItem& item, std::function<void(bool)> completion = {});
    // A push notification arrived while running.
    void deliverRemoteNotification(const Value& userInfo);
    bool deliverUserActivity(const std::string& activityType, const ValueDictionary& userInfo);

    // Opens another application's URL, or a web or telephone address, through the system's URL opener.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;

    // Push registration: the settings are confirmed and a device token is handed to the delegate on the
    // next turn of the main run loop.
    void registerUserNotificationSettings(unsigned types);
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return m_registeredForRemote; }
    unsigned currentUserNotificationSettings() const { return m_notificationTypes; }
    // The token the stand-in push service gives this device: the current home folder's own (DeviceToken).
    static Bytes deviceToken();

    // Windows.
    UIWindow* keyWindowPointer() const { return m_keyWindow; }
    std::shared_ptr<UIWindow> keyWindow() const;
    // Every window, ordered back to front (by level; among equal levels, the last shown in front).
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    // The visible ones, in the same order.
    std::vector<std::shared_ptr<UIWindow>> visibleWindows() const;
    // Runs pending layout in every visible window.
    void layoutWindows();
    // Raw touch input in screen points, routed to the frontmost window that takes it; the status bar
    // takes touches on it over the windows below its level.
    bool sendTouch(int touchId, UITouchPhase phase, CGPoint screenPoint, double force = 1);
    // A tap on the status bar: the front-most scroll view on screen in the front window that allows it
    // (scrollsToTop, and its delegate) scrolls to the top. Answers whether one scrolled.
    bool statusBarTapped();

    // Status bar.
    UIStatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(UIStatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    double statusBarHeight() const { return m_statusBarHidden ? 0 : 20; }
    CGRect statusBarFrame() const;
    // 1 = portrait.
    int statusBarOrientation() const { return 1; }
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivityIndicatorVisible; }
    void setNetworkActivityIndicatorVisible(bool visible);

    long applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(long number);

    const std::vector<UIApplicationShortcutItem>& shortcutItems() const { return m_shortcutItems; }
    void setShortcutItems(std::vector<UIApplicationShortcutItem> items) { m_shortcutItems = std::move(items); }

    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_idleTimerDisabled = disabled; }

    // Called by UIWindow.
    void registerWindow(UIWindow* window);
    void unregisterWindow(UIWindow* window);
    void windowDidShow(UIWindow* window);
    void windowDidHide(UIWindow* window);
    void setKeyWindow(UIWindow* window);
    void resignKeyWindow(UIWindow* window);

private:
    UIApplication() = default;
    void becomeActive();
    void post(const char* name);
    void passKeyOn(UIWindow* leaving);

    std::shared_ptr<UIApplicationDelegate> m_delegate;
    UIApplicationState m_state { UIApplicationState::Inactive };
    bool m_launched { false };
    // Registered windows in the order they were last shown.
    std::vector<UIWindow*> m_windows;
    UIWindow* m_keyWindow { nullptr };
    // Windows that were key before, most recent last.
    std::vector<UIWindow*> m_keyHistory;
    // Which window tracks each finger.
    std::vector<std::pair<int, UIWindow*>> m_touchWindows;
    UIStatusBarStyle m_statusBarStyle { UIStatusBarStyle::Default };
    bool m_statusBarHidden { false };
    bool m_networkActivityIndicatorVisible { false };
    long m_badge { 0 };
    std::vector<UIApplicationShortcutItem> m_shortcutItems;
    unsigned m_notificationTypes { UIUserNotificationTypeNone };
    bool m_registeredForRemote { false };
    bool m_idleTimerDisabled { false };
};
