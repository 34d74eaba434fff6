/*
 * Maps platform font names to installed families by matching prefixes for the family and
 * substrings for weight and slant, after folding case and dropping separators. It also builds, on
 * a thread's first request, the Pango context that measures text. That context stays owned by its
 * thread, so callers borrow it.
 */
#include "platform/graphics/FontMap.h"

#include <algorithm>
#include <cctype>
#include <pango/pangocairo.h>

namespace {

// Drops spaces and underscores but keeps dots and hyphens, so "Trebuchet MS" becomes
// "trebuchetms". The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes of non-ASCII names can be.
std::string lowered(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool startsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

bool contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// Pango tries the families from left to right for each character, so the Latin faces come first
// and Chinese falls through to WenQuanYi.
const std::string kSerif = "Liberation Serif,DejaVu Serif,WenQuanYi Micro Hei";
const std::string kMono = "Liberation Mono,DejaVu Sans Mono,WenQuanYi Micro Hei Mono";
const std::string kRound = "DejaVu Sans,WenQuanYi Micro Hei";

// Gives up the context's reference when its thread ends; a pointer from measuringContext must not
// outlive that thread.
struct ThreadContext {
    PangoContext* context { nullptr };
    ~ThreadContext()
    {
        if (context)
            g_object_unref(context);
    }
};

} // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__. The
// tests are nested because a preprocessor without __has_feature could not parse the call.
#define TALVEX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TALVEX_ASAN)
// Fontconfig keeps its configuration and font caches until the process ends, and the session bus library
// (opened by SDL's start-up) one buffer; they are not ours to free. The same as tests/lsan.supp, for the
// app processes the tests start without it.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by name and reads one pattern per line.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

const std::string& FontMap::sansFamilies()
{
    // Liberation Sans has the metrics of Arial and Helvetica; Chinese falls through to WenQuanYi.
    static const std::string families = "Liberation Sans,WenQuanYi Micro Hei,DejaVu Sans";
    return families;
}

const std::string& FontMap::cjkFamilies()
{
    // The sans list with WenQuanYi moved to the front, so Latin letters in a Chinese font's name
    // also come from WenQuanYi where it has them.
    static const std::string families = "WenQuanYi Micro Hei,Liberation Sans,DejaVu Sans";
    return families;
}

FontMap::Face FontMap::faceForName(const std::string& name)
{
    // Every prefix and substring below must be written in lower case without spaces or
    // underscores, or it can never match. "PingFangSC-Medium" becomes "pingfangsc-medium" and gets
    // the Chinese families at weight 500.
    std::string n = lowered(name);
    Face face;
    face.known = true;
    if (startsWith(n, ".sfui") || startsWith(n, "system") || startsWith(n, "helvetica") || startsWith(n, "arial")
        || startsWith(n, "verdana") || startsWith(n, "trebuchet") || startsWith(n, "avenir") || n == ".applesystemuifont") {
        face.families = sansFamilies();
    } else if (startsWith(n, "stheiti") || startsWith(n, "heiti") || startsWith(n, "pingfang") || startsWith(n, "hiragino")
        || startsWith(n, "stxihei") || startsWith(n, "stsong") || startsWith(n, "stkaiti") || startsWith(n, "fzlt")) {
        face.families = cjkFamilies();
    } else if (startsWith(n, "courier") || startsWith(n, "menlo") || startsWith(n, "monaco")) {
        face.families = kMono;
    } else if (startsWith(n, "times") || startsWith(n, "georgia") || startsWith(n, "palatino")) {
        face.families = kSerif;
    } else if (startsWith(n, "chalkboard") || startsWith(n, "markerfelt") || startsWith(n, "noteworthy")) {
        face.families = kRound;
    } else {
        face.families = sansFamilies();
        // An unrecognised name still yields a usable face; only this flag tells the caller that it
        // is a fallback. Weight and slant are read from the name all the same.
        face.known = false;
    }
    if (contains(n, "bold") || contains(n, "heavy") || contains(n, "black"))
        face.weight = 700;
    else if (contains(n, "semibold") || contains(n, "demi"))
        face.weight = 600;
    else if (contains(n, "medium"))
        face.weight = 500;
    else if (contains(n, "light") || contains(n, "thin"))
        face.weight = 300;
    face.italic = contains(n, "italic") || contains(n, "oblique");
    return face;
}

_PangoContext* FontMap::measuringContext()
{
    thread_local ThreadContext holder;
    if (!holder.context) {
        // The default map belongs to Pango and is not released here, while the context created
        // from it is a reference of our own.
        PangoFontMap* map = pango_cairo_font_map_get_default();
        holder.context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(holder.context, options);
        // The context keeps a copy of the options, so ours can go.
        cairo_font_options_destroy(options);
        // At 72 dots per inch one font point equals one unit, so a 12 point font measures as 12
        // units.
        pango_cairo_context_set_resolution(holder.context, 72);
        // Keeps fractional glyph positions; rounding them would add up to a visible error along a
        // line.
        pango_context_set_round_glyph_positions(holder.context, FALSE);
        pango_context_set_language(holder.context, pango_language_from_string("zh-cn"));
    }
    return holder.context;
}
