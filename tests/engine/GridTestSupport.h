#pragma once
// A host and owner for grids under test: counts repaint requests and owner calls, and a drawing
// context that keeps the rectangles and formats TextOut was given.
#include "engine/CDCPh.h"
#include "engine/CGridCtrl.h"
#include "engine/IDrawContainer.h"
#include "engine/RecordingDCBackend.h"

#include <string>
#include <vector>

struct FakeHost : IDrawContainer {
    void Invalidate(const T_phRect*) override { ++invalidations; }
    int32_t GetCharSize(int32_t fontSize) override { return fontSize + 2; }
    void GetTextExtent(int32_t fontSize, const char16_t* text, int32_t, int32_t& width, int32_t& height) override
    {
        T_phSize size = RecordingDCBackend::fixedTextExtent(fontSize, text ? text : u"");
        width = size.cx;
        height = size.cy;
    }
    int invalidations { 0 };
};

struct FakeOwner : CGridCtrlCB {
    void OnFixedRowClick(const CCellID& cell) override { titleClicks.push_back(cell); }
    void OnHScrolled() override { ++hScrolled; }
    void OnVScrolled() override { ++vScrolled; }
    std::vector<CCellID> titleClicks;
    int hScrolled { 0 };
    int vScrolled { 0 };
};

struct TextCall {
    std::u16string text;
    T_phRect rect;
    uint32_t format;
    int32_t fontSize;
    uint32_t color;
};

class TextKeepingDC : public CDCPh {
public:
    void TextOut(const char16_t* text, int32_t length, const T_phRect& rect, uint32_t format) override
    {
        texts.push_back({ text ? text : u"", rect, format, m_iSizeFont, m_uiColorText });
        CDCPh::TextOut(text, length, rect, format);
    }
    std::vector<TextCall> texts;
};

// The grid's area in a host, created as the drawers create theirs.
inline void layOut(CGridCtrl& grid, float width, float height)
{
    if (!grid.m_bCreated)
        grid.Create({});
    grid.SetRect({ 0, 0, width, height });
}
