// Pop-up panels, the notice banner and the page bar's status arrows.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

void registerBannerPictures()
{
    // The dark panel under pop-up menus and the account prompt, stretched to any size.
    ImageCatalog::registerImage("groupstock_content", { 40, 40 }, [](CGContext& c, CGSize s) {
        fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 6, UIColor::rgb255(58, 58, 62, 0.96),
            UIColor::rgb255(30, 30, 33, 0.96), UIColor::rgb255(90, 90, 96));
    }, UIEdgeInsetsMake(8, 8, 8, 8));
    // The banner's bar: dark, with a light line at the top.
    ImageCatalog::registerImage("mbg", { 20, 36 }, [](CGContext& c, CGSize s) {
        c.setFillColor(UIColor::rgb255(40, 40, 44));
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
        c.setFillColor(UIColor::rgb255(90, 90, 96));
        c.fillRect(CGRectMake(0, 0, s.width, 1));
    }, UIEdgeInsetsMake(2, 2, 2, 2));
    // The text window over the bar: clear inside, so the scrolling text shows, with a thin frame.
    ImageCatalog::registerImage("kbg", { 20, 36 }, [](CGContext& c, CGSize s) {
        c.setStrokeColor(UIColor::rgb255(255, 255, 255, 0.25));
        c.setLineWidth(1);
        c.strokeRect(CGRectMake(0.5, 0.5, s.width - 1, s.height - 1));
    }, UIEdgeInsetsMake(3, 3, 3, 3));
    for (bool up : { true, false }) {
        ImageCatalog::registerImage(up ? "s_up" : "s_down", { 24, 24 }, [up](CGContext& c, CGSize s) {
            fillTriangle(c, CGRectMake(6, 8, s.width - 12, s.height - 16), up ? Direction::Up : Direction::Down,
                UIColor::lightGrayColor());
        });
    }
}
