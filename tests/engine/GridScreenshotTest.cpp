#include "engine/CDCPhView.h"
#include "engine/CGridCtrl.h"
#include "engine/IDrawContainer.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/CGContext.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A view that hosts a grid the way the engine's drawer views do: the grid fills the bounds and asks
// the view for repaints.
class GridHostView : public CDCPhView, public IDrawContainer {
public:
    explicit GridHostView(const CGRect& frame) : CDCPhView(frame) { }

    void Invalidate(const T_phRect*) override { setNeedsDisplay(); }
    int32_t GetCharSize(int32_t fontSize) override { return dc().GetCharSize(fontSize); }
    void GetTextExtent(int32_t fontSize, const char16_t* text, int32_t length, int32_t& width, int32_t& height) override
    {
        dc().GetTextExtent(fontSize, text, length, width, height);
    }

    CGridCtrl grid { this };

protected:
    void OnPaint(CDCPh& dc, const T_phRect& bounds) override
    {
        grid.SetRect(bounds);
        grid.OnDraw(dc, true);
    }
};

const char16_t* kTitles[8] = { u"代码", u"最新", u"涨跌", u"涨幅", u"成交量", u"最高", u"最低", u"开盘" };

// A 20 x 8 quote grid with a title row and a code column, the focus on a body cell with its row
// selected, scrolled down so the vertical bar's thumb sits inside its track.
TEST(GridScreenshot, QuoteGridWithTitlesFocusAndScrollBar)
{
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 240));
    root->setBackgroundColor(UIColor::whiteColor());
    auto view = std::make_shared<GridHostView>(CGRectMake(0, 0, 320, 240));
    root->addSubview(view);
    CGridCtrl& grid = view->grid;

    grid.Create({});
    grid.SetRowCount(20);
    grid.SetColumnCount(8);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (CGridDefaultCell* def : { &grid.m_cellDefault, &grid.m_cellFixedColDef, &grid.m_cellFixedRowDef, &grid.m_cellFixedRowColDef }) {
        def->SetFontSize(12);
        def->SetFormat(DT_PH_RIGHT | DT_PH_VCENTER);
    }
    grid.m_cellFixedColDef.SetFormat(DT_PH_VCENTER);
    grid.m_cellFixedRowColDef.SetFormat(DT_PH_VCENTER);
    for (int r = 0; r < 20; ++r)
        grid.SetRowHeight(r, 22);
    grid.SetColumnWidth(0, 56);
    for (int c = 1; c < 8; ++c)
        grid.SetColumnWidth(c, 36);
    grid.m_uiColorBack = 0xffffff;
    grid.m_uiColorGridLine = 0xdddddd;
    grid.m_iGridLines = 1;
    grid.m_uiColorSelBack = 0xf6e8d8;
    grid.m_bFixedErase = true;
    grid.m_bShowVScroll = 1;

    for (int c = 0; c < 8; ++c)
        grid.SetItemText(0, c, kTitles[c]);
    for (int r = 1; r < 20; ++r) {
        double last = 10 + r * 0.37, change = (r % 3 - 1) * 0.05 * r;
        uint32_t colour = change > 0 ? 0x0000e0 : change < 0 ? 0x00a000 : 0x808080;
        char text[32];
        snprintf(text, sizeof text, "%06d", 600000 + r * 7);
        grid.SetItemText(r, 0, utf8ToUtf16(text).c_str());
        const double values[7] = { last, change, change / last * 100, 1200.0 + r * 31, last + 0.2, last - 0.3, last - 0.1 };
        for (int c = 1; c < 8; ++c) {
            snprintf(text, sizeof text, c == 4 ? "%.0f" : c == 3 ? "%+.1f%%" : "%.2f", values[c - 1]);
            grid.SetItemText(r, c, utf8ToUtf16(text).c_str());
            grid.SetItemTextColor(r, c, c == 4 ? 0x000000 : colour);
        }
    }
    grid.SetRect({ 0, 0, 320, 240 });
    grid.SetScrollPos(false, 66, true);
    // A press on the fifth visible body row, column "涨幅": focus there, the row selected.
    ASSERT_EQ(grid.OnTouchDown({ 140, 22 + 4 * 22 + 10 }), 1);
    CCellID focus = grid.GetFocusCell();
    EXPECT_EQ(focus, (CCellID { 8, 3 }));

    auto context = CGContext::bitmap(CGSizeMake(320, 240), 2);
    ASSERT_NE(context, nullptr);
    root->renderInContext(*context);
    auto path = std::filesystem::temp_directory_path() / "talvex-engine-grid.png";
    ASSERT_TRUE(context->writePNG(path.string()));

    // The title row and the code column in the fixed background, the body in white.
    const RGBA8 fixedBack { 0xec, 0xe9, 0xd8, 255 };
    EXPECT_EQ(context->colorAt({ 80, 2 }), fixedBack);
    EXPECT_EQ(context->colorAt({ 2, 60 }), fixedBack);
    EXPECT_EQ(context->colorAt({ 60, 45.5 }), (RGBA8 { 255, 255, 255, 255 }));
    // The selected row filled in the selection colour; the focus cell framed in its text colour (red: a rise).
    T_phRect focusRect;
    ASSERT_TRUE(grid.GetCellRect(focus.row, focus.col, focusRect));
    EXPECT_EQ(focusRect, (T_phRect { 128, 110, 163, 131 }));
    EXPECT_EQ(context->colorAt({ 60, 112 }), (RGBA8 { 0xd8, 0xe8, 0xf6, 255 }));
    EXPECT_EQ(context->colorAt({ 128.2, 120 }), (RGBA8 { 0xe0, 0, 0, 255 }));
    // The vertical bar at the right edge: buttons at both ends, the thumb in the ramp colour inside.
    const CXScrollBar& bar = *grid.m_pVScrollBar;
    EXPECT_EQ(bar.m_rectBar, (T_phRect { 311, 0, 320, 240 }));
    EXPECT_GT(bar.m_iThumbY, bar.m_iButtonHeight);
    EXPECT_EQ(context->colorAt({ 315, float(bar.m_iThumbY + bar.m_iThumbLength / 2) }), (RGBA8 { 0xc8, 0xd8, 0xff, 255 }));
    EXPECT_EQ(context->colorAt({ 315, float(bar.m_iThumbY - 3) }), (RGBA8 { 255, 255, 255, 255 }));
}

}
