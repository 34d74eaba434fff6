#pragma once
// A drawing context over Cairo, working in points with the y axis down: graphics state (colours,
// alpha, line style, clip, transform) saved and restored as a stack, paths, fills, strokes, images,
// gradients, shadings and text. A bitmap context owns its pixels (size in points times the scale)
// and can be read pixel by pixel, turned into an image or written as PNG.
// Main thread only; a context is not copyable.
#include "platform/foundation/Bytes.h"
#include "platform/graphics/CGGradient.h"
#include "platform/graphics/CGShading.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
struct _PangoLayout;

enum CGLineCap { kCGLineCapButt, kCGLineCapRound, kCGLineCapSquare };
enum CGLineJoin { kCGLineJoinMiter, kCGLineJoinRound, kCGLineJoinBevel };
enum CGPathDrawingMode { kCGPathFill, kCGPathEOFill, kCGPathStroke, kCGPathFillStroke, kCGPathEOFillStroke };
// How text is painted: its glyphs filled in the fill colour, outlined in the stroke colour (at the line
// width), or both, the outline over the fill.
enum CGTextDrawingMode { kCGTextFill, kCGTextStroke, kCGTextFillStroke };
enum CGBlendMode {
    kCGBlendModeNormal,
    kCGBlendModeMultiply,
    kCGBlendModeScreen,
    kCGBlendModeOverlay,
    kCGBlendModeDarken,
    kCGBlendModeLighten,
    kCGBlendModeClear,
    kCGBlendModeCopy,
    kCGBlendModeSourceIn,
    kCGBlendModeSourceOut,
    kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn,
    kCGBlendModeDestinationOut,
};

class CGLayer;

class CGContext {
public:
    // Draws on a Cairo context whose user space is taken as the context's points (the caller sets
    // any device scale first). Takes a reference.
    explicit CGContext(cairo_t* cr);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    // A transparent bitmap of size x scale pixels (whole pixels, at least 1 x 1); nullptr when the
    // pixels cannot be had (a side above 32767 pixels, or no memory).
    static std::unique_ptr<CGContext> bitmap(CGSize size, CGFloat scale = 2);

    // Graphics state.
    void saveGState();
    void restoreGState();

    // The current transform, in points (the device scale left out), and its changes.
    CGAffineTransform getCTM() const;
    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat angle);
    void concatCTM(const CGAffineTransform& transform);

    // Path building; a new path starts after every fill, stroke or clip.
    void beginPath();
    void moveToPoint(CGFloat x, CGFloat y);
    void addLineToPoint(CGFloat x, CGFloat y);
    void addCurveToPoint(CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y);
    void addQuadCurveToPoint(CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y);
    // Angles in radians from the x axis. As on the platform, clockwise 0 runs with growing angles
    // (which the y-down screen shows clockwise) and 1 against them. A line joins the current point
    // to the arc's start.
    void addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise);
    // A rounded corner from the current point towards (x1, y1) and on to (x2, y2).
    void addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
    void addLines(const std::vector<CGPoint>& points);
    void addRect(CGRect rect);
    void addEllipseInRect(CGRect rect);
    // A rectangle with corners rounded by the radius (cut to half the shorter side).
    void addRoundedRect(CGRect rect, CGFloat radius);
    void closePath();
    bool isPathEmpty() const;
    CGPoint getPathCurrentPoint() const;
    // The bounding box of the current path; CGRectNull when it is empty.
    CGRect getPathBoundingBox() const;
    // Whether the point (in points) is inside the current path.
    bool pathContainsPoint(CGPoint p, CGPathDrawingMode mode = kCGPathFill) const;

    // Painting the path (it is used up).
    void fillPath();
    void eoFillPath();
    void strokePath();
    void drawPath(CGPathDrawingMode mode);
    void fillRect(CGRect rect);
    void fillRects(const std::vector<CGRect>& rects);
    void strokeRect(CGRect rect);
    void strokeRectWithWidth(CGRect rect, CGFloat width);
    // Makes the rectangle fully transparent.
    void clearRect(CGRect rect);
    void fillEllipseInRect(CGRect rect);
    void strokeEllipseInRect(CGRect rect);
    // Pairs of points, each pair one segment.
    void strokeLineSegments(const std::vector<CGPoint>& points);

    // Clipping: narrows the clip to the path (used up) or a rectangle.
    void clip();
    void eoClip();
    void clipToRect(CGRect rect);
    // The clip's bounding box in points.
    CGRect getClipBoundingBox() const;

    // Line style.
    void setLineWidth(CGFloat width);
    CGFloat lineWidth() const;
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setMiterLimit(CGFloat limit);
    // Dash lengths alternate on and off; an empty list draws solid lines.
    void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);

    // Colours and compositing.
    void setFillColor(const UIColor& color);
    void setStrokeColor(const UIColor& color);
    void setRGBFillColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a);
    void setRGBStrokeColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a);
    void setGrayFillColor(CGFloat gray, CGFloat a);
    void setGrayStrokeColor(CGFloat gray, CGFloat a);
    const UIColor& fillColor() const { return state().fill; }
    const UIColor& strokeColor() const { return state().stroke; }
    // Multiplies everything drawn afterwards.
    void setAlpha(CGFloat alpha);
    CGFloat alpha() const { return state().alpha; }
    void setBlendMode(CGBlendMode mode);
    void setShouldAntialias(bool on);
    bool shouldAntialias() const;
    // A shadow under what is drawn afterwards: offset in points, blur radius, colour (clear = none).
    void setShadow(CGSize offset, CGFloat blur, const UIColor& color = UIColor::colorWithWhite(0, 1.0 / 3));
    void clearShadow();

    // Draws what follows into a layer of its own, composited at its end with the alpha and shadow in
    // force when it began (so overlapping shapes inside do not show through each other).
    void beginTransparencyLayer();
    void endTransparencyLayer();

    // Images: scaled into the rectangle (nine slices when the image is resizable).
    void drawImage(CGRect rect, const UIImage& image, CGFloat alpha = 1);
    // Tiles the image from the current origin over the rectangle.
    void drawTiledImage(CGRect rect, const UIImage& image);

    // Gradients and shadings, limited by the clip.
    void drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end, unsigned options = 0);
    void drawRadialGradient(const CGGradient& gradient, CGPoint startCenter, CGFloat startRadius,
        CGPoint endCenter, CGFloat endRadius, unsigned options = 0);
    void drawShading(const CGShading& shading);

    // Off-screen layers (see CGLayer) scaled into the rectangle, or at their own size from the point.
    void drawLayerInRect(CGRect rect, const CGLayer& layer);
    void drawLayerAtPoint(CGPoint point, const CGLayer& layer);

    // Part of the graphics state; fill by default.
    void setTextDrawingMode(CGTextDrawingMode mode) { state().textMode = mode; }
    CGTextDrawingMode textDrawingMode() const { return state().textMode; }
    // Text in the fill colour of the style (see TextLayout), painted by the text drawing mode.
    CGSize drawText(const std::string& text, CGRect rect, const TextStyle& style);
    CGSize drawText(const std::string& text, CGPoint point, const UIFont& font, const UIColor& color);
    // Draws a laid-out Pango text with its top-left corner at the point, in the colour (runs with a
    // colour of their own keep it), with the context's alpha and shadow; by the text drawing mode the
    // glyphs are filled in that colour, outlined in the stroke colour, or both.
    void showLayout(_PangoLayout* layout, CGPoint topLeft, const UIColor& color);

    // The Cairo context, for code that draws with Cairo or Pango directly.
    cairo_t* cairo() const { return m_cr; }

    // Bitmap contexts only (others answer empty values).
    bool isBitmap() const { return m_surface != nullptr; }
    CGSize size() const { return m_size; }
    CGFloat scale() const { return m_scale; }
    int pixelsWide() const;
    int pixelsHigh() const;
    // The pixel at device coordinates, not premultiplied; transparent outside.
    RGBA8 pixel(int px, int py) const;
    // The pixel under a point (in points).
    RGBA8 colorAt(CGPoint p) const;
    // A snapshot of the pixels as an image of the context's scale.
    std::shared_ptr<UIImage> makeImage() const;
    Bytes pngData() const;
    bool writePNG(const std::string& path) const;

private:
    struct State {
        UIColor fill { UIColor::blackColor() };
        UIColor stroke { UIColor::blackColor() };
        CGFloat alpha { 1 };
        CGSize shadowOffset;
        CGFloat shadowBlur { 0 };
        UIColor shadowColor;
        CGTextDrawingMode textMode { kCGTextFill };
    };
    const State& state() const { return m_states.back(); }
    State& state() { return m_states.back(); }
    // Sets Cairo's source to the colour (with the context's alpha for plain colours).
    void applySource(const UIColor& color);
    // Runs the painting operation in the colour, with the context's alpha and shadow.
    template<typename Op> void paintInColor(const UIColor& color, Op op);
    void strokeAtLeastOnePixel();
    bool hasShadow() const;
    // Runs the drawing once for the shadow (when there is one) and once for real.
    template<typename Paint> void withShadow(Paint paint);
    void paintGradient(void* pattern);

    cairo_t* m_cr { nullptr };
    cairo_surface_t* m_surface { nullptr };
    CGSize m_size;
    CGFloat m_scale { 1 };
    // The matrix that maps points to the device when the context was made.
    double m_base[6] { 1, 0, 0, 1, 0, 0 };
    std::vector<State> m_states { State {} };
    // Depth of m_states at each open transparency layer.
    std::vector<size_t> m_layers;
};
