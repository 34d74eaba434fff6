// Pictures of the drawing engine's grid cells (chosen by a cell's image index).
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

#include <cmath>

namespace {

// Draws four small grid-cell pictures with plain path and fill calls and registers each under a
// fixed name with its size. registerEnginePictures hands ImageCatalog a callback per picture,
// which passes the context and size on to a drawing function. The star, information and gear
// shapes scale mostly with that size, while the keyboard's keys sit at fixed coordinates that suit
// its 24 by 16 picture.
void drawKeyboard(CGContext& c, CGSize s)
{
    CGRect body = CGRectInset(CGRectMake(0, 0, s.width, s.height), 0.5, 0.5);
    c.setFillColor(rgb(240, 240, 240));
    c.addRoundedRect(body, 2);
    c.fillPath();
    c.setStrokeColor(rgb(110, 110, 110));
    c.setLineWidth(1);
    // Filling uses up the current path, so the outline has to be added again before it can be
    // stroked.
    c.addRoundedRect(body, 2);
    c.strokePath();
    c.setFillColor(rgb(110, 110, 110));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            c.fillRect(CGRectMake(3 + col * 4, 3 + row * 4, 2.5, 2.5));
    c.fillRect(CGRectMake(6, 11, 12, 2));
}

void drawStar(CGContext& c, CGSize s)
{
    CGFloat cx = s.width / 2, cy = s.height / 2 + 1, outer = s.width * 0.45, inner = outer * 0.45;
    std::vector<CGPoint> points;
    for (int i = 0; i < 10; ++i) {
        // Starting at -90 degrees puts the first tip at the top, and 36-degree steps alternate
        // tips with notches. At 30 points the tip lies at y = 16 - 13.5 = 2.5.
        CGFloat r = i % 2 ? inner : outer, a = -M_PI / 2 + i * M_PI / 5;
        points.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
    }
    c.addLines(points);
    c.closePath();
    c.setFillColor(rgb(236, 160, 0));
    c.fillPath();
}

void drawInfo(CGContext& c, CGSize s)
{
    CGRect r = CGRectInset(CGRectMake(0, 0, s.width, s.height), 2, 2);
    c.setFillColor(rgb(38, 120, 220));
    c.fillEllipseInRect(r);
    c.setFillColor(UIColor::whiteColor());
    CGFloat m = s.width / 2;
    c.fillEllipseInRect(CGRectMake(m - 1.8, s.height * 0.22, 3.6, 3.6));
    c.fillRect(CGRectMake(m - 1.6, s.height * 0.4, 3.2, s.height * 0.38));
}

void drawGear(CGContext& c, CGSize s)
{
    CGFloat cx = s.width / 2, cy = s.height / 2, outer = s.width * 0.46, inner = s.width * 0.34;
    std::vector<CGPoint> points;
    for (int i = 0; i < 32; ++i) {
        // Eight teeth: two outer points then two inner points per tooth.
        CGFloat r = (i / 2) % 2 ? inner : outer, a = i * M_PI / 16;
        points.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
    }
    c.addLines(points);
    c.closePath();
    // The hole joins the gear's path, so the even-odd fill counts it twice and leaves it open.
    c.addEllipseInRect(CGRectMake(cx - s.width * 0.14, cy - s.width * 0.14, s.width * 0.28, s.width * 0.28));
    c.setFillColor(rgb(100, 100, 100));
    c.eoFillPath();
}

}

void registerEnginePictures()
{
    ImageCatalog::registerImage("keyboard.bmp", { 24, 16 }, [](CGContext& c, CGSize s) { drawKeyboard(c, s); });
    ImageCatalog::registerImage("main_usersel", { 30, 30 }, [](CGContext& c, CGSize s) { drawStar(c, s); });
    ImageCatalog::registerImage("main_info", { 30, 30 }, [](CGContext& c, CGSize s) { drawInfo(c, s); });
    ImageCatalog::registerImage("main_sysset", { 30, 30 }, [](CGContext& c, CGSize s) { drawGear(c, s); });
}
