/*
 * Loads, makes, draws and encodes pictures held as cairo surfaces with a scale that relates pixels
 * to points. PNG data from files or memory passes through fromPNGBytes, which converts it to
 * ARGB32. imageNamed tries the catalogue, then the file cache, then the resources folder, and at
 * last a placeholder. The cache is shared between threads and is touched only under cacheMutex. An
 * image holds its own reference to its surface, so whoever created the surface still releases
 * theirs.
 */
#include "platform/graphics/UIImage.h"

#include "platform/foundation/NSBundle.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/ImageCatalog.h"
#include "platform/graphics/UIGraphics.h"

#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>

namespace {

// Copies any surface into a fresh ARGB32 image surface, so pixels always read the same way.
cairo_surface_t* toARGB32(cairo_surface_t* source)
{
    int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, source, 0, 0);
    // SOURCE replaces the target pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

// Position in borrowed bytes, which must outlive the decoding.
struct ReadCursor {
    const Bytes* bytes;
    size_t offset { 0 };
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* cursor = static_cast<ReadCursor*>(closure);
    // Cairo wants exactly the length it asks for, so data that ends early is an error, not a short
    // read.
    if (cursor->offset + length > cursor->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length)
{
    // Cairo delivers the PNG in several pieces, so each is appended to the end.
    static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool nameEndsWith(const std::string& s, const std::string& suffix)
{
    // The length test comes first because the unsigned subtraction would wrap for a suffix longer
    // than the name.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::shared_ptr<UIImage> fromPNGBytes(const Bytes& png, CGFloat scale, std::string name)
{
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // The size is checked first so that memcmp cannot read past the end of short data.
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0)
        return nullptr;
    ReadCursor cursor { &png };
    cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(readBytes, &cursor);
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer, and that surface is still destroyed.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    cairo_surface_t* argb = toARGB32(loaded);
    cairo_surface_destroy(loaded);
    auto image = std::make_shared<UIImage>(argb, scale > 0 ? scale : 1, std::move(name));
    // The image took its own reference in the constructor, so the local one is dropped here.
    cairo_surface_destroy(argb);
    return image;
}

// Tells a missing or unreadable file (nullopt) from an empty one (no bytes). The error_code
// overload keeps a failed lookup from throwing.
std::optional<Bytes> readFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<UIImage>>& fileCache()
{
    static std::map<std::string, std::shared_ptr<UIImage>> cache;
    return cache;
}

// A PNG of the resources folder for the name: the @2x file first, then the plain one.
std::shared_ptr<UIImage> loadResource(const std::string& requested, const std::string& normalized)
{
    // Names come from the program, but keep them inside the resources folder all the same.
    if (normalized.empty() || normalized.find("..") != std::string::npos || normalized.front() == '/')
        return nullptr;
    std::filesystem::path dir = UIImage::resourceDirectory();
    std::string base = requested;
    if (nameEndsWith(base, ".png"))
        base.resize(base.size() - 4);
    if (nameEndsWith(base, "@2x"))
        base.resize(base.size() - 3);
    for (const auto& [file, scale] : { std::pair { base + "@2x.png", 2.0 }, std::pair { base + ".png", 1.0 } }) {
        if (auto bytes = readFile(dir / file)) {
            // A file that does not decode is passed over, so a damaged @2x file still lets the
            // plain one be used.
            if (auto image = fromPNGBytes(*bytes, scale, normalized))
                return image;
        }
    }
    return nullptr;
}

} // namespace

std::ostream& operator<<(std::ostream& os, const RGBA8& p)
{
    return os << "RGBA(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

// Adds a reference of its own, which the destructor gives back; a scale that is not positive
// becomes 1, as size() divides by it.
UIImage::UIImage(cairo_surface_t* surface, CGFloat scale, std::string name)
    : m_surface(cairo_surface_reference(surface))
    , m_scale(scale > 0 ? scale : 1)
    , m_name(std::move(name))
{
}

UIImage::~UIImage()
{
    cairo_surface_destroy(m_surface);
}

std::string UIImage::resourceDirectory()
{
    return NSBundle::mainBundle().resourcePath();
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name)
{
    std::string normalized = ImageCatalog::normalizedName(name);
    // Catalogue pictures return here and do not enter the file cache.
    if (auto image = ImageCatalog::render(normalized))
        return image;
    {
        // The lock ends with this block, so other threads are not held up while a file is read and
        // decoded.
        std::lock_guard lock(cacheMutex());
        auto it = fileCache().find(normalized);
        if (it != fileCache().end())
            return it->second;
    }
    auto image = loadResource(name, normalized);
    if (!image)
        image = ImageCatalog::placeholder(normalized);
    std::lock_guard lock(cacheMutex());
    // Placeholders are cached too, so a file added later under that name is not noticed. If two
    // threads load the same name at once, emplace keeps the first picture and the other thread
    // returns its own.
    fileCache().emplace(normalized, image);
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path)
{
    auto bytes = readFile(path);
    if (!bytes)
        return nullptr;
    std::string file = std::filesystem::path(path).filename().string();
    CGFloat scale = file.find("@2x.") != std::string::npos ? 2 : 1;
    return fromPNGBytes(*bytes, scale, ImageCatalog::normalizedName(file));
}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& png, CGFloat scale)
{
    return fromPNGBytes(png, scale, {});
}

// Gives nullptr when no bitmap can be had; an empty draw function gives the untouched bitmap.
std::shared_ptr<UIImage> UIImage::imageWithSize(CGSize size, const std::function<void(CGContext&)>& draw, CGFloat scale)
{
    auto context = CGContext::bitmap(size, scale);
    if (!context)
        return nullptr;
    if (draw)
        draw(*context);
    return context->makeImage();
}

CGSize UIImage::size() const
{
    return { pixelsWide() / m_scale, pixelsHigh() / m_scale };
}

int UIImage::pixelsWide() const { return cairo_image_surface_get_width(m_surface); }
int UIImage::pixelsHigh() const { return cairo_image_surface_get_height(m_surface); }

bool UIImage::isNamed(const std::string& name) const
{
    // Only the argument is normalised, since the stored name is expected in that form already. An
    // unnamed image matches nothing.
    return !m_name.empty() && ImageCatalog::normalizedName(name) == m_name;
}

std::shared_ptr<UIImage> UIImage::copyWithCaps(UIEdgeInsets insets) const
{
    // The copy shares the surface, not a duplicate of the pixels; only the caps differ.
    auto copy = std::make_shared<UIImage>(m_surface, m_scale, m_name);
    copy->m_capInsets = insets;
    copy->m_placeholder = m_placeholder;
    return copy;
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const
{
    CGSize s = size();
    UIEdgeInsets insets;
    // Leaves a middle of one point to stretch: a width of 20 with a left cap of 9 gives a right
    // cap of 10. A cap of 0, or one as wide as the picture, sets no caps in that direction.
    if (leftCapWidth > 0 && leftCapWidth < s.width) {
        insets.left = leftCapWidth;
        insets.right = s.width - leftCapWidth - 1;
    }
    if (topCapHeight > 0 && topCapHeight < s.height) {
        insets.top = topCapHeight;
        insets.bottom = s.height - topCapHeight - 1;
    }
    return copyWithCaps(insets);
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets insets) const
{
    CGSize s = size();
    // Negative caps count as 0 before the sums below are tested.
    insets.left = std::max(0.0, insets.left);
    insets.right = std::max(0.0, insets.right);
    insets.top = std::max(0.0, insets.top);
    insets.bottom = std::max(0.0, insets.bottom);
    // Caps that overlap would leave no middle to stretch: keep the picture whole in that direction.
    if (insets.left + insets.right >= s.width)
        insets.left = insets.right = 0;
    if (insets.top + insets.bottom >= s.height)
        insets.top = insets.bottom = 0;
    return copyWithCaps(insets);
}

void UIImage::drawInRect(CGContext& context, CGRect rect, CGFloat alpha) const
{
    context.drawImage(rect, *this, alpha);
}

void UIImage::drawAtPoint(CGContext& context, CGPoint point) const
{
    context.drawImage(CGRect { point, size() }, *this);
}

void UIImage::drawInRect(CGRect rect) const
{
    if (CGContext* c = UIGraphicsGetCurrentContext())
        drawInRect(*c, rect);
}

void UIImage::drawAtPoint(CGPoint point) const
{
    if (CGContext* c = UIGraphicsGetCurrentContext())
        drawAtPoint(*c, point);
}

Bytes UIImage::pngData() const
{
    Bytes out;
    cairo_surface_flush(m_surface);
    // A failed write gives no bytes at all, not the part written so far.
    if (cairo_surface_write_to_png_stream(m_surface, writeBytes, &out) != CAIRO_STATUS_SUCCESS)
        return {};
    return out;
}

// Takes pixel coordinates, not points, and gives the colour without alpha multiplied in. Anything
// outside the picture reads as transparent black.
RGBA8 UIImage::pixel(int px, int py) const
{
    if (px < 0 || py < 0 || px >= pixelsWide() || py >= pixelsHigh())
        return {};
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    if (!data)
        return {};
    int stride = cairo_image_surface_get_stride(m_surface);
    uint32_t v;
    // ARGB32 stores a pixel as one native-endian 32-bit word with alpha in the top byte, so it is
    // read as a whole and split by shifts, whatever the byte order.
    std::memcpy(&v, data + py * stride + px * 4, 4);
    RGBA8 p;
    p.a = static_cast<uint8_t>(v >> 24);
    // Returns before the division by alpha below.
    if (p.a == 0)
        return {};
    // Undoes the premultiplied alpha, rounding to nearest: a stored 64 at alpha 128 gives (16320 +
    // 64) / 128 = 128. The cap at 255 covers a stored component larger than its alpha.
    auto un = [&](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + p.a / 2) / p.a)); };
    p.r = un((v >> 16) & 0xff);
    p.g = un((v >> 8) & 0xff);
    p.b = un(v & 0xff);
    return p;
}

Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image)
{
    return image ? image->pngData() : Bytes {};
}
