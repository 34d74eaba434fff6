#pragma once
// The host of an app extension, our stand-in for the system process that runs a Today widget. It makes
// the principal controller, lends it an extension context whose URLs of the containing application's
// schemes go to that application (AppURLHandoff), asks it for its margins and an update, and shows it in
// a key window of its preferred size; NSExtensionMain then runs it in a real window when a display is
// there, else writes a screenshot of it. Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/services/NCWidgetProviding.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSExtensionContext;
class UIViewController;
class UIWindow;

// What the extension's property list tells the system.
struct NSExtensionInfo {
    // The window's title.
    std::string displayName;
    // What the extension is, for its --help.
    std::string about;
    std::function<std::shared_ptr<UIViewController>()> principalClass;
    // The program of the application that contains the extension, found beside the extension's own.
    std::string containingApplication;
    // The URL schemes that application registered.
    std::vector<std::string> containingApplicationURLSchemes;
};

class NSExtensionHost {
public:
    // The notification centre's margins around a widget that does not choose its own.
    static constexpr UIEdgeInsets kDefaultMarginInsets { 0, 47, 39, 0 };
    // Behind the widgets: the notification centre's dark backdrop.
    static UIColor backdropColor();

    // Shows the principal controller; the screen takes the size of the window (the preferred content size,
    // the screen's width by 100 when the controller prefers none, plus the margins) and loses its status
    // bar. A null context lends one that opens URLs through the system's URL opener.
    explicit NSExtensionHost(const NSExtensionInfo& info, std::shared_ptr<NSExtensionContext> context = nullptr);
    ~NSExtensionHost();
    NSExtensionHost(const NSExtensionHost&) = delete;
    NSExtensionHost& operator=(const NSExtensionHost&) = delete;

    const std::shared_ptr<UIViewController>& principal() const { return m_principal; }
    const std::shared_ptr<UIWindow>& window() const { return m_window; }
    UIEdgeInsets marginInsets() const { return m_margins; }
    // What the widget's last update answered; nullopt before it answers.
    std::optional<NCUpdateResult> lastUpdateResult() const { return *m_updateResult; }
    // Asks the widget to update (the host does so once when it shows the widget).
    void performUpdate();

private:
    std::shared_ptr<UIViewController> m_principal;
    std::shared_ptr<UIWindow> m_window;
    UIEdgeInsets m_margins;
    // Shared with the completion handler, which may outlive the host.
    std::shared_ptr<std::optional<NCUpdateResult>> m_updateResult { std::make_shared<std::optional<NCUpdateResult>>() };
};

// The extension's entry point, called with the process arguments ("--headless [DIR]" writes DIR/widget.png
// instead of opening a window, "--help" says so); answers the exit status, 2 for a bad argument.
int NSExtensionMain(int argc, char** argv, const NSExtensionInfo& info);
