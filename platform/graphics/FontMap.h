#pragma once
// The one place where the platform's font names meet the installed fonts: it turns a font name into
// a Pango family list and weight, and keeps the Pango context that measures text without a drawing
// context (one per thread, with hinting off so that measured and drawn sizes agree).
#include <string>

struct _PangoContext;

class FontMap {
public:
    struct Face {
        std::string families;
        int weight { 400 };  // CSS-style weight: 400 normal, 700 bold
        bool italic { false };
        bool known { false };
    };

    // The families and style that draw the named font; bold asks for at least a bold weight.
    static Face faceForName(const std::string& name);
    static const std::string& sansFamilies();
    static const std::string& cjkFamilies();

    // The measuring context of the calling thread.
    static _PangoContext* measuringContext();
};
