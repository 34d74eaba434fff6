// talvex-widget: the home-screen widget. Shows its four buttons in a window (or, with --headless [DIR] or
// without a display, writes DIR/widget.png); a tap opens talvex on the matching screen.
#include "platform/host/NSExtensionMain.h"
#include "widget/TodayViewController.h"

int main(int argc, char** argv)
{
    NSExtensionInfo info;
    info.displayName = "talvex-widget";
    info.principalClass = [] { return std::make_shared<TodayViewController>(); };
    info.containingApplication = "talvex";
    info.containingApplicationURLSchemes = { "com.widget.tallowin" };
    return NSExtensionMain(argc, argv, info);
}
