/*
 * Turns a font's name, size and style into a Pango description, and measures it in points. FontMap
 * resolves the name to installed families, weight and slant; newPangoDescription combines these
 * with the font's own flags. The metric accessors go through metricsFor, which lays out sample
 * text once for a given key and then answers from a per-thread cache.
 */
#include "platform/graphics/UIFont.h"

#include "platform/graphics/FontMap.h"

#include <map>
#include <ostream>
#include <pango/pangocairo.h>
#include <tuple>

namespace {

struct Metrics {
    CGFloat ascent { 0 };
    CGFloat descent { 0 };
    CGFloat lineHeight { 0 };
    CGFloat capHeight { 0 };
    CGFloat xHeight { 0 };
};

// Height of the sample's ink above the baseline, in points. Both values count downwards from the
// layout's top in Pango units, so a baseline of 15360 and an ink top of 3072 give 12288 / 1024 =
// 12.
CGFloat inkHeight(PangoContext* context, PangoFontDescription* desc, const char* sample)
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, sample, -1);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    int baseline = pango_layout_get_baseline(layout);
    g_object_unref(layout);
    return static_cast<CGFloat>(baseline - ink.y) / PANGO_SCALE;
}

// The returned reference stays valid as the cache grows, because map nodes do not move, but it
// belongs to the calling thread.
const Metrics& metricsFor(const UIFont& font)
{
    thread_local std::map<std::tuple<std::string, CGFloat, bool, bool>, Metrics> cache;
    auto key = std::make_tuple(font.pangoFamilies(), font.pointSize(), font.isBold(), font.isItalic());
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    PangoContext* context = FontMap::measuringContext();
    PangoFontDescription* desc = font.newPangoDescription();
    Metrics m;
    // Latin metrics: the line of a Latin text, as the platform's own font gives it.
    PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, pango_language_from_string("en"));
    m.ascent = static_cast<CGFloat>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    m.descent = static_cast<CGFloat>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    // The line height is the logical height of a laid-out line, not ascent plus descent, so the
    // two need not agree.
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, "Ag", -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    m.lineHeight = static_cast<CGFloat>(logical.height) / PANGO_SCALE;
    m.capHeight = inkHeight(context, desc, "H");
    m.xHeight = inkHeight(context, desc, "x");
    pango_font_description_free(desc);
    return cache.emplace(key, m).first->second;
}

} // namespace

// A size that is zero, negative or NaN becomes 17.
UIFont::UIFont(std::string name, CGFloat size, bool bold, bool italic)
    : m_name(std::move(name))
    , m_size(size > 0 ? size : 17)
    , m_bold(bold)
    , m_italic(italic)
{
}

UIFont UIFont::systemFontOfSize(CGFloat size) { return UIFont(".SFUIText-Regular", size, false, false); }
UIFont UIFont::boldSystemFontOfSize(CGFloat size) { return UIFont(".SFUIText-Bold", size, true, false); }
UIFont UIFont::italicSystemFontOfSize(CGFloat size) { return UIFont(".SFUIText-Italic", size, false, true); }

UIFont UIFont::fontWithName(const std::string& name, CGFloat size)
{
    FontMap::Face face = FontMap::faceForName(name);
    if (!face.known)
        return systemFontOfSize(size);
    // Weights from 600 up count as bold. A 500 face is not flagged, but newPangoDescription still
    // draws it at 500.
    return UIFont(name, size, face.weight >= 600, face.italic);
}

bool UIFont::isKnownFontName(const std::string& name)
{
    return FontMap::faceForName(name).known;
}

UIFont UIFont::fontWithSize(CGFloat size) const
{
    UIFont f = *this;
    // An unusable size keeps the present one, unlike the constructor, which falls back to 17.
    f.m_size = size > 0 ? size : m_size;
    return f;
}

std::string UIFont::familyName() const
{
    // Cuts at the first dash: "Helvetica-Bold" gives "Helvetica", and a name without a dash is
    // returned whole.
    auto dash = m_name.find('-');
    return dash == std::string::npos ? m_name : m_name.substr(0, dash);
}

const std::string& UIFont::pangoFamilies() const
{
    // Caching gives the returned reference something lasting to point to, since the Face from
    // FontMap is a temporary.
    thread_local std::map<std::string, std::string> cache;
    auto it = cache.find(m_name);
    if (it == cache.end())
        it = cache.emplace(m_name, FontMap::faceForName(m_name).families).first;
    return it->second;
}

_PangoFontDescription* UIFont::newPangoDescription() const
{
    FontMap::Face face = FontMap::faceForName(m_name);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, pangoFamilies().c_str());
    int weight = face.weight;
    // Bold lifts a lighter face to 700 and leaves a heavier one alone, so an 800 face stays 800.
    if (m_bold && weight < 700)
        weight = 700;
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, m_italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units, so no screen resolution enters: 17 becomes 17408 units
    // and one point is one drawing unit.
    pango_font_description_set_absolute_size(desc, m_size * PANGO_SCALE);
    return desc;
}

CGFloat UIFont::ascender() const { return metricsFor(*this).ascent; }
// Pango gives the descent as a positive distance, hence the sign change.
CGFloat UIFont::descender() const { return -metricsFor(*this).descent; }
CGFloat UIFont::lineHeight() const { return metricsFor(*this).lineHeight; }
CGFloat UIFont::capHeight() const { return metricsFor(*this).capHeight; }
CGFloat UIFont::xHeight() const { return metricsFor(*this).xHeight; }

std::ostream& operator<<(std::ostream& os, const UIFont& f)
{
    return os << f.fontName() << " " << f.pointSize();
}
