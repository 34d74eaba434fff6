// The information screens' pictures: the business hall (header badges, row badges, the older grid), the
// service subscription (its bar button, the side panel, the channel marks and the drop-down list) and the
// branch finder (the section arrow and the phone button). Glyphs are line drawings in a 24-point box,
// scaled to each picture's size.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

#include <cmath>

namespace {

const UIColor kRed = rgb(200, 22, 30);
const UIColor kGrey = rgb(170, 170, 170);
const UIColor kFocus = rgb(60, 167, 245);

using Glyph = void (*)(CGContext&);

void polyline(CGContext& c, std::initializer_list<CGPoint> points)
{
    c.beginPath();
    c.addLines(points);
    c.strokePath();
}

// Draws the glyph's 24-point box into the rectangle, in the colour with the line width (in glyph units).
void drawGlyph(CGContext& c, CGRect box, Glyph glyph, const UIColor& colour, CGFloat width)
{
    c.saveGState();
    c.translateCTM(box.origin.x, box.origin.y);
    c.scaleCTM(box.size.width / 24, box.size.height / 24);
    c.setStrokeColor(colour);
    c.setFillColor(colour);
    c.setLineWidth(width);
    c.setLineCap(kCGLineCapRound);
    c.setLineJoin(kCGLineJoinRound);
    glyph(c);
    c.restoreGState();
}

// A square picture: the glyph alone, in the colour.
void registerGlyph(const char* name, CGFloat side, Glyph glyph, const UIColor& colour, CGFloat width = 1.8)
{
    ImageCatalog::registerImage(name, { side, side }, [=](CGContext& c, CGSize s) {
        drawGlyph(c, CGRectMake(0, 0, s.width, s.height), glyph, colour, width);
    });
}

// A round badge: a filled disc with the glyph in white inside it.
void registerBadge(const char* name, CGFloat side, Glyph glyph, const UIColor& disc)
{
    ImageCatalog::registerImage(name, { side, side }, [=](CGContext& c, CGSize s) {
        c.setFillColor(disc);
        c.fillEllipseInRect(CGRectMake(0, 0, s.width, s.height));
        const CGFloat inset = s.width * 0.22;
        drawGlyph(c, CGRectMake(inset, inset, s.width - 2 * inset, s.height - 2 * inset), glyph, UIColor::whiteColor(), 1.9);
    });
}

// Holdings: a pie chart with a slice drawn out.
void holdings(CGContext& c)
{
    c.strokeEllipseInRect(CGRectMake(3, 4, 17, 17));
    polyline(c, { { 11.5, 3.5 }, { 11.5, 12.5 }, { 20, 12.5 } });
    c.beginPath();
    c.moveToPoint(14, 10);
    c.addLineToPoint(14, 1.5);
    c.addArc(14, 10, 8.5, 1.5 * M_PI, 2 * M_PI, 0);
    c.closePath();
    c.fillPath();
}

// Subscription: a bell.
void bell(CGContext& c)
{
    c.beginPath();
    c.moveToPoint(5, 18);
    c.addLineToPoint(7, 15);
    c.addLineToPoint(7, 10);
    c.addArc(12, 10, 5, M_PI, 2 * M_PI, 0);
    c.addLineToPoint(17, 15);
    c.addLineToPoint(19, 18);
    c.closePath();
    c.strokePath();
    strokeLine(c, 12, 3, 12, 5);
    c.fillEllipseInRect(CGRectMake(10, 19, 4, 4));
}

// Opening an account: an identity card.
void card(CGContext& c)
{
    c.beginPath();
    c.addRoundedRect(CGRectMake(2, 5, 20, 14), 2.5);
    c.strokePath();
    c.strokeEllipseInRect(CGRectMake(5.5, 8.5, 5, 5));
    strokeLine(c, 5, 16, 11, 16);
    for (CGFloat y : { 9.5, 12.5, 15.5 })
        strokeLine(c, 14, y, 19, y);
}

// A branch: a building with a pediment and columns.
void building(CGContext& c)
{
    c.beginPath();
    c.addLines({ { 2.5, 9 }, { 12, 3.5 }, { 21.5, 9 } });
    c.closePath();
    c.strokePath();
    for (CGFloat x : { 5.5, 10.0, 14.0, 18.5 })
        strokeLine(c, x, 11.5, x, 18);
    strokeLine(c, 2.5, 20.5, 21.5, 20.5);
}

// The hotline: a headset.
void headset(CGContext& c)
{
    c.beginPath();
    c.addArc(12, 13, 8, M_PI, 2 * M_PI, 0);
    c.strokePath();
    c.fillRect(CGRectMake(3, 12, 4, 7));
    c.fillRect(CGRectMake(17, 12, 4, 7));
    polyline(c, { { 19, 19 }, { 19, 21 }, { 13, 21.5 } });
}

// Questions and answers: a speech bubble with a question mark.
void question(CGContext& c)
{
    c.beginPath();
    c.addRoundedRect(CGRectMake(2.5, 3, 19, 14), 3);
    c.strokePath();
    polyline(c, { { 7, 17 }, { 6, 21.5 }, { 11, 17 } });
    c.beginPath();
    c.addArc(12, 8, 2.5, M_PI, 2.3 * M_PI, 0);
    c.addLineToPoint(12, 12);
    c.strokePath();
    c.fillEllipseInRect(CGRectMake(11, 13.5, 2, 2));
}

// An agreement: a page with lines and a folded corner.
void page(CGContext& c)
{
    polyline(c, { { 15, 2.5 }, { 5, 2.5 }, { 5, 21.5 }, { 19, 21.5 }, { 19, 6.5 }, { 15, 2.5 }, { 15, 6.5 }, { 19, 6.5 } });
    for (CGFloat y : { 10.0, 13.5, 17.0 })
        strokeLine(c, 8, y, 16, y);
}

// A custom service: a gear.
void gear(CGContext& c)
{
    c.strokeEllipseInRect(CGRectMake(8.5, 8.5, 7, 7));
    c.strokeEllipseInRect(CGRectMake(5, 5, 14, 14));
    for (int i = 0; i < 8; ++i) {
        const CGFloat a = i * M_PI / 4;
        strokeLine(c, 12 + 7 * std::cos(a), 12 + 7 * std::sin(a), 12 + 10 * std::cos(a), 12 + 10 * std::sin(a));
    }
}

// A text message: a bubble with three dots.
void message(CGContext& c)
{
    c.beginPath();
    c.addRoundedRect(CGRectMake(2, 4, 20, 13), 3);
    c.strokePath();
    polyline(c, { { 7, 17 }, { 6, 21 }, { 11, 17 } });
    for (CGFloat x : { 7.0, 12.0, 17.0 })
        c.fillEllipseInRect(CGRectMake(x - 1.2, 9.3, 2.4, 2.4));
}

// Mail: an envelope.
void envelope(CGContext& c)
{
    c.strokeRect(CGRectMake(2.5, 5, 19, 14));
    polyline(c, { { 2.5, 5 }, { 12, 13 }, { 21.5, 5 } });
}

// Both channels: a message bubble over an envelope.
void both(CGContext& c)
{
    c.strokeRect(CGRectMake(8, 10.5, 14, 10));
    polyline(c, { { 8, 10.5 }, { 15, 16 }, { 22, 10.5 } });
    c.beginPath();
    c.addRoundedRect(CGRectMake(2, 2.5, 11, 7), 2);
    c.strokePath();
}

// The personal panel: a head and shoulders.
void personal(CGContext& c)
{
    c.strokeEllipseInRect(CGRectMake(8, 3, 8, 8));
    c.beginPath();
    c.addArc(12, 22, 8, M_PI, 2 * M_PI, 0);
    c.closePath();
    c.strokePath();
}

// Editing: a pencil.
void pencil(CGContext& c)
{
    c.beginPath();
    c.addLines({ { 5, 19 }, { 6, 14.5 }, { 16, 4.5 }, { 19.5, 8 }, { 9.5, 18 } });
    c.closePath();
    c.strokePath();
    strokeLine(c, 13.5, 7, 17, 10.5);
    strokeLine(c, 4, 21, 20, 21);
}

// Done: a tick in a circle.
void tick(CGContext& c)
{
    c.strokeEllipseInRect(CGRectMake(3, 3, 18, 18));
    polyline(c, { { 7.5, 12.5 }, { 10.5, 15.5 }, { 16.5, 9 } });
}

// The channel mark beside a service: the glyph in a rounded tag, red when subscribed, grey when not.
void registerChannel(const char* name, Glyph glyph, const UIColor& colour)
{
    ImageCatalog::registerImage(name, { 32, 20 }, [=](CGContext& c, CGSize s) {
        c.setFillColor(colour);
        c.beginPath();
        c.addRoundedRect(CGRectMake(0, 0, s.width, s.height), 4);
        c.fillPath();
        drawGlyph(c, CGRectMake((s.width - 16) / 2, 2, 16, 16), glyph, UIColor::whiteColor(), 2);
    });
}

// A drop-down list entry's mark: white on the dark list, blue for the chosen entry.
void registerListMark(const std::string& name, Glyph glyph)
{
    for (bool focus : { false, true }) {
        const UIColor colour = focus ? kFocus : UIColor::whiteColor();
        ImageCatalog::registerImage(name + (focus ? "_focus" : ""), { 34, 20 }, [=](CGContext& c, CGSize s) {
            drawGlyph(c, CGRectMake((s.width - 20) / 2, 0, 20, 20), glyph, colour, 1.8);
        });
    }
}

} // namespace

void registerInfoPictures()
{
    // Business hall: badges on the dark header and on the white rows.
    registerBadge("zsyyt_business_myposition", 60, holdings, kRed);
    registerBadge("zsyyt_business_seviceRSS", 60, bell, kRed);
    registerBadge("zsyyt_business_booking", 50, card, kRed);
    registerBadge("zsyyt_business_lobby", 50, building, kRed);
    registerBadge("zsyyt_business_hotline", 50, headset, kRed);
    // The older grid: alternating cells and red icons shown at half their size.
    registerSolidPicture("bg-grey-4", { 8, 8 }, rgb(242, 242, 242));
    registerSolidPicture("bg-white-4", { 8, 8 }, UIColor::whiteColor());
    registerGlyph("account", 120, card, kRed, 1.4);
    registerGlyph("q&a", 120, question, kRed, 1.4);
    registerGlyph("agreement", 120, page, kRed, 1.4);
    registerGlyph("service", 120, gear, kRed, 1.4);
    registerGlyph("business-hall", 120, building, kRed, 1.4);
    registerGlyph("hotline", 120, headset, kRed, 1.4);

    // Service subscription.
    registerGlyph("function_personal", 23, personal, UIColor::whiteColor());
    registerGlyph("function_edit_grey", 30, pencil, kGrey);
    registerGlyph("function_OK_grey", 30, tick, kGrey);
    ImageCatalog::registerImage("hall_address_bg_title", { 8, 44 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(30, 30, 30));
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
        c.setFillColor(kRed);
        c.fillRect(CGRectMake(0, s.height - 2, s.width, 2));
    }, UIEdgeInsetsMake(0, 3, 0, 3));
    registerChannel("icon_RSS_SMS", message, kRed);
    registerChannel("icon_RSS_email", envelope, kRed);
    registerChannel("icon_unRSS_SMS", message, kGrey);
    registerChannel("icon_unRSS_email", envelope, kGrey);
    registerListMark("hall_newstake_all", both);
    registerListMark("hall_newstake_mail", envelope);
    registerListMark("hall_newstake_SMS", message);
    // The older customer-service menu.
    registerGlyph("customComment", 30, page, kRed);
    registerGlyph("smsCustom", 30, message, kRed);
    registerGlyph("emailCustom", 30, envelope, kRed);
    registerGlyph("myCustom", 30, personal, kRed);

    // Branch finder: the section's open/closed arrow and the phone button.
    ImageCatalog::registerImage("wangdoff", { 30, 30 }, [](CGContext& c, CGSize) {
        strokeChevron(c, CGRectMake(11, 8, 8, 14), Direction::Right, UIColor::whiteColor(), 2);
    });
    ImageCatalog::registerImage("wangdopen", { 30, 30 }, [](CGContext& c, CGSize) {
        strokeChevron(c, CGRectMake(8, 11, 14, 8), Direction::Down, UIColor::whiteColor(), 2);
    });
    ImageCatalog::registerImage("dphone", { 20, 20 }, [](CGContext& c, CGSize s) {
        drawGlyph(c, CGRectMake(0, 0, s.width, s.height), headset, kRed, 2);
    });
    registerButtonPicture("dphoneup", { 20, 20 }, 4, rgb(255, 255, 255), rgb(240, 240, 240), rgb(204, 204, 204));
    registerButtonPicture("dphonedown", { 20, 20 }, 4, rgb(226, 52, 52), kRed, rgb(170, 18, 24));
}
