// Rise, fall and level marks of the quote lists.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

namespace {

UIColor rise() { return UIColor::rgb255(228, 27, 0); }
UIColor fall() { return UIColor::rgb255(30, 160, 60); }
UIColor level() { return UIColor::rgb255(140, 140, 140); }

} // namespace

void registerQuotePictures()
{
    // Used as pattern colours for text and cell backgrounds, so each is one plain colour.
    registerSolidPicture("stocklist_bg_red", { 4, 4 }, rise());
    registerSolidPicture("stocklist_bg_green", { 4, 4 }, fall());
    registerSolidPicture("stocklist_bg_grey", { 4, 4 }, level());

    auto arrow = [](const char* name, Direction d, UIColor color) {
        ImageCatalog::registerImage(name, { 10, 12 }, [=](CGContext& c, CGSize s) {
            fillTriangle(c, CGRectMake(0, 0, s.width, s.height * 0.55), d == Direction::Up ? Direction::Up : Direction::Down, color);
            c.setFillColor(color);
            if (d == Direction::Up)
                c.fillRect(CGRectMake(s.width * 0.3, s.height * 0.5, s.width * 0.4, s.height * 0.5));
        });
    };
    arrow("hk_up", Direction::Up, rise());
    arrow("icon_rise", Direction::Up, rise());
    ImageCatalog::registerImage("hk_down", { 10, 12 }, [](CGContext& c, CGSize s) {
        c.setFillColor(fall());
        c.fillRect(CGRectMake(s.width * 0.3, 0, s.width * 0.4, s.height * 0.5));
        fillTriangle(c, CGRectMake(0, s.height * 0.45, s.width, s.height * 0.55), Direction::Down, fall());
    });
    ImageCatalog::registerImage("icon_lower", { 10, 12 }, [](CGContext& c, CGSize s) {
        c.setFillColor(fall());
        c.fillRect(CGRectMake(s.width * 0.3, 0, s.width * 0.4, s.height * 0.5));
        fillTriangle(c, CGRectMake(0, s.height * 0.45, s.width, s.height * 0.55), Direction::Down, fall());
    });
    ImageCatalog::registerImage("icon_rise_unavailable", { 10, 12 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, 0, s.width, s.height * 0.55), Direction::Up, UIColor::rgb255(204, 204, 204));
    });
    ImageCatalog::registerImage("icon_lower_unavailable", { 10, 12 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, s.height * 0.45, s.width, s.height * 0.55), Direction::Down, UIColor::rgb255(204, 204, 204));
    });
    ImageCatalog::registerImage("titlesortup", { 8, 6 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, 0, s.width, s.height), Direction::Up, UIColor::whiteColor());
    });
    ImageCatalog::registerImage("titlesortdown", { 8, 6 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, 0, s.width, s.height), Direction::Down, UIColor::whiteColor());
    });
    ImageCatalog::registerImage("order_arrow_unordered", { 8, 13 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, 0, s.width, s.height * 0.42), Direction::Up, level());
        fillTriangle(c, CGRectMake(0, s.height * 0.58, s.width, s.height * 0.42), Direction::Down, level());
    });
}
