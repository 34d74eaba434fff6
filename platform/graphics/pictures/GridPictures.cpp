// Pictures of the report grid and the form cells: sort arrows, check boxes of the first column, the
// market badges of the name cells and the form check box.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

namespace {

UIColor accent() { return UIColor::rgb255(228, 27, 0); }
UIColor muted() { return UIColor::rgb255(140, 140, 140); }

// A small rounded tag with a short white text, as the market badges of the name cells.
void drawBadge(CGContext& c, CGSize s, const UIColor& fill, const char* text)
{
    c.setFillColor(fill);
    c.addRoundedRect(CGRectMake(0, 0, s.width, s.height), 1.5);
    c.fillPath();
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(7);
    style.color = UIColor::whiteColor();
    style.alignment = NSTextAlignmentCenter;
    style.numberOfLines = 1;
    c.drawText(text, CGRectMake(0, 0.8, s.width, s.height), style);
}

} // namespace

void registerGridPictures()
{
    // The title's sort arrow: the active direction in the accent colour, the other dimmed.
    auto sortArrow = [](const char* name, int active) {
        ImageCatalog::registerImage(name, { 8, 13 }, [=](CGContext& c, CGSize s) {
            UIColor dim = UIColor::rgb255(210, 210, 210);
            fillTriangle(c, CGRectMake(0, 0, s.width, s.height * 0.42), Direction::Up, active == 1 ? accent() : dim);
            fillTriangle(c, CGRectMake(0, s.height * 0.58, s.width, s.height * 0.42), Direction::Down, active == 2 ? accent() : dim);
        });
    };
    sortArrow("order_arrow_up", 1);
    sortArrow("order_arrow_down", 2);

    // A row that cannot be chosen: a grey circle with a bar.
    ImageCatalog::registerImage("search_list_unable2", { 22, 22 }, [](CGContext& c, CGSize s) {
        c.setFillColor(UIColor::rgb255(220, 220, 220));
        c.fillEllipseInRect(CGRectInset(CGRectMake(0, 0, s.width, s.height), 1, 1));
        c.setFillColor(muted());
        c.fillRect(CGRectMake(s.width * 0.28, s.height / 2 - 1, s.width * 0.44, 2));
    });

    ImageCatalog::registerImage("market_hgt", { 13, 10 }, [](CGContext& c, CGSize s) { drawBadge(c, s, UIColor::rgb255(235, 120, 0), "通"); });
    // The connect badge of the stock detail's title.
    ImageCatalog::registerImage("title_hgt", { 40, 14 }, [](CGContext& c, CGSize s) { drawBadge(c, s, UIColor::rgb255(235, 120, 0), "沪港通"); });
    ImageCatalog::registerImage("maket_hk", { 13, 10 }, [](CGContext& c, CGSize s) { drawBadge(c, s, UIColor::rgb255(40, 110, 200), "HK"); });
}
