#include "engine/CDCPh.h"
#include "engine/CDCPhCairo.h"

#include "platform/graphics/CGContext.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const RGBA8 kWhite { 255, 255, 255, 255 };

// Pixels in the rectangle (in points) that are not the background.
int inkIn(const CGContext& context, CGRect r)
{
    int ink = 0;
    double scale = context.scale();
    for (int py = int(r.origin.y * scale); py < int((r.origin.y + r.size.height) * scale); ++py)
        for (int px = int(r.origin.x * scale); px < int((r.origin.x + r.size.width) * scale); ++px)
            ink += context.pixel(px, py) != kWhite;
    return ink;
}

// One scene with every kind of primitive, drawn through Cairo at two pixels per point.
TEST(CDCPhCairo, DrawsLinesShapesChineseAndLatinTextAndAnImage)
{
    auto context = CGContext::bitmap(CGSizeMake(320, 200), 2);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->pixelsWide(), 640);
    context->setFillColor(UIColor::whiteColor());
    context->fillRect(CGRectMake(0, 0, 320, 200));

    CDCPh dc;
    {
        CDCPhRedraw redraw(dc, *context);
        // Lines: an unset pen draws black; lines are crisp (antialias off).
        dc.DrawLine(10, 10, 150, 10);
        dc.SetPenColor(0x0000ff);
        dc.DrawLine(10, 20, 150, 20);
        dc.DashLine(160, 10, 160, 90);
        dc.SetPenColor(0x808080);
        dc.DashLine(10, 95, 150, 95);
        const T_phPoint zigzag[] = { { 10, 80 }, { 40, 40 }, { 70, 80 }, { 100, 40 }, { 130, 80 } };
        dc.Polyline(zigzag, 5, 0x008000, 2);

        // Filled shapes.
        dc.SetBrushColor(0xff0000); // blue
        dc.FillRect({ 180, 10, 230, 50 });
        dc.Ellipse({ 240, 10, 300, 50 }, 0x000000, 0x00ffff); // yellow
        const T_phPoint triangle[] = { { 180, 90 }, { 230, 60 }, { 230, 90 } };
        dc.Polygon(triangle, 3, 0x000000, 0x00c000, 1);
        dc.SetBrushColor(0x404000);
        dc.GradientFillRect({ 240, 60, 300, 90 });

        // Chinese and Latin text, and a picture by name.
        dc.SetFontSize(16);
        dc.SetTextColor(0x0000d0);
        dc.TextOut(u"中国平安 601318", -1, { 10, 110, 200, 130 }, DT_PH_VCENTER);
        dc.SetFontSize(12);
        dc.SetTextColor(0x000000);
        dc.TextOut(u"成交量 Volume 1.23亿", -1, { 10, 140, 200, 160 }, DT_PH_RIGHT);
        dc.DrawImageInRect("zoomin.png", 240, 110, 279, 149);
        dc.DrawImageAligned(getImageByIndex(1), { 280, 110, 319, 149 }, DT_PH_CENTER | DT_PH_VCENTER);
        // Every cell picture, each centred in a 40-point slot.
        for (int i = 0; i < 7; ++i) {
            T_phImage image = getImageByIndex(i);
            EXPECT_NE(image, nullptr) << i;
            float left = 10 + 40 * i;
            dc.DrawImageAligned(image, { left, 165, left + 39, 199 }, DT_PH_CENTER | DT_PH_VCENTER);
        }
    }
    EXPECT_EQ(dc.m_hSrc, nullptr); // detached after the redraw

    EXPECT_EQ(context->colorAt({ 80, 10 }), (RGBA8 { 0, 0, 0, 255 }));
    EXPECT_EQ(context->colorAt({ 80, 20 }), (RGBA8 { 255, 0, 0, 255 }));
    EXPECT_EQ(context->colorAt({ 80, 22 }), kWhite);
    EXPECT_EQ(context->colorAt({ 160, 11 }), (RGBA8 { 255, 0, 0, 255 })); // a dash
    EXPECT_EQ(context->colorAt({ 160.2, 13.5 }), kWhite);                 // a gap
    EXPECT_EQ(context->colorAt({ 200, 30 }), (RGBA8 { 0, 0, 255, 255 }));
    EXPECT_EQ(context->colorAt({ 270, 30 }), (RGBA8 { 255, 255, 0, 255 }));
    EXPECT_EQ(context->colorAt({ 225, 85 }), (RGBA8 { 0, 192, 0, 255 }));
    // The gradient lightens from the bottom line up.
    RGBA8 bottom = context->colorAt({ 270, 89.5 }), top = context->colorAt({ 270, 60.5 });
    EXPECT_EQ(bottom, (RGBA8 { 0, 64, 64, 255 }));
    EXPECT_GT(top.r, bottom.r + 5);

    EXPECT_GT(inkIn(*context, CGRectMake(10, 110, 200, 25)), 200);
    EXPECT_GT(inkIn(*context, CGRectMake(10, 138, 200, 25)), 200);
    EXPECT_GT(inkIn(*context, CGRectMake(240, 110, 40, 40)), 100);
    EXPECT_GT(inkIn(*context, CGRectMake(280, 110, 40, 40)), 50);
    for (int i = 0; i < 7; ++i)
        EXPECT_GT(inkIn(*context, CGRectMake(10 + 40 * i, 165, 40, 35)), 20) << i;

    auto path = std::filesystem::temp_directory_path() / "talvex-engine-dcph.png";
    EXPECT_TRUE(context->writePNG(path.string()));
}

}
