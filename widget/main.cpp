// talvex-widget: the home-screen widget. Shows its four buttons in a window (or, with --headless [DIR] or
// without a display, writes DIR/widget.png); a tap opens talvex on the matching screen.
#include "platform/host/NSExtensionMain.h"
#include "widget/TodayViewController.h"

int main(int argc, char** argv)
{
    NSExtensionInfo info;
    info.displayName = "talvex-widget";
    info.about = "The home-screen widget of the talvex app: its four buttons (行情, 预警, 搜索, 交易) in a window.\n"
                 "A tap hands the button's URL to the talvex running on the same home folder, or starts the\n"
                 "talvex beside this program with --open-url.";
    info.principalClass = [] { return std::make_shared<TodayViewController>(); };
    info.containingApplication = "talvex";
    info.containingApplicationURLSchemes = { "com.widget.tallowin" };
    return NSExtensionMain(argc, argv, info);
}
