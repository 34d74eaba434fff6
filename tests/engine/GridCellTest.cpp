#include "GridTestSupport.h"

#include "engine/CGridCell.h"
#include "engine/CGridCtrl.h"
#include "engine/CGridDefaultCell.h"
#include "engine/PhColor.h"

#include <gtest/gtest.h>

namespace {

using Kind = DCRecord::Kind;

class GridCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent);
        dc.SetContext(&backend);
        grid.Create({});
    }
    void TearDown() override { CDCPh::SetTextMeasure(nullptr); }

    CGridCellBase& cell(int row, int col) { return *grid.GetCell(row, col); }
    std::vector<DCRecord> fills()
    {
        std::vector<DCRecord> result;
        for (const DCRecord& r : backend.drawn())
            if (r.kind == Kind::Fill)
                result.push_back(r);
        return result;
    }

    FakeHost host;
    CGridCtrl grid { &host, 3, 3, 1, 1 };
    TextKeepingDC dc;
    RecordingDCBackend backend;
};

// Unset values come from the default cell chosen by the cell's fixed bits; a cell's own value wins.
TEST_F(GridCellTest, UnsetValuesFallBackToTheDefaultCellForTheFixedBits)
{
    grid.m_cellDefault.SetFormat(4);
    grid.m_cellFixedColDef.SetFormat(2);
    grid.m_cellFixedRowDef.SetFormat(1);
    grid.m_cellFixedRowColDef.SetFormat(9);
    grid.m_cellFixedRowDef.SetMargin(3);
    grid.m_cellFixedColDef.SetImageAlign(8);
    struct Case {
        int row, col;
        uint32_t fixedBits;
        CGridDefaultCell* fallback;
    } cases[] = {
        { 1, 1, 0, &grid.m_cellDefault },
        { 1, 0, 0x50, &grid.m_cellFixedColDef },
        { 0, 1, 0x30, &grid.m_cellFixedRowDef },
        { 0, 0, 0x70, &grid.m_cellFixedRowColDef },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        CGridCellBase& it = cell(c.row, c.col);
        EXPECT_EQ(it.GetState() & 0x70, c.fixedBits);
        EXPECT_EQ(it.GetDefaultCell(), c.fallback);
        it.SetFormat(-1);
        it.SetMargin(-1);
        it.SetImageAlign(-1);
        it.SetFontSize(0);
        EXPECT_EQ(it.GetFormat(), c.fallback->GetFormat());
        EXPECT_EQ(it.GetMargin(), c.fallback->GetMargin());
        EXPECT_EQ(it.GetImageAlign(), c.fallback->GetImageAlign());
        EXPECT_EQ(it.GetFontSize(), 14);
        EXPECT_TRUE(it.IsDefaultFont());
        it.SetFormat(0);
        it.SetMargin(0);
        it.SetFontSize(11);
        EXPECT_EQ(it.GetFormat(), 0);
        EXPECT_EQ(it.GetMargin(), 0);
        EXPECT_EQ(it.GetFontSize(), 11);
        EXPECT_FALSE(it.IsDefaultFont());
    }
    // Colours are answered as stored; the painter applies the default.
    EXPECT_EQ(cell(1, 1).GetTextClr(), kColorUnset);

    // A default cell resolves to the body default, and always reports state 8.
    EXPECT_EQ(grid.m_cellFixedRowDef.GetDefaultCell(), &grid.m_cellDefault);
    EXPECT_EQ(grid.m_cellFixedRowDef.GetState(), 0x8u);
    EXPECT_EQ(grid.m_cellDefault.GetTextClr(), 0x000000u);
    EXPECT_EQ(grid.m_cellDefault.GetBackClr(), 0xffffffu);
    EXPECT_EQ(grid.m_cellFixedRowDef.GetBackClr(), 0xd8e9ecu);

    // Without a grid there is nothing to fall back to.
    CGridCell loose(nullptr);
    EXPECT_EQ(loose.GetDefaultCell(), nullptr);
    EXPECT_EQ(loose.GetFormat(), 0);
    EXPECT_EQ(loose.GetFontSize(), -1);
    EXPECT_EQ(loose.GetMargin(), 0);
    EXPECT_EQ(loose.GetCellExtent(nullptr), (T_phSize { 0, 0 }));
    EXPECT_FALSE(loose.Draw(dc, 0, 0, { 0, 0, 10, 10 }, true));
}

TEST_F(GridCellTest, DefaultCellFontSizeSetsItsSizeAndIgnoresNonPositive)
{
    CGridDefaultCell& def = grid.m_cellDefault;
    EXPECT_EQ(def.m_size, (T_phSize { 60, 10 }));
    def.SetMargin(4);
    def.SetFontSize(0);
    EXPECT_EQ(def.GetFontSize(), 14);
    EXPECT_EQ(def.GetMargin(), 4);
    int before = host.invalidations;
    def.SetFontSize(12);
    EXPECT_EQ(def.GetFontSize(), 12);
    EXPECT_EQ(def.GetMargin(), 1);
    EXPECT_EQ(def.m_size, (T_phSize { 40, 16 }));
    EXPECT_EQ(host.invalidations, before); // no redraw
    def.SetData(7);
    EXPECT_EQ(def.GetData(), 0u);
    def.SetCombin({ 1, 1 });
    EXPECT_EQ(def.GetCombin(), (CCellCombin {}));

    // Measured with a context: twice the margin plus 40 x 18; without: the default cell's size.
    CGridCellBase& body = cell(1, 1);
    body.SetMargin(2);
    EXPECT_EQ(body.GetCellExtent(&dc), (T_phSize { 44, 22 }));
    EXPECT_EQ(body.GetCellExtent(nullptr), (T_phSize { 40, 16 }));
    EXPECT_EQ(body.GetTextSize(u"x", nullptr), (T_phSize { 40, 18 }));
    EXPECT_EQ(cell(0, 1).GetTextSize(u"x", nullptr), (T_phSize { 41, 19 }));
}

TEST_F(GridCellTest, TextsAreCutTo31UnitsAndCopiesTakeResolvedValues)
{
    auto& it = static_cast<CGridCell&>(cell(1, 1));
    std::u16string forty(40, u'字');
    it.SetText(forty.c_str());
    char16_t buffer[40];
    it.GetText(buffer, 40);
    EXPECT_EQ(std::u16string(buffer), std::u16string(31, u'字'));
    it.GetText(buffer, 10);
    EXPECT_EQ(std::u16string(buffer), std::u16string(9, u'字'));

    it.SetTextPair(u"上证指数", u"3000.00");
    EXPECT_EQ(it.m_bTextPair, 1);
    it.GetSecondText(buffer, 40);
    EXPECT_EQ(std::u16string(buffer), u"3000.00");
    it.SetFontSize(0);
    it.m_uiColorBorder = 0x123456;
    it.m_fSortValue = 5;

    CGridCell copy(nullptr);
    copy.CopyFrom(it);
    copy.GetText(buffer, 40);
    EXPECT_EQ(std::u16string(buffer), u"上证指数");
    EXPECT_EQ(copy.m_bTextPair, 0);
    EXPECT_EQ(copy.m_szText2[0], 0);
    EXPECT_EQ(copy.GetGrid(), &grid);
    EXPECT_EQ(copy.m_nFormat, grid.m_cellDefault.GetFormat()); // resolved, held explicitly
    EXPECT_TRUE(copy.IsDefaultFont());                          // a default font stays default
    EXPECT_EQ(copy.m_uiColorBorder, 0x123456u);
    EXPECT_EQ(copy.m_fSortValue, kNoSortValue);

    // Reset keeps the second text, the span and the sort key.
    it.SetCombin({ 1, 2 });
    it.Reset();
    EXPECT_EQ(it.m_szText[0], 0);
    EXPECT_EQ(it.GetGrid(), nullptr);
    EXPECT_EQ(it.GetState(), 0x8u);
    EXPECT_EQ(it.m_szText2[0], u'3');
    EXPECT_EQ(it.GetCombin(), (CCellCombin { 1, 2 }));
    EXPECT_EQ(it.m_fSortValue, 5);
}

// A changed text starts the change highlight; the painter blends the background towards the flash colour.
TEST_F(GridCellTest, ChangedTextFlashesAndThePainterBlendsTowardsTheFlashColour)
{
    struct Case {
        const char16_t* text;
        int32_t compare;
        bool flashes;
    } cases[] = {
        { u"10.00", 1, false }, // equal and compared: nothing
        { u"10.00", 0, true },  // equal but not compared
        { u"10.01", 1, true },
    };
    for (const Case& c : cases) {
        CGridCellBase& it = cell(1, 1);
        it.SetText(u"10.00");
        it.SetState(0);
        it.SetFlashStep(0);
        it.UpdateText(c.text, c.compare);
        EXPECT_EQ(bool(it.GetState() & 0x100), c.flashes) << int(c.compare);
        EXPECT_EQ(it.GetFlashStep(), c.flashes ? 5 : 0);
    }

    struct Paint {
        int32_t step;
        uint32_t fill;
    } paints[] = {
        { 5, 0xff0000 },              // all the way to the flash colour
        { 3, 0xff8181 },              // half way from white
        { 1, 0xffffff },              // the first step is the background
    };
    CGridCellBase& it = cell(1, 1);
    for (const Paint& p : paints) {
        backend.clear();
        it.SetState(0x100);
        it.SetFlashStep(p.step);
        ASSERT_TRUE(it.Draw(dc, 1, 1, { 10, 10, 69, 29 }, false));
        ASSERT_EQ(fills().size(), 1u) << p.step;
        EXPECT_EQ(fills()[0].fill, dcColor(p.fill)) << p.step;
        // The fill reaches one point past the right edge.
        EXPECT_EQ(fills()[0].points[1].x, 70);
    }
    // Without the flash and without erase nothing is filled.
    backend.clear();
    it.SetFlashStep(0);
    it.Draw(dc, 1, 1, { 10, 10, 69, 29 }, false);
    EXPECT_TRUE(fills().empty());
}

TEST_F(GridCellTest, SelectionAndFocusPaintOnlyWhatTheGridSwitchesAskFor)
{
    CGridCellBase& it = cell(1, 1);
    const T_phRect rect { 0, 0, 59, 19 };

    // Selected without a selection colour: no fill at all.
    it.SetState(0x2);
    it.Draw(dc, 1, 1, rect, true);
    EXPECT_TRUE(fills().empty());

    // With one: filled two points wider and framed in the same colour.
    backend.clear();
    grid.m_uiColorSelBack = 0x00ffff;
    it.Draw(dc, 1, 1, rect, true);
    ASSERT_EQ(fills().size(), 1u);
    EXPECT_EQ(fills()[0].fill, dcColor(0x00ffff));
    EXPECT_EQ(fills()[0].points[1].x, 61);

    // Focused with both focus switches off: no frame and no background.
    backend.clear();
    grid.m_bDrawFocusFrame = 0;
    it.SetState(0x1);
    it.Draw(dc, 1, 1, rect, true);
    for (const DCRecord& r : backend.drawn())
        EXPECT_EQ(r.kind, Kind::Text);

    // The focus frame is drawn in the text colour; with invert-focus-text the text is inverted.
    backend.clear();
    dc.texts.clear();
    grid.m_bDrawFocusFrame = 1;
    grid.m_bInvertFocusText = 1;
    it.SetText(u"600000");
    it.SetTextClr(0x0000ff);
    it.Draw(dc, 1, 1, rect, false);
    std::vector<DCRecord> drawn = backend.drawn();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, Kind::Stroke);
    EXPECT_TRUE(drawn[0].closed);
    EXPECT_EQ(drawn[0].color, dcColor(0x0000ff));
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].color, 0xffff00u);

    // The raised focus box: two nested bevels in the largest centred square.
    backend.clear();
    grid.m_bFocusBox3D = 1;
    it.Draw(dc, 1, 1, rect, false);
    drawn = backend.drawn();
    ASSERT_GE(drawn.size(), 8u);
    // Square 20 x 20 centred in 60 x 20: left 20, right 39.
    EXPECT_EQ(drawn[0].points, (std::vector<CGPoint> { { 36, 3 }, { 23, 3 } }));
    EXPECT_EQ(drawn[0].color, dcColor(0xc0c0c0));
    EXPECT_EQ(drawn[2].color, dcColor(0x303030));
    EXPECT_EQ(drawn[4].points, (std::vector<CGPoint> { { 35, 4 }, { 24, 4 } }));
}

TEST_F(GridCellTest, OverflowWidensTheTextRectangleTowardsUnblockedEdges)
{
    CGridCellBase& it = cell(1, 1);
    it.SetMargin(0);
    it.SetOverflow(1);
    const T_phRect rect { 100, 100, 139, 119 };
    struct Case {
        const char16_t* text;
        int32_t format;
        int32_t block;
        T_phRect expected;
        uint32_t format2;
    } cases[] = {
        // Middle, nothing blocked: 500 points up and down.
        { u"ab", 4, 0, { 100, -400, 139, 619 }, 4 },
        // Centred across: 500 points each way.
        { u"ab", 1, 0, { -400, 100, 639, 119 }, 1 },
        // Left edge blocked, text wider than the cell (14 x 8 = 56 points): keeps the left edge, grows right.
        { u"abcdefgh", 2, 1, { 100, 100, 157, 119 }, 0 },
        // Right-aligned and nothing blocked but the right edge: grows left.
        { u"ab", 2, 2, { -400, 100, 139, 119 }, 2 },
        // A text taller than a blocked-bottom box grows up from its bottom and sits on it.
        { u"ab", 0, 8, { 100, 94, 139, 109 }, 8 },
    };
    for (const Case& c : cases) {
        dc.texts.clear();
        it.SetText(c.text);
        it.SetFormat(c.format);
        it.SetOverflowBlock(c.block);
        it.Draw(dc, 1, 1, c.block == 8 ? T_phRect { 100, 100, 139, 109 } : rect, false);
        ASSERT_EQ(dc.texts.size(), 1u);
        EXPECT_EQ(dc.texts[0].rect, c.expected) << c.format << " " << c.block;
        EXPECT_EQ(dc.texts[0].format, c.format2) << c.format << " " << c.block;
    }
}

TEST_F(GridCellTest, TextPairsSortMarksAndCheckBoxes)
{
    // A pair: the second text below in the cell's colour and size, the first above, smaller, in blue-grey.
    CGridCellBase& it = cell(1, 1);
    it.SetMargin(0);
    it.SetFontSize(15);
    it.SetTextPair(u"名称", u"12.50");
    it.Draw(dc, 1, 1, { 0, 0, 59, 39 }, false);
    ASSERT_EQ(dc.texts.size(), 2u);
    EXPECT_EQ(dc.texts[0].text, u"12.50");
    EXPECT_EQ(dc.texts[0].rect, (T_phRect { 0, 20, 59, 39 }));
    EXPECT_EQ(dc.texts[0].fontSize, 15);
    EXPECT_EQ(dc.texts[1].text, u"名称");
    EXPECT_EQ(dc.texts[1].rect, (T_phRect { 0, 0, 59, 20 }));
    EXPECT_EQ(dc.texts[1].fontSize, 12);
    EXPECT_EQ(dc.texts[1].color, 0xc56a31u);

    // A sort-marked title whose text starts with an arrow gets the arrow picture at its right.
    struct Case {
        const char16_t* text;
        bool marked;
        const char* image;
    } cases[] = {
        { u"\u2191涨幅", true, "titlesortup" },
        { u"\u2193涨幅", true, "titlesortdown" },
        { u"\u2193涨幅", false, nullptr },
        { u"涨幅", true, nullptr },
    };
    CGridCellBase& title = cell(0, 1);
    title.SetFontSize(14);
    for (const Case& c : cases) {
        backend.clear();
        title.SetText(c.text);
        title.SetState(c.marked ? 0x430 : 0x30);
        title.Draw(dc, 0, 1, { 0, 0, 79, 19 }, false);
        std::vector<DCRecord> images;
        for (const DCRecord& r : backend.drawn())
            if (r.kind == Kind::Image)
                images.push_back(r);
        if (!c.image) {
            EXPECT_TRUE(images.empty());
            continue;
        }
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].imageName, c.image);
        // Text 35 x 16 at size 14: from right - 3 - 35 to right - 1, 1 point in from top and bottom.
        EXPECT_EQ(images[0].box, CGRectMake(41, 1, 38, 18));
    }

    // Check box: a press anywhere in the cell toggles it; a cell without one ignores presses.
    CGridCellBase& box = cell(2, 2);
    box.SetMargin(2);
    box.Draw(dc, 2, 2, { 0, 0, 59, 19 }, false);
    EXPECT_EQ(box.OnClick({ 30, 10 }), 0);
    box.SetCheckBox(1);
    EXPECT_EQ(box.OnClick({ 59, 19 }), 1);
    EXPECT_EQ(box.GetCheck(), 1);
    EXPECT_EQ(box.OnClick({ 60, 10 }), 0);
    EXPECT_EQ(box.OnClick({ 0, 0 }), 1);
    EXPECT_EQ(box.GetCheck(), 0);
    EXPECT_EQ(box.CheckBoxRect({ 0, 0, 59, 19 }), (T_phRect { 2, 4, 13, 15 }));

    // Ticked: the square's outline and a two-point tick in dark blue; the text starts after the box.
    backend.clear();
    dc.texts.clear();
    box.SetCheck(1);
    box.SetText(u"x");
    box.Draw(dc, 2, 2, { 0, 0, 59, 19 }, false);
    std::vector<DCRecord> drawn = backend.drawn();
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].points, (std::vector<CGPoint> { { 3, 5 }, { 12, 5 }, { 12, 14 }, { 3, 14 } }));
    EXPECT_EQ(drawn[0].color, dcColor(0x0000b0));
    EXPECT_EQ(drawn[1].width, 2);
    EXPECT_EQ(drawn[2].width, 2);
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].rect.left, 2 + 2 + 2 + (15 - 2 - 8) + 2);
}

TEST_F(GridCellTest, BordersAndGlowDrawAlongTheFlaggedEdges)
{
    CGridCellBase& it = cell(1, 1);
    it.m_uiColorBorder = 0x0000ff;
    it.m_nBorder = 0x8 | 0x80; // solid right and bottom
    it.Draw(dc, 1, 1, { 0, 0, 59, 19 }, false);
    std::vector<DCRecord> drawn = backend.drawn();
    // Both passes draw the two edges; the bottom line runs two points past the right edge.
    int lines = 0;
    for (const DCRecord& r : drawn) {
        if (r.kind != Kind::Stroke || r.color != dcColor(0x0000ff))
            continue;
        ++lines;
        EXPECT_TRUE(r.points == (std::vector<CGPoint> { { 59, 0 }, { 59, 19 } })
            || r.points == (std::vector<CGPoint> { { 0, 19 }, { 61, 19 } }));
    }
    EXPECT_EQ(lines, 4);

    // A glow along the top edge fades out from the middle: 2 x n pixels on row 0.
    backend.clear();
    it.m_nBorder = 0x400;
    it.Draw(dc, 1, 1, { 0, 0, 59, 19 }, false);
    int pixels = 0;
    for (const DCRecord& r : backend.drawn())
        if (r.kind == Kind::Stroke && r.points.size() == 2 && r.points[0].y == 0 && r.points[1].y == 0
            && r.points[1].x - r.points[0].x == 1)
            ++pixels;
    EXPECT_EQ(pixels, 2 * 29);
}

}
