#pragma once
// What a drawer needs of the view that hosts it: a repaint request and text measures at a font size.
#include <cstdint>

struct T_phRect;

class IDrawContainer {
public:
    virtual ~IDrawContainer() = default;

    // Asks for a repaint of the rectangle; nullptr repaints the whole host.
    virtual void Invalidate(const T_phRect* rect) = 0;
    // The height of the reference text "中Aa8" at the font size.
    virtual int32_t GetCharSize(int32_t fontSize) = 0;
    virtual void GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height) = 0;
};
