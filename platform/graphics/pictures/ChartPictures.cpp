// Separators and the slide handle of the dark quote panels, and the K-line chart's history-day button.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

namespace {

// A tab with rounded top corners and a chevron that points the way the panel will slide.
void drawHandle(CGContext& c, CGSize s, Direction d)
{
    c.setFillColor(UIColor::rgb255(70, 70, 70));
    c.addRoundedRect(CGRectMake(0, 0, s.width, s.height + 4), 4);
    c.fillPath();
    strokeChevron(c, CGRectMake(s.width / 2 - 5, 2, 10, s.height - 4), d, UIColor::rgb255(200, 200, 200), 1.5);
}

} // namespace

void registerChartPictures()
{
    // Stretched to any length and thickness, so one plain colour.
    registerSolidPicture("mainPageLine", { 2, 2 }, UIColor::rgb255(80, 80, 80));
    ImageCatalog::registerImage("pushup", { 40, 10 }, [](CGContext& c, CGSize s) { drawHandle(c, s, Direction::Up); });
    ImageCatalog::registerImage("pushdown", { 40, 10 }, [](CGContext& c, CGSize s) { drawHandle(c, s, Direction::Down); });
    // The K-line chart's history-day button: a small intraday line in a round badge.
    ImageCatalog::registerImage("fsButton.png", { 30, 30 }, [](CGContext& c, CGSize s) {
        c.setFillColor(UIColor::rgb255(0, 160, 233, 0.85));
        c.addEllipseInRect(CGRectMake(1, 1, s.width - 2, s.height - 2));
        c.fillPath();
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(1.5);
        c.beginPath();
        c.moveToPoint(7, 18);
        c.addLineToPoint(12, 13);
        c.addLineToPoint(16, 17);
        c.addLineToPoint(23, 9);
        c.strokePath();
    });
}
