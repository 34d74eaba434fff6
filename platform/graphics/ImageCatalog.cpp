/*
 * Keeps one process-wide table of named drawing functions and turns them into images on demand.
 * Calls that use the table go through registry(), which loads the built-in pictures once, and then
 * hold its mutex for their own work. render() returns a finished image if there is one, else runs
 * the entry's draw function in a bitmap and keeps the result until registerImage() replaces the
 * entry. Placeholders have a map of their own, so render() never returns one.
 */
#include "platform/graphics/ImageCatalog.h"

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/pictures/Pictures.h"

#include <map>
#include <mutex>

namespace {

struct Entry {
    CGSize size;
    ImageCatalog::Draw draw;
    UIEdgeInsets capInsets;
};

struct Registry {
    // Recursive because built-in pictures are loaded, and draw functions run, with the lock held:
    // a call back into the catalogue from either locks it again on the same thread.
    std::recursive_mutex mutex;
    std::map<std::string, Entry> entries;
    std::map<std::string, std::shared_ptr<UIImage>> rendered;
    std::map<std::string, std::shared_ptr<UIImage>> placeholders;
    bool builtinsLoaded { false };
};

Registry& registry()
{
    static Registry r;
    std::lock_guard lock(r.mutex);
    if (!r.builtinsLoaded) {
        // Set before loading, since a registration made during the load re-enters registry() and
        // would otherwise start the load again.
        r.builtinsLoaded = true;
        registerAllPictures();
    }
    return r;
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::string ImageCatalog::normalizedName(const std::string& name)
{
    std::string n = name;
    if (endsWith(n, ".png") || endsWith(n, ".PNG"))
        n.resize(n.size() - 4);
    if (endsWith(n, "@2x") || endsWith(n, "@3x"))
        n.resize(n.size() - 3);
    return n;
}

void ImageCatalog::registerImage(const std::string& name, CGSize size, Draw draw, UIEdgeInsets capInsets)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::string n = normalizedName(name);
    r.entries[n] = Entry { size, std::move(draw), capInsets };
    // Without this, render() would go on returning the image of the replaced entry.
    r.rendered.erase(n);
}

bool ImageCatalog::contains(const std::string& name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.entries.count(normalizedName(name)) > 0;
}

std::vector<std::string> ImageCatalog::names()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [name, entry] : r.entries)
        out.push_back(name);
    return out;
}

std::shared_ptr<UIImage> ImageCatalog::render(const std::string& name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::string n = normalizedName(name);
    if (auto it = r.rendered.find(n); it != r.rendered.end())
        return it->second;
    auto entry = r.entries.find(n);
    if (entry == r.entries.end())
        return nullptr;
    auto context = CGContext::bitmap(entry->second.size, 2);
    if (!context)
        return nullptr;
    // An entry with an empty function still gives an image, with nothing drawn in it.
    if (entry->second.draw)
        entry->second.draw(*context, entry->second.size);
    auto drawn = context->makeImage();
    auto image = std::make_shared<UIImage>(drawn->surface(), 2, n);
    image->setCapInsets(entry->second.capInsets);
    r.rendered[n] = image;
    return image;
}

std::shared_ptr<UIImage> ImageCatalog::placeholder(const std::string& name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::string n = normalizedName(name);
    if (auto it = r.placeholders.find(n); it != r.placeholders.end())
        return it->second;
    const CGSize size { 24, 24 };
    auto context = CGContext::bitmap(size, 2);
    context->setFillColor(UIColor::colorWithRed(1, 0, 1, 0.25));
    context->fillRect(CGRectMake(0, 0, size.width, size.height));
    context->setStrokeColor(UIColor::magentaColor());
    context->setLineWidth(2);
    // A stroke is centred on its path, so with a width of 2 the inset of 1 makes it cover 0 to 2
    // and stay inside the box.
    context->strokeRect(CGRectMake(1, 1, size.width - 2, size.height - 2));
    context->strokeLineSegments({ { 1, 1 }, { size.width - 1, size.height - 1 }, { size.width - 1, 1 }, { 1, size.height - 1 } });
    auto drawn = context->makeImage();
    auto image = std::make_shared<UIImage>(drawn->surface(), 2, n);
    image->markPlaceholder();
    r.placeholders[n] = image;
    return image;
}
