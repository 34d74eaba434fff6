#pragma once
// A picture with a size in points and a scale (pixels per point, 2 for the catalogue's pictures).
// Images come from the image catalogue by name, from PNG files in the resources folder, from PNG bytes,
// or from a bitmap context. An image may carry cap insets: it is then drawn in nine slices, the
// corners kept at their size and the edges and middle stretched.
// Images are immutable and shared; imageNamed never fails: an unknown name gives a visible placeholder.
#include "platform/foundation/Bytes.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;
class CGContext;

// One pixel, not premultiplied.
struct RGBA8 {
    uint8_t r { 0 }, g { 0 }, b { 0 }, a { 0 };
    bool operator==(const RGBA8&) const = default;
};
std::ostream& operator<<(std::ostream& os, const RGBA8& p);

class UIImage {
public:
    // Takes a reference to an ARGB32 surface.
    UIImage(cairo_surface_t* surface, CGFloat scale, std::string name = {});
    ~UIImage();
    UIImage(const UIImage&) = delete;
    UIImage& operator=(const UIImage&) = delete;

    // The catalogue's picture of that name, else a PNG of that name in the resources folder
    // ("x", "x.png" and "x@2x.png" are tried), else a placeholder that says the name. Cached by name.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // nullptr when the file cannot be read as PNG. A file named "...@2x.png" has scale 2.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // nullptr when the bytes are not a PNG.
    static std::shared_ptr<UIImage> imageWithData(const Bytes& png, CGFloat scale = 1);
    // A picture of the given size in points drawn by the function at the given scale; nullptr when
    // no bitmap of that size can be had.
    static std::shared_ptr<UIImage> imageWithSize(CGSize size, const std::function<void(CGContext&)>& draw, CGFloat scale = 2);
    // The bundle's resources folder.
    static std::string resourceDirectory();

    CGSize size() const;
    CGFloat scale() const { return m_scale; }
    int pixelsWide() const;
    int pixelsHigh() const;
    // The catalogue name ("stocklist_bg_red" for "stocklist_bg_red.png"), the file name, or empty.
    const std::string& name() const { return m_name; }
    // True when the name's spelling, with or without ".png" / "@2x", is this image's name.
    bool isNamed(const std::string& name) const;
    // True for the stand-in drawn for an unknown name.
    bool isPlaceholder() const { return m_placeholder; }

    UIEdgeInsets capInsets() const { return m_capInsets; }
    bool isResizable() const { return m_capInsets != UIEdgeInsetsZero; }
    int leftCapWidth() const { return static_cast<int>(m_capInsets.left); }
    int topCapHeight() const { return static_cast<int>(m_capInsets.top); }
    // The right cap is width - left - 1 and the bottom cap height - top - 1; a zero cap leaves that
    // direction scaled whole.
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;
    std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets) const;

    // Draws scaled into the rectangle (nine slices when resizable), in the given or the current context.
    void drawInRect(CGContext& context, CGRect rect, CGFloat alpha = 1) const;
    void drawAtPoint(CGContext& context, CGPoint point) const;
    void drawInRect(CGRect rect) const;
    void drawAtPoint(CGPoint point) const;

    // PNG bytes of the pixels.
    Bytes pngData() const;
    // The pixel at device coordinates; transparent outside the image.
    RGBA8 pixel(int px, int py) const;
    // The pixel under a point (in points).
    RGBA8 colorAt(CGPoint p) const { return pixel(static_cast<int>(p.x * m_scale), static_cast<int>(p.y * m_scale)); }
    cairo_surface_t* surface() const { return m_surface; }

    // Used by the catalogue for its stand-in pictures.
    void markPlaceholder() { m_placeholder = true; }
    void setCapInsets(UIEdgeInsets insets) { m_capInsets = insets; }

private:
    std::shared_ptr<UIImage> copyWithCaps(UIEdgeInsets insets) const;

    cairo_surface_t* m_surface { nullptr };
    CGFloat m_scale { 1 };
    std::string m_name;
    UIEdgeInsets m_capInsets;
    bool m_placeholder { false };
};

// Empty for a null image.
Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);
