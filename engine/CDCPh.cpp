/*
 * Turns the engine's drawing calls into strokes, fills, text and images on the attached backend.
 * Lines, frames, fills and text take their colour, and text its size, from state kept in the
 * context, so the setters have to run first; polylines, polygons and ellipses receive their
 * colours as arguments. Relative lines start at the current point and leave it at their end. Crisp
 * shapes switch antialiasing off for their own strokes and then back on, so later curves and text
 * find it on. Text measuring goes through one replaceable function shared by all contexts, while
 * the image helpers at the end work on shared holders.
 */
#include "engine/CDCPh.h"

#include "engine/PhText.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

CGPoint cgPoint(T_phPoint p) { return { CGFloat(p.x), CGFloat(p.y) }; }

// The text as UTF-8, or nothing when it is not valid UTF-16 (a lone surrogate).
std::optional<std::string> utf8Of(std::u16string_view text)
{
    // A high surrogate followed by a low one is a valid pair, and the extra increment steps over
    // its second half. Any other surrogate makes the whole text unusable, so it is rejected before
    // conversion.
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (u >= 0xd800 && u <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff)
            ++i;
        else if (u >= 0xd800 && u <= 0xdfff)
            return std::nullopt;
    }
    return utf16ToUtf8(text);
}

T_phSize pangoTextExtent(int32_t fontSize, std::u16string_view text)
{
    std::optional<std::string> utf8 = utf8Of(text);
    // Text that cannot be converted measures 0 by 0, in line with TextOut, which draws nothing for
    // it.
    if (!utf8)
        return {};
    CGSize size = TextLayout::sizeOfText(*utf8, UIFont::systemFontOfSize(fontSize));
    return { static_cast<int32_t>(size.width), static_cast<int32_t>(size.height) };
}

CDCPh::TextMeasure& textMeasure()
{
    // Created on first use and returned by reference, so SetTextMeasure can assign through it and
    // every context measures with the new function from then on.
    static CDCPh::TextMeasure measure = pangoTextExtent;
    return measure;
}

// The count must not be negative, because the cast to size_t would turn it into a huge
// reservation; the callers check it first.
std::vector<CGPoint> pointsOf(const T_phPoint* points, int32_t count)
{
    std::vector<CGPoint> result;
    result.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        result.push_back(cgPoint(points[i]));
    return result;
}

// Packed like the other engine colours, with red in the low byte: 0xc56a31 is red 0x31, green
// 0x6a, blue 0xc5. The position is the index getSysColor takes, so the order matters.
constexpr uint32_t kSysColors[31] = {
    0xc8d0d4, 0x984e00, 0xe35400, 0xdf967a, 0xffffff, 0xffffff, 0x000000, 0x000000, 0x000000, 0xffffff,
    0xc8d0d4, 0xc8d0d4, 0x808080, 0xc56a31, 0xffffff, 0xd8e9ec, 0x99a8ac, 0x99a8ac, 0x000000, 0xf8e4d8,
    0xffffff, 0x646f71, 0xe2eff1, 0x000000, 0xe1ffff, 0xb5b5b5, 0x800000, 0xff953d, 0xebb99d, 0xc56a31,
    0xd8e9ec,
};

// Position is the index getImageByIndex takes. Each row holds at most 31 characters plus the
// terminator.
constexpr char16_t kCellImageNames[7][32] = {
    u"zoomin.png", u"zoomout.png", u"keyboard.bmp", u"main_usersel.png", u"main_info.png",
    u"main_sysset.png", u"infoArrow.png",
};

}

// Red is the low byte and blue the third: 0x4e45c9 gives red 201, green 69, blue 78. The top byte
// is dropped.
UIColor dcColor(uint32_t color)
{
    return UIColor::rgb255(color & 0xff, color >> 8 & 0xff, color >> 16 & 0xff);
}

void CDCPh::SetTextMeasure(TextMeasure measure)
{
    // An empty function would throw when called, so it is replaced by the default measure.
    textMeasure() = measure ? std::move(measure) : TextMeasure(pangoTextExtent);
}

void CDCPh::strokeLine(T_phPoint from, int32_t x, int32_t y, float width)
{
    if (m_hSrc) {
        m_hSrc->setAntialias(false);
        m_hSrc->strokePath({ cgPoint(from), { double(x), double(y) } }, false, dcColor(m_uiColorPen), width);
        m_hSrc->setAntialias(true);
    }
    // Outside the backend check, so a chain of LineTo calls keeps its position even when nothing
    // is attached.
    MoveTo(x, y);
}

void CDCPh::LineTo(int32_t x, int32_t y)
{
    strokeLine(m_pointCur, x, y, 1);
}

void CDCPh::LineSegments(const T_phPoint* pairs, int32_t count)
{
    if (!m_hSrc || !pairs || count < 2)
        return;
    m_hSrc->setAntialias(false);
    // Rounds the count down to whole pairs: 5 points stroke 2 lines from the first 4.
    m_hSrc->strokeSegments(pointsOf(pairs, count - count % 2), dcColor(m_uiColorPen), 1);
    m_hSrc->setAntialias(true);
}

void CDCPh::LineToWidth(int32_t x, int32_t y, float width)
{
    strokeLine(m_pointCur, x, y, width > 0 ? width : 1);
}

void CDCPh::FrameRect(const T_phRect& r)
{
    if (!m_hSrc)
        return;
    m_hSrc->setAntialias(false);
    // The path is closed, so four corners give four edges, and the right and bottom edges run on
    // r.right and r.bottom themselves.
    m_hSrc->strokePath({ { r.left, r.top }, { r.right, r.top }, { r.right, r.bottom }, { r.left, r.bottom } }, true,
        dcColor(m_uiColorPen), 1);
    m_hSrc->setAntialias(true);
}

void CDCPh::SetPixel(int32_t x, int32_t y)
{
    // A point is a horizontal stroke one unit long that ends at x, since a path of no length might
    // leave no mark.
    if (m_hSrc)
        m_hSrc->strokePath({ { x - 1.0, double(y) }, { double(x), double(y) } }, false, dcColor(m_uiColorPen), 1);
}

void CDCPh::DashLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    dashLine(x1, y1, x2, y2, 1);
}

void CDCPh::DashLineWidth(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float width)
{
    dashLine(x1, y1, x2, y2, width);
}

void CDCPh::dashLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float width)
{
    if (x1 != x2 && y1 != y2) { // only vertical and horizontal lines are dotted
        MoveTo(x2, y2);
        return;
    }
    bool vertical = x1 == x2;
    // Held in 64 bits so that stepping by 4 and adding 2 cannot overflow near the end of the
    // int32_t range.
    int64_t lo = vertical ? std::min(y1, y2) : std::min(x1, x2);
    int64_t hi = vertical ? std::max(y1, y2) : std::max(x1, x2);
    if (m_hSrc) {
        std::vector<CGPoint> pairs;
        // Two units on, two off, with the last dash cut at the end: 0 to 9 gives 0-2, 4-6 and 8-9.
        for (int64_t v = lo; v <= hi; v += 4) {
            double end = double(std::min(v + 2, hi));
            if (vertical)
                pairs.insert(pairs.end(), { { double(x1), double(v) }, { double(x1), end } });
            else
                pairs.insert(pairs.end(), { { double(v), double(y1) }, { end, double(y1) } });
        }
        m_hSrc->strokeSegments(pairs, dcColor(m_uiColorPen), width);
    }
    // The current point ends at the larger coordinate whichever way the line was given: from y 50
    // to y 10 it is left at 50.
    if (vertical)
        MoveTo(x1, static_cast<int32_t>(hi));
    else
        MoveTo(static_cast<int32_t>(hi), y1);
}

void CDCPh::Polyline(const T_phPoint* points, int32_t count, uint32_t color, float width)
{
    if (count <= 0 || !points || !m_hSrc)
        return;
    if (count == 1) {
        // SetPixel draws with the pen, so the colour is stored there first and stays set
        // afterwards; longer lines leave the pen alone.
        SetPenColor(color);
        SetPixel(points[0].x, points[0].y);
    } else {
        m_hSrc->setAntialias(false);
        m_hSrc->strokePath(pointsOf(points, count), false, dcColor(color), width);
        m_hSrc->setAntialias(true);
    }
    MoveTo(points[count - 1].x, points[count - 1].y);
}

void CDCPh::Polygon(const T_phPoint* points, int32_t count, uint32_t strokeColor, uint32_t fillColor, float width)
{
    if (count <= 0 || !points || !m_hSrc)
        return;
    if (count == 1) {
        SetPenColor(strokeColor);
        SetPixel(points[0].x, points[0].y);
    } else {
        std::vector<CGPoint> path = pointsOf(points, count);
        m_hSrc->setAntialias(true);
        // Filled before stroking so the outline lies on top. The stroke is open: the edge from the
        // last point back to the first is outlined only if the caller repeats the first point.
        m_hSrc->fillPath(path, dcColor(fillColor));
        m_hSrc->strokePath(path, false, dcColor(strokeColor), width);
    }
    MoveTo(points[count - 1].x, points[count - 1].y);
}

void CDCPh::Ellipse(const T_phRect& r, uint32_t strokeColor, uint32_t fillColor)
{
    if (!m_hSrc)
        return;
    // Both edges count as inside, so left 3 and right 6 give a width of 4. Narrower than 2, the
    // shape is drawn without antialiasing.
    double width = r.right - r.left + 1;
    bool smooth = width >= 2;
    m_hSrc->setAntialias(smooth);
    m_hSrc->ellipse(CGRectMake(r.left, r.top, width, r.bottom - r.top + 1.0), dcColor(strokeColor), dcColor(fillColor), 1);
    if (!smooth)
        m_hSrc->setAntialias(true);
}

void CDCPh::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void CDCPh::FillRect(const T_phRect& r) { FillRects(&r, 1); }

void CDCPh::FillRects(const T_phRect* rects, int32_t count)
{
    if (!m_hSrc || !rects || count < 1)
        return;
    std::vector<CGRect> boxes;
    boxes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // Each edge is truncated before the width is taken, so 1.6 to 4.4 fills from 1 to 4, a
        // width of 3. Here the right and bottom edges are exclusive, unlike in Ellipse.
        double left = std::trunc(rects[i].left), top = std::trunc(rects[i].top);
        double right = std::trunc(rects[i].right), bottom = std::trunc(rects[i].bottom);
        boxes.push_back(CGRectMake(left, top, right - left, bottom - top));
    }
    m_hSrc->setAntialias(false);
    m_hSrc->fillRects(boxes, dcColor(m_uiColorBrush));
    m_hSrc->setAntialias(true);
}

void CDCPh::GradientFillRect(const T_phRect& r)
{
    if (!m_hSrc)
        return;
    double left = std::trunc(r.left), right = std::trunc(r.right);
    int64_t top = static_cast<int64_t>(r.top), bottom = static_cast<int64_t>(r.bottom);
    UIColor color = dcColor(m_uiColorBrush);
    m_hSrc->setAntialias(false);
    // Each line up from the bottom is a little lighter; the colour caps each part at 1.
    for (int64_t y = bottom; y >= top; --y) {
        // Every channel gains 0.01 per line, so 30 lines above the bottom it is 0.30 higher. Both
        // end lines are drawn: top 0 and bottom 20 make 21 strokes.
        CGFloat lift = 0.01 * CGFloat(bottom - y);
        UIColor line = UIColor::colorWithRed(color.red() + lift, color.green() + lift, color.blue() + lift);
        m_hSrc->strokePath({ { left, double(y) }, { right, double(y) } }, false, line, 1);
    }
    m_hSrc->setAntialias(true);
}

void CDCPh::TextOut(const char16_t* text, int32_t, const T_phRect& r, uint32_t format)
{
    if (!m_hSrc || !text)
        return;
    std::optional<std::string> utf8 = utf8Of(std::u16string_view(text, static_cast<size_t>(wideStrLen(text))));
    if (!utf8)
        return;
    int32_t tw = 0, th = 0;
    GetTextExtent(m_iSizeFont, text, -1, tw, th);
    double w = r.right - r.left, h = r.bottom - r.top;
    // The box grows to the measured text when the rectangle is smaller. The vertical shift is then
    // 0, and tall text starts at r.top and runs past the bottom. With height 30 and text 14,
    // centring moves it down 8.
    double W = std::max<double>(tw, w), H = std::max<double>(th, h);
    DCAlign align = format & DT_PH_RIGHT ? DCAlign::Right : format & DT_PH_CENTER ? DCAlign::Center : DCAlign::Left;
    double y = r.top;
    if (format & DT_PH_VCENTER)
        y += (H - th) / 2;
    if (format & DT_PH_BOTTOM)
        y += H - th;
    // The 5 extra units lie to the left, so right-aligned text still ends at r.left + W, which is
    // r.right when it fits. Centring adds 5 on both sides and keeps the middle in place; left
    // alignment starts 2 units in.
    CGRect box = CGRectMake(r.left - 5.0, y, W + 5, H);
    if (align == DCAlign::Left)
        box.origin.x = r.left + 2.0;
    else if (align == DCAlign::Center)
        box.size.width = W + 10;
    m_hSrc->setAntialias(true);
    m_hSrc->drawText(*utf8, box, align, m_iSizeFont, dcColor(m_uiColorText));
}

int32_t CDCPh::GetCharSize(int32_t fontSize)
{
    int32_t width = 0, height = 0;
    GetTextExtent(fontSize, u"中Aa8", -1, width, height);
    return height;
}

void CDCPh::GetTextExtent(int32_t fontSize, const char16_t* text, int32_t, int32_t& width, int32_t& height)
{
    T_phSize size = textMeasure()(fontSize, std::u16string_view(text ? text : u"", static_cast<size_t>(wideStrLen(text))));
    width = size.cx;
    height = size.cy;
}

void CDCPh::SetAntialias(bool on)
{
    if (m_hSrc)
        m_hSrc->setAntialias(on);
}

void CDCPh::DrawImageInRect(const char* name, float left, float top, float right, float bottom)
{
    if (!m_hSrc || !name)
        return;
    char16_t wide[256];
    cStringToWide(name, wide, 255);
    T_phImage image;
    if (loadImageNamed(image, wide))
        m_hSrc->drawImage(*image, CGRectMake(left, top, right - left + 1.0, bottom - top + 1.0));
}

void CDCPh::DrawImageAligned(const T_phImage& image, const T_phRect& r, uint32_t flags)
{
    if (!image || !m_hSrc)
        return;
    double iw = std::trunc(image->size().width), ih = std::trunc(image->size().height);
    double x = r.left, y = r.top;
    // Right wins over centre if both flags are set. Centring counts both edges: from 0 to 19 an
    // image 10 wide starts at 5. A larger image gets a negative offset and overhangs both sides.
    if (flags & DT_PH_RIGHT)
        x = r.right - iw;
    else if (flags & DT_PH_CENTER)
        x = r.left + ((r.right - r.left + 1) - iw) * 0.5;
    if (flags & DT_PH_BOTTOM)
        y = r.bottom - ih;
    else if (flags & DT_PH_VCENTER)
        y = r.top + ((r.bottom - r.top + 1) - ih) * 0.5;
    m_hSrc->drawImage(*image, CGRectMake(std::trunc(x), std::trunc(y), iw, ih));
}

uint32_t getSysColor(int32_t index)
{
    // The upper bound must stay in step with the size of kSysColors.
    return index >= 0 && index <= 30 ? kSysColors[index] : 0;
}

T_phImage getImageByIndex(int32_t index)
{
    T_phImage image;
    if (index >= 0 && index <= 6)
        loadImageNamed(image, kCellImageNames[index]);
    return image;
}

T_phImage loadImageNamed(T_phImage& holder, const char16_t* name)
{
    // Cleared first, so a failed load leaves the holder empty instead of keeping the previous
    // image.
    holder.reset();
    std::optional<std::string> utf8 = utf8Of(name ? name : u"");
    if (utf8 && !utf8->empty()) {
        // The platform answers a stand-in picture for an unknown name; the engine wants none.
        std::shared_ptr<UIImage> image = UIImage::imageNamed(*utf8);
        if (image && !image->isPlaceholder())
            holder = std::move(image);
    }
    return holder;
}

void drawImageAtPoint(const T_phImage& holder, IDCBackend* context, float x, float y)
{
    if (holder && context)
        context->drawImage(*holder, CGRectMake(x, y, holder->size().width, holder->size().height));
}

void releaseImage(T_phImage& image)
{
    // Gives up this holder's share only; the image lives on while another holder has it.
    image.reset();
}

int32_t padTextHeight(int32_t charHeight, int32_t divisor)
{
    int32_t q = 0;
    if (divisor > 0) {
        // The quotient is rounded by comparing the remainder with half the divisor: height 20 and
        // divisor 8 give 2 remainder 4, so 3, and the result is 26. Height 3 gives 0, which the
        // minimum of 1 raises to a result of 5.
        q = charHeight / divisor;
        if (charHeight % divisor >= divisor / 2)
            ++q;
    }
    return charHeight + 2 * std::max(1, q);
}
