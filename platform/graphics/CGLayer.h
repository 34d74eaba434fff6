#pragma once
// An off-screen drawing layer made for a context: transparent pixels of a size in points at that context's
// pixel density, with a drawing context of their own. What is drawn into the layer once can then be drawn
// into other contexts (CGContext::drawLayerInRect) as often as needed without being drawn again.
// Main thread only; a layer is owned by whoever made it.
#include "platform/graphics/CGContext.h"

#include <memory>

class CGLayer {
public:
    // A layer of the size for drawing into the context; nullptr when its pixels cannot be had.
    static std::unique_ptr<CGLayer> CGLayerCreateWithContext(const CGContext& context, CGSize size);

    // Where to draw into the layer; its origin is the layer's top-left corner, in points.
    CGContext& context() const { return *m_context; }
    CGSize size() const { return m_context->size(); }
    // Pixels per point: that of the context the layer was made for.
    CGFloat scale() const { return m_context->scale(); }

private:
    explicit CGLayer(std::unique_ptr<CGContext> context) : m_context(std::move(context)) { }

    std::unique_ptr<CGContext> m_context;
};
