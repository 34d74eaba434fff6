#pragma once
// The one place that draws the application's pictures by name. Each name has a size in points, an
// optional set of cap insets (for pictures meant to be stretched, such as button backgrounds) and a
// function that draws it; UIImage::imageNamed renders it at scale 2.
// Names are kept without ".png" and "@2x": "x.png" and "x" are the same picture.
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGContext;
class UIImage;

class ImageCatalog {
public:
    // Draws the picture with its top-left corner at (0, 0) of the context, in points.
    using Draw = std::function<void(CGContext& context, CGSize size)>;

    // Adds or replaces a picture; a replaced picture is drawn again on its next use.
    static void registerImage(const std::string& name, CGSize size, Draw draw, UIEdgeInsets capInsets = {});
    static bool contains(const std::string& name);
    static std::vector<std::string> names();
    // The picture rendered at scale 2, or nullptr for an unknown name.
    static std::shared_ptr<UIImage> render(const std::string& name);
    // The stand-in for an unknown name: a magenta box with a cross, named after the name.
    static std::shared_ptr<UIImage> placeholder(const std::string& name);
    // "x@2x.png" -> "x".
    static std::string normalizedName(const std::string& name);
};
