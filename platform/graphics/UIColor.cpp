/*
 * Makes colours, then compares, averages, prints and applies them. The plain factories end in
 * colorWithRed, which clamps the components to 0-1, while a pattern colour holds a shared image
 * and leaves red, green and blue at 0. Code that reads components therefore tests for a pattern
 * first. A colour keeps no link to a drawing context: the set methods look up the current one at
 * the moment of the call.
 */
#include "platform/graphics/UIColor.h"

#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/UIGraphics.h"
#include "platform/graphics/UIImage.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <ostream>

namespace {

CGFloat clamp01(CGFloat v)
{
    // NaN fails both comparisons inside std::clamp and would pass through unchanged, so it is
    // turned into 0 first.
    if (std::isnan(v))
        return 0;
    return std::clamp(v, 0.0, 1.0);
}

bool near(CGFloat a, CGFloat b)
{
    // The tolerance absorbs rounding between ways of making a colour, yet is far below one 8-bit
    // step (1/255, about 0.0039).
    return std::fabs(a - b) < 1e-6;
}

} // namespace

UIColor UIColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    UIColor c;
    c.m_red = clamp01(red);
    c.m_green = clamp01(green);
    c.m_blue = clamp01(blue);
    c.m_alpha = clamp01(alpha);
    return c;
}

UIColor UIColor::colorWithWhite(CGFloat white, CGFloat alpha)
{
    return colorWithRed(white, white, white, alpha);
}

UIColor UIColor::colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha)
{
    // Hue is clamped, not wrapped, so 1.25 counts as 1; fmod then folds 6 back to 0, and hue 1
    // gives the same red as hue 0.
    CGFloat h = std::fmod(clamp01(hue) * 6, 6);
    CGFloat s = clamp01(saturation), v = clamp01(brightness);
    int i = static_cast<int>(std::floor(h));
    CGFloat f = h - i;
    // Within a sixth of the wheel p is the lowest component, q falls and t rises. With full
    // saturation and brightness, hue 0.25 gives h = 1.5, i = 1, f = 0.5, q = 0.5 and so (0.5, 1,
    // 0).
    CGFloat p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return colorWithRed(v, t, p, alpha);
    case 1: return colorWithRed(q, v, p, alpha);
    case 2: return colorWithRed(p, v, t, alpha);
    case 3: return colorWithRed(p, q, v, alpha);
    case 4: return colorWithRed(t, p, v, alpha);
    default: return colorWithRed(v, p, q, alpha);
    }
}

UIColor UIColor::rgb255(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    // Alpha is not divided: it stays on the 0-1 scale even here.
    return colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

UIColor UIColor::colorWithPatternImage(std::shared_ptr<UIImage> image)
{
    UIColor c;
    if (!image)
        return c;
    c.m_alpha = 1;
    c.m_pattern = std::move(image);
    return c;
}

UIColor UIColor::blackColor() { return colorWithWhite(0); }
UIColor UIColor::darkGrayColor() { return colorWithWhite(1.0 / 3); }
UIColor UIColor::lightGrayColor() { return colorWithWhite(2.0 / 3); }
UIColor UIColor::whiteColor() { return colorWithWhite(1); }
UIColor UIColor::grayColor() { return colorWithWhite(0.5); }
UIColor UIColor::redColor() { return colorWithRed(1, 0, 0); }
UIColor UIColor::greenColor() { return colorWithRed(0, 1, 0); }
UIColor UIColor::blueColor() { return colorWithRed(0, 0, 1); }
UIColor UIColor::cyanColor() { return colorWithRed(0, 1, 1); }
UIColor UIColor::yellowColor() { return colorWithRed(1, 1, 0); }
UIColor UIColor::magentaColor() { return colorWithRed(1, 0, 1); }
UIColor UIColor::orangeColor() { return colorWithRed(1, 0.5, 0); }
UIColor UIColor::purpleColor() { return colorWithRed(0.5, 0, 0.5); }
UIColor UIColor::brownColor() { return colorWithRed(0.6, 0.4, 0.2); }
UIColor UIColor::clearColor() { return colorWithWhite(0, 0); }
UIColor UIColor::lightTextColor() { return colorWithWhite(1, 0.6); }
UIColor UIColor::darkTextColor() { return colorWithWhite(0); }
UIColor UIColor::groupTableViewBackgroundColor() { return colorWithRed(239 / 255.0, 239 / 255.0, 244 / 255.0); }

UIColor UIColor::colorWithAlphaComponent(CGFloat alpha) const
{
    // The copy keeps the pattern too, so this also sets the opacity of a pattern colour.
    UIColor c = *this;
    c.m_alpha = clamp01(alpha);
    return c;
}

bool UIColor::getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const
{
    // On false the outputs are left untouched, so callers must not read them.
    if (isPattern())
        return false;
    if (red)
        *red = m_red;
    if (green)
        *green = m_green;
    if (blue)
        *blue = m_blue;
    if (alpha)
        *alpha = m_alpha;
    return true;
}

bool UIColor::getWhite(CGFloat* white, CGFloat* alpha) const
{
    if (isPattern())
        return false;
    // The weights add up to 1, so a grey gives back its own level, while pure red gives 0.299.
    if (white)
        *white = 0.299 * m_red + 0.587 * m_green + 0.114 * m_blue;
    if (alpha)
        *alpha = m_alpha;
    return true;
}

std::string UIColor::patternImageName() const
{
    return m_pattern ? m_pattern->name() : std::string();
}

bool UIColor::isPatternOfImage(const std::string& name) const
{
    return m_pattern && m_pattern->isNamed(name);
}

UIColor UIColor::averageColor() const
{
    if (!m_pattern)
        return *this;
    cairo_surface_t* s = m_pattern->surface();
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    double sum[4] = { 0, 0, 0, 0 };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            RGBA8 p = m_pattern->pixel(x, y);
            // Pixel colours come back without alpha multiplied in, so each is weighted by its
            // alpha and transparent pixels add no tint. One opaque red pixel beside one clear
            // pixel averages to full red at alpha 0.5.
            sum[0] += p.r * p.a;
            sum[1] += p.g * p.a;
            sum[2] += p.b * p.a;
            sum[3] += p.a;
        }
    }
    // Covers a fully transparent image and one without pixels, both of which would divide by zero
    // below.
    if (sum[3] == 0)
        return clearColor();
    return colorWithRed(sum[0] / sum[3] / 255, sum[1] / sum[3] / 255, sum[2] / sum[3] / 255, sum[3] / (255.0 * w * h) * m_alpha);
}

void UIColor::set() const
{
    if (CGContext* c = UIGraphicsGetCurrentContext()) {
        c->setFillColor(*this);
        c->setStrokeColor(*this);
    }
}

void UIColor::setFill() const
{
    if (CGContext* c = UIGraphicsGetCurrentContext())
        c->setFillColor(*this);
}

void UIColor::setStroke() const
{
    if (CGContext* c = UIGraphicsGetCurrentContext())
        c->setStrokeColor(*this);
}

bool UIColor::operator==(const UIColor& other) const
{
    // A pattern never equals a plain colour. Two patterns need matching opacity and either the
    // same image object or the same non-empty name; unnamed images are equal only when they are
    // the same object.
    if (isPattern() || other.isPattern()) {
        return isPattern() && other.isPattern() && near(m_alpha, other.m_alpha)
            && (m_pattern == other.m_pattern || (!m_pattern->name().empty() && m_pattern->name() == other.m_pattern->name()));
    }
    return near(m_red, other.m_red) && near(m_green, other.m_green) && near(m_blue, other.m_blue) && near(m_alpha, other.m_alpha);
}

std::ostream& operator<<(std::ostream& os, const UIColor& c)
{
    // The opacity is not printed for patterns, so two that differ only in alpha look the same
    // here.
    if (c.isPattern())
        return os << "UIColor(pattern \"" << c.patternImageName() << "\")";
    return os << "UIColor(" << c.red() * 255 << ", " << c.green() * 255 << ", " << c.blue() * 255 << ", " << c.alpha() << ")";
}
