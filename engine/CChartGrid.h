#pragma once
// One pane of a chart: a rectangle with a value range on its vertical axis, one X node per data point
// shown and the X and Y divisions (grid lines with labels). It maps values to y and paints the frame,
// the labels and the series a chart drawer hands it (candles, bars, dots, lines). The drawer fills the
// rectangle, nodes, divisions and range before each paint. Main thread only.
#include "engine/CDCPh.h"
#include "engine/CKLine.h"
#include "engine/PhTypes.h"
#include "engine/phvector.h"

#include <cstdint>
#include <optional>

// One division: a grid line at `pos` with up to two labels, drawn up to a level, in a line style.
struct CAxisDivide {
    int32_t pos { 0 };
    int32_t spare { 0 };
    char16_t text[32] {};
    uint32_t format { 5 };
    uint32_t colour { 0 };
    char16_t text2[32] {};
    uint32_t format2 { 5 };
    uint32_t colour2 { 0 };
    int32_t level { 0 };
    int32_t kind { 0 }; // 0 none, 1 hairline, 2 double, 3 triple, 4 dotted
};

// One X slot: its first column, middle and last column in view points.
struct CAxisNode {
    int16_t left { 0 };
    int16_t centre { 0 };
    int16_t right { 0 };
    int32_t value { 0 };
};

// One intraday point (a two-minute slot) of the trend chart.
struct TreadData {
    int32_t m_iVolume { 0 };
    char16_t m_szVolume[32] {};
    float m_fUnused { 0 };
    float m_fPrice { 0 };
    float m_fDjPrice { 0 }; // a second price series; never filled
    float m_fAmount { 0 };
    float m_fAvgPrice { 0 };
    float m_fPrevClose { 0 };
    int8_t m_cDecimals { 0 };
    char16_t m_szTime[16] {}; // such as 9:30 or 13:02
};

class CChartGrid {
public:
    CChartGrid() = default;
    virtual ~CChartGrid() = default;

    // The larger value becomes the top of the range.
    void SetValueRange(float a, float b);
    // Maps into top + 1 .. bottom - 1, clamping to the range.
    int32_t ValueToY(float value) const;
    // The node's centre, left and right; the rectangle's left for an index outside the nodes.
    void GetNodeX(int32_t index, int32_t& centre, int32_t& left, int32_t& right) const;
    int32_t GetNodeCenter(int32_t index) const;
    // Whether x lies on a node (outside all nodes counts as the nearest end); index gets the node examined.
    bool HitTestNode(int32_t x, int32_t& index) const;
    // The node a point in the pane selects among a series of `count` points; nothing when the point lies
    // outside the pane or on no node of the series.
    std::optional<int32_t> NodeAtPoint(T_phPoint point, int32_t count) const;

    void DrawGrid(CDCPh& dc, uint32_t colour) const;
    void DrawAxisText(CDCPh& dc, const phvector<CAxisDivide>& divisions, const T_phRect& rect, bool vertical, int32_t maxLevel) const;
    void DrawKLine(CDCPh& dc, const phvector<CKLine>& records, int32_t count, int32_t from, int32_t to, int32_t base) const;
    void DrawBars(CDCPh& dc, int32_t unused, int32_t kind, const char* name, const phvector<CKLine>& records,
        int32_t count, int32_t start, int32_t shown) const;
    void DrawSAR(CDCPh& dc, const phvector<CKLine>& records, int32_t count, int32_t start, int32_t shown) const;
    void DrawLine(CDCPh& dc, uint32_t colour, const phvector<float>& values, int32_t unused, int32_t start, int32_t shown) const;
    void DrawPriceLine(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t last, int32_t from, int32_t to, int32_t base) const;
    void DrawAverageLine(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t last, int32_t from, int32_t to, int32_t base) const;
    void DrawTrendArea(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t end, int32_t start) const;
    void DrawTrendVolume(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t end, int32_t start) const;

    T_phRect m_rectDraw;
    int32_t m_iSizeFont { 10 };
    phvector<CAxisDivide> m_aXAxisDivide;
    phvector<CAxisNode> m_aXAxisNode;
    phvector<CAxisDivide> m_aYAxisDivide;
    float m_fValueMax { 0 };
    float m_fValueMin { 0 };
    int32_t m_bGetClrFromView { 0 };
    phvector<unsigned long> m_aColorsFromView;

    static constexpr uint32_t kRise = 0x4e45c9;
    static constexpr uint32_t kFall = 0x349f3e;

protected:
    // Whether the pane has a positive width and height.
    bool drawable() const;
    // The body columns of a candle or bar at node k: left .. right - 1 when wide enough, else the centre.
    void barColumns(int32_t k, int32_t& left, int32_t& right) const;
    void drawTrendLine(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t last, int32_t from,
        int32_t to, int32_t base, bool average) const;
    void drawTrendVerticals(CDCPh& dc, uint32_t colour, const phvector<TreadData>& points, int32_t end, int32_t start,
        bool volume) const;
};

class CIoViewKLine;

class CChartGridIndex : public CChartGrid {
public:
    CIoViewKLine* m_pIoViewKLine { nullptr }; // unused
};
