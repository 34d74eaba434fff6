#pragma once
// The drawing backend of a real redraw: Cairo through the platform's CGContext, in view points (a
// bitmap context at scale 2 gives two pixels per point), text through Pango in the system font with
// its Chinese fallback, images from the platform's catalogue and resources.
#include "engine/IDCBackend.h"

class CGContext;

class CDCPhCairo : public IDCBackend {
public:
    // Draws into the context; it must outlive this backend.
    explicit CDCPhCairo(CGContext& context) : m_context(context) { }

    void setAntialias(bool on) override;
    void strokePath(const std::vector<CGPoint>& points, bool closed, const UIColor& color, CGFloat width) override;
    void strokeSegments(const std::vector<CGPoint>& pairs, const UIColor& color, CGFloat width) override;
    void fillPath(const std::vector<CGPoint>& points, const UIColor& color) override;
    void fillRects(const std::vector<CGRect>& rects, const UIColor& color) override;
    void ellipse(const CGRect& box, const UIColor& stroke, const UIColor& fill, CGFloat width) override;
    void drawText(const std::string& text, const CGRect& box, DCAlign align, int fontSize, const UIColor& color) override;
    void drawImage(const UIImage& image, const CGRect& box) override;

private:
    void addPath(const std::vector<CGPoint>& points, bool closed);

    CGContext& m_context;
};

class CDCPh;

// Attaches a Cairo backend over a redraw's context to a drawing context for the length of a scope,
// and detaches it afterwards so nothing can draw into a context that is gone.
class CDCPhRedraw {
public:
    CDCPhRedraw(CDCPh& dc, CGContext& context);
    ~CDCPhRedraw();
    CDCPhRedraw(const CDCPhRedraw&) = delete;
    CDCPhRedraw& operator=(const CDCPhRedraw&) = delete;

private:
    CDCPh& m_dc;
    CGContext& m_context;
    CDCPhCairo m_backend;
};
