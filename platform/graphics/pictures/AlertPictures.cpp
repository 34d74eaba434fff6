// Pictures of the application's own boxes and lists: the light alert panel with its button strips,
// and the dark plate behind drop-down lists.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

namespace {

void registerPanel(const char* name, CGSize size)
{
    ImageCatalog::registerImage(
        name, size,
        [](CGContext& c, CGSize s) {
            fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 8, rgb(250, 250, 250), rgb(236, 236, 238), rgb(200, 200, 204));
        },
        UIEdgeInsetsMake(12, 12, 12, 12));
}

// A button strip along the bottom of the panel: a hairline above it, a hairline on the side that
// meets the other half, and the panel's rounded corner on the outer bottom side(s).
enum class Half { Whole, Left, Right };

void drawStrip(CGContext& c, CGSize s, Half half, bool pressed)
{
    const CGFloat radius = 8;
    c.saveGState();
    CGRect r = CGRectMake(0, 0, s.width, s.height);
    // Round only the outer bottom corners: a rounded rectangle taller than the strip, clipped to it.
    CGRect shape = CGRectMake(half == Half::Right ? -radius : 0, -radius,
        s.width + (half == Half::Whole ? 0 : radius), s.height + radius);
    c.clipToRect(r);
    c.addRoundedRect(CGRectInset(shape, 0.5, 0.5), radius);
    c.setFillColor(pressed ? rgb(0, 122, 255) : rgb(244, 244, 246));
    c.fillPath();
    c.setFillColor(rgb(196, 196, 200));
    c.fillRect(CGRectMake(0, 0, s.width, 1));
    if (half == Half::Left)
        c.fillRect(CGRectMake(s.width - 0.5, 0, 0.5, s.height));
    if (half == Half::Right)
        c.fillRect(CGRectMake(0, 0, 0.5, s.height));
    c.restoreGState();
}

void registerStrip(const char* name, Half half, bool pressed)
{
    CGSize size = half == Half::Whole ? CGSizeMake(60, 45) : CGSizeMake(30, 45);
    UIEdgeInsets caps = half == Half::Whole ? UIEdgeInsetsMake(10, 12, 12, 12)
        : half == Half::Left                ? UIEdgeInsetsMake(10, 12, 12, 4)
                                            : UIEdgeInsetsMake(10, 4, 12, 12);
    ImageCatalog::registerImage(name, size, [half, pressed](CGContext& c, CGSize s) { drawStrip(c, s, half, pressed); }, caps);
}

}

void registerAlertPictures()
{
    registerPanel("alertBackgroundSmall", { 280, 170 });
    registerPanel("alertBackgroundNormal", { 280, 220 });
    registerPanel("alertBackgroundBig", { 280, 250 });
    registerStrip("alertOneButton", Half::Whole, false);
    registerStrip("alertOneButton_down", Half::Whole, true);
    registerStrip("alertTwoButtonL", Half::Left, false);
    registerStrip("alertTwoButtonL_down", Half::Left, true);
    registerStrip("alertTwoButtonR", Half::Right, false);
    registerStrip("alertTwoButtonR_down", Half::Right, true);

    // The drop-down list's plate: dark, so its white entries read well over any screen.
    ImageCatalog::registerImage(
        "optionMenuBg", { 40, 40 },
        [](CGContext& c, CGSize s) {
            fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 5, rgb(58, 58, 62, 0.96), rgb(36, 36, 40, 0.96), rgb(90, 90, 96));
        },
        UIEdgeInsetsMake(8, 8, 8, 8));
}
