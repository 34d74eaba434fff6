/*
 * Measures, shortens and draws text with Pango. For text in a box, plan() decides on wrapping,
 * visible lines, ellipsis and clipping; the measuring calls return the plan's size and the drawing
 * calls pass the plan to drawPlan(), so both follow the same rules. Plain text gets its layouts
 * from a per-thread cache whose entries must not be changed after they are configured, while
 * attributed text gets a fresh layout each time. Sizes of plain text are also kept in one memo
 * that all threads share under a mutex.
 */
#include "platform/graphics/TextLayout.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/FontMap.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <pango/pangocairo.h>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Widths and heights from here up count as no limit; drawPlan() also uses it as the distance to a
// clip edge that should not cut anything.
constexpr CGFloat kUnbounded = 1e7;
const char* const kEllipsis = "\u2026";

// A reference to a Pango layout of this thread's measuring context.
class Layout {
public:
    Layout()
        : m_layout(pango_layout_new(FontMap::measuringContext()))
    {
    }
    ~Layout() { g_object_unref(m_layout); }
    // Copies share one PangoLayout, so a change made through one shows in all. The added reference
    // keeps a layout alive for its holder even after the cache has been emptied.
    Layout(const Layout& other)
        : m_layout(other.m_layout)
    {
        g_object_ref(m_layout);
    }
    Layout& operator=(const Layout&) = delete;
    PangoLayout* get() const { return m_layout; }

private:
    PangoLayout* m_layout;
};

std::string validText(const std::string& text)
{
    return sanitizeUtf8(text);
}

bool bounded(CGFloat width)
{
    // Zero, negative and very large widths all mean "no limit".
    return width > 0 && width < kUnbounded;
}

bool isTruncating(NSLineBreakMode mode)
{
    return mode == NSLineBreakByTruncatingHead || mode == NSLineBreakByTruncatingMiddle || mode == NSLineBreakByTruncatingTail;
}

PangoAlignment pangoAlignment(NSTextAlignment a)
{
    switch (a) {
    case NSTextAlignmentCenter: return PANGO_ALIGN_CENTER;
    case NSTextAlignmentRight: return PANGO_ALIGN_RIGHT;
    // Justified text lands here too: Pango has no such alignment, and configure() turns
    // justification on separately.
    default: return PANGO_ALIGN_LEFT;
    }
}

void setFont(PangoLayout* layout, const UIFont& font)
{
    PangoFontDescription* desc = font.newPangoDescription();
    pango_layout_set_font_description(layout, desc);
    // The layout keeps its own copy of the description, so this one is freed here.
    pango_font_description_free(desc);
}

// Builds the Pango attributes for the runs; the caller owns the returned list and must unref it.
PangoAttrList* attributesFor(const NSAttributedString& text)
{
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        // Pango counts bytes and runs count UTF-16 units. In "é!" the range {1, 1} becomes bytes 2
        // to 3, as "é" is one unit but two bytes.
        guint start = static_cast<guint>(utf8OffsetOfUtf16Index(text.string(), run.range.location));
        guint end = static_cast<guint>(utf8OffsetOfUtf16Index(text.string(), run.range.location + run.range.length));
        auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            // Takes ownership of the attribute and replaces the same kind where ranges overlap, so
            // later runs win here just as they do in attributesAtIndex().
            pango_attr_list_change(list, a);
        };
        if (run.attributes.foregroundColor) {
            UIColor c = run.attributes.foregroundColor->averageColor();
            add(pango_attr_foreground_new(static_cast<guint16>(c.red() * 65535), static_cast<guint16>(c.green() * 65535),
                static_cast<guint16>(c.blue() * 65535)));
            // Pango takes an alpha of 0 as "not set", which would make a fully clear run visible;
            // the lowest value passed is therefore 1 of 65535.
            add(pango_attr_foreground_alpha_new(static_cast<guint16>(std::max(1.0, c.alpha() * 65535))));
        }
        if (run.attributes.font) {
            PangoFontDescription* desc = run.attributes.font->newPangoDescription();
            add(pango_attr_font_desc_new(desc));
            pango_font_description_free(desc);
        }
    }
    return list;
}

// Pango has one spacing for a whole layout, so the largest value among the style and the runs
// applies to all lines: a style of 2 with runs of 3 and 4 gives 4.
CGFloat lineSpacingOf(const NSAttributedString* attributed, const TextStyle& style)
{
    CGFloat spacing = style.lineSpacing;
    if (attributed) {
        for (const auto& run : attributed->runs()) {
            if (run.attributes.lineSpacing)
                spacing = std::max(spacing, *run.attributes.lineSpacing);
        }
    }
    return spacing;
}

struct LayoutOptions {
    CGFloat width { -1 };  // -1: no width, nothing wraps
    // When false, lines break between words, and inside a word only where it is too wide for a
    // line by itself.
    bool charWrap { false };
    NSTextAlignment alignment { NSTextAlignmentLeft };
    CGFloat spacing { 0 };
};

// Tab stops every 28 points, as the platform's default paragraph style has them.
void setTabStops(PangoLayout* layout)
{
    constexpr int count = 32;
    // FALSE makes the positions Pango units instead of pixels, hence the PANGO_SCALE factor below.
    // The stops run from 28 to 896 points.
    PangoTabArray* tabs = pango_tab_array_new(count, FALSE);
    for (int i = 0; i < count; ++i)
        pango_tab_array_set_tab(tabs, i, PANGO_TAB_LEFT, (i + 1) * 28 * PANGO_SCALE);
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
}

// Expects a new layout: it sets only what differs from Pango's defaults and resets nothing, so
// settings from an earlier use would remain.
void configure(PangoLayout* layout, const std::string& text, const UIFont& font, const LayoutOptions& o,
    const NSAttributedString* attributed = nullptr)
{
    setFont(layout, font);
    if (text.find('\t') != std::string::npos)
        setTabStops(layout);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (attributed) {
        PangoAttrList* list = attributesFor(*attributed);
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
    }
    // Alignment and justification are set only along with a width, so text without a limit keeps
    // Pango's default left alignment.
    if (o.width >= 0) {
        pango_layout_set_width(layout, static_cast<int>(o.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, o.charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, pangoAlignment(o.alignment));
        pango_layout_set_justify(layout, o.alignment == NSTextAlignmentJustified);
    }
    if (o.spacing != 0)
        pango_layout_set_spacing(layout, static_cast<int>(o.spacing * PANGO_SCALE));
}

// Uses the logical extents, not the inked area, so that spaces and the full line height count.
// Pango units are divided by 1024 to get points.
CGSize logicalSize(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return { static_cast<CGFloat>(logical.width) / PANGO_SCALE, static_cast<CGFloat>(logical.height) / PANGO_SCALE };
}

// Adds the raw bytes of the number, so that sizes or widths that differ in the slightest get
// different layouts. The bytes may include zeros, which std::string holds like any others.
void appendExactly(std::string& key, double value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

// Measuring, truncating and drawing a text lay it out the same way, and lists do all three for the same
// texts on every frame: a laid-out text is kept, keyed by the text, the font and the width with the
// rest of what shapes it, so that nothing else can make it stale. Pango's objects belong to one thread's
// context, so each thread keeps its own. Bounded: emptied when full.
class LayoutCache {
public:
    Layout layoutOf(const std::string& text, const UIFont& font, const LayoutOptions& options)
    {
        // The key is a member so that its buffer is reused from call to call.
        m_key.clear();
        m_key += text;
        // Separates the parts; without it the text "ab" with a font "c" would give the same start
        // of a key as "a" with "bc".
        m_key += '\x1f';
        m_key += font.fontName();
        m_key += '\x1f';
        appendExactly(m_key, font.pointSize());
        m_key += font.isBold() ? 'b' : '-';
        m_key += font.isItalic() ? 'i' : '-';
        appendExactly(m_key, options.width);
        m_key += options.charWrap ? 'c' : 'w';
        m_key += char('0' + options.alignment);
        appendExactly(m_key, options.spacing);
        if (auto found = m_layouts.find(m_key); found != m_layouts.end())
            return found->second;
        // Dropping all entries at once needs no record of use, and layouts already handed out live
        // on through their own references.
        if (m_layouts.size() >= kLimit)
            m_layouts.clear();
        Layout layout;
        configure(layout.get(), text, font, options);
        return m_layouts.emplace(m_key, layout).first->second;
    }

private:
    static constexpr size_t kLimit = 4096;
    std::string m_key;
    std::unordered_map<std::string, Layout> m_layouts;
};

// The laid-out text, shared: callers only read it.
Layout layoutOf(const std::string& text, const UIFont& font, const LayoutOptions& options = {})
{
    // One cache per thread also means that no lock is needed here.
    thread_local LayoutCache cache;
    return cache.layoutOf(text, font, options);
}

// With the default options nothing wraps, so this is the text's natural width; if the text has
// line breaks, it is the width of its widest line.
CGFloat singleLineWidth(const std::string& text, const UIFont& font)
{
    return logicalSize(layoutOf(text, font).get()).width;
}

// One laid-out line, with top and bottom in points from the top of the layout and startIndex in
// bytes of the laid-out text.
struct Line {
    CGFloat top { 0 };
    CGFloat bottom { 0 };
    CGFloat width { 0 };
    int startIndex { 0 };
};

std::vector<Line> linesOf(PangoLayout* layout)
{
    std::vector<Line> lines;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    // A Pango layout has at least one line, even for an empty text, so the result is never empty;
    // plan() relies on this when it calls front() and back().
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        lines.push_back({ static_cast<CGFloat>(logical.y) / PANGO_SCALE, static_cast<CGFloat>(logical.y + logical.height) / PANGO_SCALE,
            static_cast<CGFloat>(logical.width) / PANGO_SCALE, line->start_index });
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return lines;
}

// Byte offsets of the character starts, plus the end.
std::vector<size_t> characterStarts(const std::string& text)
{
    // For "aé" the result is {0, 1, 3}. Cutting only at these offsets keeps a multi-byte character
    // whole.
    std::vector<size_t> starts;
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
        starts.push_back(static_cast<size_t>(p - text.c_str()));
    starts.push_back(text.size());
    return starts;
}

// Keeps a gap from showing before the ellipsis: "Hello " becomes "Hello…", not "Hello …".
std::string trimTrailingSpace(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// The text shortened with an ellipsis at the head, middle or tail to fit the width; with force the
// ellipsis shows even when the text fits (more text follows it).
std::string truncated(const std::string& text, CGFloat width, NSLineBreakMode mode, const UIFont& font, bool force)
{
    if (!force && singleLineWidth(text, font) <= width)
        return text;
    std::vector<size_t> starts = characterStarts(text);
    size_t n = starts.size() - 1;
    // Builds the text with keep of its n characters left. Head mode keeps the end, tail mode the
    // start, and middle mode splits them with the odd one in front: 5 gives 3 and 2.
    auto candidate = [&](size_t keep) {
        if (mode == NSLineBreakByTruncatingHead)
            return kEllipsis + text.substr(starts[n - keep]);
        if (mode == NSLineBreakByTruncatingMiddle) {
            size_t front = (keep + 1) / 2, back = keep / 2;
            return trimTrailingSpace(text.substr(0, starts[front])) + kEllipsis + text.substr(starts[n - back]);
        }
        return trimTrailingSpace(text.substr(0, starts[keep])) + kEllipsis;
    };
    // Without force the whole text is already known to be too wide, so at least one character must
    // go; with force all of them may stay beside the ellipsis. For an empty text n - 1 wraps, but
    // the return below comes before hi is used.
    size_t lo = 0, hi = force ? n : n - 1;
    if (n == 0)
        return force ? kEllipsis : text;
    // Binary search for the most characters that fit. With n = 10, no force and room for 6, it
    // tries 5 (fits), 7 (too wide) and 6 (fits), and ends with 6.
    while (lo < hi) {
        // Rounded up, since with lo and hi one apart a rounded-down mid would equal lo and the
        // loop would not end.
        size_t mid = (lo + hi + 1) / 2;
        if (singleLineWidth(candidate(mid), font) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // If nothing fits, lo is still 0 and the result is the bare ellipsis, even where that is wider
    // than the width.
    return candidate(lo);
}

// What a text looks like in a rectangle: the body layout (clipped below clipBottom), and for a
// truncated text its last line as a layout of its own.
struct Plan {
    // Optional because constructing a Layout creates a Pango object, which an empty text does not
    // need.
    std::optional<Layout> body;
    // Both clips are distances from the rectangle's origin, and a negative value means no clip.
    // They apply to the body only, not to lastLine.
    CGFloat clipBottom { -1 };
    CGFloat clipRight { -1 };
    std::optional<Layout> lastLine;
    CGFloat lastLineTop { 0 };
    // The size reported to callers, covering only the lines that remain visible.
    CGSize size;
    bool empty { false };
};

// Fills p in one of two ways. Plain text limited to one line is cut at its first line break and
// shortened before layout, without regard to the height. Other text is wrapped first, then the
// lines that fit are counted, and the last of them is replaced or the rest is clipped.
void plan(Plan& p, const std::string& rawText, CGSize maxSize, const TextStyle& style, const NSAttributedString* attributed)
{
    std::string text = validText(rawText);
    if (text.empty()) {
        p.empty = true;
        return;
    }
    CGFloat W = maxSize.width;
    bool truncating = isTruncating(style.lineBreakMode);
    LayoutOptions options;
    options.alignment = style.alignment;
    options.spacing = lineSpacingOf(attributed, style);

    if (style.numberOfLines == 1 && !attributed) {
        size_t newline = text.find_first_of("\r\n");
        bool more = newline != std::string::npos;
        std::string first = more ? text.substr(0, newline) : text;
        CGFloat w = singleLineWidth(first, style.font);
        bool overflows = bounded(W) && w > W;
        // A following line forces the ellipsis even if the first one fits: "Hi\nthere" becomes
        // "Hi…" in tail mode.
        if (truncating && bounded(W) && (overflows || more))
            first = truncated(first, W, style.lineBreakMode, style.font, more);
        else if (truncating && more)
            first += kEllipsis;
        // The width is left unset here because Pango would wrap the text at it; the line stays
        // whole and is cut at the right edge when drawn.
        if (overflows && !truncating)
            p.clipRight = W;
        else if (bounded(W))
            options.width = W;
        p.body.emplace(layoutOf(first, style.font, options));
        auto lines = linesOf(p.body->get());
        p.size = { bounded(W) ? std::min(W, lines.front().width) : lines.front().width, lines.front().bottom };
        return;
    }

    if (bounded(W))
        options.width = W;
    options.charWrap = style.lineBreakMode == NSLineBreakByCharWrapping;
    if (attributed) {
        // Runs of their own, and a layout that may be ellipsized below: laid out afresh.
        p.body.emplace();
        configure(p.body->get(), text, style.font, options, attributed);
    } else {
        p.body.emplace(layoutOf(text, style.font, options));
    }
    auto lines = linesOf(p.body->get());

    // Zero or a negative number of lines means no limit.
    int allowed = style.numberOfLines > 0 ? style.numberOfLines : INT_MAX;
    if (maxSize.height > 0 && maxSize.height < kUnbounded) {
        int fit = 0;
        for (const auto& line : lines) {
            // The small tolerance absorbs rounding, so a box of exactly the measured height does
            // not lose its last line.
            if (line.bottom > maxSize.height + 0.01)
                break;
            ++fit;
        }
        // At least one line stays, however low the box. With line bottoms at 20, 40 and 60, a
        // height of 50 and no line limit, two lines are allowed.
        allowed = std::min(allowed, std::max(1, fit));
    }
    size_t visible = std::min(lines.size(), static_cast<size_t>(allowed));
    CGFloat widest = 0;
    for (size_t i = 0; i < visible; ++i)
        widest = std::max(widest, lines[i].width);

    if (lines.size() > visible) {
        const Line& last = lines[visible - 1];
        // Pango reads a negative height as a number of lines per paragraph, and heeds it only with
        // an ellipsize mode set. This changes the layout itself, which is why it must not come
        // from the cache.
        if (truncating && attributed) {
            // Attributed runs keep their colours through Pango's own ellipsis.
            pango_layout_set_height(p.body->get(), -static_cast<int>(visible));
            pango_layout_set_ellipsize(p.body->get(), style.lineBreakMode == NSLineBreakByTruncatingHead ? PANGO_ELLIPSIZE_START
                    : style.lineBreakMode == NSLineBreakByTruncatingMiddle                             ? PANGO_ELLIPSIZE_MIDDLE
                                                                                                       : PANGO_ELLIPSIZE_END);
            // Ellipsizing lays the text out again, so the lines read before no longer apply.
            lines = linesOf(p.body->get());
            widest = 0;
            for (const auto& line : lines)
                widest = std::max(widest, line.width);
            p.size = { widest, lines.back().bottom };
            return;
        }
        if (truncating) {
            // The last visible line is rebuilt from where it starts to the end of its paragraph,
            // so that the ellipsis can stand for the text that follows. For "a\nb\nc" with two
            // lines in tail mode it starts at byte 2, the rest is cut to "b", and "b…" is shown.
            std::string rest = text.substr(static_cast<size_t>(last.startIndex));
            size_t newline = rest.find_first_of("\r\n");
            if (newline != std::string::npos)
                rest.resize(newline);
            std::string shown = bounded(W) ? truncated(rest, W, style.lineBreakMode, style.font, true) : rest + kEllipsis;
            LayoutOptions lastOptions = options;
            lastOptions.charWrap = false;
            p.lastLine.emplace(layoutOf(shown, style.font, lastOptions));
            p.lastLineTop = last.top;
            // The body ends where the replaced line began; otherwise the old line would show
            // through under the new one.
            p.clipBottom = last.top;
            // Measured again without the replaced line, whose old width may exceed that of the
            // shortened one.
            widest = 0;
            for (size_t i = 0; i + 1 < visible; ++i)
                widest = std::max(widest, lines[i].width);
            widest = std::max(widest, linesOf(p.lastLine->get()).front().width);
        } else {
            // Without an ellipsis the body layout still holds all lines, and the clip hides those
            // after the last visible one.
            p.clipBottom = last.bottom;
        }
        p.size = { widest, last.bottom };
        return;
    }
    p.size = { widest, lines.back().bottom };
}

CGSize drawPlan(CGContext& context, Plan& p, CGRect rect, const UIColor& color)
{
    if (p.empty)
        return CGSizeZero;
    context.saveGState();
    if (p.clipBottom >= 0 || p.clipRight >= 0) {
        CGFloat right = p.clipRight >= 0 ? rect.origin.x + p.clipRight : rect.origin.x + kUnbounded;
        CGFloat bottom = p.clipBottom >= 0 ? rect.origin.y + p.clipBottom : rect.origin.y + kUnbounded;
        // Only the right and bottom edges are meant to cut. The left and top edges lie far
        // outside, so glyphs that reach past the origin stay whole.
        context.clipToRect(CGRectMake(rect.origin.x - kUnbounded, rect.origin.y - kUnbounded, right - rect.origin.x + kUnbounded,
            bottom - rect.origin.y + kUnbounded));
    }
    context.showLayout(p.body->get(), rect.origin, color);
    // The clip must be lifted before the last line is drawn, as that line starts exactly where the
    // clipped body ends.
    context.restoreGState();
    if (p.lastLine)
        context.showLayout(p.lastLine->get(), { rect.origin.x, rect.origin.y + p.lastLineTop }, color);
    return p.size;
}

} // namespace

namespace {

// Lists measure the same texts (names, titles, unchanged numbers) on every reload and every frame, so
// measured sizes of plain texts are kept, keyed by everything that shapes them. Bounded: cleared when full.
class SizeMemo {
public:
    // Measures outside the lock, so that a slow layout does not hold up other threads. Two threads
    // may then measure the same key at once; emplace keeps the first result and both return their
    // own.
    template<typename Measure>
    CGSize sizeOf(std::string key, Measure measure)
    {
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_sizes.find(key); it != m_sizes.end())
                return it->second;
        }
        CGSize size = measure();
        std::lock_guard lock(m_mutex);
        if (m_sizes.size() >= kLimit)
            m_sizes.clear();
        m_sizes.emplace(std::move(key), size);
        return size;
    }

private:
    static constexpr size_t kLimit = 20000;
    std::mutex m_mutex;
    std::unordered_map<std::string, CGSize> m_sizes;
};

// One memo can serve all threads because sizes are plain values, unlike layouts, which are tied to
// a thread's Pango context.
SizeMemo& sizeMemo()
{
    static SizeMemo memo;
    return memo;
}

// Counts in steps of 1/64 point, so 17.5 becomes "1120" and values within the same step share an
// entry. The clamp keeps the product well inside the range of long long.
std::string scaled(double value)
{
    return std::to_string(static_cast<long long>(std::clamp(value, -1e12, 1e12) * 64));
}

// The shape tells the kinds of measurement apart: "|line" for unlimited text, or the box and style
// values for text in a box. Colour is left out as it does not affect the size.
std::string memoKey(const std::string& text, const UIFont& font, std::string_view shape)
{
    std::string key;
    key.reserve(text.size() + font.fontName().size() + shape.size() + 24);
    key += text;
    key += '\x1f';
    key += font.fontName();
    key += '\x1f';
    key += scaled(font.pointSize());
    key += font.isBold() ? 'b' : '-';
    key += font.isItalic() ? 'i' : '-';
    key += shape;
    return key;
}

}

CGSize TextLayout::sizeOfText(const std::string& text, const UIFont& font)
{
    // The key holds the text as given, so a hit skips the validation as well as the layout.
    return sizeMemo().sizeOf(memoKey(text, font, "|line"), [&] {
        std::string valid = validText(text);
        if (valid.empty())
            return CGSizeZero;
        return logicalSize(layoutOf(valid, font).get());
    });
}

UIFont TextLayout::fontFittingWidth(const std::string& text, const UIFont& font, CGFloat minimumSize, CGFloat width)
{
    UIFont fitted = font;
    // Goes down in half points and stops before passing the minimum. From 17 with a minimum of 16
    // it tries 17, 16.5 and 16, and returns 16 even if that is still too wide. Each size tried is
    // kept in the memo.
    while (sizeOfText(text, fitted).width > width && fitted.pointSize() - 0.5 >= minimumSize)
        fitted = fitted.fontWithSize(fitted.pointSize() - 0.5);
    return fitted;
}

CGSize TextLayout::sizeOfText(const std::string& text, CGSize maxSize, const TextStyle& style)
{
    // Must name every style value that plan() reads apart from the font, which memoKey() adds; one
    // left out would let differing styles share a size.
    std::string shape = "|" + scaled(maxSize.width) + "x" + scaled(maxSize.height) + "|" + std::to_string(style.alignment) + "."
        + std::to_string(style.lineBreakMode) + "." + std::to_string(style.numberOfLines) + "." + scaled(style.lineSpacing);
    return sizeMemo().sizeOf(memoKey(text, style.font, shape), [&] {
        Plan p;
        plan(p, text, maxSize, style, nullptr);
        return p.empty ? CGSizeZero : p.size;
    });
}

CGSize TextLayout::sizeOfText(const NSAttributedString& text, CGSize maxSize, const TextStyle& style)
{
    // Not memoized, since the key has no place for the runs.
    Plan p;
    plan(p, text.string(), maxSize, style, &text);
    return p.empty ? CGSizeZero : p.size;
}

// Counts the lines that wrapping gives, without regard to style.numberOfLines. Alignment and
// spacing stay at their defaults because they do not move line breaks.
int TextLayout::lineCount(const std::string& text, CGFloat width, const TextStyle& style)
{
    std::string valid = validText(text);
    if (valid.empty())
        return 0;
    LayoutOptions options;
    options.width = bounded(width) ? width : -1;
    options.charWrap = style.lineBreakMode == NSLineBreakByCharWrapping;
    return pango_layout_get_line_count(layoutOf(valid, style.font, options).get());
}

std::string TextLayout::visibleText(const std::string& text, CGFloat width, const TextStyle& style)
{
    std::string valid = validText(text);
    // Without a truncating mode or a width limit the full text comes back. Otherwise it is
    // shortened as a single line, whatever style.numberOfLines says.
    if (!isTruncating(style.lineBreakMode) || !bounded(width))
        return valid;
    return truncated(valid, width, style.lineBreakMode, style.font, false);
}

CGSize TextLayout::drawText(CGContext& context, const std::string& text, CGRect rect, const TextStyle& style)
{
    Plan p;
    // The rectangle's size serves as the maximum size, so the text breaks and shortens by the same
    // rules as in sizeOfText().
    plan(p, text, rect.size, style, nullptr);
    return drawPlan(context, p, rect, style.color);
}

CGSize TextLayout::drawText(CGContext& context, const NSAttributedString& text, CGRect rect, const TextStyle& style)
{
    Plan p;
    plan(p, text.string(), rect.size, style, &text);
    return drawPlan(context, p, rect, style.color);
}

CGSize TextLayout::drawText(CGContext& context, const std::string& text, CGPoint point, const UIFont& font, const UIColor& color)
{
    std::string valid = validText(text);
    if (valid.empty())
        return CGSizeZero;
    // Laid out without a width, so the text is neither wrapped nor shortened; only its own line
    // breaks start new lines.
    Layout layout = layoutOf(valid, font);
    context.showLayout(layout.get(), point, color);
    return logicalSize(layout.get());
}
