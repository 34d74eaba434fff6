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
    // The Hong Kong order page's quote panel: the handle on its left edge (a dark tab with a left-pointing
    // arrow and "五档" written down it) and the button beside the quota row (five bars of a level list).
    ImageCatalog::registerImage("wudang", { 30, 50 }, [](CGContext& c, CGSize s) {
        fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 4, rgb(90, 90, 90), rgb(70, 70, 70), rgb(40, 40, 40));
        fillTriangle(c, CGRectMake(9, 3, 12, 8), Direction::Left, UIColor::whiteColor());
        TextStyle style;
        style.font = UIFont::systemFontOfSize(12);
        style.color = UIColor::whiteColor();
        style.alignment = NSTextAlignmentCenter;
        style.numberOfLines = 1;
        c.drawText("五", CGRectMake(0, 14, s.width, 16), style);
        c.drawText("档", CGRectMake(0, 30, s.width, 16), style);
    });
    ImageCatalog::registerImage("wudang2x", { 30, 30 }, [](CGContext& c, CGSize s) {
        fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 3, rgb(250, 250, 250), rgb(230, 230, 230), rgb(190, 190, 190));
        for (int bar = 0; bar < 5; ++bar) {
            c.setFillColor(bar < 2 ? rgb(0, 160, 60) : bar == 2 ? rgb(120, 120, 120) : rgb(228, 27, 0));
            c.fillRect(CGRectMake(7, 5.5 + bar * 4, s.width - 14, 2.5));
        }
    });
}
