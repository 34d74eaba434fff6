#include "platform/graphics/CGLayer.h"

#include <cairo.h>
#include <cmath>

std::unique_ptr<CGLayer> CGLayer::CGLayerCreateWithContext(const CGContext& context, CGSize size)
{
    // A bitmap tells its density; any other context shows it in how far one point reaches on its device.
    CGFloat scale = context.scale();
    if (!context.isBitmap()) {
        double dx = 1, dy = 0;
        cairo_user_to_device_distance(context.cairo(), &dx, &dy);
        scale = std::hypot(dx, dy);
    }
    auto bitmap = CGContext::bitmap(size, scale > 0 ? scale : 1);
    if (!bitmap)
        return nullptr;
    return std::unique_ptr<CGLayer>(new CGLayer(std::move(bitmap)));
}
