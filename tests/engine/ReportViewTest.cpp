// The report view and its drawer: titles with sort marks, colour codes, taps that select and open a row,
// row moves, title clicks asking for the other order, page pulls, number formatting, a grid too narrow
// for a value column and the registration the bridges rely on.
#include "engine/RMQTReportView.h"
#include "engine/RecordingDCBackend.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/CGContext.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Turns every callback into a line of text in one list, so a single comparison checks which calls
// came, with what arguments and in what order.
struct ReportRecorder : RMQTReportViewDelegate {
    void PageDown() override { calls.push_back("PageDown"); }
    void PageUp() override { calls.push_back("PageUp"); }
    void SetSortTitleType(int32_t column, int32_t descending) override
    {
        calls.push_back("Sort " + std::to_string(column) + " " + std::to_string(descending));
    }
    void SetClickedRow(int32_t row) override { calls.push_back("Clicked " + std::to_string(row)); }
    void ExchangeUserSelectedStock(int32_t from, int32_t to) override
    {
        calls.push_back("Exchange " + std::to_string(from) + " " + std::to_string(to));
    }
    void ShowContent(int32_t row) override { calls.push_back("Show " + std::to_string(row)); }
    std::vector<std::string> calls;
};

// A missing cell reads as empty text because the buffer starts zeroed. Longer texts are cut to the
// 32-unit buffer, so this helper suits short cells only.
std::string cellText(const CGridCtrl& grid, int32_t row, int32_t col)
{
    char16_t text[32] {};
    if (const CGridCellBase* cell = grid.GetCell(row, col))
        cell->GetText(text, 32);
    return utf16ToUtf8(std::u16string(text));
}

// Each test starts from a table of one title row and eight body rows, already drawn once at 320 by
// 300. Grid row 0 is the title, so body entry i sits in grid row i + 1.
class ReportViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The measure is static and shared by all drawing contexts. Fixed text sizes keep the
        // layout independent of installed fonts, and TearDown must remove the measure again for
        // other tests.
        CDCPh::SetTextMeasure(RecordingDCBackend::fixedTextExtent);
        view->setDelegate(recorder);
        view->CreateTable();
        // Column 2 is the sorted one, in descending order.
        view->SetTopTitles({ "名称", "最新", "涨幅" }, 2, true);
        std::vector<std::vector<std::string>> rows;
        std::vector<std::vector<double>> colours;
        for (int i = 0; i < 8; ++i) {
            rows.push_back({ "股票" + std::to_string(i), std::to_string(10 + i), std::to_string(i) + "%" });
            // Codes may have fractions. In the last column, even entries get -2 and odd ones -5,
            // so neighbouring rows differ in colour and a swap can be seen.
            colours.push_back({ 0, 3.7, i % 2 ? -5.0 : -2.0 });
        }
        view->SetBody(rows, colours);
        // Drawing also lays out the columns, so it must come before any test reads widths from the
        // grid or taps by position.
        view->m_reportDraw.OnDraw({ 0, 0, 320, 300 }, &backend);
    }
    void TearDown() override { CDCPh::SetTextMeasure(nullptr); }
    CGridCtrl& grid() { return *view->m_reportDraw.m_pGridList; }
    // Press and release at the same point, with no move between them, so the gesture counts as a
    // tap and not as a drag.
    void tap(int32_t x, int32_t y)
    {
        view->m_reportDraw.OnTouchBegin(x, y);
        view->m_reportDraw.OnTouchEnd(x, y);
    }
    // The middle of a body row's name cell, in view points.
    int32_t rowY(int32_t row) { return grid().GetRowHeight(0) * row + grid().GetRowHeight(0) / 2; }

    std::unique_ptr<RMQTReportView> view { std::make_unique<RMQTReportView>(CGRectMake(0, 0, 320, 300)) };
    std::shared_ptr<ReportRecorder> recorder { std::make_shared<ReportRecorder>() };
    RecordingDCBackend backend;
};

TEST_F(ReportViewTest, TitlesAndColours)
{
    EXPECT_EQ(cellText(grid(), 0, 0), "名称");
    // The bullet marks a column that is not the sorted one; the name column carries no mark at
    // all.
    EXPECT_EQ(cellText(grid(), 0, 1), "•最新");
    EXPECT_EQ(cellText(grid(), 0, 2), "↓涨幅");
    EXPECT_EQ(grid().GetCell(0, 1)->GetTextClr(), CReportDraw::kTitle);
    EXPECT_EQ(grid().GetCell(0, 2)->GetTextClr(), 0xffffffu) << "the sorted title";
    EXPECT_EQ(grid().GetRowCount(), 9);
    struct Case {
        int32_t code;
        uint32_t colour;
    };
    for (Case c : { Case { 3, 0x4e45c9 }, Case { 0, 0xffffff }, Case { -2, 0xffd8c8 }, Case { -5, 0x349f3e } })
        EXPECT_EQ(CReportDraw::colourOfCode(c.code), c.colour) << c.code;
    EXPECT_EQ(grid().GetCell(1, 1)->GetTextClr(), 0x4e45c9u) << "3.7 counts as 3";
    EXPECT_EQ(grid().GetCell(1, 2)->GetTextClr(), 0xffd8c8u);
    // Grid row 2 holds entry 1, whose code is -5; row 1 above holds entry 0 with -2.
    EXPECT_EQ(grid().GetCell(2, 2)->GetTextClr(), 0x349f3eu);

    // A click on the descending title asks for ascending, on another title for descending.
    grid().OnTouchDown({ grid().GetColumnWidth(0) + grid().GetColumnWidth(1) + 5, 5 });
    grid().OnTouchDown({ grid().GetColumnWidth(0) + 5, 5 });
    // The second number is the descending flag: column 2 is already descending and gets 0, while
    // column 1 gets 1.
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "Sort 2 0", "Sort 1 1" }));
}

TEST_F(ReportViewTest, PaintsTheTableInTheView)
{
    // Selects a row first, so that the picture contains the selected background checked below.
    tap(20, rowY(2));
    auto context = CGContext::bitmap(CGSizeMake(320, 300), 2);
    ASSERT_NE(context, nullptr);
    view->renderInContext(*context);
    auto path = std::filesystem::temp_directory_path() / "talvex-report-view.png";
    ASSERT_TRUE(context->writePNG(path.string()));
    // Black behind and in the cells, the selected row in its own background.
    EXPECT_EQ(context->colorAt({ 200, 290 }), (RGBA8 { 0, 0, 0, 255 }));
    // The sample point must lie inside row 2 but clear of its text, since a glyph pixel would have
    // another colour.
    EXPECT_EQ(context->colorAt({ 200, double(rowY(2)) + 8 }), (RGBA8 { 0x30, 0x30, 0x30, 255 }));
}

TEST_F(ReportViewTest, TapsSelectThenOpenARow)
{
    // rowY(3) is three and a half row heights down, the middle of the third body row, provided
    // that rows are equally high and the grid is not scrolled.
    tap(20, rowY(3));
    tap(20, rowY(3));
    // The second tap reports the click again before it opens the row.
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "Clicked 3", "Clicked 3", "Show 3" }));
    EXPECT_EQ(view->GetCurrentSelectedRow(), 3);
    // The selection survives a refill of the body.
    view->SetBody({ { "a", "1", "2" }, { "b", "1", "2" }, { "c", "1", "2" } }, {});
    // With three body rows, row 3 is the last one, so the kept selection still names an existing
    // row.
    EXPECT_EQ(view->GetCurrentSelectedRow(), 3);
}

TEST_F(ReportViewTest, RowMovesSwapTextsAndColours)
{
    tap(20, rowY(2));
    recorder->calls.clear();
    // The move is limited to the first body row, so -5 from row 2 ends in row 1. The delegate gets
    // body indexes without the title, hence 1 and 0.
    EXPECT_TRUE(view->MoveUserSelMerch(-5));
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "Exchange 1 0" }));
    EXPECT_EQ(cellText(grid(), 1, 0), "股票1");
    EXPECT_EQ(cellText(grid(), 2, 0), "股票0");
    // The colour travels with its text: 股票1 brought the colour of code -5 along to row 1.
    EXPECT_EQ(grid().GetCell(1, 2)->GetTextClr(), 0x349f3eu);
    EXPECT_EQ(view->GetCurrentSelectedRow(), 1);
    EXPECT_FALSE(view->MoveUserSelMerch(-1)) << "already the first row";
    EXPECT_FALSE(view->MoveUserSelMerch(0));
    // The same limit at the other end: 100 stops at row 8, the last.
    EXPECT_TRUE(view->MoveUserSelMerch(100));
    EXPECT_EQ(view->GetCurrentSelectedRow(), 8);

    // Deleting the last row moves the selection up one.
    recorder->calls.clear();
    // Takes a grid row, title included. The selected row 8 disappears, so the selection falls to 7
    // and the delegate is told.
    view->DeleteRow(8);
    EXPECT_EQ(grid().GetRowCount(), 8);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "Clicked 7" }));
}

TEST_F(ReportViewTest, PullsPastTheEndsAskForPages)
{
    // Forty rows are taller than the view, which gives the grid a scroll range; the assertion
    // below makes sure of it.
    std::vector<std::vector<std::string>> rows(40, { "x", "1", "2" });
    view->SetBody(rows, {});
    int32_t range = grid().GetScrollLimit(false);
    ASSERT_GT(range, 0);
    // A positive distance moves the finger up and scrolls toward the end, a negative one moves it
    // down.
    auto pull = [&](int32_t start, int32_t by) {
        grid().SetScrollPos(false, start, false);
        CReportDraw& draw = view->m_reportDraw;
        draw.OnTouchBegin(100, 150);
        // Steps of 10 points keep this a slow drag, and the move after the loop covers a distance
        // that is not a multiple of 10.
        for (int32_t d = 0; std::abs(d) <= std::abs(by); d += by > 0 ? 10 : -10)
            draw.OnTouchMove(100, 150 - d);
        draw.OnTouchMove(100, 150 - by);
        draw.OnTouchEnd(100, 150 - by);
    };
    recorder->calls.clear();
    // A page is requested only for a pull of more than two row heights past the end, hence the
    // extra 10 points.
    pull(range, 2 * grid().GetRowHeight(1) + 10);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "PageDown" }));
    EXPECT_EQ(grid().GetScrollPos(false), 0);
    pull(0, -(2 * grid().GetRowHeight(1) + 10));
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "PageDown", "PageUp" }));
}

TEST_F(ReportViewTest, NarrowGridKeepsItsColumns)
{
    // Wider than one value column, narrower than the names and one value column: no division by zero.
    view->m_reportDraw.OnDraw({ 0, 0, 100, 300 }, &backend);
    EXPECT_GT(grid().GetColumnWidth(0), 0);
    EXPECT_GT(grid().GetColumnWidth(1), 0);
    // A single column: the same.
    view->SetTopTitles({ "名称" });
    // With one title there are no value columns among which to share the remaining width.
    view->m_reportDraw.OnDraw({ 0, 0, 320, 300 }, &backend);
    EXPECT_GT(grid().GetColumnWidth(0), 0);
}

TEST_F(ReportViewTest, NumbersWithUnits)
{
    // The number of decimals alone picks the unit: one means 万, two mean 亿, and none or three
    // leave the text unchanged. No value gives empty text.
    EXPECT_EQ(RMQTReportView::FormatWithUnit("12.3"), "12.3万");
    EXPECT_EQ(RMQTReportView::FormatWithUnit("12.34"), "12.34亿");
    EXPECT_EQ(RMQTReportView::FormatWithUnit("12"), "12");
    EXPECT_EQ(RMQTReportView::FormatWithUnit("12.345"), "12.345");
    EXPECT_EQ(RMQTReportView::FormatWithUnit(std::nullopt), "");
}

TEST_F(ReportViewTest, BridgesLeaveAViewThatIsGone)
{
    EXPECT_EQ(RMQTReportView::registeredView(), view.get());
    // Destroying the view must also clear its registration. From here on the fixture's helpers are
    // unusable, because they go through the view.
    view.reset();
    EXPECT_EQ(RMQTReportView::registeredView(), nullptr);
    // Both bridge calls have to do nothing without a view. The recorder is still held by the
    // fixture, so it would show any stray callback.
    notifyReportPageDown();
    invalidateReportView();
    EXPECT_TRUE(recorder->calls.empty());
}

} // namespace
