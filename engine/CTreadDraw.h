#pragma once
// The intraday trend chart of one stock: a point every two minutes of the trading day drawn as a price
// line over a light area, an average-price line and a volume bar per point, over a fixed time axis of
// the trading hours, five price lines with prices and a cross-hair on a selected point. The points, the
// price range and the previous close come from the hosting view; the drawer reaches it only through
// IDrawContainer, whose Invalidate goes to the registered trend view. Main thread only.
#include "engine/CChartGrid.h"
#include "engine/CDCPh.h"
#include "engine/CGridCtrl.h"
#include "engine/ChartNavigation.h"
#include "engine/IDrawContainer.h"
#include "engine/PhTypes.h"
#include "engine/phvector.h"

#include <cstdint>
#include <memory>

// The points of the current drag: the same record as the K-line drawer's.
using _movePointTread = _movePoint;

// The selected point as texts for the owner's popup.
struct _TreadData {
    char16_t PricePri[32] {};
    char16_t PriceDeal[32] {};
    char16_t PriceClose[32] {};
    char16_t PriceAvg[32] {};
    char16_t RiseValue[32] {};
    char16_t time[16] {};
    // Against the previous close (1 above, -1 below, 0 equal): [0] price, [1] always 0, [2] average.
    int32_t Color[3] {};
};

class CTreadDraw : public IDrawContainer, public ChartNavigation {
public:
    CTreadDraw();
    ~CTreadDraw() override;
    CTreadDraw(const CTreadDraw&) = delete;
    CTreadDraw& operator=(const CTreadDraw&) = delete;

    // Asks the registered trend view for a redraw (the rectangle is ignored).
    void Invalidate(const T_phRect* rect) override;
    int32_t GetCharSize(int32_t fontSize) override;
    void GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height) override;

    // Creates the cross-hair grid; 0 when it fails.
    int32_t CreateChart();
    void OnDraw(const T_phRect& rect, IDCBackend* context);
    void SetPrevClose(float close) { m_fZrsp = close; }
    void SetStockClass(int16_t stockClass, int16_t marketID)
    {
        m_stkClass = stockClass;
        m_marketID = marketID;
    }
    // Replaces the points and rebuilds the time and volume axes; an empty list changes nothing.
    void SetTrendData(const phvector<TreadData>& points);
    void SetVolumeTexts(const char16_t* avgVolume, const char16_t* maxVolume);
    void SetPriceRange(float top, float bottom);
    void SetRadarData(const phvector<short>& slots) { m_vRadarData.Assign(slots); }

    // Navigation (CTreadNavigation.cpp).
    int32_t OnTouchMove(int32_t x, int32_t y);
    bool OnLongPressEnd(int32_t x, int32_t y);
    int32_t SelectAtPoint(int32_t x, int32_t y);
    int32_t UpdateCrossHairValues();
    void NextPoint();
    void PrevPoint();

    // Nodes of the time axis: the long trading day of markets 3 and 6, and the others.
    static constexpr int32_t kLongDayNodes = 166;
    static constexpr int32_t kDayNodes = 121;
    int32_t nodeCount() const { return m_marketID == 3 || m_marketID == 6 ? kLongDayNodes : kDayNodes; }

    static constexpr uint32_t kPriceLine = 0xe29c39;
    static constexpr uint32_t kAverageLine = 0x00c7ff;
    static constexpr uint32_t kArea = 0xe5e5e5;
    static constexpr uint32_t kGrid = 0xcccccc;
    static constexpr uint32_t kCrossHair = 0xe9a000;
    static constexpr uint32_t kLabelFall = 0x0be100;
    static constexpr uint32_t kLabel = 0x333333;
    static constexpr uint32_t kLabelRise = 0x2b30ff;
    static constexpr uint32_t kBackground = 0xffffff;

    CChartGrid m_ChartGridPrice;
    CChartGrid m_ChartGridVolume;
    T_phRect m_rectPaint;
    // True while OnDraw paints.
    bool m_painting { false };
    T_phRect m_rectTrend;
    int32_t m_aiYTrend[6] {};
    int32_t m_aiXTrend[3] {};
    _TreadData m_treadData;
    phvector<TreadData> m_vTreadData;
    phvector<short> m_vRadarData;
    float m_fRadarInfoPosX { 0 };
    char16_t m_szAvgVolume[32] {};
    char16_t m_szMaxVolume[32] {};
    std::unique_ptr<CGridCtrl> m_pGridCtrlCurTrend;
    CDCPh m_DCPhMem;
    float m_fZrsp { 0 };
    float m_fVolumeMax { 0 };
    float m_fPriceMin { 0 };
    float m_fPriceMax { 0 };
    float m_fDjPriceMin { 0 };
    float m_fDjPriceMax { 0 };
    uint8_t m_bShowCurTrend { 0 };
    int32_t m_iCurTrend { 0 };
    int16_t m_stkClass { 0 };
    int16_t m_marketID { 0 };

private:
    int32_t count() const { return m_vTreadData.m_iCur; }
    void Layout(const T_phRect& rect);
    void DrawChart();
    void DrawPricePane();
    void DrawVolumePane();
    void DrawTimeLabels();
    void DrawCrossHair();
    void BuildXAxis();
    void BuildPriceAxis(float bottom, float top);
    void BuildVolumeAxis(float bottom, float top);
    void sizeCrossHairGrid();
    // Shows the cross-hair on the current point after a step.
    void showStep();
};
