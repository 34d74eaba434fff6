#pragma once
// The K-line (candlestick) chart of one stock: the records of one reply, a window of consecutive
// records, and the painting of the title strip, the price pane (candles and average, Bollinger or SAR
// overlays), the lower pane (volume, MACD or an indicator's lines), the window's dates and the
// cross-hair. Touches select, pan and zoom (CKLineNavigation.cpp). It reaches its host view only through
// IDrawContainer, whose Invalidate goes to the registered K-line view. Main thread only.
#include "engine/CChartGrid.h"
#include "engine/CDCPh.h"
#include "engine/CGridCtrl.h"
#include "engine/CKLine.h"
#include "engine/ChartNavigation.h"
#include "engine/IDrawContainer.h"
#include "engine/PhTypes.h"
#include "engine/phvector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The selected record as texts for the owner's popup.
struct _KLineData {
    char16_t priceOpen[32] {};
    char16_t PriceClose[32] {};
    char16_t PriceHigh[32] {};
    char16_t PriceLow[32] {};
    char16_t RiseValue[32] {};
    double riseValue { 0 };
    int32_t timeDataMonth { 0 };
    int32_t timeDataDay { 0 };
    // Against the previous close: [0] high, [1] open (always 0), [2] low, [3] close, [4] change.
    int32_t Color[5] {};
};

// Process-wide state shared with the stock detail screen: the month-day tag switch and the date of the
// selected record.
extern int32_t g_iShowDateTag;
extern int32_t g_iCurMonth;
extern int32_t g_iCurDay;
// Back to the values at start, for tests.
void resetKLineGlobalsForTesting();

class CKLineDraw : public IDrawContainer, public ChartNavigation {
public:
    CKLineDraw();
    ~CKLineDraw() override;
    CKLineDraw(const CKLineDraw&) = delete;
    CKLineDraw& operator=(const CKLineDraw&) = delete;

    // Asks the registered K-line view for a redraw (the rectangle is ignored).
    void Invalidate(const T_phRect* rect) override;
    int32_t GetCharSize(int32_t fontSize) override;
    void GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height) override;

    void SetViewWidth(int16_t width) { m_iViewWidth = width; }
    // Creates the title and cross-hair grids; 0 when either fails.
    int32_t CreateChart();
    // Paints into the backend of this redraw.
    void OnDraw(const T_phRect& rect, IDCBackend* context);
    // Replaces the records; a new period or a shorter list shows the newest records.
    void SetKLineData(const phvector<CKLine>& records, const std::string& indexType, const char16_t* circleType);

    // Navigation.
    int32_t SelectAtPoint(int32_t x, int32_t y);
    int32_t UpdateCrossHairValues();
    int32_t OnTouchMove(int32_t x, int32_t y);
    bool OnLongPressEnd(int32_t x, int32_t y);
    void ZoomIn();
    void ZoomOut();
    void PinchZoomIn(float r);
    void PinchZoomOut(float r);
    int32_t PanToNewer();

    // Candle widths by level; a level's width gives the count of records that fit the view.
    static constexpr int32_t kCandleWidths[12] = { 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 0 };
    static constexpr uint32_t kRise = 0x4e45c9;
    static constexpr uint32_t kFall = 0x349f3e;
    static constexpr uint32_t kLine1 = 0xe3b64d;
    static constexpr uint32_t kLine2 = 0x00aeff;
    static constexpr uint32_t kLine3 = 0x3539ea;
    static constexpr uint32_t kGrid = 0xcccccc;
    static constexpr uint32_t kCrossHair = 0xe9a000;
    static constexpr uint32_t kBackground = 0xffffff;

    CChartGridIndex m_ChartGridPrice;
    CChartGridIndex m_ChartGridVolume;
    _KLineData KpriceData;
    std::string m_sIndexType;
    char16_t m_szCircleType[16] {};
    phvector<CKLine> m_kLineData;
    int32_t m_maxVolumeIndex { 0 };
    char16_t m_szMaxVolume[32] {};
    char16_t m_szAvgVolume[32] {};
    CDCPh m_DCPhMem;
    T_phRect m_rectPaint;
    // True while OnDraw paints.
    bool m_painting { false };
    T_phRect m_rectKLine;
    T_phRect m_rectVolumeTitle;
    int32_t m_aiYKLine[7] {};
    int32_t m_aiXKLine[3] {};
    uint8_t m_bScaleZoom { 0 };
    int16_t m_iStartSet { 5 };
    int16_t m_iViewWidth { 0 };
    int16_t m_iNodeCountPerScreen { 60 };
    int16_t m_startPos { 0 };
    std::unique_ptr<CGridCtrl> m_pGridCtrlCurKLine;
    std::unique_ptr<CGridCtrl> m_pGridCtrlTitle;
    uint8_t m_bShowCurKLine { 0 };
    int16_t m_iCurKLine { 0 };
    phvector<CTitleInfo> m_topTitles;

private:
    int32_t count() const { return m_kLineData.m_iCur; }
    bool isVolumeCode() const;
    void DrawChart();
    void Layout(const T_phRect& rect);
    void ComputeRange(float& priceMin, float& priceMax, float& lowerMin, float& lowerMax);
    // The values the price pane draws over a record's candle for the indicator code: the Bollinger
    // band, the SAR dot or the three averages; -1 where there is no value.
    std::array<float, 3> overlayValues(const CKLine& record) const;
    void BuildXAxis();
    void BuildPriceAxis(float priceMin, float priceMax);
    void BuildLowerAxis(float lowerMin, float lowerMax);
    void DrawPricePane();
    void DrawLowerPane();
    void DrawTitles();
    void MakeMATitles(const CKLine& record);
    void MakeBOLLTitles(const CKLine& record);
    void MakeSARTitles(const CKLine& record);
    void addTitle(const char16_t* label, float value, uint32_t colour);
    void DrawCrossHair();
    void DrawDateLabels();
    // The window's values of one record field, for a line.
    void windowValues(float CKLine::*field, phvector<float>& values) const;
    // One line of the window's values of a record field in a pane.
    void drawWindowLine(CChartGrid& pane, float CKLine::*field, uint32_t colour);
    void pinchZoom(float r, bool in);
    int32_t CreateTitleGrid();
    int32_t CreateCrossHairGrid();
    void moveOlder(int32_t records);
};
