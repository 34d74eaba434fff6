// Buttons, navigation and form pictures of the screens.
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/pictures/PictureKit.h"
#include "platform/graphics/pictures/Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every measure is a fraction of the width and the height is not used, so the size should be
// square. The ring's centre is at 0.38 of the width with radius 0.26; the handle starts on the
// diagonal 0.283 from that centre, within the ring's stroke, so the two join without a gap.
void drawMagnifier(CGContext& c, CGSize s, const UIColor& color)
{
    CGFloat w = s.width;
    c.setStrokeColor(color);
    c.setLineWidth(w * 0.1);
    c.strokeEllipseInRect(CGRectMake(w * 0.12, w * 0.12, w * 0.52, w * 0.52));
    // The round cap adds 0.065 of the width beyond the handle's end at 0.88, which still keeps it
    // inside the picture.
    c.setLineCap(kCGLineCapRound);
    c.setLineWidth(w * 0.13);
    c.moveToPoint(w * 0.58, w * 0.58);
    c.addLineToPoint(w * 0.88, w * 0.88);
    c.strokePath();
}

// An open circle with an arrow head, scaled by the width. With y growing downwards, the arc runs
// clockwise from the upper right (-45 degrees) round to the top (270 degrees), which leaves a gap
// of 45 degrees for the head.
void drawRefresh(CGContext& c, CGSize s, const UIColor& color)
{
    CGFloat w = s.width, cx = w / 2, cy = s.height / 2, r = w * 0.34;
    c.setStrokeColor(color);
    c.setLineWidth(w * 0.1);
    c.addArc(cx, cy, r, -M_PI * 0.25, M_PI * 1.5, 0);
    c.strokePath();
    // The arrow head at the open end of the circle.
    CGFloat ax = cx, ay = cy - r;
    // The head is centred on the arc's end at the top and points right, into the gap. Stroking has
    // used up the arc's path, so this triangle is filled on its own.
    c.addLines({ { ax - w * 0.02, ay - w * 0.17 }, { ax + w * 0.2, ay }, { ax - w * 0.02, ay + w * 0.17 } });
    c.closePath();
    c.setFillColor(color);
    c.fillPath();
}

// The corner points scale with the size but the line width is in points, so each caller chooses a
// width that suits its picture. At 20 by 20 the tick runs from (4.8, 10.4) through (8.6, 14) to
// (15.4, 6.4). The round cap and join stay set in the context afterwards.
void drawTick(CGContext& c, CGSize s, const UIColor& color, CGFloat width)
{
    c.setStrokeColor(color);
    c.setLineWidth(width);
    c.setLineCap(kCGLineCapRound);
    c.setLineJoin(kCGLineJoinRound);
    c.addLines({ { s.width * 0.24, s.height * 0.52 }, { s.width * 0.43, s.height * 0.7 }, { s.width * 0.77, s.height * 0.32 } });
    c.strokePath();
}

// Draws the white box and its border in both states, so a checked and an unchecked picture of one
// size line up exactly; only the border colour and the tick differ.
void drawCheckbox(CGContext& c, CGSize s, bool checked)
{
    // The inset of 1.5 centres the 1 point border so that it covers the band from 1 to 2 points
    // inside the edge, on whole points and not cut off by the picture's bounds.
    CGRect box = CGRectInset(CGRectMake(0, 0, s.width, s.height), 1.5, 1.5);
    c.setFillColor(UIColor::whiteColor());
    c.addRoundedRect(box, 3);
    c.fillPath();
    c.setStrokeColor(checked ? rgb(228, 27, 0) : rgb(160, 160, 160));
    c.setLineWidth(1);
    // Filling has used up the path, so the same box is added again for its outline.
    c.addRoundedRect(box, 3);
    c.strokePath();
    if (!checked)
        return;
    drawTick(c, s, rgb(228, 27, 0), s.width * 0.12);
}

// A ringed translucent disc with a minus, which becomes a plus when the second bar is added.
void drawZoom(CGContext& c, CGSize s, bool plus)
{
    CGRect r = CGRectInset(CGRectMake(0, 0, s.width, s.height), 1, 1);
    c.setFillColor(rgb(0, 0, 0, 0.45));
    c.fillEllipseInRect(r);
    c.setStrokeColor(UIColor::whiteColor());
    c.setLineWidth(1.5);
    c.strokeEllipseInRect(r);
    c.setLineWidth(2);
    // The middle and arm length come from the width alone and serve both directions, so the size
    // must be square for the sign to be centred. At 30 points the middle is 15 and the arm 6.6, so
    // a bar runs from 8.4 to 21.6.
    CGFloat m = s.width / 2, d = s.width * 0.22;
    c.strokeLineSegments({ { m - d, m }, { m + d, m } });
    if (plus)
        c.strokeLineSegments({ { m, m - d }, { m, m + d } });
}

// The current path filled with the colour, or outlined in it at the line width.
void fillOrOutlinePath(CGContext& c, const UIColor& color, bool filled, double lineWidth)
{
    // Either branch uses up the path, so a caller can start its next shape at once. Only one of
    // the two colours is set: after an outline the fill colour is still whatever it was before.
    if (filled) {
        c.setFillColor(color);
        c.fillPath();
    } else {
        c.setStrokeColor(color);
        c.setLineWidth(lineWidth);
        c.strokePath();
    }
}

// A bell: dome and flared rim, with the clapper below; outlined when off, filled when on.
void drawAlarmBell(CGContext& c, CGSize s, const UIColor& color, bool filled)
{
    const CGFloat w = s.width, h = s.height, cx = w / 2;
    // The outline goes up the left side from the rim, over the dome and down the right side. At 22
    // by 22 the rim spans x 3.3 to 18.7 at y 16.5, and the dome's top is at y 3.74.
    c.moveToPoint(w * 0.15, h * 0.75);
    c.addLineToPoint(w * 0.25, h * 0.62);
    c.addLineToPoint(w * 0.25, h * 0.42);
    // From pi to 0 with the last argument 0 the angle grows, which passes over the top because y
    // grows downwards; the other direction would give a bowl. The radius of a quarter of the width
    // makes the arc begin and end exactly on the two straight sides.
    c.addArc(cx, h * 0.42, w * 0.25, 3.14159265, 0, 0);
    c.addLineToPoint(w * 0.75, h * 0.62);
    c.addLineToPoint(w * 0.85, h * 0.75);
    c.closePath();
    fillOrOutlinePath(c, color, filled, 1.5);
    // Needed for the outlined bell, where only the stroke colour has been set; the clapper and
    // knob are filled in both states.
    c.setFillColor(color);
    c.fillEllipseInRect(CGRectMake(cx - w * 0.09, h * 0.78, w * 0.18, h * 0.14));
    // The knob on top. In a square picture it reaches down to 0.18 of the height, just past the
    // dome's top at 0.17, so it touches the bell.
    c.fillEllipseInRect(CGRectMake(cx - w * 0.05, h * 0.08, w * 0.1, h * 0.1));
}

// A five-pointed star made of ten points, alternately on an outer and an inner circle, starting at
// the top.
void drawStar(CGContext& c, CGSize s, const UIColor& color, bool filled)
{
    // The centre is lowered by 4% of the height because a star reaches a full radius upwards but
    // only about 0.81 of it downwards. At 22 by 22 the radius is 10.34 and the centre is at y
    // 11.88, so the star spans about 1.5 to 20.2 and looks centred.
    CGFloat cx = s.width / 2, cy = s.height / 2 + s.height * 0.04, outer = std::min(s.width, s.height) * 0.47, inner = outer * 0.42;
    std::vector<CGPoint> points;
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees from straight up: even points take the outer radius and odd ones the
        // inner, so point 0 is the top tip and point 1 the notch to its right.
        CGFloat r = i % 2 ? inner : outer, a = -M_PI / 2 + i * M_PI / 5;
        points.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
    }
    c.addLines(points);
    c.closePath();
    // Round joins keep the sharp tips of an outlined star from growing into long mitres that would
    // pass the picture's edge.
    c.setLineJoin(kCGLineJoinRound);
    fillOrOutlinePath(c, color, filled, 1.2);
}

// A plus, minus or cross of the given colour, centred, its arms a fraction of the size long.
void drawSign(CGContext& c, CGSize s, const UIColor& color, char sign, CGFloat fraction = 0.5, CGFloat width = 2)
{
    // Half an arm's length, taken from the shorter side so that the sign fits a picture that is
    // not square. With a size of 20 and a fraction of 0.6 it is 6, a bar of 12 points, to which
    // the round caps add half the line width at each end.
    CGFloat mx = s.width / 2, my = s.height / 2, d = std::min(s.width, s.height) * fraction / 2;
    c.setStrokeColor(color);
    c.setLineWidth(width);
    c.setLineCap(kCGLineCapRound);
    if (sign == 'x') {
        // The points are taken in pairs, one pair for each diagonal. The fraction measures the
        // cross's box, so its strokes are about 1.4 times as long as those of a plus with the same
        // fraction.
        c.strokeLineSegments({ { mx - d, my - d }, { mx + d, my + d }, { mx + d, my - d }, { mx - d, my + d } });
        return;
    }
    // The horizontal bar is drawn for every sign but 'x', so a character other than 'x' and '+'
    // gives a minus.
    c.strokeLineSegments({ { mx - d, my }, { mx + d, my } });
    if (sign == '+')
        c.strokeLineSegments({ { mx, my - d }, { mx, my + d } });
}

// The white disc and ring are the same in both states, so switching between them does not shift
// the mark.
void drawRadio(CGContext& c, CGSize s, bool selected)
{
    CGRect r = CGRectInset(CGRectMake(0, 0, s.width, s.height), 1, 1);
    c.setFillColor(UIColor::whiteColor());
    c.fillEllipseInRect(r);
    c.setStrokeColor(selected ? rgb(0, 160, 233) : rgb(170, 170, 170));
    c.setLineWidth(1.2);
    c.strokeEllipseInRect(r);
    if (selected) {
        c.setFillColor(rgb(0, 160, 233));
        // The dot is inset from the ring, not from the picture. At 16 points the ring is 14 across
        // and the inset 3.84 on each side, which leaves a dot of 6.32.
        c.fillEllipseInRect(CGRectInset(r, s.width * 0.24, s.height * 0.24));
    }
}

// Takes only the context and size, so it can be registered directly as a picture's drawing
// function and also be called first by pictures that add a mark on top.
void drawField(CGContext& c, CGSize s)
{
    // Half a point of inset keeps the whole 1 point border inside the picture; centred on the edge
    // itself, its outer half would be cut off.
    CGRect r = CGRectInset(CGRectMake(0, 0, s.width, s.height), 0.5, 0.5);
    c.setFillColor(UIColor::whiteColor());
    c.addRoundedRect(r, 4);
    c.fillPath();
    c.setStrokeColor(rgb(190, 190, 190));
    c.setLineWidth(1);
    c.addRoundedRect(r, 4);
    c.strokePath();
}

// A chat bubble with its tail at the top of the left or right side.
void drawBubble(CGContext& c, CGSize s, bool tailLeft, const UIColor& fill, const UIColor& border)
{
    // The body leaves about 10 points free on the tail's side. At 50 by 36 with the tail on the
    // left it spans x 10.5 to 49.5; on the right it spans 0.5 to 39.5.
    CGRect body = tailLeft ? CGRectMake(10.5, 0.5, s.width - 11, s.height - 1) : CGRectMake(0.5, 0.5, s.width - 11, s.height - 1);
    // The tail's root lies half a point inside the body so that no gap shows between them, and its
    // tip stops 2 points from the picture's edge.
    CGFloat side = tailLeft ? 11 : s.width - 11, tip = tailLeft ? 2 : s.width - 2;
    // The fill comes first and the border second, so the border is not painted over. The path is
    // built again in each pass because painting uses it up.
    for (int pass = 0; pass < 2; ++pass) {
        c.addRoundedRect(body, 8);
        // The tail is a separate open piece of the path: filling closes it by itself, while
        // stroking leaves its root side without a line.
        c.moveToPoint(side, 4);
        c.addLineToPoint(tip, 9);
        c.addLineToPoint(side, 13);
        if (pass == 0) {
            c.setFillColor(fill);
            c.fillPath();
        } else {
            c.setStrokeColor(border);
            c.setLineWidth(1);
            c.strokePath();
        }
    }
    // Cover the body's edge where the tail joins it.
    c.setFillColor(fill);
    // Runs from y 4.8 to 12.2, between the tail's roots at 4 and 13, so the tail's own outline is
    // kept. It must follow the outline pass, or the border would be drawn over it.
    c.fillRect(CGRectMake(tailLeft ? side - 0.5 : side - 1, 4.8, 1.5, 7.4));
}

// For pictures registered without cap insets. The drawing function is taken by value and moved on,
// so a temporary lambda can be passed.
void registerIcon(const char* name, CGSize size, ImageCatalog::Draw draw)
{
    ImageCatalog::registerImage(name, size, std::move(draw));
}

// The colours of one button state. The values are given by position, so the order top, bottom,
// border must match the braces wherever a look is built.
struct Look {
    UIColor top, bottom, border;
};

// Passes the same 4 for every button, so buttons registered here differ only in name, size and
// look.
void registerButton(const char* name, CGSize size, const Look& look)
{
    registerButtonPicture(name, size, 4, look.top, look.bottom, look.border);
}

} // namespace

// Gives the catalogue a name, a size in points and a drawing function for each picture.
// UIImage::imageNamed finds pictures by these names, so a changed spelling here makes the lookup
// fall through to a PNG file or the placeholder. Drawing functions that need outside values
// capture them by copy, so they stay valid after this function returns.
void registerControlPictures()
{
    // Dialog buttons: yellow confirms, black cancels.
    const Look yellow { rgb(255, 205, 60), rgb(246, 162, 0), rgb(212, 136, 0) };
    // Each pressed look is a darker set of its normal one, border included; the top, for instance,
    // goes from 255, 205, 60 to 222, 150, 0.
    const Look yellowPressed { rgb(222, 150, 0), rgb(196, 124, 0), rgb(168, 104, 0) };
    const Look black { rgb(82, 82, 82), rgb(52, 52, 52), rgb(112, 112, 112) };
    const Look blackPressed { rgb(30, 30, 30), rgb(18, 18, 18), rgb(84, 84, 84) };
    const Look red { rgb(240, 72, 64), rgb(206, 34, 34), rgb(178, 26, 26) };
    const Look redPressed { rgb(190, 36, 32), rgb(160, 22, 22), rgb(140, 18, 18) };
    const Look grey { rgb(236, 236, 236), rgb(206, 206, 206), rgb(176, 176, 176) };
    const Look greyPressed { rgb(196, 196, 196), rgb(172, 172, 172), rgb(150, 150, 150) };
    // Shares its look with "yellow" below, so a change to the look changes both names and their
    // pressed pictures together.
    registerButton("yellow_popup", { 40, 36 }, yellow);
    registerButton("yellow_popup_pressed", { 40, 36 }, yellowPressed);
    registerButton("yellow", { 40, 36 }, yellow);
    registerButton("yellow_pressed", { 40, 36 }, yellowPressed);
    registerButton("black_popup", { 40, 36 }, black);
    registerButton("black_popup_pressed", { 40, 36 }, blackPressed);
    registerButton("button_red_long", { 60, 40 }, red);
    registerButton("button_red_long_pressed", { 60, 40 }, redPressed);
    registerButton("button_red_short", { 40, 40 }, red);
    registerButton("button_red_short_pressed", { 40, 40 }, redPressed);
    registerButton("button_grey", { 40, 40 }, grey);
    registerButton("button_grey_pressed", { 40, 40 }, greyPressed);
    // The grid corner's select-all plate and the choice panel's header band.
    registerButton("zxuan_05gphq_bsan_wzh", { 40, 30 }, grey);
    registerButton("tab", { 40, 36 }, red);
    // This and the next are the pressed partners of "edit_red" and "edit_black", which are
    // registered further down with the normal looks.
    registerButton("edit_red_pressed", { 40, 36 }, redPressed);
    registerButton("edit_black_pressed", { 40, 36 }, blackPressed);
    // The trade home's tab strip: the chosen half red, the other grey.
    for (bool left : { true, false }) {
        // The loop variable is captured by copy, as each of the two drawing functions needs its
        // own value.
        ImageCatalog::registerImage(left ? "button_hangqing_leftfocus" : "button_hangqing_rightfocus", { 320, 40 }, [left](CGContext& c, CGSize s) {
            c.setFillColor(rgb(150, 150, 150));
            // Grey covers the whole strip first and red is laid over one half: x 0 to 160 for the
            // left focus, 160 to 320 for the right.
            c.fillRect(CGRectMake(0, 0, s.width, s.height));
            c.setFillColor(rgb(206, 34, 34));
            c.fillRect(CGRectMake(left ? 0 : s.width / 2, 0, s.width / 2, s.height));
        });
    }

    // Navigation bar: a dark red bar with white marks on it.
    ImageCatalog::registerImage("navgatorbarFor7.0", { 320, 64 }, [](CGContext& c, CGSize s) {
        c.drawLinearGradient(CGGradient::withColors({ rgb(206, 36, 44), rgb(178, 22, 30) }), { 0, 0 }, { 0, s.height },
            kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
        // A darker line closes the bar's foot. At the catalogue's scale of 2, half a point is
        // exactly one pixel.
        c.setFillColor(rgb(140, 12, 20));
        c.fillRect(CGRectMake(0, s.height - 0.5, s.width, 0.5));
    });
    ImageCatalog::registerImage("top_back", { 11, 18 }, [](CGContext& c, CGSize s) {
        strokeChevron(c, CGRectMake(0, 0, s.width, s.height), Direction::Left, UIColor::whiteColor(), 2.5);
    });
    ImageCatalog::registerImage("top_menu", { 22, 18 }, [](CGContext& c, CGSize s) {
        c.setFillColor(UIColor::whiteColor());
        // The bars start at y 2, 8.5 and 15, and the last ends at 17 of the 18 points.
        for (int i = 0; i < 3; ++i)
            c.fillRect(CGRectMake(0, 2 + i * 6.5, s.width, 2));
    });
    // The drawer button with unread messages: the same three bars with a yellow dot at the top right.
    ImageCatalog::registerImage("top_menu_btn_tips", { 22, 18 }, [](CGContext& c, CGSize s) {
        c.setFillColor(UIColor::whiteColor());
        // The bars keep the same rows but are 7 points shorter, 15 instead of 22, so the dot has
        // the right-hand column to itself.
        for (int i = 0; i < 3; ++i)
            c.fillRect(CGRectMake(0, 2 + i * 6.5, s.width - 7, 2));
        c.setFillColor(rgb(255, 204, 0));
        c.fillEllipseInRect(CGRectMake(s.width - 7, 0, 7, 7));
    });
    ImageCatalog::registerImage("function_search", { 22, 22 }, [](CGContext& c, CGSize s) { drawMagnifier(c, s, UIColor::whiteColor()); });
    // The smaller size needs no settings of its own, as the magnifier's lines shrink with the
    // width: the ring is 1.6 thick here and 2.2 at 22 points.
    ImageCatalog::registerImage("search_edittext_left_icon", { 16, 16 }, [](CGContext& c, CGSize s) { drawMagnifier(c, s, rgb(150, 150, 150)); });
    // The order form: a grey magnifier in the code field, and the minus and plus of the step buttons.
    ImageCatalog::registerImage("trade_gray_search", { 22, 22 }, [](CGContext& c, CGSize s) { drawMagnifier(c, s, rgb(150, 150, 150)); });
    // The fraction 0.8 of 16 gives a bar of 12.8 points, 14.8 with its round caps, which nearly
    // fills the picture.
    ImageCatalog::registerImage("trade_minus", { 16, 16 }, [](CGContext& c, CGSize s) { drawSign(c, s, rgb(120, 120, 120), '-', 0.8); });
    ImageCatalog::registerImage("trade_plus", { 16, 16 }, [](CGContext& c, CGSize s) { drawSign(c, s, rgb(120, 120, 120), '+', 0.8); });
    ImageCatalog::registerImage("function_refresh", { 22, 22 }, [](CGContext& c, CGSize s) { drawRefresh(c, s, UIColor::whiteColor()); });
    // The fund market's filter: a white funnel.
    ImageCatalog::registerImage("itembar_filter", { 22, 22 }, [](CGContext& c, CGSize s) {
        const CGFloat w = s.width, h = s.height;
        c.setFillColor(UIColor::whiteColor());
        // The path goes clockwise from the rim's left end. The stem lies between 0.42 and 0.58 of
        // the width, and its foot is slanted: at 22 points it ends at y 19.36 on the right and
        // 17.16 on the left.
        c.moveToPoint(w * 0.1, h * 0.15);
        c.addLineToPoint(w * 0.9, h * 0.15);
        c.addLineToPoint(w * 0.58, h * 0.52);
        c.addLineToPoint(w * 0.58, h * 0.88);
        c.addLineToPoint(w * 0.42, h * 0.78);
        c.addLineToPoint(w * 0.42, h * 0.52);
        c.closePath();
        c.fillPath();
    });
    ImageCatalog::registerImage("btl_jt", { 13, 8 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, 0, s.width, s.height), Direction::Down, UIColor::whiteColor());
    });

    // Form fields.
    ImageCatalog::registerImage("input1", { 40, 30 }, drawField, UIEdgeInsetsMake(6, 6, 6, 6));
    // Caps of 6 are larger than the field's corner radius of 4, so the rounded corners lie wholly
    // in the unstretched slices and keep their shape at any size.
    ImageCatalog::registerImage("buttonbg", { 40, 30 }, drawField, UIEdgeInsetsMake(6, 6, 6, 6));
    ImageCatalog::registerImage("input_pulldown", { 14, 10 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(1, 1, s.width - 2, s.height - 2), Direction::Down, rgb(120, 120, 120));
    });
    // Several names share one drawing: this and "unchecked" give the empty box, and the next three
    // the ticked one. A change in drawCheckbox reaches them all.
    ImageCatalog::registerImage("checkbox", { 20, 20 }, [](CGContext& c, CGSize s) { drawCheckbox(c, s, false); });
    ImageCatalog::registerImage("unchecked", { 20, 20 }, [](CGContext& c, CGSize s) { drawCheckbox(c, s, false); });
    ImageCatalog::registerImage("checked", { 20, 20 }, [](CGContext& c, CGSize s) { drawCheckbox(c, s, true); });
    ImageCatalog::registerImage("checkedbox", { 20, 20 }, [](CGContext& c, CGSize s) { drawCheckbox(c, s, true); });
    ImageCatalog::registerImage("check", { 20, 20 }, [](CGContext& c, CGSize s) { drawCheckbox(c, s, true); });
    // Choice buttons: an empty ring, and the ring with a red dot when chosen.
    for (bool chosen : { false, true }) {
        ImageCatalog::registerImage(chosen ? "rbch" : "rbnor", { 20, 20 }, [chosen](CGContext& c, CGSize s) {
            CGRect ring = CGRectInset(CGRectMake(0, 0, s.width, s.height), 2, 2);
            c.setFillColor(UIColor::whiteColor());
            c.fillEllipseInRect(ring);
            c.setStrokeColor(chosen ? rgb(228, 27, 0) : rgb(160, 160, 160));
            c.setLineWidth(1.2);
            c.strokeEllipseInRect(ring);
            if (!chosen)
                return;
            c.setFillColor(rgb(228, 27, 0));
            // The ring is 16 across and the inset 4.4 on each side, which leaves a dot of 7.2.
            c.fillEllipseInRect(CGRectInset(ring, s.width * 0.22, s.height * 0.22));
        });
    }
    // A chooser: the field that shows the chosen entry and the button with the pull-down mark beside it.
    ImageCatalog::registerImage("displayLabel", { 40, 25 }, drawField, UIEdgeInsetsMake(6, 6, 6, 6));
    ImageCatalog::registerImage("displayButton", { 30, 25 }, [](CGContext& c, CGSize s) {
        drawField(c, s);
        // Drawn after the field, whose white fill would otherwise hide it. At 30 by 25 the mark's
        // box spans x 9 to 21 and y 9.5 to 16.
        fillTriangle(c, CGRectMake(s.width * 0.3, s.height * 0.38, s.width * 0.4, s.height * 0.26), Direction::Down, rgb(120, 120, 120));
    });
    ImageCatalog::registerImage("infoArrow", { 8, 13 }, [](CGContext& c, CGSize s) {
        strokeChevron(c, CGRectMake(0, 0, s.width, s.height), Direction::Right, rgb(170, 170, 170), 2);
    });

    // Tabs: the selected tab sits on a blue plate.
    ImageCatalog::registerImage(
        "SubMenubackground02", { 40, 30 },
        [](CGContext& c, CGSize s) {
            c.setFillColor(rgb(0, 160, 233));
            c.addRoundedRect(CGRectMake(0, 0, s.width, s.height), 4);
            c.fillPath();
        },
        UIEdgeInsetsMake(6, 6, 6, 6));
    // The chosen K-line period: a light plate with a blue line along its foot.
    ImageCatalog::registerImage(
        "k-label", { 40, 30 },
        [](CGContext& c, CGSize s) {
            c.setFillColor(rgb(238, 238, 238));
            c.fillRect(CGRectMake(0, 0, s.width, s.height));
            c.setFillColor(rgb(0, 160, 233));
            // The line is 2 points high and the bottom cap 4, so it keeps its thickness when the
            // plate is stretched.
            c.fillRect(CGRectMake(0, s.height - 2, s.width, 2));
        },
        UIEdgeInsetsMake(4, 4, 4, 4));
    // The plain bar's selected tab: a lighter plate with a blue line along its foot.
    ImageCatalog::registerImage(
        "SubMenubackground01", { 40, 30 },
        [](CGContext& c, CGSize s) {
            c.setFillColor(rgb(62, 62, 62));
            c.addRoundedRect(CGRectMake(0, 0, s.width, s.height), 3);
            c.fillPath();
            c.setFillColor(rgb(0, 160, 233));
            // The line is drawn over the plate's lower corners and makes them square; the upper
            // ones stay rounded. Its 3 points lie within the bottom cap of 6, so stretching does
            // not thicken it.
            c.fillRect(CGRectMake(0, s.height - 3, s.width, 3));
        },
        UIEdgeInsetsMake(6, 6, 6, 6));

    // Drawer menu.
    registerSolidPicture("mainmenu_bg", { 8, 8 }, rgb(38, 38, 42));
    // The band behind a search field.
    registerSolidPicture("submenu_bg", { 8, 8 }, rgb(43, 43, 43));
    // The same colour as "mainmenu_bg", so it does not stand out on that background; the selected
    // plate after it is lighter.
    registerSolidPicture("mainmenu_unselect", { 8, 8 }, rgb(38, 38, 42));
    registerSolidPicture("mainmenu_selected", { 8, 8 }, rgb(58, 58, 64));

    ImageCatalog::registerImage("zoomin", { 30, 30 }, [](CGContext& c, CGSize s) { drawZoom(c, s, true); });
    // A second spelling of the same picture, as with "zoomout" and "zoom-out"; each name needs its
    // own registration.
    ImageCatalog::registerImage("zoom-in", { 30, 30 }, [](CGContext& c, CGSize s) { drawZoom(c, s, true); });
    ImageCatalog::registerImage("zoomout", { 30, 30 }, [](CGContext& c, CGSize s) { drawZoom(c, s, false); });
    ImageCatalog::registerImage("zoom-out", { 30, 30 }, [](CGContext& c, CGSize s) { drawZoom(c, s, false); });

    // Buttons and plates of single screens.
    registerButton("trade_buy", { 40, 36 }, red);
    registerButton("trade_sell", { 40, 36 }, Look { rgb(40, 140, 235), rgb(18, 104, 200), rgb(14, 88, 170) });
    registerButton("edit_black", { 40, 36 }, black);
    registerButton("edit_red", { 40, 36 }, red);
    registerButton("customBtnBg", { 40, 36 }, grey);
    registerButton("quoteTopButton", { 40, 30 }, Look { UIColor::whiteColor(), rgb(242, 242, 242), rgb(0, 160, 233) });
    // Its top colour is the border colour of "quoteTopButton", which ties the two states together.
    registerButton("quoteTopButtonSelected", { 40, 30 }, Look { rgb(0, 160, 233), rgb(0, 140, 210), rgb(0, 120, 190) });
    ImageCatalog::registerImage(
        "pullDownButton", { 60, 30 },
        [](CGContext& c, CGSize s) {
            drawField(c, s);
            // Placed from the right edge, at x 40 to 50 of 60. The right cap of 26 begins at x 34,
            // so the whole mark lies in an unstretched column and keeps its width and its distance
            // from the edge as the button widens.
            fillTriangle(c, CGRectMake(s.width - 20, s.height / 2 - 3, 10, 7), Direction::Down, rgb(120, 120, 120));
        },
        UIEdgeInsetsMake(6, 6, 6, 26));

    // Marks and small icons.
    registerIcon("exit_btn", { 23, 20 }, [](CGContext& c, CGSize s) {
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(1.8);
        c.setLineJoin(kCGLineJoinRound);
        // A frame of three sides, open on the right, where the arrow leaves it.
        c.addLines({ { 12, 3 }, { 2, 3 }, { 2, s.height - 3 }, { 12, s.height - 3 } });
        c.strokePath();
        // Set only after the frame is stroked, so the frame's ends stay flat and only the arrow's
        // bar gets round ends.
        c.setLineCap(kCGLineCapRound);
        c.strokeLineSegments({ { 8, s.height / 2 }, { s.width - 2, s.height / 2 } });
        // The chevron's box ends at x 21, where the bar also ends, so head and bar meet.
        strokeChevron(c, CGRectMake(s.width - 8, s.height / 2 - 5, 6, 10), Direction::Right, UIColor::whiteColor(), 1.8);
    });
    registerIcon("search_list_checked2", { 22, 22 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(228, 27, 0));
        c.fillEllipseInRect(CGRectInset(CGRectMake(0, 0, s.width, s.height), 1, 1));
        // The disc has to be filled first, or it would cover the tick.
        drawTick(c, s, UIColor::whiteColor(), 2);
    });
    registerIcon("search_list_unchecked2", { 22, 22 }, [](CGContext& c, CGSize s) {
        c.setStrokeColor(rgb(228, 27, 0));
        c.setLineWidth(1.2);
        c.strokeEllipseInRect(CGRectInset(CGRectMake(0, 0, s.width, s.height), 1.5, 1.5));
        drawSign(c, s, rgb(228, 27, 0), '+', 0.45, 1.6);
    });
    registerIcon("checkbox_checked", { 20, 20 }, [](CGContext& c, CGSize s) { drawCheckbox(c, s, true); });
    registerIcon("checkbox_unchecked", { 20, 20 }, [](CGContext& c, CGSize s) { drawCheckbox(c, s, false); });
    // The trade login's row icons: account type (a list), account (a person), password (a lock).
    registerIcon("sz_dl_icon_jylx_", { 20, 20 }, [](CGContext& c, CGSize s) {
        c.setStrokeColor(rgb(228, 27, 0));
        c.setLineWidth(2);
        c.setLineCap(kCGLineCapRound);
        // Three lines given as pairs of points, the last one 4 points shorter. The rows at y 5, 10
        // and 15 are fixed and suit only the height of 20 given here.
        c.strokeLineSegments({ { 3, 5 }, { s.width - 3, 5 }, { 3, 10 }, { s.width - 3, 10 }, { 3, 15 }, { s.width - 7, 15 } });
    });
    registerIcon("sz_dl_icon_zh", { 20, 20 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(228, 27, 0));
        c.fillEllipseInRect(CGRectMake(6, 1, 8, 8));
        // The shoulders are 8 high with a radius of 4, half of that, so their ends are full half
        // circles. A gap of 2 points separates them from the head, which ends at y 9.
        c.addRoundedRect(CGRectMake(2, 11, s.width - 4, 8), 4);
        c.fillPath();
    });
    registerIcon("sz_dl_icon_mm_", { 20, 20 }, [](CGContext& c, CGSize s) {
        c.setStrokeColor(rgb(228, 27, 0));
        c.setLineWidth(2);
        // The shackle is drawn as a whole ellipse from y 1 to 13. The body, filled afterwards from
        // y 8, hides its lower part, so the order of the two matters.
        c.strokeEllipseInRect(CGRectMake(5, 1, 10, 12));
        c.setFillColor(rgb(228, 27, 0));
        c.addRoundedRect(CGRectMake(2, 8, s.width - 4, 11), 2);
        c.fillPath();
    });
    registerIcon("progress_point", { 16, 16 }, [](CGContext& c, CGSize s) { drawRadio(c, s, false); });
    registerIcon("progress_presentpoint", { 16, 16 }, [](CGContext& c, CGSize s) { drawRadio(c, s, true); });
    registerIcon("ok", { 20, 20 }, [](CGContext& c, CGSize s) { drawTick(c, s, rgb(30, 160, 60), 2.5); });
    registerIcon("star", { 20, 20 }, [](CGContext& c, CGSize s) { drawStar(c, s, rgb(246, 170, 0), true); });
    registerIcon("optional", { 22, 22 }, [](CGContext& c, CGSize s) { drawStar(c, s, UIColor::whiteColor(), false); });
    registerIcon("optional_pressed", { 22, 22 }, [](CGContext& c, CGSize s) { drawStar(c, s, rgb(255, 204, 0), true); });
    registerIcon("alarm", { 22, 22 }, [](CGContext& c, CGSize s) { drawAlarmBell(c, s, UIColor::whiteColor(), false); });
    registerIcon("alarm_pressed", { 22, 22 }, [](CGContext& c, CGSize s) { drawAlarmBell(c, s, rgb(255, 204, 0), true); });
    // The same outlined white star as "optional", under another name.
    registerIcon("addtosel", { 22, 22 }, [](CGContext& c, CGSize s) { drawStar(c, s, UIColor::whiteColor(), false); });
    registerIcon("add_btn", { 22, 22 }, [](CGContext& c, CGSize s) { drawSign(c, s, UIColor::whiteColor(), '+', 0.7); });
    registerIcon("plus", { 20, 20 }, [](CGContext& c, CGSize s) { drawSign(c, s, rgb(120, 120, 120), '+', 0.6); });
    registerIcon("minus", { 20, 20 }, [](CGContext& c, CGSize s) { drawSign(c, s, rgb(120, 120, 120), '-', 0.6); });
    registerIcon("function_add", { 22, 22 }, [](CGContext& c, CGSize s) { drawSign(c, s, UIColor::whiteColor(), '+', 0.7); });
    registerIcon("popup_add", { 20, 20 }, [](CGContext& c, CGSize s) { drawSign(c, s, UIColor::whiteColor(), '+', 0.6); });
    registerIcon("popup_delete", { 20, 20 }, [](CGContext& c, CGSize s) { drawSign(c, s, UIColor::whiteColor(), 'x', 0.5); });
    registerIcon("group_delete", { 20, 20 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(228, 27, 0));
        // The disc goes under the sign; drawn later it would hide it.
        c.fillEllipseInRect(CGRectInset(CGRectMake(0, 0, s.width, s.height), 1, 1));
        drawSign(c, s, UIColor::whiteColor(), '-', 0.5);
    });
    registerIcon("close", { 20, 20 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(0, 0, 0, 0.4));
        c.fillEllipseInRect(CGRectMake(0, 0, s.width, s.height));
        drawSign(c, s, UIColor::whiteColor(), 'x', 0.45, 1.6);
    });
    // The leave button of the full-screen chart: a grey cross, blue while pressed.
    registerIcon("cross_IMG", { 20, 20 }, [](CGContext& c, CGSize s) { drawSign(c, s, rgb(120, 120, 120), 'x', 0.6, 2); });
    // The size, fraction and width equal those of "cross_IMG", so only the colour changes and the
    // cross does not jump.
    registerIcon("crossHL_IMG", { 20, 20 }, [](CGContext& c, CGSize s) { drawSign(c, s, rgb(0, 160, 233), 'x', 0.6, 2); });
    registerIcon("close_pushbanner", { 20, 20 }, [](CGContext& c, CGSize s) { drawSign(c, s, rgb(150, 150, 150), 'x', 0.5, 1.6); });
    registerIcon("HKTrade_Add", { 30, 30 }, [](CGContext& c, CGSize s) {
        fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 3, rgb(250, 250, 250), rgb(230, 230, 230), rgb(190, 190, 190));
        drawSign(c, s, rgb(80, 80, 80), '+', 0.5);
    });
    registerIcon("HKTrade_Subtract", { 30, 30 }, [](CGContext& c, CGSize s) {
        fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 3, rgb(250, 250, 250), rgb(230, 230, 230), rgb(190, 190, 190));
        drawSign(c, s, rgb(80, 80, 80), '-', 0.5);
    });
    // A pencil lying from bottom-left to top-right: grey on the group picker's light rows, white on the bar.
    auto pencil = [](const UIColor& colour) {
        // The colour is copied into the returned function. The parameter refers to a temporary
        // that is gone once the registration ends, so capturing it by reference would leave a
        // dangling reference.
        return [colour](CGContext& c, CGSize s) {
            c.setStrokeColor(colour);
            // A flat end keeps the 3 point shaft from bulging towards the separate tip below it.
            c.setLineWidth(3);
            c.setLineCap(kCGLineCapButt);
            c.strokeLineSegments({ { s.width * 0.3, s.height * 0.7 }, { s.width * 0.8, s.height * 0.2 } });
            // At 20 by 20 the shaft starts at (6, 14) and the tip's box spans x 2.4 to 5.6 and y
            // 14.4 to 17.6, just beyond the shaft's lower end.
            fillTriangle(c, CGRectMake(s.width * 0.12, s.height * 0.72, s.width * 0.16, s.height * 0.16), Direction::Left, colour);
        };
    };
    registerIcon("popup_edit", { 20, 20 }, pencil(rgb(120, 120, 120)));
    registerIcon("edit", { 20, 20 }, pencil(UIColor::whiteColor()));
    registerIcon("function_edit", { 22, 22 }, pencil(UIColor::whiteColor()));
    registerIcon("group_manage", { 60, 30 }, [](CGContext& c, CGSize s) {
        fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 4, rgb(90, 90, 90), rgb(60, 60, 60), rgb(40, 40, 40));
        // Three list lines: manage the groups.
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(2);
        // The values are fractions of the height: at 60 by 30 the lines lie at y 9, 15 and 21 and
        // run from x 18 to 42.
        for (CGFloat y : { 0.3, 0.5, 0.7 })
            c.strokeLineSegments({ { s.width * 0.3, s.height * y }, { s.width * 0.7, s.height * y } });
    });
    registerIcon("group_edit_done", { 20, 20 }, [](CGContext& c, CGSize s) { drawTick(c, s, UIColor::whiteColor(), 2.5); });
    registerIcon("popup_group_focus", { 40, 40 }, [](CGContext& c, CGSize s) {
        // Only 60% opaque, so what is drawn beneath still shows through.
        c.setFillColor(UIColor::rgb255(19, 147, 234, 0.6));
        c.fillRect(CGRectMake(0, 0, s.width, s.height));
    });
    // One drawing serves all the names in the list. It captures nothing, so the loop variable need
    // not outlive its turn.
    for (const char* name : { "list_arrow", "submenu_arrow_right", "article_bottom_arrow_right" })
        registerIcon(name, { 8, 13 }, [](CGContext& c, CGSize s) {
            strokeChevron(c, CGRectMake(0, 0, s.width, s.height), Direction::Right, rgb(170, 170, 170), 2);
        });
    for (const char* name : { "submenu_arrow_left", "article_bottom_arrow_left" })
        registerIcon(name, { 8, 13 }, [](CGContext& c, CGSize s) {
            strokeChevron(c, CGRectMake(0, 0, s.width, s.height), Direction::Left, rgb(170, 170, 170), 2);
        });
    // The rating cursor of the research page: a small triangle pointing down at the rating it marks.
    registerIcon("cursorarrow", { 9, 5 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, 0, s.width, s.height), Direction::Down, rgb(0, 160, 233));
    });
    registerIcon("arrow_expanded", { 13, 8 }, [](CGContext& c, CGSize s) {
        strokeChevron(c, CGRectMake(0, 0, s.width, s.height), Direction::Down, rgb(170, 170, 170), 2);
    });
    // The collapsed section's arrow: the expanded one turned to point right.
    registerIcon("jy_fk_jt", { 8, 13 }, [](CGContext& c, CGSize s) {
        strokeChevron(c, CGRectMake(0, 0, s.width, s.height), Direction::Right, rgb(170, 170, 170), 2);
    });
    registerIcon("pulldown_arrow", { 12, 8 }, [](CGContext& c, CGSize s) {
        fillTriangle(c, CGRectMake(0, 0, s.width, s.height), Direction::Down, rgb(120, 120, 120));
    });
    registerIcon("pull_down_refresh_blueArrow", { 16, 40 }, [](CGContext& c, CGSize s) {
        c.setFillColor(rgb(0, 160, 233));
        // The shaft reaches down to y 26 and the head begins at y 24, so they overlap by 2 points
        // and no seam shows in between.
        c.fillRect(CGRectMake(s.width * 0.35, 0, s.width * 0.3, s.height * 0.65));
        fillTriangle(c, CGRectMake(0, s.height * 0.6, s.width, s.height * 0.4), Direction::Down, rgb(0, 160, 233));
    });
    // Chat bubbles: the service's on the left, the customer's on the right.
    registerIcon("bubble_get", { 50, 36 }, [](CGContext& c, CGSize s) { drawBubble(c, s, true, rgb(0, 150, 220), rgb(0, 120, 190)); });
    // No cap insets are given for the bubbles here, so these pictures are not resizable by
    // themselves; the caller has to add caps if the corners and tail are to keep their shape.
    registerIcon("bubble_send", { 50, 36 }, [](CGContext& c, CGSize s) { drawBubble(c, s, false, rgb(240, 240, 240), rgb(200, 200, 200)); });
    registerSolidPicture("seperateline", { 2, 2 }, rgb(220, 220, 220));
    // The chat's history button: a white clock face.
    registerIcon("history", { 25, 22 }, [](CGContext& c, CGSize s) {
        // The face is a circle fitted to the shorter side, less 3 points to leave room for the
        // line. At 25 by 22 it is 19 across and is centred at (12.5, 11).
        const CGFloat side = std::min(s.width, s.height) - 3;
        CGRect face = CGRectMake((s.width - side) / 2, (s.height - side) / 2, side, side);
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(1.6);
        c.strokeEllipseInRect(face);
        const CGFloat cx = CGRectGetMidX(face), cy = CGRectGetMidY(face);
        // Both hands are one path that turns at the centre: up 5.7 points and right 4.75, which
        // reads as three o'clock. They use the ring's colour and line width, still set.
        c.moveToPoint(cx, cy - side * 0.3);
        c.addLineToPoint(cx, cy);
        c.addLineToPoint(cx + side * 0.25, cy);
        c.strokePath();
    });

    // The brand: a red plate with a rising line.
    registerIcon("logoOfAbout", { 80, 80 }, [](CGContext& c, CGSize s) {
        fillRoundedGradient(c, CGRectMake(0, 0, s.width, s.height), 16, rgb(232, 56, 50), rgb(196, 24, 30), rgb(170, 18, 24));
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(5);
        c.setLineCap(kCGLineCapRound);
        c.setLineJoin(kCGLineJoinRound);
        // These points are fixed and fit only the 80 by 80 plate. The line ends at (64, 24),
        // inside the box of the triangle drawn next, so the arrow head covers its end.
        c.addLines({ { 16, 56 }, { 32, 40 }, { 44, 48 }, { 64, 24 } });
        c.strokePath();
        fillTriangle(c, CGRectMake(56, 16, 12, 12), Direction::Up, UIColor::whiteColor());
    });
    registerIcon("defaultAd", { 320, 100 }, [](CGContext& c, CGSize s) {
        // The gradient runs from corner to corner, red at the top left and orange at the bottom
        // right.
        c.drawLinearGradient(CGGradient::withColors({ rgb(206, 36, 44), rgb(246, 162, 0) }), { 0, 0 }, { s.width, s.height },
            kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    });
}
