/*
 * Shows one widget controller in a window cut to its size, either live or as a PNG. The entry
 * point reads the arguments, routes the containing application's URL schemes, and only then builds
 * the host, whose constructor loads the view, resizes the screen, shows the window and asks for an
 * update. The window host and the screenshot both work on that shared screen, so the host is built
 * before either and must outlive them.
 */
#include "platform/host/NSExtensionMain.h"

#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/ProgramArguments.h"
#include "platform/graphics/UIColor.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"
#include "platform/services/AppURLHandoff.h"
#include "platform/services/NSExtensionContext.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <cstdio>
#include <filesystem>

UIColor NSExtensionHost::backdropColor() { return UIColor::rgb255(38, 40, 44); }

NSExtensionHost::NSExtensionHost(const NSExtensionInfo& info, std::shared_ptr<NSExtensionContext> context)
    : m_margins(kDefaultMarginInsets)
{
    // An empty function and one that answers null both end in a plain controller, so m_principal
    // is set from here on.
    m_principal = info.principalClass ? info.principalClass() : nullptr;
    if (!m_principal)
        m_principal = std::make_shared<UIViewController>();
    auto* widget = dynamic_cast<NCWidgetProviding*>(m_principal.get());
    if (widget) {
        // The context is lent before the margins are asked for and before the view loads, so the
        // widget has it in both.
        widget->setExtensionContext(context ? std::move(context) : std::make_shared<NSExtensionContext>());
        m_margins = widget->widgetMarginInsetsForProposedMarginInsets(kDefaultMarginInsets);
    }
    // The view loads on the phone's screen, where the widget reads its width.
    auto view = m_principal->view();
    // Read after the view has loaded, so that a size the controller chooses while loading counts.
    CGSize preferred = m_principal->preferredContentSize();
    if (preferred.width <= 0)
        preferred.width = UIScreen::mainScreen().bounds().size.width;
    if (preferred.height <= 0)
        preferred.height = 100;

    // A preferred 320 by 100 with the default margins makes a screen of 367 by 139. This precedes
    // the window, which takes its frame from the screen's bounds.
    UIScreen::mainScreen().setSize({ preferred.width + m_margins.left + m_margins.right, preferred.height + m_margins.top + m_margins.bottom });
    UIApplication::sharedApplication().setStatusBarHidden(true);
    m_window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    m_window->setBackgroundColor(backdropColor());
    m_window->setRootViewController(m_principal);
    view->setFrame(CGRectMake(m_margins.left, m_margins.top, preferred.width, preferred.height));
    m_window->makeKeyAndVisible();
    performUpdate();
}

NSExtensionHost::~NSExtensionHost()
{
    // window() hands out the shared pointer, so a copy may keep the window alive after the host;
    // hiding it takes it off the screen regardless.
    if (m_window)
        m_window->setHidden(true);
}

void NSExtensionHost::performUpdate()
{
    auto* widget = dynamic_cast<NCWidgetProviding*>(m_principal.get());
    if (!widget)
        return;
    // The handler captures the shared result and not the host, so a late answer has somewhere to
    // go. Until a repeated update answers, the previous result stands.
    widget->widgetPerformUpdateWithCompletionHandler([result = m_updateResult](NCUpdateResult answer) { *result = answer; });
}

int NSExtensionMain(int argc, char** argv, const NSExtensionInfo& info)
{
    ProgramArguments arguments(argc, argv);
    const std::string usage = "usage: " + arguments.program() + " [--headless [DIR]] [--help]\n";
    std::optional<std::string> headlessFolder;
    while (auto argument = arguments.next()) {
        if (arguments.isHelp()) {
            std::fputs(usage.c_str(), stdout);
            std::printf("\n%s\n\nOptions:\n"
                        "  --headless [DIR]  no window: write DIR/widget.png (a folder under /tmp when not given)\n"
                        "  --help            this text\n"
                        "Without a display it runs as with --headless.\n",
                info.about.c_str());
            return 0;
        } else if (*argument == "--headless") {
            // The folder is optional.
            headlessFolder = arguments.optionalValue("a folder")
                                 .value_or((std::filesystem::temp_directory_path() / "talvex-screens").string());
        } else {
            arguments.refuseUnknown();
        }
    }
    if (arguments.refused())
        return arguments.exitRefused(usage);

    // The containing application's program lies beside the extension's.
    std::string program = stringByAppendingPathComponent(stringByDeletingLastPathComponent(executablePath()), info.containingApplication);
    // Routed before the host exists, because the widget may open a URL as soon as its view loads.
    AppURLHandoff::routeSchemes(info.containingApplicationURLSchemes, program);

    NSExtensionHost host(info);
    auto writeScreenshot = [](const std::string& folder) {
        std::error_code error;
        // The error code keeps a failure from throwing; a folder that could not be made shows up
        // as the failed write below.
        std::filesystem::create_directories(folder, error);
        std::string path = folder + "/widget.png";
        HeadlessHost::runUntilIdle();
        if (!HeadlessHost::writeScreenshot(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("screenshot: %s\n", path.c_str());
        return 0;
    };
    // An explicit --headless wins even when a display is there. A display that is announced but
    // cannot be opened falls back to a screenshot further down.
    if (headlessFolder || !WindowHost::displayAvailable())
        return writeScreenshot(headlessFolder.value_or((std::filesystem::temp_directory_path() / "talvex-screens").string()));
    WindowHost window;
    if (!window.open(info.displayName))
        return writeScreenshot((std::filesystem::temp_directory_path() / "talvex-screens").string());
    return window.run();
}
