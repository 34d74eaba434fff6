// Key backgrounds, key pop-ups and the pull-to-refresh arrows of the stock-code keyboards and the
// refresh strips.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

#include <cmath>
#include <string>

namespace {

// Draws keyboard keys, their enlarged pop-ups and the refresh arrows, and registers them by name
// and size. registerKeyboardPictures goes mostly through the register helpers, which wrap the
// drawing in callbacks: drawKey paints the key body first, then a sign or a centred text goes on
// top. Sign and text keys get a second picture named with "_pressed", while plain keys need a
// separate registration for each state. The colours here are shared by the drawing code and the
// registrations.
const UIColor kKeyShadow = rgb(136, 138, 142);
const UIColor kWhiteKey = rgb(255, 255, 255);
const UIColor kWhiteKeyPressed = rgb(196, 200, 207);
const UIColor kGreyKey = rgb(172, 179, 190);
const UIColor kGreyKeyPressed = rgb(236, 238, 241);
const UIColor kGlyph = rgb(40, 40, 40);

// A key: a rounded face over a one-point darker edge at its foot.
void drawKey(CGContext& c, CGSize s, const UIColor& face)
{
    // The one-point margin keeps the key clear of the picture's edge. At 56 by 47.75 the shadow
    // shape is 54 by 45.75 and the face 44.75 high, so just the bottom point of the shadow stays
    // visible.
    CGRect r = CGRectMake(1, 1, s.width - 2, s.height - 2);
    c.setFillColor(kKeyShadow);
    c.addRoundedRect(r, 5);
    c.fillPath();
    c.setFillColor(face);
    c.addRoundedRect(CGRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height - 1), 5);
    c.fillPath();
}

void drawCentredText(CGContext& c, CGSize s, const std::string& text, const UIFont& font, const UIColor& color)
{
    TextStyle style { font, color };
    style.alignment = NSTextAlignmentCenter;
    style.numberOfLines = 1;
    CGSize size = TextLayout::sizeOfText(text, font);
    // The box is one point taller than the text on both sides yet still centred: with a key height
    // of 47.75 and text 20 high it starts at 12.875 and is 22 high.
    TextLayout::drawText(c, text, CGRectMake(0, (s.height - size.height) / 2 - 1, s.width, size.height + 2), style);
}

// The backspace sign: a pentagon pointing left with a cross inside.
void drawBackspace(CGContext& c, CGSize s, const UIColor& color)
{
    // The sign has a fixed size and sits one point above the middle. On a 60 by 47.75 key its box
    // starts at x = 17, y = 13.875.
    CGFloat w = 26, h = 18, x = (s.width - w) / 2, y = (s.height - h) / 2 - 1;
    c.setStrokeColor(color);
    c.setLineWidth(1.6);
    c.setLineJoin(kCGLineJoinRound);
    c.addLines({ { x, y + h / 2 }, { x + 8, y }, { x + w, y }, { x + w, y + h }, { x + 8, y + h } });
    c.closePath();
    c.strokePath();
    CGFloat cx = x + 16, cy = y + h / 2, d = 4;
    // The points are taken in pairs, so these four give two separate strokes and no line joins
    // them.
    c.strokeLineSegments({ { cx - d, cy - d }, { cx + d, cy + d }, { cx - d, cy + d }, { cx + d, cy - d } });
}

// The hide-keyboard sign: a small keyboard above a down chevron.
void drawHideKeyboard(CGContext& c, CGSize s, const UIColor& color)
{
    // The gap of 4 and the chevron of 6 add 10 points below the keyboard. Moving up by half of
    // that, plus one more point, places the whole 25-point sign one point above the middle, as
    // with the backspace.
    CGFloat w = 26, h = 15, x = (s.width - w) / 2, y = (s.height - h) / 2 - 6;
    c.setStrokeColor(color);
    c.setLineWidth(1.4);
    c.addRoundedRect(CGRectMake(x, y, w, h), 2);
    c.strokePath();
    c.setFillColor(color);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 5; ++col)
            c.fillRect(CGRectMake(x + 3 + col * 4.3, y + 3 + row * 4, 2.4, 2));
    }
    c.fillRect(CGRectMake(x + 7, y + 11, 12, 1.8));
    strokeChevron(c, CGRectMake(s.width / 2 - 5, y + h + 4, 10, 6), Direction::Down, color, 1.6);
}

void registerKey(const std::string& name, CGSize size, const UIColor& face, bool stretchable)
{
    // The corners end 6 points in, a margin of 1 plus a radius of 5, so caps of 7 keep them and
    // the shadow edge out of the stretched middle.
    UIEdgeInsets caps = stretchable ? UIEdgeInsetsMake(7, 7, 7, 7) : UIEdgeInsets {};
    ImageCatalog::registerImage(name, size, [face](CGContext& c, CGSize s) { drawKey(c, s, face); }, caps);
}

// A function key in both states: grey with the sign, white while pressed.
void registerSignKey(const std::string& name, CGSize size, void (*sign)(CGContext&, CGSize, const UIColor&))
{
    // The sign must follow drawKey, whose opaque face would otherwise cover it.
    ImageCatalog::registerImage(name, size, [sign](CGContext& c, CGSize s) {
        drawKey(c, s, kGreyKey);
        sign(c, s, kGlyph);
    });
    ImageCatalog::registerImage(name + "_pressed", size, [sign](CGContext& c, CGSize s) {
        drawKey(c, s, kGreyKeyPressed);
        sign(c, s, kGlyph);
    });
}

void registerTextKey(const std::string& name, CGSize size, const std::string& text, const UIColor& face, const UIColor& pressed,
    const UIColor& ink, CGFloat fontSize)
{
    // Capturing by value copies the text and colours, so the callback does not depend on the
    // caller's temporaries, which end with the registration call.
    ImageCatalog::registerImage(name, size, [=](CGContext& c, CGSize s) {
        drawKey(c, s, face);
        drawCentredText(c, s, text, UIFont::systemFontOfSize(fontSize), ink);
    });
    ImageCatalog::registerImage(name + "_pressed", size, [=](CGContext& c, CGSize s) {
        drawKey(c, s, pressed);
        drawCentredText(c, s, text, UIFont::systemFontOfSize(fontSize), ink);
    });
}

// The enlarged key above a letter key: a wide rounded head over a neck as wide as the key (28 points,
// 9 points in from the left of the 48-point picture). The edge keys' heads lean inwards so the pop-up
// stays on screen.
void drawKeyPopup(CGContext& c, CGSize s, int lean)
{
    CGFloat neckLeft = 9, neckRight = 37, headTop = 1, headBottom = 48, bottom = s.height - 1, r = 7;
    // A positive lean brings the head's left side in to the neck and a negative lean its right
    // side. At 48 points wide the head spans 1 to 47 for 0, 9 to 47 for 1, and 1 to 37 for -1.
    CGFloat headLeft = lean > 0 ? neckLeft : 1, headRight = lean < 0 ? neckRight : s.width - 1;
    c.beginPath();
    c.moveToPoint(headLeft + r, headTop);
    c.addLineToPoint(headRight - r, headTop);
    c.addArcToPoint(headRight, headTop, headRight, headTop + r, r);
    c.addLineToPoint(headRight, headBottom - 6);
    // Both control points lie at headBottom, straight below the head's side and straight above the
    // neck's, so the curve meets both lines smoothly. On a leaning side the two x values are equal
    // and the curve becomes a straight vertical line.
    c.addCurveToPoint(headRight, headBottom, neckRight, headBottom, neckRight, headBottom + 8);
    c.addLineToPoint(neckRight, bottom - 5);
    c.addArcToPoint(neckRight, bottom, neckRight - 5, bottom, 5);
    c.addLineToPoint(neckLeft + 5, bottom);
    c.addArcToPoint(neckLeft, bottom, neckLeft, bottom - 5, 5);
    c.addLineToPoint(neckLeft, headBottom + 8);
    c.addCurveToPoint(neckLeft, headBottom, headLeft, headBottom, headLeft, headBottom - 6);
    c.addLineToPoint(headLeft, headTop + r);
    c.addArcToPoint(headLeft, headTop, headLeft + r, headTop, r);
    c.closePath();
    // The shadow has to be set before the fill that casts it, and is cleared afterwards so that
    // later drawing in this context has none.
    c.setShadow(CGSizeMake(0, 1), 3, rgb(0, 0, 0, 0.35));
    c.setFillColor(kWhiteKey);
    c.fillPath();
    c.clearShadow();
}

// The refresh arrow: a shaft with a head pointing down, in the strips' blue-grey.
void drawRefreshArrow(CGContext& c, CGSize s)
{
    UIColor color = rgb(87, 108, 137);
    CGFloat cx = s.width / 2, shaft = s.width * 0.28;
    c.setFillColor(color);
    c.fillRect(CGRectMake(cx - shaft / 2, 0, shaft, s.height * 0.62));
    // The head starts above the shaft's end so that no gap shows between them: at 60 points high
    // the shaft reaches 37.2 and the head begins at 33.
    c.addLines({ { 0, s.height * 0.55 }, { s.width, s.height * 0.55 }, { cx, s.height } });
    c.closePath();
    c.fillPath();
}

}

void registerKeyboardPictures()
{
    // Stock-code keyboard, digit board.
    registerKey("number_left", CGSizeMake(62, 37.2), rgb(218, 227, 240), false);
    registerKey("number_left_pressed", CGSizeMake(62, 37.2), rgb(168, 184, 208), false);
    registerKey("number_middle", CGSizeMake(56, 47.75), kWhiteKey, false);
    registerKey("number_middle_pressed", CGSizeMake(56, 47.75), kWhiteKeyPressed, false);
    registerSignKey("number_back", CGSizeMake(60, 47.75), drawBackspace);
    registerSignKey("number_down", CGSizeMake(60, 47.75), drawHideKeyboard);
    registerTextKey("number_delete", CGSizeMake(60, 47.75), "清空", kGreyKey, kGreyKeyPressed, kGlyph, 16);
    registerTextKey("keyboard_letter", CGSizeMake(56, 47.75), "ABC", kGreyKey, kGreyKeyPressed, kGlyph, 17);
    registerTextKey("keyboard_search", CGSizeMake(121, 47.75), "搜索", rgb(0, 122, 255), rgb(0, 88, 190), kWhiteKey, 17);

    // Letter board and its pop-ups.
    registerKey("letter_letter", CGSizeMake(28, 47.75), kWhiteKey, false);
    registerTextKey("letter_number", CGSizeMake(50, 47.75), "123", kGreyKey, kGreyKeyPressed, kGlyph, 17);
    registerSignKey("letter_back", CGSizeMake(50, 47.75), drawBackspace);
    registerTextKey("letter_delete", CGSizeMake(60, 47.75), "清空", kGreyKey, kGreyKeyPressed, kGlyph, 16);
    registerTextKey("letter_space", CGSizeMake(120, 47.75), "空格", kWhiteKey, kWhiteKeyPressed, rgb(140, 140, 140), 15);
    ImageCatalog::registerImage("letter_middle_iOS", CGSizeMake(48, 90), [](CGContext& c, CGSize s) { drawKeyPopup(c, s, 0); });
    // The left edge's pop-up extends to the right of its neck, and the right edge's to the left.
    ImageCatalog::registerImage("letter_left_iOS", CGSizeMake(48, 90), [](CGContext& c, CGSize s) { drawKeyPopup(c, s, 1); });
    ImageCatalog::registerImage("letter_right_iOS", CGSizeMake(48, 90), [](CGContext& c, CGSize s) { drawKeyPopup(c, s, -1); });

    // The older keyboard's keys.
    registerKey("key1", CGSizeMake(58, 34), kWhiteKey, true);
    registerKey("key2", CGSizeMake(58, 34), kWhiteKeyPressed, true);
    // These two names do not follow the "_pressed" pattern, so each state is registered directly
    // instead of through registerSignKey.
    ImageCatalog::registerImage("delkey1", CGSizeMake(58, 34), [](CGContext& c, CGSize s) {
        drawKey(c, s, kGreyKey);
        drawBackspace(c, s, kGlyph);
    });
    ImageCatalog::registerImage("delkey2", CGSizeMake(58, 34), [](CGContext& c, CGSize s) {
        drawKey(c, s, kGreyKeyPressed);
        drawBackspace(c, s, kGlyph);
    });

    // Pull-to-refresh arrows.
    ImageCatalog::registerImage("blueArrow", CGSizeMake(23, 60), drawRefreshArrow);
    ImageCatalog::registerImage("pull_down_refresh_blueArrow", CGSizeMake(23, 60), drawRefreshArrow);
}
