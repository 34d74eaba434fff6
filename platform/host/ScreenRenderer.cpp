/*
 * Composes the whole screen into a context: black base, windows in the order the application lists
 * them, the status bar slipped in below the first high-level window, and the banner last. Each
 * drawing starts with layout, so what is drawn has its current frames. The banner is no view but
 * one record kept in this file, shown as long as the clock is before its end, and so it has to
 * announce its own change.
 */
#include "platform/host/ScreenRenderer.h"

#include "platform/foundation/Clock.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cmath>
#include <cstdio>

void ScreenRenderer::prepare()
{
    UIApplication::sharedApplication().layoutWindows();
}

void ScreenRenderer::draw(CGContext& context)
{
    prepare();
    CGRect screen = UIScreen::mainScreen().bounds();
    context.saveGState();
    context.setFillColor(UIColor::blackColor());
    context.fillRect(screen);
    bool statusBarDrawn = false;
    for (auto& window : UIApplication::sharedApplication().visibleWindows()) {
        // The bar goes in just before the first window at level 1000 or above, which relies on the
        // list rising by level. With levels 0, 0 and 1000 it covers the first two windows and lies
        // under the third.
        if (!statusBarDrawn && window->windowLevel() >= 1000) {
            drawStatusBar(context);
            statusBarDrawn = true;
        }
        window->renderInContext(context);
    }
    // With no window that high, the bar goes above them all.
    if (!statusBarDrawn)
        drawStatusBar(context);
    drawBanner(context);
    context.restoreGState();
}

namespace {

struct Banner {
    std::string title;
    std::string text;
    double until { 0 };
};

// There is a single slot, so a new banner replaces the one showing, and its time starts afresh.
Banner& banner()
{
    static Banner shown;
    return shown;
}

}

void ScreenRenderer::showBanner(const std::string& title, const std::string& text, double seconds)
{
    banner() = Banner { title, text, Clock::current().now() + seconds };
    // No view changes when a banner is set, so without this note a screen at rest would not learn
    // that a frame is due.
    UIView::noteDisplayChange();
}

bool ScreenRenderer::bannerShowing()
{
    // The end is exclusive: a banner shown at 10 for 2.5 seconds is gone at exactly 12.5.
    return Clock::current().now() < banner().until;
}

void ScreenRenderer::drawBanner(CGContext& context)
{
    if (!bannerShowing())
        return;
    double width = UIScreen::mainScreen().bounds().size.width;
    CGRect box = CGRectMake(8, 4, width - 16, 52);
    context.saveGState();
    context.setFillColor(UIColor::colorWithWhite(0.12, 0.94));
    context.addRoundedRect(box, 10);
    context.fillPath();
    // Long text is cut 12 points inside the box at either side: on a 320 point screen the box is
    // 304 wide and the text gets 280.
    context.clipToRect(CGRectInset(box, 12, 0));
    TextLayout::drawText(context, banner().title, CGPointMake(box.origin.x + 12, box.origin.y + 8), UIFont::boldSystemFontOfSize(13), UIColor::whiteColor());
    TextLayout::drawText(context, banner().text, CGPointMake(box.origin.x + 12, box.origin.y + 28), UIFont::systemFontOfSize(13), UIColor::colorWithWhite(0.85));
    context.restoreGState();
}

std::unique_ptr<CGContext> ScreenRenderer::render(double scale)
{
    auto context = CGContext::bitmap(UIScreen::mainScreen().bounds().size, scale);
    draw(*context);
    return context;
}

void ScreenRenderer::drawStatusBar(CGContext& context)
{
    auto& app = UIApplication::sharedApplication();
    if (app.isStatusBarHidden())
        return;
    double width = UIScreen::mainScreen().bounds().size.width;
    UIColor ink = app.statusBarStyle() == UIStatusBarStyle::LightContent ? UIColor::whiteColor() : UIColor::blackColor();
    UIFont font = UIFont::boldSystemFontOfSize(12);
    UIFont small = UIFont::systemFontOfSize(12);

    // Local time in China (UTC+8 all year).
    long long seconds = static_cast<long long>(std::floor(Clock::current().now())) + 8 * 3600;
    // The second remainder keeps the result in range for times before the epoch. 20:30 UTC is
    // 73800 seconds; plus 28800 it is 102600, which wraps to 16200, minute 270, and shows as 4:30.
    int minuteOfDay = static_cast<int>(((seconds % 86400) + 86400) % 86400 / 60);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%d:%02d", minuteOfDay / 60, minuteOfDay % 60);
    CGSize clockSize = TextLayout::sizeOfText(clock, font);
    TextLayout::drawText(context, clock, CGPointMake((width - clockSize.width) / 2, (20 - clockSize.height) / 2), font, ink);

    // Signal dots and carrier on the left, the network spinner when it turns.
    context.saveGState();
    context.setFillColor(ink);
    // The last dot ends at 6 + 26 + 5.5 = 37.5, just short of the carrier's fixed start at 40.
    for (int i = 0; i < 5; ++i)
        context.fillEllipseInRect(CGRectMake(6 + i * 6.5, 7, 5.5, 5.5));
    context.restoreGState();
    std::string carrier = "中国移动";
    CGSize carrierSize = TextLayout::sizeOfText(carrier, small);
    double x = 40;
    TextLayout::drawText(context, carrier, CGPointMake(x, (20 - carrierSize.height) / 2), small, ink);
    x += carrierSize.width + 6;
    if (app.isNetworkActivityIndicatorVisible()) {
        context.saveGState();
        context.setStrokeColor(ink);
        context.setLineWidth(1.5);
        // Eight spokes 45 degrees apart, from radius 2.5 to 5, fade in from 0.3 to full opacity.
        // Each is stroked by itself because each has its own colour.
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            context.setStrokeColor(ink.colorWithAlphaComponent(0.3 + 0.7 * i / 7));
            context.moveToPoint(x + 5 + 2.5 * std::cos(a), 10 + 2.5 * std::sin(a));
            context.addLineToPoint(x + 5 + 5 * std::cos(a), 10 + 5 * std::sin(a));
            context.strokePath();
        }
        context.restoreGState();
    }

    // Battery on the right.
    context.saveGState();
    context.setStrokeColor(ink);
    context.setFillColor(ink);
    context.setLineWidth(1);
    CGRect battery = CGRectMake(width - 31, 6.5, 22, 10);
    context.strokeRect(battery);
    context.fillRect(CGRectInset(battery, 2, 2));
    // The terminal is centred on the body, both around y 11.5. On a 320 point screen the body
    // spans 289 to 311, the terminal 311.5 to 313, and the percentage ends at 285.
    context.fillRect(CGRectMake(CGRectGetMaxX(battery) + 0.5, 9.5, 1.5, 4));
    context.restoreGState();
    std::string percent = "100%";
    CGSize percentSize = TextLayout::sizeOfText(percent, small);
    TextLayout::drawText(context, percent, CGPointMake(width - 35 - percentSize.width, (20 - percentSize.height) / 2), small, ink);
}
