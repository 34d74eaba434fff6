#pragma once
// The engine's drawing context: pen, brush and text colour, current point and font size in front of
// a graphics backend, with line, rectangle, polygon, ellipse, text and image primitives in engine
// values. A drawer embeds one and attaches its host's backend at each redraw with SetContext; while
// none is attached nothing is drawn, but the current point still moves and text can be measured.
// Main thread only.
#include "engine/IDCBackend.h"
#include "engine/PhTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class UIImage;

// An image the engine holds; empty = no image.
using T_phImage = std::shared_ptr<UIImage>;

// Text alignment flags of TextOut and DrawImageAligned.
enum : uint32_t {
    DT_PH_CENTER = 1,
    DT_PH_RIGHT = 2,
    DT_PH_VCENTER = 4,
    DT_PH_BOTTOM = 8,
};

class CDCPh {
public:
    // Measures one line of text at a font size; the default measures with Pango.
    using TextMeasure = std::function<T_phSize(int32_t fontSize, std::u16string_view text)>;

    CDCPh() = default;
    virtual ~CDCPh() = default;

    virtual void SetPenColor(uint32_t color) { m_uiColorPen = color; }
    virtual void MoveTo(int32_t x, int32_t y) { m_pointCur = { x, y }; }
    virtual void LineTo(int32_t x, int32_t y);
    virtual void FrameRect(const T_phRect& rect);
    virtual void SetPixel(int32_t x, int32_t y);
    virtual void DashLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    virtual void Polyline(const T_phPoint* points, int32_t count, uint32_t color, float width);
    virtual void Polygon(const T_phPoint* points, int32_t count, uint32_t strokeColor, uint32_t fillColor, float width);
    virtual void Ellipse(const T_phRect& rect, uint32_t strokeColor, uint32_t fillColor);
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    virtual void SetBrushColor(uint32_t color) { m_uiColorBrush = color; }
    virtual void FillRect(const T_phRect& rect);
    virtual void GradientFillRect(const T_phRect& rect);
    virtual void SetTextColor(uint32_t color) { m_uiColorText = color; }
    virtual void SetFontSize(int32_t size) { m_iSizeFont = size; }
    // Reads the text to its terminator (length is ignored); format takes the DT_PH_ flags.
    virtual void TextOut(const char16_t* text, int32_t length, const T_phRect& rect, uint32_t format);
    // The height of the reference text "中Aa8" at the size.
    virtual int32_t GetCharSize(int32_t fontSize);
    // The one-line size of the text, truncated to whole points; needs no backend.
    virtual void GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height);

    // The backend of this redraw (not owned; nullptr = draw nothing).
    void SetContext(IDCBackend* context) { m_hSrc = context; }
    void LineToWidth(int32_t x, int32_t y, float width);
    void DashLineWidth(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float width);
    // Each pair of points a line in the pen colour, one point wide, as LineTo draws it, all stroked at
    // once; an odd last point is ignored. The current point does not move.
    void LineSegments(const T_phPoint* pairs, int32_t count);
    // FillRect of each rectangle in the brush colour, all at once.
    void FillRects(const T_phRect* rects, int32_t count);
    void SetAntialias(bool on);
    // Loads the named image and draws it scaled into (left, top) .. (right, bottom) inclusive.
    void DrawImageInRect(const char* name, float left, float top, float right, float bottom);
    // The image at its own size, placed in the rectangle by the DT_PH_ flags.
    void DrawImageAligned(const T_phImage& image, const T_phRect& rect, uint32_t flags);

    // Replaces the process-wide text measure (tests use fixed metrics); nullptr restores Pango.
    static void SetTextMeasure(TextMeasure measure);

    uint32_t m_uiColorPen { kColorUnset };
    T_phPoint m_pointCur;
    uint32_t m_uiColorBrush { kColorUnset };
    uint32_t m_uiColorText { kColorUnset };
    int32_t m_iSizeFont { -1 };
    void* m_Layer { nullptr }; // unused
    IDCBackend* m_hSrc { nullptr };
    uint32_t m_lfSysDefault { 0 };            // unused
    int32_t m_bValidSysDefaultLogFont { 0 };  // unused

private:
    void strokeLine(T_phPoint from, int32_t x, int32_t y, float width);
    void dashLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float width);
};

// One of the 31 default system colours; 0 outside 0-30.
uint32_t getSysColor(int32_t index);
// The image of a cell image index 0-6, or none; release it with releaseImage.
T_phImage getImageByIndex(int32_t index);
// Loads the named image into the holder and returns it; none when no such resource exists.
T_phImage loadImageNamed(T_phImage& holder, const char16_t* name);
// Draws the held image at its own size with its top-left corner at (x, y).
void drawImageAtPoint(const T_phImage& holder, IDCBackend* context, float x, float y);
void releaseImage(T_phImage& image);
// h + 2 * max(1, round(h / d)) for d > 0, and h + 2 for d <= 0.
int32_t padTextHeight(int32_t charHeight, int32_t divisor);

// The colour as a backend takes it: the low 24 bits, opaque.
UIColor dcColor(uint32_t color);
