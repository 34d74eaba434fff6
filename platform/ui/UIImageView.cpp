/*
 * Draws one of two pictures inside a view, and the highlighted one replaces the plain one only
 * while the flag is on and that picture exists. Setters store their value and ask for a redraw;
 * drawRect then picks the picture, lets imageRect place it from its size, the bounds and the
 * content mode, and draws it there. Nothing is cached between draws.
 */
#include "platform/ui/UIImageView.h"

#include "platform/graphics/CGContext.h"

#include <algorithm>

UIImageView::UIImageView()
    : UIImageView(CGRectZero)
{
}

UIImageView::UIImageView(const CGRect& frame)
    : UIView(frame)
{
    setUserInteractionEnabled(false);
}

// The frame is read from image before the move into m_image, as the base is initialized before the
// members.
UIImageView::UIImageView(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightedImage)
    : UIView(image ? CGRect { CGPointZero, image->size() } : CGRectZero)
    , m_image(std::move(image))
    , m_highlightedImage(std::move(highlightedImage))
{
    setUserInteractionEnabled(false);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image)
{
    m_image = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image)
{
    m_highlightedImage = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const
{
    if (m_highlighted && m_highlightedImage)
        return m_highlightedImage;
    return m_image;
}

CGSize UIImageView::sizeThatFits(CGSize) const
{
    auto image = displayedImage();
    return image ? image->size() : CGSizeZero;
}

CGRect UIImageView::imageRect(CGSize size, const CGRect& b, UIViewContentMode mode)
{
    double w = size.width, h = size.height;
    switch (mode) {
    case UIViewContentMode::ScaleToFill:
    case UIViewContentMode::Redraw:
        return b;
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
        // An empty picture has no ratio to keep, and dividing by its size would fail.
        if (w <= 0 || h <= 0)
            return b;
        // A 100x50 picture in 200x200 bounds gives ratios 2 and 4: fit takes 2 and lands 200x100
        // at y 50, fill takes 4 and lands 400x200 at x -100, past both sides.
        double sx = b.size.width / w, sy = b.size.height / h;
        double s = mode == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return CGRectMake(b.origin.x + (b.size.width - w * s) / 2, b.origin.y + (b.size.height - h * s) / 2, w * s, h * s);
    }
    default:
        break;
    }
    // Unscaled modes start centred, so Top, for one, replaces just y.
    double x = b.origin.x + (b.size.width - w) / 2;
    double y = b.origin.y + (b.size.height - h) / 2;
    switch (mode) {
    case UIViewContentMode::Top: y = b.origin.y; break;
    case UIViewContentMode::Bottom: y = CGRectGetMaxY(b) - h; break;
    case UIViewContentMode::Left: x = b.origin.x; break;
    case UIViewContentMode::Right: x = CGRectGetMaxX(b) - w; break;
    case UIViewContentMode::TopLeft: x = b.origin.x, y = b.origin.y; break;
    case UIViewContentMode::TopRight: x = CGRectGetMaxX(b) - w, y = b.origin.y; break;
    case UIViewContentMode::BottomLeft: x = b.origin.x, y = CGRectGetMaxY(b) - h; break;
    case UIViewContentMode::BottomRight: x = CGRectGetMaxX(b) - w, y = CGRectGetMaxY(b) - h; break;
    default: break;
    }
    return CGRectMake(x, y, w, h);
}

void UIImageView::drawRect(CGContext& context)
{
    auto image = displayedImage();
    if (!image)
        return;
    CGRect target = imageRect(image->size(), bounds(), contentMode());
    image->drawInRect(context, target);
}
