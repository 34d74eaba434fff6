/*
 * Evaluates and draws colour gradients over a sorted list of stops. Presets, derived copies and
 * archives all insert stops through addElement, and each insertion or removal rebuilds the links
 * that the evaluators walk. A fill gives m_gradientFunction to a shading; each sample of it goes
 * through evaluate to a linear RGBA mix or, by way of toHSV and toRGB, a mix in HSV. Deriving
 * methods edit a new gradient instead of the receiver. The constructor calls setBlendingMode
 * because that is what creates the sampling function.
 */
#include "uikit/KAVGradient.h"

#include "platform/foundation/StringFormat.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphics.h"

#include <cmath>
#include <limits>

namespace {

struct HSVA {
    float h { 0 };  // degrees; NaN when undefined (a grey)
    float s { 0 };
    float v { 0 };
    float a { 0 };
};

// Black gets saturation 0, which avoids a division by zero. Equal components give a NaN hue, which
// chromaticEvaluation replaces before it mixes. For (0.54, 0, 1) blue is largest, so the hue is 60
// * 0.54 + 240 = 272.4.
HSVA toHSV(const _KAVGradientElement& e)
{
    float r = e.red, g = e.green, b = e.blue;
    float max = std::max({ r, g, b });
    float min = std::min({ r, g, b });
    HSVA out;
    out.v = max;
    out.s = max == 0 ? 0 : 1 - min / max;
    out.a = e.alpha;
    // Must be tested first, as the other branches divide by max - min. In the red branch, 360
    // keeps the hue from going negative: (1, 0, 0.5) gives -30 + 360 = 330.
    if (max == min)
        out.h = std::numeric_limits<float>::quiet_NaN();
    else if (r == max)
        out.h = 60 * (g - b) / (max - min) + (g < b ? 360 : 0);
    else if (g == max)
        out.h = 60 * (b - r) / (max - min) + 120;
    else
        out.h = 60 * (r - g) / (max - min) + 240;
    return out;
}

// Hue taken modulo 359 (not 360), as the stored gradients were always drawn.
std::array<float, 4> toRGB(float hue, float s, float v, float a)
{
    // Hues above 360 arrive here from chromaticEvaluation. 420 becomes 61, so i is 1 and frac
    // about 0.017: yellow, just turning to green.
    float h = std::fmod(hue, 359.0f) / 60;
    int i = static_cast<int>(std::floor(h)) % 6;
    if (i < 0)
        i = 0;
    // Within a sector one component stays at v, one at the low p, and the third falls (q) or rises
    // (u) with frac.
    float frac = h - i;
    float p = v * (1 - s);
    float q = v * (1 - s * frac);
    float u = v * (1 - s * (1 - frac));
    switch (i) {
    case 0: return { v, u, p, a };
    case 1: return { q, v, p, a };
    case 2: return { p, v, u, a };
    case 3: return { p, q, v, a };
    case 4: return { u, p, v, a };
    default: return { v, p, q, a };
    }
}

_KAVGradientElement elementOf(const UIColor& color, float position)
{
    _KAVGradientElement e;
    e.red = static_cast<float>(color.red());
    e.green = static_cast<float>(color.green());
    e.blue = static_cast<float>(color.blue());
    e.alpha = static_cast<float>(color.alpha());
    e.position = position;
    return e;
}

_KAVGradientElement noElement()
{
    // NaN marks "nothing removed". It is unequal even to itself, so callers must test it with
    // std::isnan.
    _KAVGradientElement e;
    e.position = std::numeric_limits<float>::quiet_NaN();
    return e;
}

std::string indexBeyondBounds(uint32_t index)
{
    return stringWithFormat("-[%@ removeColorStopAtIndex:]: index (%i) beyond bounds", "KAVGradient", static_cast<int>(index));
}

}

KAVGradient::KAVGradient()
{
    setBlendingMode(KAVLinearBlendingMode);
}

KAVGradient::~KAVGradient() = default;

void KAVGradient::_commonInit()
{
    // Lets initWithCoder replace the stops a gradient already holds instead of adding to them.
    m_elements.clear();
}

std::shared_ptr<KAVGradient> KAVGradient::copyWithZone() const
{
    // Going through addElement gives the copy its own stops and links, and keeps the order of
    // stops at equal positions. Setting the mode on the copy makes its sampling function read the
    // copy, not the receiver.
    auto copy = std::make_shared<KAVGradient>();
    for (const auto& e : m_elements)
        copy->addElement(*e);
    copy->setBlendingMode(m_blendingMode);
    return copy;
}

// MARK: presets

std::shared_ptr<KAVGradient> KAVGradient::fromStops(std::initializer_list<std::array<float, 4>> stops, int mode)
{
    auto g = std::make_shared<KAVGradient>();
    // Each entry is red, green, blue, position. Stops that share a position keep the order written
    // here, which decides the colour on either side of a jump.
    for (auto& s : stops) {
        _KAVGradientElement e;
        e.red = s[0];
        e.green = s[1];
        e.blue = s[2];
        e.alpha = 1;
        e.position = s[3];
        g->addElement(e);
    }
    g->setBlendingMode(mode);
    return g;
}

std::shared_ptr<KAVGradient> KAVGradient::twoGreys(float first, float second)
{
    return fromStops({ { first, first, first, 0 }, { second, second, second, 1 } });
}

std::shared_ptr<KAVGradient> KAVGradient::gradientWithBeginningColor(const UIColor& begin, const UIColor& end)
{
    auto g = std::make_shared<KAVGradient>();
    g->addElement(elementOf(begin, 0));
    g->addElement(elementOf(end, 1));
    return g;
}

// The two stops at 0.5 make the aqua fills jump at the middle.
std::shared_ptr<KAVGradient> KAVGradient::aquaSelectedGradient()
{
    // At exactly 0.5 findSegment ends on the second stop, giving (0.42, 0.68, 0.90). At 0.51 it
    // has passed both middle stops, so the mix starts from the third, (0.64, 0.80, 0.94).
    return fromStops({ { 0.58f, 0.86f, 0.98f, 0 }, { 0.42f, 0.68f, 0.90f, 0.5f }, { 0.64f, 0.80f, 0.94f, 0.5f }, { 0.56f, 0.70f, 0.90f, 1 } });
}

std::shared_ptr<KAVGradient> KAVGradient::aquaNormalGradient()
{
    return fromStops({ { 0.95f, 0.95f, 0.95f, 0 }, { 0.83f, 0.83f, 0.83f, 0.5f }, { 0.95f, 0.95f, 0.95f, 0.5f }, { 0.92f, 0.92f, 0.92f, 1 } });
}

std::shared_ptr<KAVGradient> KAVGradient::aquaBlackGradient()
{
    return fromStops({ { 0.15f, 0.15f, 0.15f, 0 }, { 0.10f, 0.10f, 0.10f, 0.5f }, { 0.15f, 0.15f, 0.15f, 0.5f }, { 0.12f, 0.12f, 0.12f, 1 } });
}

std::shared_ptr<KAVGradient> KAVGradient::aquaPressedGradient()
{
    return fromStops({ { 0.80f, 0.80f, 0.80f, 0 }, { 0.64f, 0.64f, 0.64f, 0.5f }, { 0.80f, 0.80f, 0.80f, 0.5f }, { 0.77f, 0.77f, 0.77f, 1 } });
}

std::shared_ptr<KAVGradient> KAVGradient::unifiedSelectedGradient() { return twoGreys(0.85f, 0.95f); }
std::shared_ptr<KAVGradient> KAVGradient::unifiedNormalGradient() { return twoGreys(0.75f, 0.90f); }
std::shared_ptr<KAVGradient> KAVGradient::unifiedPressedGradient() { return twoGreys(0.60f, 0.75f); }
std::shared_ptr<KAVGradient> KAVGradient::unifiedDarkGradient() { return twoGreys(0.68f, 0.83f); }
std::shared_ptr<KAVGradient> KAVGradient::unifiedBlackGradient() { return twoGreys(0.10f, 0.13f); }
std::shared_ptr<KAVGradient> KAVGradient::sourceListUnselectedGradient() { return twoGreys(0.43f, 0.60f); }

std::shared_ptr<KAVGradient> KAVGradient::sourceListSelectedGradient()
{
    return fromStops({ { 0.06f, 0.37f, 0.85f, 0 }, { 0.30f, 0.60f, 0.92f, 1 } });
}

std::shared_ptr<KAVGradient> KAVGradient::rainbowGradient()
{
    // The hue climbs from 0 to 272.4, passing green at about 136 halfway. Linear mixing would give
    // a dull (0.77, 0, 0.5) there.
    return fromStops({ { 1, 0, 0, 0 }, { 0.54f, 0, 1, 1 } }, KAVChromaticBlendingMode);
}

std::shared_ptr<KAVGradient> KAVGradient::hydrogenSpectrumGradient()
{
    struct Line {
        float hue, position, width;
    };
    // Each line becomes three stops, dark, bright, dark. The first has hues 20.2, 22 and 23.8 at
    // positions 0.135, 0.145 and 0.155. Hues rise from line to line, as the climbing chromatic
    // mode expects.
    static constexpr Line lines[] = { { 22, 0.145f, 0.01f }, { 200, 0.71f, 0.008f }, { 253, 0.885f, 0.005f }, { 275, 0.965f, 0.003f } };
    auto g = std::make_shared<KAVGradient>();
    for (const Line& line : lines) {
        const float hues[3] = { line.hue - 180 * line.width, line.hue, line.hue + 180 * line.width };
        // The dark stops use 0.001, not 0: pure black has no hue or saturation, so toHSV could not
        // recover them from the stored RGB.
        const float values[3] = { 0.001f, 1, 0.001f };
        const float positions[3] = { line.position - line.width, line.position, line.position + line.width };
        for (int k = 0; k < 3; ++k) {
            auto rgb = toRGB(hues[k], 1, values[k], 1);
            g->addElement({ rgb[0], rgb[1], rgb[2], 1, positions[k], nullptr });
        }
    }
    g->setBlendingMode(KAVChromaticBlendingMode);
    return g;
}

// MARK: deriving

std::shared_ptr<KAVGradient> KAVGradient::gradientWithAlphaComponent(float alpha) const
{
    auto g = std::make_shared<KAVGradient>();
    for (const auto& e : m_elements) {
        // The copied link still points into the receiver's list until addElement relinks the new
        // one.
        _KAVGradientElement copy = *e;
        copy.alpha = alpha;
        g->addElement(copy);
    }
    return g;
}

std::shared_ptr<KAVGradient> KAVGradient::gradientWithBlendingMode(int mode) const
{
    auto g = copyWithZone();
    g->setBlendingMode(mode);
    return g;
}

std::shared_ptr<KAVGradient> KAVGradient::addColorStop(const UIColor& color, float position) const
{
    auto g = copyWithZone();
    g->addElement(elementOf(color, position));
    return g;
}

std::shared_ptr<KAVGradient> KAVGradient::removeColorStopAtPosition(float position, std::string* rangeError) const
{
    auto g = copyWithZone();
    // Positions are compared exactly, so the caller must pass the same float the stop was added
    // with. The copy is dropped on failure.
    if (std::isnan(g->removeElementAtPosition(position).position)) {
        if (rangeError)
            *rangeError = stringWithFormat("-[%@ removeColorStopAtPosition:]: no such colorStop at position (%f)", "KAVGradient",
                static_cast<double>(position));
        return nullptr;
    }
    return g;
}

std::shared_ptr<KAVGradient> KAVGradient::removeColorStopAtIndex(uint32_t index, std::string* rangeError) const
{
    auto g = copyWithZone();
    if (std::isnan(g->removeElementAtIndex(index).position)) {
        if (rangeError)
            *rangeError = indexBeyondBounds(index);
        return nullptr;
    }
    return g;
}

std::optional<UIColor> KAVGradient::colorStopAtIndex(uint32_t index, std::string* rangeError) const
{
    const _KAVGradientElement* e = elementAtIndex(index);
    if (!e) {
        if (rangeError)
            *rangeError = indexBeyondBounds(index);
        return std::nullopt;
    }
    return UIColor::colorWithRed(e->red, e->green, e->blue, e->alpha);
}

UIColor KAVGradient::colorAtPosition(float position) const
{
    auto c = evaluate(position, m_blendingMode);
    return UIColor::colorWithRed(c[0], c[1], c[2], c[3]);
}

void KAVGradient::setBlendingMode(int mode)
{
    // The mode is stored here and also captured by the function below, so m_blendingMode must not
    // be set anywhere else. The captured `this` is also why a gradient cannot simply be copied
    // member by member.
    m_blendingMode = mode;
    // Reads the list through `this` at every sample, so stop changes made later are seen.
    m_gradientFunction = [this, mode](CGFloat t) {
        auto c = evaluate(static_cast<float>(t), mode);
        return std::array<CGFloat, 4> { c[0], c[1], c[2], c[3] };
    };
}

// MARK: stop list

void KAVGradient::addElement(const _KAVGradientElement& element)
{
    // A new stop goes after every stop whose position is not above its own.
    size_t at = 0;
    // With stops at 0, 0.5 and 1, a new one at 0.5 goes to index 2, after its equal; one at -0.1
    // goes to index 0.
    if (!m_elements.empty() && !(element.position < m_elements.front()->position)) {
        at = 1;
        while (at < m_elements.size() && m_elements[at]->position <= element.position)
            ++at;
    }
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<_KAVGradientElement>(element));
    relinkElements();
}

_KAVGradientElement KAVGradient::removeElementAtIndex(uint32_t index)
{
    return removeElementAt(index);
}

_KAVGradientElement KAVGradient::removeElementAtPosition(float position)
{
    // Takes the first of several stops at the position. Without a match, index ends at the list
    // size, which removeElementAt answers with the NaN element.
    size_t index = 0;
    while (index < m_elements.size() && m_elements[index]->position != position)
        ++index;
    return removeElementAt(index);
}

_KAVGradientElement KAVGradient::removeElementAt(size_t index)
{
    if (index >= m_elements.size())
        return noElement();
    // Copied out before erase frees the stop, and unlinked because its old neighbour may be freed
    // later.
    _KAVGradientElement out = *m_elements[index];
    out.nextElement = nullptr;
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    relinkElements();
    return out;
}

void KAVGradient::relinkElements()
{
    // Has to follow each insert or erase: a stale link could lead findSegment to a freed stop. The
    // null link at the end stops its walk.
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->nextElement = i + 1 < m_elements.size() ? m_elements[i + 1].get() : nullptr;
}

const _KAVGradientElement* KAVGradient::elementAtIndex(uint32_t index) const
{
    return index < m_elements.size() ? m_elements[index].get() : nullptr;
}

// MARK: evaluation

std::array<float, 4> KAVGradient::evaluate(float position, int mode) const
{
    if (mode == KAVChromaticBlendingMode || mode == KAVInverseChromaticBlendingMode)
        return chromaticEvaluation(position, mode == KAVInverseChromaticBlendingMode);
    return linearEvaluation(position);
}

namespace {
// The two stops around t: the left one is the last whose successor is not below t.
void findSegment(const _KAVGradientElement* list, float t, const _KAVGradientElement*& left, const _KAVGradientElement*& right)
{
    // The list must not be null; both callers return white for an empty gradient first. Past the
    // last stop, or with a single stop, left and right are the same.
    left = list;
    while (left->nextElement && left->nextElement->position < t)
        left = left->nextElement;
    right = left->nextElement ? left->nextElement : left;
}
}

std::array<float, 4> KAVGradient::linearEvaluation(float t) const
{
    if (m_elements.empty())
        return { 1, 1, 1, 1 };
    const _KAVGradientElement *left, *right;
    findSegment(elementList(), t, left, right);
    // These two tests hold the end colours outside the stops. They also protect the division
    // below: past them t lies strictly between the two positions, so the difference is above zero.
    if (t <= left->position)
        return { left->red, left->green, left->blue, left->alpha };
    if (t >= right->position)
        return { right->red, right->green, right->blue, right->alpha };
    float f = (t - left->position) / (right->position - left->position);
    return { left->red + f * (right->red - left->red), left->green + f * (right->green - left->green),
        left->blue + f * (right->blue - left->blue), left->alpha + f * (right->alpha - left->alpha) };
}

std::array<float, 4> KAVGradient::chromaticEvaluation(float t, bool inverse) const
{
    if (m_elements.empty())
        return { 1, 1, 1, 1 };
    const _KAVGradientElement *left, *right;
    findSegment(elementList(), t, left, right);
    HSVA l = toHSV(*left);
    HSVA r = toHSV(*right);
    // A grey takes its neighbour's hue, so only saturation and value change on the way. Otherwise
    // 360 is added to keep the direction: climbing from 300 to 60 runs to 420 and passes 360
    // halfway, not 180.
    if (std::isnan(l.h) && std::isnan(r.h))
        l.h = r.h = 0;
    else if (std::isnan(l.h))
        l.h = r.h;
    else if (std::isnan(r.h))
        r.h = l.h;
    else if (!inverse && l.h > r.h)
        r.h += 360;  // always climb the hue circle
    else if (inverse && l.h < r.h)
        l.h += 360;  // always descend it
    HSVA c;
    if (t <= left->position)
        c = l;
    else if (t >= right->position)
        c = r;
    else {
        float f = (t - left->position) / (right->position - left->position);
        c = { l.h + f * (r.h - l.h), l.s + f * (r.s - l.s), l.v + f * (r.v - l.v), l.a + f * (r.a - l.a) };
    }
    return toRGB(c.h, c.s, c.v, c.a);
}

// MARK: drawing

void KAVGradient::fillRect(CGRect rect, float angle) const
{
    if (CGContext* context = UIGraphicsGetCurrentContext())
        fillRect(rect, angle, *context);
}

void KAVGradient::fillRect(CGRect rect, float angle, CGContext& context) const
{
    CGPoint start, end;
    if (angle == 0) {
        start = CGPointMake(CGRectGetMinX(rect), CGRectGetMinY(rect));
        end = CGPointMake(CGRectGetMaxX(rect), CGRectGetMinY(rect));
    } else if (angle == 90) {
        start = CGPointMake(CGRectGetMinX(rect), CGRectGetMaxY(rect));
        end = CGPointMake(CGRectGetMinX(rect), CGRectGetMinY(rect));
    } else {
        // The axis runs through the centre and is as long as the rectangle's extent in that
        // direction, so the end colours fall on opposite corners. For 100 by 50 at 45 degrees the
        // length is about 106, from (12.5, 62.5) to (87.5, -12.5). Sine is subtracted at the end
        // point because y grows downwards.
        float theta = static_cast<float>(angle * M_PI / 180);
        double c = std::cos(theta), s = std::sin(theta);
        double length = CGRectGetWidth(rect) * std::fabs(c) + CGRectGetHeight(rect) * std::fabs(s);
        CGPoint mid = CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect));
        start = CGPointMake(mid.x - length / 2 * c, mid.y + length / 2 * s);
        end = CGPointMake(mid.x + length / 2 * c, mid.y - length / 2 * s);
    }
    // No extension is needed, as the axis already spans the rectangle. The clip is, because an
    // axial shading also spreads sideways without limit; restoring the state lifts it again.
    auto shading = CGShading::axial(start, end, m_gradientFunction, false, false);
    context.saveGState();
    context.clipToRect(rect);
    context.drawShading(*shading);
    context.restoreGState();
}

void KAVGradient::radialFillRect(CGRect rect) const
{
    if (CGContext* context = UIGraphicsGetCurrentContext())
        radialFillRect(rect, *context);
}

void KAVGradient::radialFillRect(CGRect rect, CGContext& context) const
{
    CGPoint centre = CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect));
    // For 100 by 50 the radius is 50, but the corners lie about 56 from the centre. Extending
    // outwards fills them with the end colour, and extending inwards fills the starting circle of
    // radius 1.
    double radius = std::max(CGRectGetWidth(rect), CGRectGetHeight(rect)) / 2;
    auto shading = CGShading::radial(centre, 1, centre, radius, m_gradientFunction, true, true);
    context.saveGState();
    context.clipToRect(rect);
    context.drawShading(*shading);
    context.restoreGState();
}

void KAVGradient::drawSwatchInRect(CGRect rect) const
{
    fillRect(rect, 45);
}

void KAVGradient::drawSwatchInRect(CGRect rect, CGContext& context) const
{
    fillRect(rect, 45, context);
}

// MARK: archive

void KAVGradient::encodeWithCoder(NSCoder& coder) const
{
    // The floats have no keys, so their order here must match the reading order in initWithCoder.
    // Links are not stored; addElement rebuilds them.
    for (const auto& e : m_elements) {
        for (float v : { e->red, e->green, e->blue, e->alpha, e->position })
            coder.encodeValueOfObjCType("f", v);
    }
    coder.encodeInteger(static_cast<int64_t>(m_elements.size()), "KAVGradientElementCount");
    coder.encodeInteger(m_blendingMode, "KAVGradientBlendingMode");
}

bool KAVGradient::initWithCoder(const NSCoder& coder)
{
    _commonInit();
    setBlendingMode(static_cast<int>(coder.decodeIntegerForKey("KAVGradientBlendingMode")));
    int64_t count = coder.decodeIntegerForKey("KAVGradientElementCount");
    if (count < 0)
        return false;
    // Saved stops are already sorted and addElement puts equals last, so the order survives. On
    // failure the mode and the stops read so far stay in the gradient.
    for (int64_t i = 0; i < count; ++i) {
        float v[5];
        for (float& x : v) {
            auto value = coder.decodeValueOfObjCType("f");
            if (!value)
                return false;  // fewer stops than the count says: a damaged archive
            x = static_cast<float>(*value);
        }
        addElement({ v[0], v[1], v[2], v[3], v[4], nullptr });
    }
    return true;
}
