#pragma once
// Draws what the phone's screen shows: every visible window by level (the key window among them) and
// the status bar above the normal windows, after running pending layout. Both hosts use it.
#include "platform/graphics/CGContext.h"

#include <memory>
#include <string>

class ScreenRenderer {
public:
    // Runs posted work that layout needs and lays out every visible window.
    static void prepare();
    // Draws the screen into the context (in points, origin top-left), on an opaque black base.
    static void draw(CGContext& context);
    // A bitmap of the screen at the given scale (the screen's 2 by default).
    static std::unique_ptr<CGContext> render(double scale = 2);
    // A system banner across the top of the screen, above everything, for the seconds given on the clock
    // (the window host shows the address the system opens in it).
    static void showBanner(const std::string& title, const std::string& text, double seconds = 2.5);
    // Whether a banner shows at the clock's current time.
    static bool bannerShowing();

private:
    static void drawStatusBar(CGContext& context);
    static void drawBanner(CGContext& context);
};
