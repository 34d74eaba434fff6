#include "engine/CDCPhCairo.h"

#include "engine/CDCPh.h"

#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>

namespace {
// Parts above 1 (a lightened gradient line) are capped, as the platform does.
UIColor uiColor(DCColor c)
{
    return UIColor::colorWithRed(std::min(c.r, 1.0), std::min(c.g, 1.0), std::min(c.b, 1.0), 1);
}

CGRect cgRect(DCBox box) { return CGRectMake(box.x, box.y, box.width, box.height); }
}

void CDCPhCairo::setAntialias(bool on)
{
    m_context.setShouldAntialias(on);
}

void CDCPhCairo::addPath(const std::vector<DCPoint>& points, bool closed)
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

void CDCPhCairo::strokePath(const std::vector<DCPoint>& points, bool closed, DCColor color, double width)
{
    if (points.empty())
        return;
    m_context.setStrokeColor(uiColor(color));
    m_context.setLineWidth(width);
    addPath(points, closed);
    m_context.strokePath();
}

void CDCPhCairo::strokeSegments(const std::vector<DCPoint>& pairs, DCColor color, double width)
{
    if (pairs.empty())
        return;
    std::vector<CGPoint> points;
    points.reserve(pairs.size());
    for (const DCPoint& p : pairs)
        points.push_back({ p.x, p.y });
    m_context.setStrokeColor(uiColor(color));
    m_context.setLineWidth(width);
    m_context.strokeLineSegments(points);
}

void CDCPhCairo::fillPath(const std::vector<DCPoint>& points, DCColor color)
{
    if (points.empty())
        return;
    m_context.setFillColor(uiColor(color));
    addPath(points, true);
    m_context.fillPath();
}

void CDCPhCairo::ellipse(DCBox box, DCColor stroke, DCColor fill, double width)
{
    m_context.setFillColor(uiColor(fill));
    m_context.fillEllipseInRect(cgRect(box));
    m_context.setStrokeColor(uiColor(stroke));
    m_context.setLineWidth(width);
    m_context.strokeEllipseInRect(cgRect(box));
}

void CDCPhCairo::drawText(const std::string& text, DCBox box, DCAlign align, int fontSize, DCColor color)
{
    TextStyle style;
    style.font = UIFont::systemFontOfSize(fontSize);
    style.color = uiColor(color);
    style.alignment = align == DCAlign::Right ? NSTextAlignmentRight
        : align == DCAlign::Center            ? NSTextAlignmentCenter
                                              : NSTextAlignmentLeft;
    style.lineBreakMode = NSLineBreakByWordWrapping;
    TextLayout::drawText(m_context, text, cgRect(box), style);
}

void CDCPhCairo::drawImage(const UIImage& image, DCBox box)
{
    m_context.drawImage(cgRect(box), image);
}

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
