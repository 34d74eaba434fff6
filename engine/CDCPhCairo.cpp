/*
 * Turns the engine's drawing calls into CGContext calls: each line or shape method first sets the
 * colours and widths it needs, then issues or builds its geometry and strokes or fills it. Nothing
 * relies on state left by an earlier call except the antialias setting, which holds until it is
 * changed or the redraw ends. CDCPhRedraw owns one such backend and lends it to a CDCPh between
 * its constructor and destructor.
 */
#include "engine/CDCPhCairo.h"

#include "engine/CDCPh.h"

#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"

void CDCPhCairo::setAntialias(bool on)
{
    m_context.setShouldAntialias(on);
}

// Leaves the outline as the context's current path, for the caller to stroke or fill. The first
// point only positions the pen, so a single open point yields no line.
void CDCPhCairo::addPath(const std::vector<CGPoint>& points, bool closed)
{
    m_context.beginPath();
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            m_context.moveToPoint(points[i].x, points[i].y);
        else
            m_context.addLineToPoint(points[i].x, points[i].y);
    }
    if (closed)
        m_context.closePath();
}

void CDCPhCairo::strokePath(const std::vector<CGPoint>& points, bool closed, const UIColor& color, CGFloat width)
{
    if (points.empty())
        return;
    m_context.setStrokeColor(color);
    m_context.setLineWidth(width);
    addPath(points, closed);
    m_context.strokePath();
}

void CDCPhCairo::strokeSegments(const std::vector<CGPoint>& pairs, const UIColor& color, CGFloat width)
{
    if (pairs.empty())
        return;
    m_context.setStrokeColor(color);
    m_context.setLineWidth(width);
    m_context.strokeLineSegments(pairs);
}

// The outline is closed whether or not the last point repeats the first.
void CDCPhCairo::fillPath(const std::vector<CGPoint>& points, const UIColor& color)
{
    if (points.empty())
        return;
    m_context.setFillColor(color);
    addPath(points, true);
    m_context.fillPath();
}

void CDCPhCairo::fillRects(const std::vector<CGRect>& rects, const UIColor& color)
{
    if (rects.empty())
        return;
    // A rectangle without area fills nothing: only its outline is drawn (thin candles and bars are all
    // outline), so it is left out of the fill pass.
    auto addRects = [&](bool filling) {
        m_context.beginPath();
        for (const CGRect& r : rects) {
            // Only an exact zero is skipped. A rectangle 0 wide and 8 high adds nothing here, but
            // the stroke pass still draws it as a line one point wide.
            if (filling && (r.size.width == 0 || r.size.height == 0))
                continue;
            m_context.moveToPoint(r.origin.x, r.origin.y);
            m_context.addLineToPoint(r.origin.x + r.size.width, r.origin.y);
            m_context.addLineToPoint(r.origin.x + r.size.width, r.origin.y + r.size.height);
            m_context.addLineToPoint(r.origin.x, r.origin.y + r.size.height);
            m_context.closePath();
        }
    };
    m_context.setFillColor(color);
    addRects(true);
    m_context.fillPath();
    m_context.setStrokeColor(color);
    // The stroke is centred on the edges, so a rectangle from 10 to 20 ends up covering 9.5 to
    // 20.5.
    m_context.setLineWidth(1);
    addRects(false);
    m_context.strokePath();
}

void CDCPhCairo::ellipse(const CGRect& box, const UIColor& stroke, const UIColor& fill, CGFloat width)
{
    // The fill goes first; otherwise it would cover the inner half of the outline.
    m_context.setFillColor(fill);
    m_context.fillEllipseInRect(box);
    m_context.setStrokeColor(stroke);
    m_context.setLineWidth(width);
    m_context.strokeEllipseInRect(box);
}

void CDCPhCairo::drawText(const std::string& text, const CGRect& box, DCAlign align, int fontSize, const UIColor& color)
{
    TextStyle style;
    style.font = UIFont::systemFontOfSize(fontSize);
    style.color = color;
    style.alignment = align == DCAlign::Right ? NSTextAlignmentRight
        : align == DCAlign::Center            ? NSTextAlignmentCenter
                                              : NSTextAlignmentLeft;
    style.lineBreakMode = NSLineBreakByWordWrapping;
    TextLayout::drawText(m_context, text, box, style);
}

void CDCPhCairo::drawImage(const UIImage& image, const CGRect& box)
{
    m_context.drawImage(box, image);
}

// The CDCPh holds a bare pointer to m_backend, so this object must outlive all drawing through it.
// Use one per CDCPh at a time, since the destructor sets null and does not bring back an earlier
// backend.
CDCPhRedraw::CDCPhRedraw(CDCPh& dc, CGContext& context)
    : m_dc(dc)
    , m_context(context)
    , m_backend(context)
{
    // The engine's colour, width and antialias changes stay inside this redraw.
    m_context.saveGState();
    m_dc.SetContext(&m_backend);
}

CDCPhRedraw::~CDCPhRedraw()
{
    m_dc.SetContext(nullptr);
    m_context.restoreGState();
}
