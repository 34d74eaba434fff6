// The drawer menu's pictures: row backgrounds, the chosen row, the unread mark and the entry icons
// (white line drawings on the dark drawer).
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

#include <cmath>

namespace {

// A row background: a flat colour with a one-point darker line at the bottom.
void registerRow(const char* name, const UIColor& fill, const UIColor& line)
{
    ImageCatalog::registerImage(name, { 8, 8 }, [=](CGContext& c, CGSize s) {
        c.setFillColor(fill);
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
        c.setFillColor(line);
        c.fillRect(CGRectMake(0, s.height - 0.5, s.width, 0.5));
    }, UIEdgeInsetsMake(3, 3, 3, 3));
}

// A 26-point icon drawn in white lines of width 1.8.
void registerIcon(const char* name, std::function<void(CGContext&)> draw)
{
    ImageCatalog::registerImage(name, { 26, 26 }, [draw](CGContext& c, CGSize) {
        c.setStrokeColor(UIColor::whiteColor());
        c.setFillColor(UIColor::whiteColor());
        c.setLineWidth(1.8);
        c.setLineCap(kCGLineCapRound);
        c.setLineJoin(kCGLineJoinRound);
        draw(c);
    });
}

}

void registerShellPictures()
{
    registerRow("bg_deep", rgb(34, 36, 41), rgb(20, 21, 24));
    registerRow("bg_tint", rgb(42, 44, 50), rgb(20, 21, 24));
    ImageCatalog::registerImage("focus", { 8, 8 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(178, 28, 34));
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
        c.setFillColor(rgb(255, 196, 0));
        c.fillRect(CGRectMake(0, 0, 3, s.height));
    }, UIEdgeInsetsMake(3, 4, 3, 3));
    ImageCatalog::registerImage("mainmenu_unread", { 10, 10 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(255, 59, 48));
        c.fillEllipseInRect(CGRectMake(0, 0, s.width, s.height));
    });

    // 资讯: a page with lines.
    registerIcon("MainMenu_zixun", [](CGContext& c) {
        c.strokeRect(CGRectMake(4, 3, 18, 20));
        for (CGFloat y : { 9.0, 13.0, 17.0 })
            strokeLine(c, 8, y, 18, y);
    });
    // 行情: a rising chart line on axes.
    registerIcon("MainMenu_hangqing", [](CGContext& c) {
        strokeLine(c, 3, 3, 3, 23);
        strokeLine(c, 3, 23, 23, 23);
        c.beginPath();
        c.moveToPoint(6, 18);
        c.addLineToPoint(11, 12);
        c.addLineToPoint(15, 15);
        c.addLineToPoint(22, 6);
        c.strokePath();
    });
    // 理财商城: a shopping bag.
    registerIcon("MainMenu_shangcheng", [](CGContext& c) {
        c.strokeRect(CGRectMake(4, 9, 18, 14));
        c.beginPath();
        c.addArc(13, 9, 5, M_PI, 0, 0);
        c.strokePath();
    });
    // 自选: a star.
    registerIcon("MainMenu_zixuan", [](CGContext& c) {
        c.beginPath();
        for (int i = 0; i < 10; ++i) {
            double r = i % 2 ? 4.5 : 11;
            double a = -M_PI / 2 + i * M_PI / 5;
            CGFloat x = 13 + r * std::cos(a), y = 14 + r * std::sin(a);
            if (i == 0)
                c.moveToPoint(x, y);
            else
                c.addLineToPoint(x, y);
        }
        c.closePath();
        c.strokePath();
    });
    // 交易: two opposite arrows.
    registerIcon("MainMenu_jiaoyi", [](CGContext& c) {
        strokeLine(c, 4, 9, 22, 9);
        strokeLine(c, 17, 4, 22, 9);
        strokeLine(c, 22, 17, 4, 17);
        strokeLine(c, 9, 22, 4, 17);
    });
    // 掌上营业厅: a building.
    registerIcon("MainMenu_zhangshang", [](CGContext& c) {
        c.beginPath();
        c.moveToPoint(3, 10);
        c.addLineToPoint(13, 3);
        c.addLineToPoint(23, 10);
        c.closePath();
        c.strokePath();
        for (CGFloat x : { 7.0, 13.0, 19.0 })
            strokeLine(c, x, 12, x, 20);
        strokeLine(c, 3, 23, 23, 23);
    });
    // 消息中心: an envelope.
    registerIcon("MainMenu_geren", [](CGContext& c) {
        c.strokeRect(CGRectMake(3, 6, 20, 14));
        c.beginPath();
        c.moveToPoint(3, 6);
        c.addLineToPoint(13, 14);
        c.addLineToPoint(23, 6);
        c.strokePath();
    });
    // 我的预警: a bell.
    registerIcon("icon_alarm", [](CGContext& c) {
        c.beginPath();
        c.moveToPoint(5, 19);
        c.addLineToPoint(7, 16);
        c.addLineToPoint(7, 11);
        c.addArc(13, 11, 6, M_PI, 0, 0);
        c.addLineToPoint(19, 16);
        c.addLineToPoint(21, 19);
        c.closePath();
        c.strokePath();
        c.fillEllipseInRect(CGRectMake(11, 20, 4, 4));
    });
    // 设置: a gear.
    registerIcon("MainMenu_shezhi", [](CGContext& c) {
        c.strokeEllipseInRect(CGRectMake(8, 8, 10, 10));
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            strokeLine(c, 13 + 6.5 * std::cos(a), 13 + 6.5 * std::sin(a), 13 + 10 * std::cos(a), 13 + 10 * std::sin(a));
        }
    });
    // 自助开户: a person with a plus.
    registerIcon("MainMenu_kaihu", [](CGContext& c) {
        c.strokeEllipseInRect(CGRectMake(5, 3, 9, 9));
        c.beginPath();
        c.addArc(9.5, 23, 8, M_PI, 2 * M_PI, 0);
        c.strokePath();
        strokeLine(c, 20, 6, 20, 14);
        strokeLine(c, 16, 10, 24, 10);
    });
}
