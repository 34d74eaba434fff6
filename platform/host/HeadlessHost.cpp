/*
 * Runs the application without a window by alternating posted work and layout until neither
 * changes anything, then drawing into a bitmap. Screenshots settle the application first, while a
 * tick draws only when the schedule shared by the ticks finds a frame due.
 */
#include "platform/host/HeadlessHost.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/host/FrameSchedule.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/ui/UIApplication.h"

void HeadlessHost::runUntilIdle()
{
    // Layout may post work (a navigation change) and work may ask for layout; go round until both rest.
    for (int round = 0; round < 100; ++round) {
        size_t ran = NSRunLoop::main().runUntilIdle();
        uint64_t before = UIView::displayGeneration();
        UIApplication::sharedApplication().layoutWindows();
        // Both must rest: layout can change the display without posting work. The cap of 100
        // rounds ends the loop even if they keep feeding each other.
        if (ran == 0 && UIView::displayGeneration() == before)
            return;
    }
}

std::unique_ptr<CGContext> HeadlessHost::renderScreen(double scale)
{
    runUntilIdle();
    return ScreenRenderer::render(scale);
}

bool HeadlessHost::writeScreenshot(const std::string& path, double scale)
{
    return renderScreen(scale)->writePNG(path);
}

namespace {
FrameSchedule& headlessFrames()
{
    static FrameSchedule frames;
    return frames;
}
}

bool HeadlessHost::frameTick(double scale)
{
    if (!headlessFrames().frameDue())
        return false;
    ScreenRenderer::render(scale);
    headlessFrames().frameDrawn();
    return true;
}

unsigned long long HeadlessHost::framesDrawn()
{
    return headlessFrames().framesDrawn();
}
