/*
 * Implements a Core Graphics style drawing context on top of Cairo. Cairo itself keeps the path,
 * matrix, clip, line style and blend operator, while m_states keeps fill and stroke colours,
 * alpha, shadow and text mode, so the two stacks must move together. Shapes go from the path
 * builders into drawPath, then through paintInColor, which sets the source, and withShadow, which
 * draws the result twice when a shadow is set. Images and transparency layers enter at withShadow,
 * and gradients paint straight onto the clip area. Painting uses up the current path, so the
 * one-shot calls hold a PathKeeper while they work.
 */
#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGLayer.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <pango/pangocairo.h>

namespace {

// Normal leaves the switch and ends in OVER, as does a value that matches none of the cases.
cairo_operator_t cairoOperator(CGBlendMode mode)
{
    switch (mode) {
    case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
    case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
    case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
    case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
    case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
    case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
    case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
    case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case kCGBlendModeNormal: break;
    }
    return CAIRO_OPERATOR_OVER;
}

// Both libraries list the x column first, so a, b, c, d are xx, yx, xy, yy in that order; swapping
// b and c would turn rotations the other way.
CGAffineTransform fromCairo(const cairo_matrix_t& m)
{
    return { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 };
}

cairo_matrix_t toCairo(const CGAffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Keeps the current path across an operation that must not touch it (fillRect and friends).
class PathKeeper {
public:
    // cairo_save does not cover the path, so it is copied by hand. The copy is in user coordinates
    // and is replayed through the matrix in force at destruction, so whoever holds a PathKeeper
    // must undo its own matrix changes before the scope ends.
    explicit PathKeeper(cairo_t* cr)
        : m_cr(cr)
    {
        if (cairo_has_current_point(cr))
            m_path = cairo_copy_path(cr);
        cairo_new_path(cr);
    }
    // Whatever path the guarded code left behind is dropped first, so the caller gets back its own
    // path and nothing more.
    ~PathKeeper()
    {
        cairo_new_path(m_cr);
        if (m_path) {
            cairo_append_path(m_cr, m_path);
            cairo_path_destroy(m_path);
        }
    }

private:
    // Borrowed without a reference: the keeper must not outlive the context.
    cairo_t* m_cr;
    // Stays null when there was no current point at the start; the destructor then leaves an empty
    // path.
    cairo_path_t* m_path { nullptr };
};

void addGradientStops(cairo_pattern_t* pattern, const CGGradient& gradient)
{
    for (const auto& s : gradient.stops())
        cairo_pattern_add_color_stop_rgba(pattern, s.location, s.red, s.green, s.blue, s.alpha);
}

// Cairo takes only fixed colour stops, so the shading function is sampled at even steps and Cairo
// interpolates between them. Dividing by sampleCount - 1 puts the last sample exactly on 1: five
// samples would fall on 0, 0.25, 0.5, 0.75 and 1. The count must therefore be at least 2.
void addShadingStops(cairo_pattern_t* pattern, const CGShading& shading)
{
    for (int i = 0; i < CGShading::sampleCount; ++i) {
        CGFloat t = static_cast<CGFloat>(i) / (CGShading::sampleCount - 1);
        auto c = shading.evaluate(t);
        cairo_pattern_add_color_stop_rgba(pattern, t, c[0], c[1], c[2], c[3]);
    }
}

} // namespace

// Takes its own reference to cr, so the caller keeps and releases its own. The matrix found here
// becomes the base that getCTM measures from, so any device scale must be set on cr before
// construction.
CGContext::CGContext(cairo_t* cr)
    : m_cr(cairo_reference(cr))
{
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    m_base[0] = m.xx;
    m_base[1] = m.yx;
    m_base[2] = m.xy;
    m_base[3] = m.yy;
    m_base[4] = m.x0;
    m_base[5] = m.y0;
}

CGContext::~CGContext()
{
    cairo_destroy(m_cr);
    // Set only for contexts made by bitmap(); a context wrapped around a foreign cairo_t has no
    // surface of its own to release.
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

std::unique_ptr<CGContext> CGContext::bitmap(CGSize size, CGFloat scale)
{
    // Written as a negation so that NaN, like zero and negative scales, falls back to 2.
    if (!(scale > 0))
        scale = 2;
    // The small subtraction keeps rounding noise from adding a pixel: a product of 100.0000001
    // gives 100, not 101, while 100.5 still gives 101.
    double pw = std::ceil(std::max(0.0, size.width) * scale - 1e-6), ph = std::ceil(std::max(0.0, size.height) * scale - 1e-6);
    // Checked while still double, since converting an out-of-range value to int is undefined. The
    // negated form also refuses NaN.
    if (!(pw <= 32767) || !(ph <= 32767))
        return nullptr;
    // An empty size still gets one pixel, so the surface can be drawn on and read; m_size keeps
    // the size that was asked for.
    int w = std::max(1, static_cast<int>(pw)), h = std::max(1, static_cast<int>(ph));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    // Must come before the CGContext is made: the scale then belongs to its base matrix, and
    // getCTM on a fresh bitmap reports the identity.
    cairo_scale(cr, scale, scale);
    auto context = std::make_unique<CGContext>(cr);
    cairo_destroy(cr);
    // Ownership of the surface passes to the context, whose destructor releases it; cr was
    // released above because the context holds its own reference.
    context->m_surface = surface;
    context->m_size = size;
    context->m_scale = scale;
    return context;
}

// MARK: state and transform

void CGContext::saveGState()
{
    // Cairo's save and the push onto m_states form one pair. Code that calls cairo_save alone
    // protects only what Cairo holds, not the colours, alpha or shadow.
    cairo_save(m_cr);
    m_states.push_back(state());
}

void CGContext::restoreGState()
{
    // The bottom state is never popped, so state() has something to return, and a surplus restore
    // is ignored instead of putting Cairo in an error state.
    if (m_states.size() <= 1)
        return;
    m_states.pop_back();
    cairo_restore(m_cr);
}

// Gives the transform relative to the matrix found at construction, hiding the device scale. On a
// bitmap of scale 2 after translateCTM(10, 0), Cairo holds scale 2 and offset 20; multiplied by
// the inverse of the base this becomes scale 1 and offset 10.
CGAffineTransform CGContext::getCTM() const
{
    cairo_matrix_t m, base, result;
    cairo_get_matrix(m_cr, &m);
    cairo_matrix_init(&base, m_base[0], m_base[1], m_base[2], m_base[3], m_base[4], m_base[5]);
    if (cairo_matrix_invert(&base) != CAIRO_STATUS_SUCCESS)
        return fromCairo(m);
    cairo_matrix_multiply(&result, &m, &base);
    return fromCairo(result);
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { cairo_translate(m_cr, tx, ty); }

void CGContext::scaleCTM(CGFloat sx, CGFloat sy)
{
    // A singular matrix would put Cairo in an error state for good.
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy))
        return;
    cairo_scale(m_cr, sx, sy);
}

void CGContext::rotateCTM(CGFloat angle) { cairo_rotate(m_cr, angle); }

void CGContext::concatCTM(const CGAffineTransform& transform)
{
    cairo_matrix_t m = toCairo(transform);
    // Inversion overwrites its argument, so a copy is tested for singularity and m stays intact
    // for cairo_transform. A transform that cannot be inverted is ignored, as it would leave Cairo
    // in an error state.
    cairo_matrix_t probe = m;
    if (cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_transform(m_cr, &m);
}

// MARK: paths

void CGContext::beginPath() { cairo_new_path(m_cr); }
void CGContext::moveToPoint(CGFloat x, CGFloat y) { cairo_move_to(m_cr, x, y); }

void CGContext::addLineToPoint(CGFloat x, CGFloat y)
{
    if (!cairo_has_current_point(m_cr))
        cairo_move_to(m_cr, x, y);
    else
        cairo_line_to(m_cr, x, y);
}

void CGContext::addCurveToPoint(CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y)
{
    // With no current point the curve starts at its first control point.
    if (!cairo_has_current_point(m_cr))
        cairo_move_to(m_cr, cp1x, cp1y);
    cairo_curve_to(m_cr, cp1x, cp1y, cp2x, cp2y, x, y);
}

// Cairo has only cubic curves, so the quadratic is raised to the same curve in cubic form: each
// control point lies two thirds of the way from an end to the quadratic's control point. From (0,
// 0) via (3, 3) to (6, 0), the cubic control points are (2, 2) and (4, 2).
void CGContext::addQuadCurveToPoint(CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y)
{
    if (!cairo_has_current_point(m_cr))
        cairo_move_to(m_cr, cpx, cpy);
    double x0, y0;
    cairo_get_current_point(m_cr, &x0, &y0);
    cairo_curve_to(m_cr, x0 + 2.0 / 3 * (cpx - x0), y0 + 2.0 / 3 * (cpy - y0), x + 2.0 / 3 * (cpx - x),
        y + 2.0 / 3 * (cpy - y), x, y);
}

void CGContext::addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise)
{
    // The negated test drops NaN as well as negative radii. A zero radius passes through.
    if (!(radius >= 0))
        return;
    // A nonzero flag runs the arc through decreasing angles, zero through increasing ones. Either
    // way Cairo joins an existing current point to the start of the arc with a straight line.
    if (clockwise)
        cairo_arc_negative(m_cr, x, y, radius, startAngle, endAngle);
    else
        cairo_arc(m_cr, x, y, radius, startAngle, endAngle);
}

// Rounds the corner at (x1, y1) between the line from the current point and the line towards (x2,
// y2). From (0, 0) with corner (10, 0), target (10, 10) and radius 2, the line runs to (8, 0) and
// an arc around (8, 2) ends at (10, 2). The path stops at that tangent point, not at (x2, y2).
void CGContext::addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius)
{
    if (!cairo_has_current_point(m_cr)) {
        cairo_move_to(m_cr, x1, y1);
        return;
    }
    double x0, y0;
    cairo_get_current_point(m_cr, &x0, &y0);
    CGFloat v1x = x0 - x1, v1y = y0 - y1, v2x = x2 - x1, v2y = y2 - y1;
    CGFloat l1 = std::hypot(v1x, v1y), l2 = std::hypot(v2x, v2y);
    // With a zero-length side or no radius there is no arc to fit, so the corner stays sharp; this
    // also guards the divisions by l1 and l2 below.
    if (l1 == 0 || l2 == 0 || radius <= 0) {
        cairo_line_to(m_cr, x1, y1);
        return;
    }
    v1x /= l1;
    v1y /= l1;
    v2x /= l2;
    v2y /= l2;
    CGFloat cross = v1x * v2y - v1y * v2x;
    // Rounding can push the product of two unit vectors slightly past 1, for which acos would
    // return NaN.
    CGFloat cosTheta = std::clamp(v1x * v2x + v1y * v2y, -1.0, 1.0);
    // The sides lie on one line: the half angle is then 0 or 90 degrees, and either the tangent
    // length or the bisector direction below would break down.
    if (std::fabs(cross) < 1e-12) {
        cairo_line_to(m_cr, x1, y1);
        return;
    }
    CGFloat theta = std::acos(cosTheta);
    // Distance from the corner to both tangent points; the centre lies on the bisector at radius /
    // sin(theta / 2). For a right angle and radius 2 these are 2 and about 2.83.
    CGFloat tangent = radius / std::tan(theta / 2);
    CGFloat t1x = x1 + v1x * tangent, t1y = y1 + v1y * tangent;
    CGFloat t2x = x1 + v2x * tangent, t2y = y1 + v2y * tangent;
    CGFloat bx = v1x + v2x, by = v1y + v2y, bl = std::hypot(bx, by);
    CGFloat distance = radius / std::sin(theta / 2);
    CGFloat cx = x1 + bx / bl * distance, cy = y1 + by / bl * distance;
    cairo_line_to(m_cr, t1x, t1y);
    CGFloat a1 = std::atan2(t1y - cy, t1x - cx), a2 = std::atan2(t2y - cy, t2x - cx);
    // The sign of the cross product tells which way the corner turns, and so which direction gives
    // the short arc between the tangent points. In the example above cross is -1 and the angle
    // rises from -90 degrees to 0.
    if (cross < 0)
        cairo_arc(m_cr, cx, cy, radius, a1, a2);
    else
        cairo_arc_negative(m_cr, cx, cy, radius, a1, a2);
}

// The first point opens a new subpath instead of joining the existing one; an empty list changes
// nothing.
void CGContext::addLines(const std::vector<CGPoint>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(m_cr, points[i].x, points[i].y);
        else
            cairo_line_to(m_cr, points[i].x, points[i].y);
    }
}

void CGContext::addRect(CGRect rect)
{
    // Standardizing turns negative sizes into positive ones, so rectangles added together all run
    // the same way round, which the winding rule depends on where they overlap.
    CGRect r = CGRectStandardize(rect);
    if (CGRectIsNull(r))
        return;
    cairo_rectangle(m_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void CGContext::addEllipseInRect(CGRect rect)
{
    CGRect r = CGRectStandardize(rect);
    // A zero width or height would make the scale below singular and put Cairo in an error state.
    if (CGRectIsNull(r) || r.size.width <= 0 || r.size.height <= 0)
        return;
    // Without a fresh subpath Cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(m_cr);
    cairo_save(m_cr);
    cairo_translate(m_cr, CGRectGetMidX(r), CGRectGetMidY(r));
    cairo_scale(m_cr, r.size.width / 2, r.size.height / 2);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
    // Points are transformed as they are added, so the ellipse stays in the path after the matrix
    // is restored. Restoring before any stroke keeps the unit circle's scale from distorting the
    // line width.
    cairo_restore(m_cr);
    cairo_close_path(m_cr);
}

void CGContext::addRoundedRect(CGRect rect, CGFloat radius)
{
    CGRect r = CGRectStandardize(rect);
    if (CGRectIsNull(r))
        return;
    // The radius is limited to half the shorter side so that opposite corners cannot overlap: a
    // 100 by 30 rectangle with radius 20 gets 15. A negative radius becomes 0 and gives a plain
    // rectangle.
    CGFloat rad = std::max(0.0, std::min({ radius, r.size.width / 2, r.size.height / 2 }));
    if (rad == 0) {
        addRect(r);
        return;
    }
    CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    cairo_new_sub_path(m_cr);
    // Only the four corners are drawn, from top right round to top left with y pointing down;
    // Cairo adds the straight sides by joining each arc to the next.
    cairo_arc(m_cr, x1 - rad, y0 + rad, rad, -M_PI / 2, 0);
    cairo_arc(m_cr, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
    cairo_arc(m_cr, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
    cairo_arc(m_cr, x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void CGContext::closePath()
{
    if (cairo_has_current_point(m_cr))
        cairo_close_path(m_cr);
}

bool CGContext::isPathEmpty() const
{
    // The current point stands for the path, so a lone moveToPoint already counts as not empty.
    return !cairo_has_current_point(m_cr);
}

CGPoint CGContext::getPathCurrentPoint() const
{
    if (!cairo_has_current_point(m_cr))
        return CGPointZero;
    double x, y;
    cairo_get_current_point(m_cr, &x, &y);
    return { x, y };
}

CGRect CGContext::getPathBoundingBox() const
{
    if (isPathEmpty())
        return CGRectNull;
    double x0, y0, x1, y1;
    cairo_path_extents(m_cr, &x0, &y0, &x1, &y1);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

bool CGContext::pathContainsPoint(CGPoint p, CGPathDrawingMode mode) const
{
    // The fill rule is Cairo state that later calls may rely on, so this query borrows it and puts
    // it back.
    cairo_fill_rule_t rule = cairo_get_fill_rule(m_cr);
    bool evenOdd = mode == kCGPathEOFill || mode == kCGPathEOFillStroke;
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool inside = cairo_in_fill(m_cr, p.x, p.y);
    if (!inside && (mode == kCGPathStroke || mode == kCGPathFillStroke || mode == kCGPathEOFillStroke))
        inside = cairo_in_stroke(m_cr, p.x, p.y);
    cairo_set_fill_rule(m_cr, rule);
    return inside;
}

// MARK: painting

bool CGContext::hasShadow() const
{
    const State& s = state();
    // A shadow with neither offset nor blur would lie exactly under the shape, so it is treated as
    // none and the costly group is avoided.
    return s.shadowColor.alpha() > 0 && (s.shadowOffset != CGSizeZero || s.shadowBlur > 0);
}

// Sets the Cairo source for a colour. State alpha is folded into plain colours here, but not into
// pattern colours, whose alpha paintInColor applies through a group.
void CGContext::applySource(const UIColor& color)
{
    if (color.isPattern()) {
        const UIImage& image = *color.patternImage();
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        // A pattern matrix maps user space to image pixels, not the other way round: at image
        // scale 2, ten user units must span twenty pixels.
        cairo_matrix_init_scale(&m, image.scale(), image.scale());
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(m_cr, pattern);
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_set_source_rgba(m_cr, color.red(), color.green(), color.blue(), color.alpha() * state().alpha);
}

namespace {

// One pass of a box blur of the given radius over a row or column of alpha values.
void boxBlurLine(const uint8_t* in, uint8_t* out, int count, int step, int radius)
{
    // A running sum slides along the line, so the cost per pixel does not grow with the radius.
    // Positions past the ends count as zero, and half the window is added to round to nearest: 0,
    // 30, 60 with radius 1 becomes 10, 30, 30. The input is still read after its position has been
    // passed, so in and out must be different buffers.
    int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? in[i * step] : 0;
    for (int i = 0; i < count; ++i) {
        out[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
        int leaving = i - radius, entering = i + radius + 1;
        sum -= (leaving >= 0) ? in[leaving * step] : 0;
        sum += (entering < count) ? in[entering * step] : 0;
    }
}

// The alpha of the group's pixels blurred by about the radius (in device pixels), as a mask pattern
// placed where the group was; nullptr when the group is not in memory.
cairo_pattern_t* blurredMask(cairo_pattern_t* group, double radius)
{
    cairo_surface_t* surface = nullptr;
    if (cairo_pattern_get_surface(group, &surface) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    // Pending drawing has to reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (!data || w <= 0 || h <= 0 || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_A8))
        return nullptr;
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h), scratch(alpha.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t a;
            if (format == CAIRO_FORMAT_A8) {
                a = data[y * stride + x];
            } else {
                uint32_t v;
                // ARGB32 is a 32-bit value in native byte order with alpha in the top eight bits,
                // so reading it whole works on either endianness.
                std::memcpy(&v, data + y * stride + x * 4, 4);
                a = static_cast<uint8_t>(v >> 24);
            }
            alpha[static_cast<size_t>(y) * w + x] = a;
        }
    }
    int r = std::max(1, static_cast<int>(std::lround(radius)));
    // Three box passes each way come close to a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go from alpha to scratch and columns back from scratch to alpha, so each pass ends
        // with its result in alpha, ready for the next one.
        for (int y = 0; y < h; ++y)
            boxBlurLine(&alpha[static_cast<size_t>(y) * w], &scratch[static_cast<size_t>(y) * w], w, 1, r);
        for (int x = 0; x < w; ++x)
            boxBlurLine(&scratch[x], &alpha[x], h, w, r);
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    unsigned char* out = cairo_image_surface_get_data(mask);
    int outStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y)
        std::memcpy(out + y * outStride, &alpha[static_cast<size_t>(y) * w], static_cast<size_t>(w));
    // Tells Cairo that the pixels were written behind its back; otherwise it could use stale
    // cached content.
    cairo_surface_mark_dirty(mask);
    double ox, oy;
    // A group's surface may cover just the clipped area and carries an offset for it. Copying both
    // the offset and the pattern matrix makes the mask line up with the shape.
    cairo_surface_get_device_offset(surface, &ox, &oy);
    cairo_surface_set_device_offset(mask, ox, oy);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_matrix_t m;
    cairo_pattern_get_matrix(group, &m);
    cairo_pattern_set_matrix(pattern, &m);
    // The pattern holds its own reference to the mask surface, which lives on until the caller
    // destroys the pattern.
    cairo_surface_destroy(mask);
    return pattern;
}

} // namespace

// Runs paint directly when there is no shadow. Otherwise paint is captured in a group, the group's
// alpha is drawn in the shadow colour at the offset, and the group itself goes on top. The current
// path is cleared on the way, so callers must keep or copy it, and paint must leave m_states as
// deep as it found it because s refers into it.
template<typename Paint>
void CGContext::withShadow(Paint paint)
{
    if (!hasShadow()) {
        paint();
        return;
    }
    const State& s = state();
    cairo_push_group(m_cr);
    paint();
    cairo_pattern_t* shape = cairo_pop_group(m_cr);
    cairo_pattern_t* mask = nullptr;
    if (s.shadowBlur > 0) {
        cairo_matrix_t device;
        cairo_get_matrix(m_cr, &device);
        // The square root of the determinant is the average scale of the matrix, turning the blur
        // from user units into device pixels. On an otherwise untransformed bitmap of scale 2, a
        // blur of 6 gives a radius of 6 * 2 / 2 = 6.
        double scale = std::sqrt(std::fabs(device.xx * device.yy - device.xy * device.yx));
        mask = blurredMask(shape, s.shadowBlur * scale / 2);
    }
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_translate(m_cr, s.shadowOffset.width, s.shadowOffset.height);
    UIColor c = s.shadowColor.averageColor();
    cairo_set_source_rgba(m_cr, c.red(), c.green(), c.blue(), c.alpha());
    // Only the mask's alpha counts here, so without a blur the shape itself serves as a sharp
    // mask.
    cairo_mask(m_cr, mask ? mask : shape);
    cairo_restore(m_cr);
    cairo_set_source(m_cr, shape);
    cairo_new_path(m_cr);
    cairo_paint(m_cr);
    if (mask)
        cairo_pattern_destroy(mask);
    cairo_pattern_destroy(shape);
    cairo_new_path(m_cr);
}

// Op must build the geometry it paints and may assume only that the source is set. The shadow
// wraps the whole operation, so it follows the final alpha of the colour.
template<typename Op>
void CGContext::paintInColor(const UIColor& color, Op op)
{
    withShadow([&] {
        // A pattern's alpha cannot ride on the source, so it is applied to a group.
        CGFloat alpha = state().alpha * color.alpha();
        if (color.isPattern() && alpha < 1) {
            cairo_push_group(m_cr);
            applySource(color);
            op();
            // The tiles are first painted at full strength inside the group, then laid down once
            // with the combined alpha.
            cairo_pop_group_to_source(m_cr);
            cairo_paint_with_alpha(m_cr, alpha);
        } else {
            applySource(color);
            op();
        }
    });
}

void CGContext::fillPath()
{
    drawPath(kCGPathFill);
}

void CGContext::eoFillPath()
{
    drawPath(kCGPathEOFill);
}

void CGContext::strokePath()
{
    drawPath(kCGPathStroke);
}

// Paints the current path and leaves it empty. Fill and stroke are separate passes through
// paintInColor, so with a shadow set each one casts its own.
void CGContext::drawPath(CGPathDrawingMode mode)
{
    bool fill = mode != kCGPathStroke;
    bool stroke = mode == kCGPathStroke || mode == kCGPathFillStroke || mode == kCGPathEOFillStroke;
    bool evenOdd = mode == kCGPathEOFill || mode == kCGPathEOFillStroke;
    cairo_path_t* path = cairo_copy_path(m_cr);
    cairo_new_path(m_cr);
    auto paintWith = [&](const UIColor& color, bool asStroke) {
        auto op = [&] {
            // Cairo's fill and stroke consume the path, and a filled and stroked shape needs it
            // twice, so every pass replays the copy.
            cairo_new_path(m_cr);
            cairo_append_path(m_cr, path);
            cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            if (asStroke)
                strokeAtLeastOnePixel();
            else
                cairo_fill(m_cr);
        };
        paintInColor(color, op);
    };
    // The fill goes first because a stroke is centred on the outline: a line of width 4 covers the
    // outer 2 units of the fill.
    if (fill)
        paintWith(state().fill, false);
    if (stroke)
        paintWith(state().stroke, true);
    cairo_path_destroy(path);
    cairo_new_path(m_cr);
}

void CGContext::strokeAtLeastOnePixel()
{
    // Without antialiasing a pixel is painted only when its centre lies inside the stroke, so a line thinner than a
    // device pixel breaks into dashes or vanishes; it is drawn one pixel wide instead, as the phone draws hairlines.
    double width = cairo_get_line_width(m_cr);
    // The width is measured along the x axis in device space; with unequal x and y scales this is
    // the value that decides.
    double dx = width, dy = 0;
    cairo_user_to_device_distance(m_cr, &dx, &dy);
    if (cairo_get_antialias(m_cr) != CAIRO_ANTIALIAS_NONE || std::hypot(dx, dy) >= 1 || width <= 0) {
        cairo_stroke(m_cr);
        return;
    }
    // One device pixel expressed in user units. At scale 2 a width of 0.25 covers half a pixel, so
    // it is stroked at 0.5 and then set back to 0.25.
    double ux = 1, uy = 0;
    cairo_device_to_user_distance(m_cr, &ux, &uy);
    cairo_set_line_width(m_cr, std::hypot(ux, uy));
    cairo_stroke(m_cr);
    cairo_set_line_width(m_cr, width);
}

void CGContext::fillRect(CGRect rect)
{
    PathKeeper keep(m_cr);
    addRect(rect);
    fillPath();
}

void CGContext::fillRects(const std::vector<CGRect>& rects)
{
    // All rectangles form a single path, so a place where two overlap is painted once, which
    // matters for translucent colours, and the set casts one shadow.
    PathKeeper keep(m_cr);
    for (const auto& r : rects)
        addRect(r);
    fillPath();
}

void CGContext::strokeRect(CGRect rect)
{
    PathKeeper keep(m_cr);
    addRect(rect);
    strokePath();
}

void CGContext::strokeRectWithWidth(CGRect rect, CGFloat width)
{
    // cairo_save is enough here because only the line width changes, and Cairo holds that. A width
    // that setLineWidth refuses leaves the current one in use.
    cairo_save(m_cr);
    setLineWidth(width);
    strokeRect(rect);
    cairo_restore(m_cr);
}

void CGContext::clearRect(CGRect rect)
{
    PathKeeper keep(m_cr);
    cairo_save(m_cr);
    // The operator erases to transparent whatever the source is, so this bypasses paintInColor and
    // takes no colour, alpha or shadow.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    addRect(rect);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void CGContext::fillEllipseInRect(CGRect rect)
{
    PathKeeper keep(m_cr);
    addEllipseInRect(rect);
    fillPath();
}

void CGContext::strokeEllipseInRect(CGRect rect)
{
    PathKeeper keep(m_cr);
    addEllipseInRect(rect);
    strokePath();
}

void CGContext::strokeLineSegments(const std::vector<CGPoint>& points)
{
    PathKeeper keep(m_cr);
    // Points are taken in pairs as separate segments, and an unpaired last point is ignored: five
    // points give two lines. Comparing i + 1 also avoids unsigned wraparound on an empty list.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        cairo_move_to(m_cr, points[i].x, points[i].y);
        cairo_line_to(m_cr, points[i + 1].x, points[i + 1].y);
    }
    strokePath();
}

// MARK: clipping

void CGContext::clip()
{
    // Clipping intersects with the existing clip and consumes the path. It can only shrink the
    // area; restoreGState brings the larger one back.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
}

void CGContext::eoClip()
{
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
    // Back to winding, so the even-odd rule does not leak into later fills that do not set a rule.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

void CGContext::clipToRect(CGRect rect)
{
    PathKeeper keep(m_cr);
    CGRect r = CGRectStandardize(rect);
    if (CGRectIsNull(r))
        r = CGRectZero;
    cairo_rectangle(m_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
}

CGRect CGContext::getClipBoundingBox() const
{
    double x0, y0, x1, y1;
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// MARK: line style, colours

void CGContext::setLineWidth(CGFloat width)
{
    // NaN fails the first comparison and infinity the second, so bad widths keep the previous
    // value.
    if (width >= 0 && std::isfinite(width))
        cairo_set_line_width(m_cr, width);
}

CGFloat CGContext::lineWidth() const { return cairo_get_line_width(m_cr); }

void CGContext::setLineCap(CGLineCap cap)
{
    cairo_set_line_cap(m_cr, cap == kCGLineCapRound ? CAIRO_LINE_CAP_ROUND : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
}

void CGContext::setLineJoin(CGLineJoin join)
{
    cairo_set_line_join(m_cr, join == kCGLineJoinRound ? CAIRO_LINE_JOIN_ROUND : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER);
}

void CGContext::setMiterLimit(CGFloat limit) { cairo_set_miter_limit(m_cr, limit); }

void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths)
{
    // One bad entry rejects the whole pattern: {4, 0} is accepted, while {4, -1} and {0, 0} give a
    // solid line.
    bool usable = !lengths.empty();
    bool anyPositive = false;
    for (CGFloat l : lengths) {
        usable = usable && l >= 0 && std::isfinite(l);
        anyPositive = anyPositive || l > 0;
    }
    // Cairo refuses all-zero or negative dashes by entering an error state; draw solid instead.
    if (!usable || !anyPositive) {
        cairo_set_dash(m_cr, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(m_cr, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void CGContext::setFillColor(const UIColor& color) { state().fill = color; }
void CGContext::setStrokeColor(const UIColor& color) { state().stroke = color; }
void CGContext::setRGBFillColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a) { setFillColor(UIColor::colorWithRed(r, g, b, a)); }
void CGContext::setRGBStrokeColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a) { setStrokeColor(UIColor::colorWithRed(r, g, b, a)); }
void CGContext::setGrayFillColor(CGFloat gray, CGFloat a) { setFillColor(UIColor::colorWithWhite(gray, a)); }
void CGContext::setGrayStrokeColor(CGFloat gray, CGFloat a) { setStrokeColor(UIColor::colorWithWhite(gray, a)); }

void CGContext::setAlpha(CGFloat alpha)
{
    // NaN is handled separately because clamp would pass it through.
    state().alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
}

void CGContext::setBlendMode(CGBlendMode mode) { cairo_set_operator(m_cr, cairoOperator(mode)); }

void CGContext::setShouldAntialias(bool on)
{
    // Switching antialiasing off also enables the one-pixel minimum in strokeAtLeastOnePixel.
    cairo_set_antialias(m_cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

bool CGContext::shouldAntialias() const { return cairo_get_antialias(m_cr) != CAIRO_ANTIALIAS_NONE; }

void CGContext::setShadow(CGSize offset, CGFloat blur, const UIColor& color)
{
    state().shadowOffset = offset;
    state().shadowBlur = std::max(0.0, blur);
    state().shadowColor = color;
}

void CGContext::clearShadow() { setShadow(CGSizeZero, 0, UIColor::clearColor()); }

void CGContext::beginTransparencyLayer()
{
    // The outer state is saved first, and the depth recorded next includes that saved entry.
    // Inside the layer alpha is 1 and no shadow is set, so both apply once to the finished layer:
    // two overlapping shapes in a layer at alpha 0.5 show no darker overlap.
    saveGState();
    m_layers.push_back(m_states.size());
    cairo_push_group(m_cr);
    state().alpha = 1;
    state().shadowColor = UIColor::clearColor();
}

void CGContext::endTransparencyLayer()
{
    if (m_layers.empty())
        return;
    // States saved inside the layer and left open are closed with it.
    while (m_states.size() > m_layers.back())
        restoreGState();
    m_layers.pop_back();
    cairo_pattern_t* layer = cairo_pop_group(m_cr);
    // Brings back the alpha and shadow from outside the layer, which the painting below reads; it
    // must therefore come before withShadow.
    restoreGState();
    PathKeeper keep(m_cr);
    withShadow([&] {
        cairo_set_source(m_cr, layer);
        cairo_paint_with_alpha(m_cr, state().alpha);
    });
    cairo_pattern_destroy(layer);
}

// MARK: images

namespace {

// Draws the pixel rectangle (sx, sy, sw, sh) of the surface scaled into the destination rectangle.
void drawSlice(cairo_t* cr, cairo_surface_t* surface, double sx, double sy, double sw, double sh, CGRect dest, CGFloat alpha)
{
    if (sw <= 0 || sh <= 0 || dest.size.width <= 0 || dest.size.height <= 0)
        return;
    // Limiting the surface to the slice makes PAD repeat the slice's own edge pixels, so smoothing
    // does not pull in colour from the neighbouring part of the image.
    cairo_surface_t* sub = cairo_surface_create_for_rectangle(surface, sx, sy, sw, sh);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sub);
    cairo_matrix_t m;
    // Maps destination units back to slice pixels, with the translation applied first. For 20
    // pixels drawn into 10 units the factor is 2, so a point 5 units into the destination reads
    // pixel position 10.
    cairo_matrix_init_scale(&m, sw / dest.size.width, sh / dest.size.height);
    cairo_matrix_translate(&m, -dest.origin.x, -dest.origin.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dest.origin.x, dest.origin.y, dest.size.width, dest.size.height);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(sub);
}

// Splits a length into (start cap, middle, end cap), shrinking the caps when the length is too short.
void splitCaps(CGFloat length, CGFloat capStart, CGFloat capEnd, CGFloat& outStart, CGFloat& outEnd)
{
    // Caps of 8 and 12 in a length of 10 are scaled by 0.5 to 4 and 6, leaving no middle. The
    // second test keeps the division below from meeting a zero sum.
    if (capStart + capEnd <= length || capStart + capEnd <= 0) {
        outStart = capStart;
        outEnd = capEnd;
        return;
    }
    CGFloat f = length / (capStart + capEnd);
    outStart = capStart * f;
    outEnd = capEnd * f;
}

} // namespace

// Draws the image stretched to the rectangle, or as nine slices when it has cap insets: corners
// keep their size, edges stretch one way and the centre both ways. All slices are painted inside
// one withShadow call, so they cast a single shadow.
void CGContext::drawImage(CGRect rect, const UIImage& image, CGFloat alpha)
{
    CGRect r = CGRectStandardize(rect);
    if (CGRectIsNull(r) || r.size.width <= 0 || r.size.height <= 0)
        return;
    PathKeeper keep(m_cr);
    CGFloat a = std::clamp(alpha, 0.0, 1.0) * state().alpha;
    cairo_surface_t* s = image.surface();
    CGFloat pw = image.pixelsWide(), ph = image.pixelsHigh(), sc = image.scale();
    withShadow([&] {
        if (!image.isResizable()) {
            drawSlice(m_cr, s, 0, 0, pw, ph, r, a);
            return;
        }
        UIEdgeInsets caps = image.capInsets();
        CGFloat dl, dr, dt, db;
        splitCaps(r.size.width, caps.left, caps.right, dl, dr);
        splitCaps(r.size.height, caps.top, caps.bottom, dt, db);
        // Cap insets are in image units, while source cuts are in pixels. At scale 2 a left cap of
        // 5 reads 10 pixels and fills 5 units of the destination.
        const CGFloat srcX[4] = { 0, caps.left * sc, pw - caps.right * sc, pw };
        const CGFloat srcY[4] = { 0, caps.top * sc, ph - caps.bottom * sc, ph };
        CGFloat dstX[4] = { r.origin.x, r.origin.x + dl, r.origin.x + r.size.width - dr, r.origin.x + r.size.width };
        CGFloat dstY[4] = { r.origin.y, r.origin.y + dt, r.origin.y + r.size.height - db, r.origin.y + r.size.height };
        // Inner seams on whole device pixels: two half-covered pixels of neighbouring slices would
        // leave a faint line between them.
        for (int i = 1; i < 3; ++i) {
            double x = dstX[i], y = dstY[i];
            cairo_user_to_device(m_cr, &x, &y);
            x = std::round(x);
            y = std::round(y);
            cairo_device_to_user(m_cr, &x, &y);
            dstX[i] = x;
            dstY[i] = y;
        }
        // Slices without width or height, such as the middle when the caps fill the rectangle, are
        // skipped by drawSlice.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                CGRect dest = CGRectMake(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
                drawSlice(m_cr, s, srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row], dest, a);
            }
        }
    });
}

void CGContext::drawTiledImage(CGRect rect, const UIImage& image)
{
    PathKeeper keep(m_cr);
    cairo_save(m_cr);
    UIColor pattern = UIColor::colorWithPatternImage(std::shared_ptr<UIImage>(const_cast<UIImage*>(&image), [](UIImage*) { }));
    setFillColor(pattern);
    fillRect(rect);
    cairo_restore(m_cr);
}

// MARK: gradients and shadings

void CGContext::paintGradient(void* pattern)
{
    PathKeeper keep(m_cr);
    // Cairo takes its own reference to the source, so the pattern still belongs to the caller.
    cairo_set_source(m_cr, static_cast<cairo_pattern_t*>(pattern));
    cairo_paint_with_alpha(m_cr, state().alpha);
}

namespace {

// Clips away the side of the line through `at` perpendicular to the axis that lies away from `towards`.
void clipHalfPlane(cairo_t* cr, CGPoint at, CGPoint axis, bool keepForward)
{
    // Without a direction there is no side to choose, so the clip stays as it is.
    CGFloat len = std::hypot(axis.x, axis.y);
    if (len == 0)
        return;
    CGFloat ux = axis.x / len, uy = axis.y / len;
    if (!keepForward) {
        ux = -ux;
        uy = -uy;
    }
    // The half plane is approximated by a large rectangle. At (0, 0) with axis (1, 0), keeping
    // forward covers x from 0 to 1e6 and y from -1e6 to 1e6, in user units.
    const CGFloat far = 1e6;
    CGFloat px = -uy, py = ux;
    cairo_new_path(cr);
    cairo_move_to(cr, at.x + px * far, at.y + py * far);
    cairo_line_to(cr, at.x + px * far + ux * far, at.y + py * far + uy * far);
    cairo_line_to(cr, at.x - px * far + ux * far, at.y - py * far + uy * far);
    cairo_line_to(cr, at.x - px * far, at.y - py * far);
    cairo_close_path(cr);
    cairo_clip(cr);
}

void clipCircle(cairo_t* cr, CGPoint c, CGFloat r, bool inside)
{
    cairo_new_path(cr);
    // Keeping the outside uses a huge rectangle with the circle as a hole: under the even-odd rule
    // a point in the circle is enclosed twice and drops out.
    if (!inside) {
        cairo_rectangle(cr, -1e6, -1e6, 2e6, 2e6);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, std::max(0.0, r), 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Fills the clip area with a linear gradient. Cairo's extend mode works on both ends at once, so
// when only one end should continue, the pattern is padded on both and the unwanted side is
// clipped away. The path is cleared, so callers hold a PathKeeper.
void paintAxial(CGContext& context, cairo_t* cr, CGPoint start, CGPoint end, bool before, bool after,
    const std::function<void(cairo_pattern_t*)>& addStops)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(pattern);
    cairo_pattern_set_extend(pattern, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr);
    CGPoint axis { end.x - start.x, end.y - start.y };
    if ((before || after) && !(before && after)) {
        if (!before)
            clipHalfPlane(cr, start, axis, true);
        else
            clipHalfPlane(cr, end, axis, false);
    }
    cairo_new_path(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void paintRadial(CGContext& context, cairo_t* cr, CGPoint c0, CGFloat r0, CGPoint c1, CGFloat r1, bool before, bool after,
    const std::function<void(cairo_pattern_t*)>& addStops)
{
    cairo_pattern_t* pattern = cairo_pattern_create_radial(c0.x, c0.y, std::max(0.0, r0), c1.x, c1.y, std::max(0.0, r1));
    addStops(pattern);
    cairo_pattern_set_extend(pattern, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr);
    if ((before || after) && !(before && after)) {
        // With only the start extended, painting must stop at the end circle; with only the end
        // extended, at the start circle. Which side to keep depends on which circle is larger: for
        // radii 10 to 50, extending the start keeps the inside of 50, and extending the end keeps
        // the outside of 10.
        if (!after)
            clipCircle(cr, c1, r1, r1 >= r0);
        else
            clipCircle(cr, c0, r0, r0 > r1);
    }
    cairo_new_path(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace

void CGContext::drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end, unsigned options)
{
    PathKeeper keep(m_cr);
    paintAxial(*this, m_cr, start, end, options & kCGGradientDrawsBeforeStartLocation, options & kCGGradientDrawsAfterEndLocation,
        [&](cairo_pattern_t* p) { addGradientStops(p, gradient); });
}

void CGContext::drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, CGFloat startRadius, CGPoint endCenter,
    CGFloat endRadius, unsigned options)
{
    PathKeeper keep(m_cr);
    paintRadial(*this, m_cr, startCenter, startRadius, endCenter, endRadius, options & kCGGradientDrawsBeforeStartLocation,
        options & kCGGradientDrawsAfterEndLocation, [&](cairo_pattern_t* p) { addGradientStops(p, gradient); });
}

void CGContext::drawShading(const CGShading& shading)
{
    PathKeeper keep(m_cr);
    // Passing the stops as a callback lets shadings and gradients share the same axial and radial
    // painters.
    auto stops = [&](cairo_pattern_t* p) { addShadingStops(p, shading); };
    if (shading.isRadial())
        paintRadial(*this, m_cr, shading.start(), shading.startRadius(), shading.end(), shading.endRadius(), shading.extendStart(),
            shading.extendEnd(), stops);
    else
        paintAxial(*this, m_cr, shading.start(), shading.end(), shading.extendStart(), shading.extendEnd(), stops);
}

// MARK: text

CGSize CGContext::drawText(const std::string& text, CGRect rect, const TextStyle& style)
{
    return TextLayout::drawText(*this, text, rect, style);
}

CGSize CGContext::drawText(const std::string& text, CGPoint point, const UIFont& font, const UIColor& color)
{
    return TextLayout::drawText(*this, text, point, font, color);
}

void CGContext::showLayout(_PangoLayout* layout, CGPoint topLeft, const UIColor& color)
{
    PathKeeper keep(m_cr);
    CGTextDrawingMode mode = state().textMode;
    // Fill uses the colour passed in, stroke the state's stroke colour. A mode that is neither
    // pure fill nor pure stroke runs both passes, with the outline on top.
    if (mode != kCGTextStroke) {
        paintInColor(color, [&] {
            // Pango places the layout's top left corner at the current point, so each pass sets it
            // again after the previous one cleared the path.
            cairo_move_to(m_cr, topLeft.x, topLeft.y);
            pango_cairo_show_layout(m_cr, layout);
            cairo_new_path(m_cr);
        });
    }
    if (mode != kCGTextFill) {
        paintInColor(state().stroke, [&] {
            cairo_move_to(m_cr, topLeft.x, topLeft.y);
            pango_cairo_layout_path(m_cr, layout);
            cairo_stroke(m_cr);
        });
    }
}

void CGContext::drawLayerInRect(CGRect rect, const CGLayer& layer)
{
    // The layer's pixels are drawn where they are, without a copy.
    UIImage pixels(cairo_get_target(layer.context().cairo()), layer.scale());
    drawImage(rect, pixels);
}

void CGContext::drawLayerAtPoint(CGPoint point, const CGLayer& layer)
{
    // Uses the layer's own size, so it is drawn unstretched in the units of this context.
    drawLayerInRect(CGRectMake(point.x, point.y, layer.size().width, layer.size().height), layer);
}

// MARK: bitmap

int CGContext::pixelsWide() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }
// Zero for a context that wraps a foreign cairo_t, since only bitmap() sets m_surface.
int CGContext::pixelsHigh() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }

RGBA8 CGContext::pixel(int px, int py) const
{
    if (!m_surface)
        return {};
    cairo_surface_flush(m_surface);
    UIImage view(m_surface, m_scale);
    return view.pixel(px, py);
}

RGBA8 CGContext::colorAt(CGPoint p) const
{
    // The point is scaled to pixels without regard to the current transform. At scale 2, (1.75,
    // 0.4) reads pixel (3, 0). Flooring sends a slightly negative coordinate to -1, where a plain
    // cast would give pixel 0.
    return pixel(static_cast<int>(std::floor(p.x * m_scale)), static_cast<int>(std::floor(p.y * m_scale)));
}

std::shared_ptr<UIImage> CGContext::makeImage() const
{
    if (!m_surface)
        return nullptr;
    cairo_surface_flush(m_surface);
    // The pixels are copied so that later drawing in this context does not change the image. The
    // SOURCE operator transfers colour and alpha as they are instead of blending them.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide(), pixelsHigh());
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = std::make_shared<UIImage>(copy, m_scale);
    cairo_surface_destroy(copy);
    return image;
}

Bytes CGContext::pngData() const
{
    auto image = makeImage();
    // A context without its own surface yields empty data.
    return image ? image->pngData() : Bytes {};
}

bool CGContext::writePNG(const std::string& path) const
{
    if (!m_surface)
        return false;
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
