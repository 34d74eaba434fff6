#pragma once
// A scrolling report table painted by the engine: a title row, a name column and value columns
// coloured by sign, in one CGridCtrl moved by finger through a CMovement. Taps, row moves, title clicks
// and page pulls reach the registered report view's delegate through the report bridge functions
// (RMQTReportView.h). Main thread only.
#include "engine/CDCPh.h"
#include "engine/CGridCtrl.h"
#include "engine/CGridCtrlCB.h"
#include "engine/CMovement.h"
#include "engine/IDrawContainer.h"
#include "engine/PhTypes.h"
#include "engine/phvector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CReportDraw : public IDrawContainer, public CGridCtrlCB {
public:
    CReportDraw() = default;
    ~CReportDraw() override = default;
    CReportDraw(const CReportDraw&) = delete;
    CReportDraw& operator=(const CReportDraw&) = delete;

    // Asks the registered report view for a redraw (the rectangle is ignored).
    void Invalidate(const T_phRect* rect) override;
    int32_t GetCharSize(int32_t fontSize) override;
    void GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height) override;
    // A click on a title asks the owner for the other order of that column.
    void OnFixedRowClick(const CCellID& cell) override;

    // Makes (first time) and resets the grid to an empty title row; 0 when the grid cannot be made.
    int32_t CreateTable();
    int32_t SetTopTitles(const std::vector<std::u16string>& titles);
    // Replaces the body rows; colour codes by cell (see colourOfCode).
    int32_t SetBody(const std::vector<std::vector<std::u16string>>& rows, const std::vector<std::vector<int32_t>>& colours);
    void AdjustColumns();
    void OnDraw(const T_phRect& rect, IDCBackend* context);
    void OnTouchBegin(int32_t x, int32_t y);
    void OnTouchMove(int32_t x, int32_t y);
    void OnTouchEnd(int32_t x, int32_t y);
    void OnClick(int32_t x, int32_t y);
    int32_t MoveUserSelMerch(int32_t delta);
    int32_t DeleteRow(int32_t row);
    void RemoveContents();
    int32_t GetCurrentSelectedRow() const;
    void SetAutoFitNameFieldWidth(bool on) { m_bAutoFitNameFieldWidth = on; }

    // Text colour of a cell's colour code: above 0 rise, 0 white, -2 highlight, other negatives fall.
    static uint32_t colourOfCode(int32_t code);
    static constexpr uint32_t kRise = 0x4e45c9;
    static constexpr uint32_t kFall = 0x349f3e;
    static constexpr uint32_t kHighlight = 0xffd8c8;
    static constexpr uint32_t kTitle = 0xffff00;
    // Rows of the body window within which a moved row keeps the view still.
    static constexpr int32_t kVisibleRows = 12;

    std::unique_ptr<CGridCtrl> m_pGridList;
    T_phRect m_rectPaint;
    T_phRect m_rectTitle;
    T_phRect m_rectGrid;
    CDCPh m_DCPhMem;
    CMovement m_movement;
    CCellID m_CellFocusLast { 1, 0 };
    phvector<unsigned short*> m_topTitles;
    uint64_t m_nameWidth { 5 };
    bool m_bAutoFitNameFieldWidth { false };

private:
    // The focus row, or -1 when the focus has a negative part.
    int32_t focusRow() const;
    void ExchangeRows(int32_t a, int32_t b);
    int32_t textWidth(const std::u16string& text);
};
