// The trade menu's function icons (a coloured disc with the function's character) and the small marks of
// the deal and order pages' date bar.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

#include <string>

namespace {

void registerMenuIcon(const char* name, const char* glyph, UIColor color)
{
    ImageCatalog::registerImage(name, { 50, 50 }, [glyph = std::string(glyph), color](CGContext& c, CGSize s) {
        c.setFillColor(color);
        c.fillEllipseInRect(CGRectMake(1, 1, s.width - 2, s.height - 2));
        TextStyle style;
        style.font = UIFont::boldSystemFontOfSize(22);
        style.color = UIColor::whiteColor();
        style.alignment = NSTextAlignmentCenter;
        style.numberOfLines = 1;
        c.drawText(glyph, CGRectMake(0, s.height / 2 - 14, s.width, 28), style);
    });
}

}

void registerTradePictures()
{
    registerMenuIcon("trade_buy_icon1", "买", rgb(228, 60, 50));
    registerMenuIcon("trade_sell_icon2", "卖", rgb(40, 140, 235));
    registerMenuIcon("trade_Canvellation_icon3", "撤", rgb(245, 150, 30));
    registerMenuIcon("trade_search_icon5", "查", rgb(60, 170, 110));
    registerMenuIcon("trade_money_icon4", "资", rgb(200, 160, 40));
    registerMenuIcon("trade_shareHolder_icon6", "股", rgb(120, 100, 210));
    registerMenuIcon("trade_NewShares_icon7", "新", rgb(230, 80, 130));
    registerMenuIcon("trade_yinzheng_icon8", "转", rgb(30, 160, 180));

    // A pencil beside each date of the date bar.
    ImageCatalog::registerImage("trade_edit", { 12, 12 }, [](CGContext& c, CGSize s) {
        c.setStrokeColor(rgb(150, 150, 150));
        c.setLineWidth(1.6);
        c.setLineCap(kCGLineCapRound);
        strokeLine(c, 2.5, s.height - 2.5, s.width - 2.5, 2.5);
        c.setLineWidth(1);
        strokeLine(c, 1.5, s.height - 0.5, s.width - 1, s.height - 0.5);
    });
    // The date bar's search button: a magnifier on a red disc.
    ImageCatalog::registerImage("trade_search", { 30, 30 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(228, 27, 0));
        c.fillEllipseInRect(CGRectMake(0, 0, s.width, s.height));
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(2);
        c.strokeEllipseInRect(CGRectMake(7, 7, 12, 12));
        c.setLineCap(kCGLineCapRound);
        c.setLineWidth(2.6);
        strokeLine(c, 17.5, 17.5, 23, 23);
    });
}
