// Pictures of the splash (start picture, logo band, skip button), the about page's logo, the
// newcomer guide pages and overlays.
#include "platform/graphics/CGContext.h"
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

#include <string>

namespace {

const UIColor kBrandRed = UIColor::rgb255(200, 32, 44);

void text(CGContext& c, const std::string& s, CGRect rect, double size, const UIColor& color, bool bold = false,
    NSTextAlignment alignment = NSTextAlignmentCenter)
{
    TextStyle style;
    style.font = bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
    style.color = color;
    style.alignment = alignment;
    c.drawText(s, rect, style);
}

void verticalGradient(CGContext& c, CGSize s, const UIColor& top, const UIColor& bottom)
{
    const int steps = 48;
    for (int i = 0; i < steps; ++i) {
        double t = double(i) / (steps - 1);
        c.setFillColor(UIColor::colorWithRed(top.red() + (bottom.red() - top.red()) * t, top.green() + (bottom.green() - top.green()) * t,
            top.blue() + (bottom.blue() - top.blue()) * t, top.alpha() + (bottom.alpha() - top.alpha()) * t));
        c.fillRect(CGRectMake(0, s.height * i / steps, s.width, s.height / steps + 1));
    }
}

// The broker's mark: a red rounded square with three rising bars.
void drawMark(CGContext& c, CGRect r)
{
    c.addRoundedRect(r, r.size.width * 0.22);
    c.setFillColor(kBrandRed);
    c.fillPath();
    c.setFillColor(UIColor::whiteColor());
    double w = r.size.width, bar = w * 0.14;
    for (int i = 0; i < 3; ++i) {
        double h = w * (0.25 + 0.17 * i);
        c.fillRect(CGRectMake(r.origin.x + w * 0.2 + i * w * 0.22, r.origin.y + w * 0.8 - h, bar, h));
    }
}

void drawStartPicture(CGContext& c, CGSize s)
{
    c.addRoundedRect(CGRectMake(0, 0, s.width, s.height), 10);
    c.setFillColor(UIColor::whiteColor());
    c.fillPath();
    // A rising line over a soft grid: the market, calmly.
    c.setFillColor(rgb(236, 238, 242));
    // Kept below the name and the motto, so no line runs through the text.
    for (double y : { 0.82, 0.94 })
        c.fillRect(CGRectMake(16, s.height * y, s.width - 32, 1));
    c.setStrokeColor(rgb(200, 32, 44, 0.35));
    c.setLineWidth(2.5);
    const double points[][2] = { { 0.06, 0.95 }, { 0.2, 0.9 }, { 0.32, 0.92 }, { 0.46, 0.87 }, { 0.58, 0.89 }, { 0.72, 0.84 },
        { 0.84, 0.855 }, { 0.94, 0.79 } };
    c.moveToPoint(s.width * points[0][0], s.height * points[0][1]);
    for (auto& p : points)
        c.addLineToPoint(s.width * p[0], s.height * p[1]);
    c.strokePath();
    drawMark(c, CGRectMake(s.width / 2 - 30, 18, 60, 60));
    text(c, "Ostrel证券", CGRectMake(0, 84, s.width, 34), 26, rgb(40, 40, 40), true);
    text(c, "Quillon · 您的财富顾问", CGRectMake(0, 122, s.width, 24), 15, rgb(118, 118, 118));
}

void drawLogoBand(CGContext& c, CGSize s)
{
    drawMark(c, CGRectMake(s.width / 2 - 92, 25, 40, 40));
    text(c, "Ostrel证券", CGRectMake(s.width / 2 - 44, 26, 160, 24), 20, rgb(50, 50, 50), true, NSTextAlignmentLeft);
    text(c, "OSTREL SECURITIES", CGRectMake(s.width / 2 - 44, 50, 160, 16), 10, rgb(140, 140, 140), false, NSTextAlignmentLeft);
}

const char* const kGuideTitles[] = { "行情一手掌握", "自选股随心管理", "K线分时 指标齐全", "交易快捷安全", "开启财富之旅" };
const char* const kGuideLines[] = { "沪深港全市场行情，实时刷新", "五组自选，云端同步，预警提醒", "十一种周期，十字光标，F10资料",
    "A股、融资融券、港股通、基金一站完成", "Quillon，您的财富顾问" };

void drawGuidePage(CGContext& c, CGSize s, int page)
{
    const UIColor tops[] = { rgb(196, 40, 52), rgb(232, 120, 40), rgb(40, 96, 184), rgb(36, 140, 110), rgb(150, 40, 60) };
    verticalGradient(c, s, tops[page], rgb(24, 24, 30));
    // Clear of the page dots near the top.
    double y = s.height * 0.46;
    drawMark(c, CGRectMake(s.width / 2 - 36, y - 92, 72, 72));
    text(c, kGuideTitles[page], CGRectMake(0, y, s.width, 40), 28, UIColor::whiteColor(), true);
    text(c, kGuideLines[page], CGRectMake(20, y + 50, s.width - 40, 44), 15, rgb(230, 230, 236));
    if (page == 4) {
        // The button the page's invisible "立即使用" lies over.
        CGRect button = CGRectMake(s.width / 2 - 90, s.height - 100, 180, 44);
        c.addRoundedRect(button, 22);
        c.setFillColor(rgb(255, 206, 64));
        c.fillPath();
        text(c, "立即使用", CGRectMake(button.origin.x, button.origin.y + 10, button.size.width, 26), 18, rgb(60, 30, 10), true);
    } else {
        text(c, "滑动查看下一页 ›", CGRectMake(0, s.height - 60, s.width, 22), 13, rgb(200, 200, 206));
    }
}

// A first-use hint: a bright note with an arrow pointing where the control is.
// The arrow runs from the picture's edge to the note, or from `arrowTip` when the picture points at
// something inside it (a note placed at `noteTop`).
void drawOverlay(CGContext& c, CGSize s, const std::string& hint, double arrowX, bool arrowUp, double noteTop = -1, double arrowTip = -1)
{
    c.setFillColor(rgb(0, 0, 0, 0.72));
    c.fillRect(CGRectMake(0, 0, s.width, s.height));
    double noteY = noteTop >= 0 ? noteTop : arrowUp ? 34 : s.height - 80;
    c.setStrokeColor(rgb(255, 214, 80));
    c.setLineWidth(2);
    c.moveToPoint(arrowX, arrowTip >= 0 ? arrowTip : arrowUp ? 4 : s.height - 4);
    c.addLineToPoint(arrowX, arrowUp ? noteY : noteY + 40);
    c.strokePath();
    c.addRoundedRect(CGRectMake(20, noteY, s.width - 40, 40), 8);
    c.setFillColor(rgb(255, 214, 80));
    c.fillPath();
    text(c, hint, CGRectMake(20, noteY + 10, s.width - 40, 22), 15, rgb(50, 40, 10), true);
}

}

void registerSplashPictures()
{
    ImageCatalog::registerImage("login_back", { 280, 195 }, drawStartPicture);
    ImageCatalog::registerImage("ios_logo", { 360, 90 }, drawLogoBand);
    ImageCatalog::registerImage("skip", { 50, 25 }, [](CGContext& c, CGSize s) {
        c.addRoundedRect(CGRectMake(0, 0, s.width, s.height), s.height / 2);
        c.setFillColor(rgb(0, 0, 0, 0.45));
        c.fillPath();
        text(c, "跳过", CGRectMake(0, 4, s.width, s.height - 6), 13, UIColor::whiteColor());
    });
    ImageCatalog::registerImage("logoOfAbout", { 75, 50 }, [](CGContext& c, CGSize s) {
        drawMark(c, CGRectMake(s.width / 2 - 22, 3, 44, 44));
    });
    for (int page = 0; page < 5; ++page) {
        ImageCatalog::registerImage("help0" + std::to_string(page), { 320, 480 }, [page](CGContext& c, CGSize s) { drawGuidePage(c, s, page); });
        ImageCatalog::registerImage("help5" + std::to_string(page), { 320, 568 }, [page](CGContext& c, CGSize s) { drawGuidePage(c, s, page); });
    }

    registerSolidPicture("newhere_black", { 8, 8 }, rgb(0, 0, 0, 0.72));
    ImageCatalog::registerImage("newhere_button", { 320, 60 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(0, 0, 0, 0.72));
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
        c.addRoundedRect(CGRectMake(s.width - 110, 14, 96, 32), 16);
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(1.5);
        c.strokePath();
        text(c, "我知道了", CGRectMake(s.width - 110, 21, 96, 20), 14, UIColor::whiteColor());
    });
    ImageCatalog::registerImage("01", { 320, 200 }, [](CGContext& c, CGSize s) { drawOverlay(c, s, "点这里打开菜单，切换功能", 30, true); });
    ImageCatalog::registerImage("02", { 320, 200 }, [](CGContext& c, CGSize s) { drawOverlay(c, s, "点这里搜索股票，加入自选", 290, true); });
    // Shown in the editor below its bar (a 64-point band): it points at the first row's reorder handle,
    // not up at the bar's add button.
    ImageCatalog::registerImage("03", { 320, 200 }, [](CGContext& c, CGSize s) { drawOverlay(c, s, "点这里编辑自选股的顺序", 300, true, 155, 38); });
    ImageCatalog::registerImage("04", { 320, 200 }, [](CGContext& c, CGSize s) { drawOverlay(c, s, "拖动右侧把手调整顺序", 290, false); });
    // A tap on the detail's chart does nothing; a double tap opens the full-screen chart with its 分时 and K线 tabs.
    ImageCatalog::registerImage("05", { 320, 200 }, [](CGContext& c, CGSize s) { drawOverlay(c, s, "双击图表全屏查看分时与K线", 160, false); });
    ImageCatalog::registerImage("06", { 320, 568 }, [](CGContext& c, CGSize s) { drawOverlay(c, s, "双击图表进入全屏", 160, false); });
    ImageCatalog::registerImage("07", { 320, 568 }, [](CGContext& c, CGSize s) { drawOverlay(c, s, "左右滑动查看更多K线", 160, false); });

}
