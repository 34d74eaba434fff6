#pragma once
// A font: a name and a size in points. The platform's font names ("Arial", "Helvetica-Bold",
// "STHeitiSC-Medium", the system font...) map to the installed fonts in one place, with Chinese glyphs
// from WenQuanYi Micro Hei; an unknown name falls back to the system font's family at the given size.
#include "platform/graphics/Geometry.h"

#include <string>

struct _PangoFontDescription;

class UIFont {
public:
    // The system font at 17 points.
    UIFont() = default;

    static UIFont systemFontOfSize(CGFloat size);
    static UIFont boldSystemFontOfSize(CGFloat size);
    static UIFont italicSystemFontOfSize(CGFloat size);
    static UIFont fontWithName(const std::string& name, CGFloat size);
    // True when the name is one the map knows (others fall back to the system family).
    static bool isKnownFontName(const std::string& name);
    static CGFloat systemFontSize() { return 14; }
    static CGFloat labelFontSize() { return 17; }
    static CGFloat buttonFontSize() { return 18; }

    UIFont fontWithSize(CGFloat size) const;

    const std::string& fontName() const { return m_name; }
    std::string familyName() const;
    CGFloat pointSize() const { return m_size; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }

    // Metrics in points; the descender is negative, as the platform reports it.
    CGFloat ascender() const;
    CGFloat descender() const;
    CGFloat lineHeight() const;
    CGFloat leading() const { return 0; }
    CGFloat capHeight() const;
    CGFloat xHeight() const;

    // The Pango description of this font ("Liberation Sans,WenQuanYi Micro Hei Bold 17px" in spirit);
    // the caller frees it with pango_font_description_free.
    _PangoFontDescription* newPangoDescription() const;
    // The installed family list this font draws with.
    const std::string& pangoFamilies() const;

    bool operator==(const UIFont& other) const = default;

private:
    UIFont(std::string name, CGFloat size, bool bold, bool italic);

    std::string m_name { ".SFUIText-Regular" };
    CGFloat m_size { 17 };
    bool m_bold { false };
    bool m_italic { false };
};

std::ostream& operator<<(std::ostream& os, const UIFont& f);
