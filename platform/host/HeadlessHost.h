#pragma once
// Runs the application without a display: turns the main run loop and renders the screen (all visible
// windows by level, the key window among them) into a PNG at scale 2 when asked. Its frame tick draws as
// the window host's does, off screen, so that what a screen costs at rest can be counted.
#include "platform/graphics/CGContext.h"

#include <memory>
#include <string>

class HeadlessHost {
public:
    // Runs posted work, due timers and pending layout until nothing more is ready.
    static void runUntilIdle();
    // The screen as it looks now.
    static std::unique_ptr<CGContext> renderScreen(double scale = 2);
    // Writes the screen to a PNG file; answers false when the file cannot be written.
    static bool writeScreenshot(const std::string& path, double scale = 2);
    // One tick of the window host's frames: draws the screen off screen when a frame is due (the same
    // decision the window makes); answers whether it drew.
    static bool frameTick(double scale = 2);
    // Frames the ticks have drawn since the program started.
    static unsigned long long framesDrawn();
};
