// The report grid as screens use it: column widths, two-decimal columns, rows shorter than the first,
// selection modes through real taps, the sort sequence, drag paging through real drags under the manual
// clock, the linked scroll views, and screenshots of a wide, long grid scrolled both ways.
#include "tests/support/AppHarness.h"

#include "network/KAVMainNavigation.h"
#include "platform/foundation/AppHome.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"
#include "shell/ShellNeighbours.h"
#include "uikit/GridTextMeasure.h"
#include "uikit/RMQTFirstColCellOfDouble.h"
#include "uikit/RMQTFirstColCellOfSingle.h"
#include "uikit/RMQTTableView.h"
#include "uikit/RMQTTitleCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class Recorder : public RMQTTableViewDelegate {
public:
    void clickAtIndex(RMQTTableView& grid, int index) override
    {
        clicks.push_back(index);
        if (veto)
            grid.setEmChooseBox(index == vetoedRow ? 1 : 0);
    }
    void SortByTitle(int tag, bool des) override { sorts.push_back({ tag, des }); }
    void PageDown() override { pages.push_back("down"); }
    void PageUp() override { pages.push_back("up"); }
    void tableViewscrollViewDidEndDragging(UIScrollView&, bool) override { draggingAtRelease = g_gridContentDragging; }

    std::vector<int> clicks;
    std::vector<std::pair<int, bool>> sorts;
    std::vector<std::string> pages;
    bool veto { false };
    int vetoedRow { -1 };
    int draggingAtRelease { -1 };
};

// A grid 320 x 436 at the top of a screen (rows area 400 high), filled the way screens fill it.
struct GridScene {
    explicit GridScene(const CGRect& frame = CGRectMake(0, 20, 320, 436))
    {
        grid = std::make_shared<RMQTTableView>(frame);
        grid->setDelegate(recorder);
        controller->view()->setBackgroundColor(UIColor::whiteColor());
        controller->view()->addSubview(grid);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    }

    void fill(const Strings& titles, const std::vector<Strings>& rows, const std::string& corner = "名称")
    {
        grid->RemoveAllContents();
        grid->appendTopTitles(titles);
        for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<UIColor> colors(rows[r].size(), r % 2 ? UIColor::rgb255(228, 27, 0) : UIColor::rgb255(30, 160, 60));
            grid->appendRowItems(rows[r], 1, "股票" + std::to_string(r), std::to_string(600000 + r), colors);
        }
        grid->setTitleName(corner);
        grid->SetcolumnArrayWidth();
        grid->setappendTopTitles(titles);
        grid->SetSortedTitle(0);
        grid->loadData();
        harness.runUntilIdle();
    }
    // n rows of `columns` short numbers.
    void fillRows(int n, int columns = 3)
    {
        Strings titles;
        for (int c = 0; c < columns; ++c)
            titles.push_back("列" + std::to_string(c));
        std::vector<Strings> rows;
        for (int r = 0; r < n; ++r) {
            Strings items;
            for (int c = 0; c < columns; ++c)
                items.push_back(std::to_string(r * 10 + c) + ".5");
            rows.push_back(items);
        }
        fill(titles, rows);
    }

    AppHarness harness;
    std::shared_ptr<Recorder> recorder { std::make_shared<Recorder>() };
    std::shared_ptr<UIViewController> controller { std::make_shared<UIViewController>() };
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
    std::shared_ptr<RMQTTableView> grid;
};

double measured(const std::string& text)
{
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(17);
    return TextLayout::sizeOfText(text, CGSizeMake(300, 1000), style).width;
}

bool sameColor(const std::optional<UIColor>& a, const UIColor& b)
{
    return a && a->red() == b.red() && a->green() == b.green() && a->blue() == b.blue() && a->alpha() == b.alpha();
}

std::string imageName(const std::shared_ptr<UIImageView>& view)
{
    return view && view->image() ? view->image()->name() : std::string();
}

TEST(RMQTTableView, ColumnWidthRule)
{
    const double spread = (320.0 - 95) / 3;
    const std::string wide = "8888888888888888";
    struct Case {
        const char* what;
        bool arrows;
        Strings titles;
        std::vector<Strings> rows;
        std::vector<double> expected;
    };
    std::vector<Case> cases {
        { "three short columns spread over the screen", true, { "A", "B", "C" }, { { "1", "2", "3" } }, { spread, spread, spread } },
        { "a wide item keeps its own width (with the arrow allowance)", true, { "A", "B", "C" }, { { "1", wide, "3" } },
            { spread, measured(wide) + 25, spread } },
        { "without arrows the allowance is 5", false, { "A", "B", "C" }, { { "1", wide, "3" } }, { spread, measured(wide) + 5, spread } },
        { "a wide title counts like an item; together too wide to spread", true, { "A", "B", wide }, { { "1", "2", "3" } },
            { std::max(measured("A"), measured("1")) + 25, std::max(measured("B"), measured("2")) + 25, measured(wide) + 25 } },
        { "prices whose digit pairs the font sets closer are as wide as measured", true, { "A", "B", "C" },
            { { "1", "1111111111.11", "3" } }, { spread, measured("1111111111.11") + 25, spread } },
    };
    for (auto& c : cases) {
        GridScene scene;
        scene.grid->showTitleArrow(c.arrows);
        scene.fill(c.titles, c.rows);
        ASSERT_EQ(scene.grid->columnArrayWidth().size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(scene.grid->columnArrayWidth()[i], c.expected[i], 0.01) << c.what << ", column " << i;
        EXPECT_NEAR(scene.grid->totalDataTableWidth(), c.expected[0] + c.expected[1] + c.expected[2], 0.01) << c.what;
    }

    // Reloading with narrower texts keeps the wider columns of the earlier load.
    GridScene scene;
    scene.fill({ "A", "B", "C" }, { { "1", wide, "3" } });
    double before = scene.grid->columnArrayWidth()[1];
    scene.fill({ "A", "B", "C" }, { { "1", "2", "3" } });
    EXPECT_DOUBLE_EQ(scene.grid->columnArrayWidth()[1], before);
    EXPECT_EQ(scene.grid->getColumnCount(), 3);

    EXPECT_DOUBLE_EQ(scene.grid->caculateCellWidth("1"), 75);
    TextStyle helvetica;
    helvetica.font = UIFont::fontWithName("Helvetica-Bold", 17);
    double long_ = TextLayout::sizeOfText(wide, CGSizeMake(1000, 100), helvetica).width;
    EXPECT_DOUBLE_EQ(scene.grid->caculateCellWidth(wide), long_ + 33);
}

// The grid measures fresh prices without the text engine; what it answers must be what the engine
// measures: kerned pairs ("11" is set closer), the taller line of the units 万 and 亿, spaces, and texts
// too wide for one line. Most items it only bounds, and a bound below the engine's measure would leave a
// column too narrow.
TEST(RMQTTableView, MeasuresNumbersExactlyAsTheTextEngineDoes)
{
    GridScene scene;
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(17);
    Strings texts { "11", "111.11", "1,111", "-1.11%", "+11:11", "1/11", "12.3万", "350.5亿", "1.1万亿", "11万", "0.00", " 1 1 ",
        "11111111111111111111111111111111111111111111", "1万1万1万1万1万1万1万1万1万1万1万1万1万1万1万1万1万", "万", "%" };
    // And prices drawn at random from the whole alphabet the grid measures itself.
    const std::string alphabet[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", ".", ",", "%", ":", "/", " ", "万", "亿" };
    uint32_t seed = 7;
    for (int t = 0; t < 300; ++t) {
        std::string text;
        for (int length = 1 + t % 12; length > 0; --length) {
            seed = seed * 1103515245 + 12345;
            text += alphabet[(seed >> 16) % 20];
        }
        texts.push_back(text);
    }
    for (auto& text : texts) {
        CGSize engine = TextLayout::sizeOfText(text, CGSizeMake(320 - 20, 1000), style);
        CGSize grid = scene.grid->getSringHeightAndWide(text);
        EXPECT_EQ(grid.width, engine.width) << "[" << text << "]";
        EXPECT_EQ(grid.height, engine.height) << "[" << text << "]";
        EXPECT_GE(GridTextMeasure::shared().upperBound(text), engine.width) << "[" << text << "]";
    }
    for (const char* other : { "abc", "W%", "浦发银行", "１２３", "—", "1 1万", "ST中国" })
        EXPECT_GE(GridTextMeasure::shared().upperBound(other), TextLayout::sizeOfText(other, CGSizeMake(320 - 20, 1000), style).width) << other;
}

// Most items of a load are not measured at all, only bounded from their bytes: whatever the order of the
// rows, every column must come out exactly as wide as the text engine's measure of its widest text makes
// it. The expected widths apply the width rule with the engine's own measure.
TEST(RMQTTableView, ColumnsAreAsWideAsTheEngineMeasuresTheirWidestText)
{
    TextStyle style;
    style.font = UIFont::boldSystemFontOfSize(17);
    auto engine = [&](const std::string& text) { return TextLayout::sizeOfText(text, CGSizeMake(320 - 20, 1000), style).width; };
    const Strings titles { "价格", "名称", "涨跌幅", "说明", "量" };
    // Column by column: prices with and without kerned pairs, Chinese and mixed texts with the units,
    // signs and letters outside the digits, texts too wide for one line, and close prices.
    const std::vector<Strings> columns {
        { "11.11", "99.99", "111.1", "1.11", "3704.26", "1111.11", "8888.88", "0.00", "" },
        { "浦发银行", "12.3万", "1.1万亿", "万", "ST中国", "350.5亿", "A股", "1 1万", "１２３" },
        { "+1.23%", "-0.50%", "abc", "W%", " 1 1 ", "1,234,567", "$12", "—", "+11.11%" },
        { "11111111111111111111111111111111111111", "88888888888888888888888888888888888888", "1", "短",
            "1111111111 1111111111 1111111111 1111111111", "%%%%%%%%%%%%%%%%%%%%%%%%%" },
        // The widest only a kerned pair wider than the next.
        { "11.11", "11.12", "1.11" },
    };
    // The rows as given, reversed, and with every column's texts from narrowest to widest (each one only
    // a little wider than the last) and back.
    auto rowsOf = [&](int sorting) {
        auto sorted = columns;
        for (auto& column : sorted) {
            if (sorting)
                std::stable_sort(column.begin(), column.end(), [&](auto& a, auto& b) { return sorting > 0 ? engine(a) < engine(b) : engine(a) > engine(b); });
        }
        size_t count = 0;
        for (auto& column : sorted)
            count = std::max(count, column.size());
        std::vector<Strings> rows(count);
        for (size_t r = 0; r < count; ++r) {
            for (auto& column : sorted)
                rows[r].push_back(r < column.size() ? column[r] : "1");
        }
        return rows;
    };
    auto widest = [&](const std::vector<Strings>& order) {
        std::array<double, 5> wide {};
        auto widen = [&](const Strings& texts) {
            double sum = 0;
            for (size_t i = 0; i < texts.size(); ++i) {
                wide[i] = std::max(wide[i], engine(texts[i]) + 25);
                sum += wide[i];
            }
            for (size_t i = 0; sum < 320 - 95 && i < texts.size(); ++i)
                wide[i] = std::max(wide[i], (320.0 - 95) / texts.size());
        };
        widen(titles);
        for (auto& row : order)
            widen(row);
        return wide;
    };
    auto reversed = rowsOf(0);
    std::reverse(reversed.begin(), reversed.end());
    for (auto& order : { rowsOf(0), reversed, rowsOf(1), rowsOf(-1) }) {
        GridScene scene;
        scene.fill(titles, order);
        auto expected = widest(order);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(scene.grid->wide(i), expected[static_cast<size_t>(i)]) << "column " << i << ", first row " << order[0][i];
    }
}

// A load keeps its rows' texts end to end and lets rows with the very same colours share one list: each
// row must still show its own texts and the colours it was given, also when a screen reuses one colour
// list and changes it between rows, or passes colours that differ by less than the eye can see.
TEST(RMQTTableView, EveryRowKeepsItsOwnTextsAndColours)
{
    GridScene scene;
    auto& grid = *scene.grid;
    grid.setM_flagForGudong(3);
    grid.setMyTableFirstColType(1);
    const UIColor red = UIColor::rgb255(228, 27, 0), green = UIColor::rgb255(30, 160, 60);
    const UIColor nearlyRed = UIColor::colorWithRed(red.red() + 1e-12, red.green(), red.blue());
    const int n = 600;
    auto itemOf = [](int r, int c) {
        // Short and long texts (past what a string keeps inline), Chinese, and empty ones.
        switch ((r + c) % 4) {
        case 0:
            return std::to_string(r) + "." + std::to_string(c);
        case 1:
            return "第" + std::to_string(r) + "行的第" + std::to_string(c) + "列，一段较长的文字";
        case 2:
            return std::string();
        default:
            return std::string(static_cast<size_t>(1 + r % 20), static_cast<char>('a' + c));
        }
    };
    auto coloursOf = [&](int r) {
        std::vector<UIColor> colours { r % 3 == 0 ? red : r % 3 == 1 ? green : nearlyRed, r % 5 ? green : red, red };
        if (r % 7 == 0)
            colours.push_back(green); // longer than the row's items
        return colours;
    };
    grid.RemoveAllContents();
    grid.appendTopTitles({ "A", "B", "C" });
    std::vector<UIColor> reused;
    for (int r = 0; r < n; ++r) {
        // Like a screen that fills one list again for every row.
        reused = coloursOf(r);
        grid.appendRowItems({ itemOf(r, 0), itemOf(r, 1), itemOf(r, 2) }, 1, r % 2 ? "账户" + std::to_string(r) : "", "A" + std::to_string(r),
            reused);
    }
    grid.SetcolumnArrayWidth();
    grid.setappendTopTitles({ "A", "B", "C" });
    grid.loadData();
    ASSERT_EQ(grid.rows(), n);
    auto exactly = [](const UIColor& a, const UIColor& b) {
        return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue() && a.alpha() == b.alpha();
    };
    for (int r = 0; r < n; ++r) {
        auto colours = coloursOf(r);
        for (int c = 0; c < 3; ++c) {
            auto look = grid.cellLook(r, c);
            ASSERT_TRUE(look);
            EXPECT_EQ(look->text, itemOf(r, c)) << "row " << r << ", column " << c;
            EXPECT_TRUE(exactly(look->textColor, colours[static_cast<size_t>(c)])) << "row " << r << ", column " << c;
        }
        EXPECT_EQ(grid.firstColumnTexts(r), Strings { (r % 2 ? "账户" + std::to_string(r) : "") + "A" + std::to_string(r) }) << r;
        auto nameColour = grid.firstColumnTextColor(r);
        ASSERT_TRUE(nameColour) << r;
        EXPECT_TRUE(exactly(*nameColour, colours[1])) << r;
    }
    // What a row shows on screen is what its model says.
    auto views = grid.showRow(n - 3);
    ASSERT_EQ(views.labels.size(), 3u);
    EXPECT_EQ(views.labels[1]->text(), itemOf(n - 3, 1));
    EXPECT_TRUE(exactly(views.labels[0]->textColor(), coloursOf(n - 3)[0]));

    // Rows without colours, one after the other, show the plain look.
    grid.RemoveAllContents();
    grid.appendTopTitles({ "A" });
    for (const char* item : { "1", "2", "3" })
        grid.appendRowItems({ item }, 1, "", "", {});
    grid.SetcolumnArrayWidth();
    grid.setappendTopTitles({ "A" });
    grid.loadData();
    for (int r = 0; r < 3; ++r) {
        auto look = grid.cellLook(r, 0);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->text, std::to_string(r + 1));
        EXPECT_TRUE(exactly(look->textColor, UIColor::blackColor())) << r;
    }
}

TEST(RMQTTableView, RowsArePlacedColumnByColumnWithTheirWidths)
{
    GridScene scene;
    scene.fill({ "最新", "涨跌幅", "成交量" }, { { "10.35", "+2.35%", "1200" }, { "9.80", "-1.08%", "3300" } });
    auto& grid = *scene.grid;
    ASSERT_EQ(grid.rows(), 2);
    ASSERT_EQ(grid.contents().size(), 3u);
    double w0 = grid.columnArrayWidth()[0], w1 = grid.columnArrayWidth()[1];
    auto label = grid.contents()[2][1];
    EXPECT_EQ(label->text(), "3300");
    EXPECT_EQ(label->superview(), grid.bodyCells()[1].get());
    EXPECT_NEAR(label->frame().origin.x, int(int(w0) + w1) + 2, 0.001);
    EXPECT_EQ(grid.contents()[1][0]->frame().origin.y, 7) << "data column 1 is taller";
    EXPECT_EQ(grid.contents()[0][0]->frame().origin.y, 10);
    EXPECT_EQ(grid.bodyCells()[1]->frame().origin.y, 55);
    EXPECT_NEAR(grid.bodyCells()[1]->frame().size.width, int(int(w0) + w1) + grid.columnArrayWidth()[2], 0.001);
    EXPECT_EQ(grid.bodyShadowCells()[1]->frame(), grid.bodyCells()[1]->frame());
    EXPECT_EQ(grid.contentView()->contentSize().height, 110);
    auto name = std::dynamic_pointer_cast<RMQTFirstColCellOfDouble>(grid.stockNameAndCodeArray()[1]);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->lblStockCode()->text(), "600001");
    EXPECT_TRUE(sameColor(name->backgroundColor(), UIColor::rgb255(238, 238, 238))) << "odd rows are grey";
}

// A title "参考盈亏" or "成交价格" shows its column with two decimals, on the first load already and only
// in the column that carries the title in this load.
TEST(RMQTTableView, TwoDecimalColumns)
{
    struct Case {
        Strings titles;
        std::vector<Strings> rows;
        std::vector<Strings> expectedColumns;
    };
    std::vector<Case> cases {
        { { "名称", "数量", "参考盈亏" }, { { "平安", "12.345", "12.345" }, { "万科", "7", "7" } },
            { { "平安", "万科" }, { "12.345", "7" }, { "12.35", "7.00" } } },
        { { "成交价格", "数量", "代码" }, { { "9.5", "100", "600000" }, { "-0.126", "200", "000001" } },
            { { "9.50", "-0.13" }, { "100", "200" }, { "600000", "000001" } } },
    };
    GridScene scene;
    for (auto& c : cases) {
        // One grid, reloaded: the second load's codes must not take the first load's decimals.
        scene.fill(c.titles, c.rows);
        for (size_t col = 0; col < c.expectedColumns.size(); ++col) {
            for (size_t row = 0; row < c.rows.size(); ++row)
                EXPECT_EQ(scene.grid->contents()[col][row]->text(), c.expectedColumns[col][row]) << "column " << col << " row " << row;
        }
    }
}

// A row with fewer items than the first shows empty cells for the missing ones; extra items of a longer
// row are not shown. Every column keeps one label per row.
TEST(RMQTTableView, RowsShorterOrLongerThanTheFirst)
{
    GridScene scene;
    scene.fill({ "A", "B", "C", "D" }, { { "1", "2", "3", "4" }, { "5", "6" }, {}, { "7", "8", "9", "10", "11" } });
    auto& grid = *scene.grid;
    ASSERT_EQ(grid.rows(), 4);
    ASSERT_EQ(grid.contents().size(), 4u);
    for (auto& column : grid.contents())
        ASSERT_EQ(column.size(), 4u);
    EXPECT_EQ(grid.contents()[1][1]->text(), "6");
    EXPECT_EQ(grid.contents()[2][1]->text(), "");
    EXPECT_EQ(grid.contents()[3][2]->text(), "");
    EXPECT_EQ(grid.contents()[3][3]->text(), "10");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid.contents()[3][row]->superview(), grid.bodyCells()[row].get());
    EXPECT_EQ(scene.harness.findLabel("11"), nullptr);

    // Laying the same fill out again replaces the row views rather than piling them up.
    grid.loadData();
    EXPECT_EQ(grid.rowTitleCells().size(), 4u);
    EXPECT_EQ(grid.dataTableView()->subviews().size(), 12u);
    EXPECT_EQ(grid.contents()[3][3]->superview(), grid.bodyCells()[3].get());
    ASSERT_FALSE(scene.harness.screenshot("grid-ragged-rows").empty());
}

TEST(RMQTTableView, SingleSelectionMovesTheHighlightButKeepsTheMarks)
{
    GridScene scene;
    scene.fillRows(8);
    auto& grid = *scene.grid;
    ASSERT_TRUE(scene.harness.tap(*grid.bodyShadowCells()[2]));
    ASSERT_TRUE(scene.harness.tap(*grid.rowTitleCells()[5]));
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 2, 5 }));
    EXPECT_TRUE(sameColor(grid.bodyCells()[5]->backgroundColor(), grid.selectedColor()));
    EXPECT_TRUE(sameColor(grid.bodyCells()[2]->backgroundColor(), UIColor::whiteColor()));
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 2, 5 }));
    EXPECT_EQ(grid.selectIndex(), 5);

    // Highlighting by program checks its index.
    grid.setRowToHighligntWithIndex(8);
    grid.setRowToHighligntWithIndex(-1);
    grid.setRowToNormalWithIndex(2);
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 5 }));

    // With the colour switch, a tap in the first column leaves the body cell's colour alone.
    grid.flagOfSelectedColorChanged();
    ASSERT_TRUE(scene.harness.tap(*grid.rowTitleCells()[1]));
    EXPECT_TRUE(sameColor(grid.bodyCells()[1]->backgroundColor(), UIColor::whiteColor()));
    EXPECT_TRUE(grid.bodyCells()[1]->bSelected());
}

TEST(RMQTTableView, MultipleChoiceTogglesTheMarkAndTheCheckBox)
{
    GridScene scene;
    scene.grid->setMyTableFirstColType(1);
    scene.grid->setBSurportMultiChoice(true);
    scene.grid->setTitleNameBackgroundImage("", UIEdgeInsetsMake(0, 0, 0, 0), std::nullopt);
    scene.fill({ "A", "B" }, { { "1", "2" }, { "3", "4" }, { "5", "6" }, { "7", "8" } });
    auto& grid = *scene.grid;
    auto check = [&](int row) { return imageName(std::dynamic_pointer_cast<RMQTFirstColCellOfSingle>(grid.stockNameAndCodeArray()[row])->backgroundImage()); };
    EXPECT_EQ(check(3), "search_list_unchecked2");

    ASSERT_TRUE(scene.harness.tap(*grid.bodyShadowCells()[3]));
    ASSERT_TRUE(scene.harness.tap(*grid.bodyShadowCells()[1]));
    EXPECT_EQ(check(3), "search_list_checked2");
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 1, 3 }));
    ASSERT_TRUE(scene.harness.tap(*grid.bodyShadowCells()[3]));
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 1 }));
    EXPECT_TRUE(sameColor(grid.bodyCells()[3]->backgroundColor(), UIColor::whiteColor()));
    EXPECT_EQ(check(3), "search_list_unchecked2");
    EXPECT_TRUE(sameColor(grid.bodyCells()[1]->backgroundColor(), grid.selectedColor()));

    // All rows but the one left out for the collection screen.
    grid.setM_table_flag_for_collection(1);
    grid.setM_row_for_main_collection(0);
    grid.setAllRowToHightligt();
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(check(2), "search_list_checked2");
}

TEST(RMQTTableView, FirstColumnCheckBoxesAndTexts)
{
    GridScene scene;
    scene.grid->setMyTableFirstColType(1);
    scene.grid->setTitleNameBackgroundImage("", UIEdgeInsetsMake(0, 0, 0, 0), std::nullopt);
    scene.grid->RemoveAllContents();
    scene.grid->appendTopTitles({ "A" });
    scene.grid->appendRowItems({ "1" }, 1, "0", "", { UIColor::blackColor() });
    scene.grid->appendRowItems({ "2" }, 1, "1", "", { UIColor::blackColor() });
    scene.grid->appendRowItems({ "3" }, 1, "账户", "A1", { UIColor::blackColor() });
    scene.grid->SetcolumnArrayWidth();
    scene.grid->setappendTopTitles({ "A" });
    scene.grid->loadData();
    auto cell = [&](int row) { return std::dynamic_pointer_cast<RMQTFirstColCellOfSingle>(scene.grid->stockNameAndCodeArray()[row]); };
    EXPECT_EQ(cell(0)->lblStockName()->text(), "");
    EXPECT_EQ(cell(0)->tag(), 2000);
    EXPECT_EQ(imageName(cell(0)->backgroundImage()), "search_list_unable2");
    EXPECT_EQ(cell(1)->lblStockName()->text(), "");
    EXPECT_EQ(cell(1)->tag(), 1000);
    EXPECT_EQ(cell(2)->lblStockName()->text(), "账户A1");
    EXPECT_EQ(cell(2)->backgroundImage()->frame(), CGRectMake(35, 15, 25, 25));

    // A row that cannot be chosen keeps its picture when tapped.
    ASSERT_TRUE(scene.harness.tap(*scene.grid->bodyShadowCells()[0]));
    EXPECT_EQ(imageName(cell(0)->backgroundImage()), "search_list_unable2");
}

TEST(RMQTTableView, VetoModeAsksTheScreenFirst)
{
    GridScene scene;
    scene.fillRows(6);
    auto& grid = *scene.grid;
    grid.setEmChooseType(1);
    scene.recorder->veto = true;
    scene.recorder->vetoedRow = 4;

    ASSERT_TRUE(scene.harness.tap(*grid.bodyShadowCells()[4]));
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 4 })) << "a refused row is reported once";
    EXPECT_FALSE(grid.bodyCells()[4]->bSelected());

    scene.recorder->clicks.clear();
    ASSERT_TRUE(scene.harness.tap(*grid.rowTitleCells()[2]));
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 2, 2 })) << "an allowed row: before and after marking";
    EXPECT_TRUE(grid.bodyCells()[2]->bSelected());
}

TEST(RMQTTableView, SortSequenceAndArrow)
{
    GridScene scene;
    scene.fillRows(3, 6);
    auto& grid = *scene.grid;
    auto title = [&](int tag) { return grid.topTitlesArray()[tag - 1]; };
    auto press = [&](int tag) {
        auto button = tag == 10 ? std::dynamic_pointer_cast<UIButton>(grid.topLeftTitleLabel()->subviews().at(0)) : title(tag)->btnTitleName();
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    };
    ASSERT_TRUE(scene.harness.tap(*title(3)));
    grid.SetSortedTitle(3);
    EXPECT_EQ(imageName(title(3)->ivStatus()), "order_arrow_down");
    press(3);
    grid.SetSortedTitle(3);
    EXPECT_EQ(imageName(title(3)->ivStatus()), "order_arrow_up");
    press(3);
    press(5);
    grid.SetSortedTitle(5);
    EXPECT_EQ(imageName(title(3)->ivStatus()), "order_arrow_unordered");
    EXPECT_EQ(imageName(title(5)->ivStatus()), "order_arrow_down");
    press(10);
    grid.SetSortedTitle(10);
    press(10);
    std::vector<std::pair<int, bool>> expected { { 3, true }, { 3, false }, { 3, true }, { 5, true }, { 10, true }, { 10, false } };
    EXPECT_EQ(scene.recorder->sorts, expected);
    EXPECT_EQ(grid.lastSelectedButtonTag(), 10);

    // A tag beyond the titles moves no arrow.
    grid.SetSortedTitle(7);
    EXPECT_EQ(imageName(title(5)->ivStatus()), "order_arrow_down");
    EXPECT_EQ(grid.lastSelectedButtonTag(), 10);
}

TEST(RMQTTableView, TitleCellArrowAndCornerFont)
{
    RMQTTitleCell cell(CGRectMake(0, 0, 100, 36));
    cell.showArrow(true);
    EXPECT_EQ(cell.lblTitleName()->frame().size.width, 79);
    cell.showArrow(false);
    EXPECT_EQ(cell.lblTitleName()->frame().size.width, 100);
    EXPECT_TRUE(cell.ivStatus()->isHidden());

    GridScene scene;
    scene.fill({ "A" }, { { "1" } }, "基金公司代码");
    auto corner = std::dynamic_pointer_cast<UIButton>(scene.grid->topLeftTitleLabel()->subviews().at(0));
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->titleLabel()->font().pointSize(), 15);
    EXPECT_EQ(corner->tag(), 10);
}

// Titles without arrows are centred unless the screen keeps their right alignment; account lists (looks 1
// and 4) centre every title; look 3 colours single-text names like data column 1.
TEST(RMQTTableView, TitleAlignmentAndLooks)
{
    struct Case {
        int allTitleAlignment;
        bool centre;
        int look;
        NSTextAlignment expected;
    };
    std::vector<Case> cases {
        { 0, false, 0, NSTextAlignmentCenter },
        { 1, false, 0, NSTextAlignmentRight },
        { 1, true, 0, NSTextAlignmentCenter },
        { 1, false, 4, NSTextAlignmentCenter },
        { 1, false, 1, NSTextAlignmentCenter },
    };
    for (auto& c : cases) {
        GridScene scene;
        scene.grid->showTitleArrow(false);
        scene.grid->setM_flagForAllTitleAliment(c.allTitleAlignment);
        scene.grid->setTileAligmentCenter(c.centre);
        scene.grid->setM_flagForGudong(c.look);
        scene.fill({ "股东账号", "B" }, { { "1", "2" } });
        EXPECT_EQ(scene.grid->topTitlesArray()[0]->lblTitleName()->textAlignment(), c.expected)
            << c.allTitleAlignment << " " << c.centre << " " << c.look;
        EXPECT_EQ(scene.grid->topTitlesArray()[0]->lblTitleName()->text(), "股东账号");
    }
    GridScene scene;
    scene.grid->setHoskarnModify();
    scene.grid->setMyTableFirstColType(1);
    scene.grid->setM_flagForGudong(3);
    scene.grid->RemoveAllContents();
    scene.grid->appendTopTitles({ "股东账号", "B" });
    scene.grid->appendRowItems({ "1", "2" }, 1, "A123", "", { UIColor::blackColor(), UIColor::rgb255(228, 27, 0) });
    scene.grid->SetcolumnArrayWidth();
    scene.grid->setappendTopTitles({ "股东账号", "B" });
    scene.grid->loadData();
    EXPECT_EQ(scene.grid->topTitlesArray()[0]->lblTitleName()->text(), "理财账号");
    auto name = std::dynamic_pointer_cast<RMQTFirstColCellOfSingle>(scene.grid->stockNameAndCodeArray()[0]);
    EXPECT_EQ(name->lblStockName()->textColor(), UIColor::rgb255(228, 27, 0));
}

// 20 rows of 55 in a 400-point rows view, scrolled to the bottom (offset 700): a release more than 80 past
// either end asks for a page; exactly 80 does not. The finger drags in two steps so that the content,
// rubber-banding at half the finger's pace past the edge, comes to an exact offset.
TEST(RMQTTableView, DragPagingThresholds)
{
    struct Case {
        double start;
        double fingerDy;
        double releasedAt;
        std::vector<std::string> pages;
    };
    std::vector<Case> cases {
        { 700, -324, 781, { "down" } },
        { 700, -320, 780, {} },
        { 0, 324, -81, { "up" } },
        { 0, 320, -80, {} },
    };
    for (auto& c : cases) {
        GridScene scene;
        scene.grid->resetFinancing();
        scene.fillRows(20);
        auto& rows = *scene.grid->contentView();
        rows.setContentOffset(CGPointMake(0, c.start));
        struct Probe : UIScrollViewDelegate { };
        double releasedAt = 0;
        auto recorder = scene.recorder;
        // Read the offset as the finger lifts, through the grid's own report.
        struct Spy : Recorder {
            double* at;
            void tableViewscrollViewDidEndDragging(UIScrollView& s, bool d) override
            {
                *at = s.contentOffset().y;
                Recorder::tableViewscrollViewDidEndDragging(s, d);
            }
        };
        auto spy = std::make_shared<Spy>();
        spy->at = &releasedAt;
        scene.grid->setDelegate(spy);
        scene.harness.dragBy(*scene.grid->showRow(c.start > 0 ? 15 : 2).bodyShadow, 0, c.fingerDy, false, 2);
        EXPECT_DOUBLE_EQ(releasedAt, c.releasedAt);
        EXPECT_EQ(spy->pages, c.pages) << "released at " << c.releasedAt;
        EXPECT_EQ(spy->draggingAtRelease, 1);
        EXPECT_EQ(g_gridContentDragging, 0) << "back at rest";
        EXPECT_EQ(g_gridContentRestOffsetY, int(c.start));
        EXPECT_EQ(scene.grid->bNewPage(), !c.pages.empty());
        EXPECT_TRUE(spy->clicks.empty()) << "a drag is not a tap";
    }
}

TEST(RMQTTableView, ShortRowsCanAskForBothPagesOnOneRelease)
{
    GridScene scene;
    scene.grid->resetFinancing();
    scene.fillRows(3); // 165 high in a 400-point view
    auto& rows = *scene.grid->contentView();
    rows.setContentOffset(CGPointMake(0, -100));
    scene.grid->scrollViewDidEndDragging(rows, true);
    EXPECT_EQ(scene.recorder->pages, (std::vector<std::string> { "down", "up" }));
    scene.recorder->pages.clear();
    rows.setContentOffset(CGPointMake(0, -160));
    scene.grid->scrollViewDidEndDragging(rows, true);
    EXPECT_EQ(scene.recorder->pages, (std::vector<std::string> { "up" }));
}

TEST(RMQTTableView, APageRequestShowsTheNextLoadFromTheTopAndKeepsTheSidewaysPosition)
{
    GridScene scene;
    scene.grid->resetFinancing();
    scene.fillRows(20, 8);
    auto& grid = *scene.grid;
    scene.harness.dragFrom(CGPointMake(200, 250), -150, 0, false);
    double sideways = grid.dataTableView()->contentOffset().x;
    ASSERT_GT(sideways, 50);
    EXPECT_EQ(grid.topTitleView()->contentOffset().x, sideways) << "the titles follow the data columns";
    EXPECT_EQ(grid.flagForPianYi(), sideways);

    // A release of the rows that asks for no page saves the sideways position for the next load.
    scene.harness.dragFrom(CGPointMake(200, 400), 0, -300, false);
    EXPECT_EQ(grid.prePosition().x, sideways);
    grid.contentView()->setContentOffset(CGPointMake(0, 700));
    scene.harness.dragFrom(CGPointMake(200, 400), 0, -400, false, 2);
    ASSERT_EQ(scene.recorder->pages, (std::vector<std::string> { "down" }));
    scene.fillRows(20, 8);
    EXPECT_EQ(grid.contentView()->contentOffset().y, 0);
    EXPECT_EQ(grid.dataTableView()->contentOffset().x, sideways);
    EXPECT_FALSE(grid.bNewPage());

    // A sort keeps the sideways position too; the titles follow when dragged themselves.
    scene.harness.dragBy(*grid.topTitleView(), 60, 0, false);
    EXPECT_EQ(grid.dataTableView()->contentOffset().x, grid.topTitleView()->contentOffset().x);
    grid.topTitlesArray()[0]->btnTitleName()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    double kept = grid.dataTableView()->contentOffset().x;
    scene.fillRows(20, 8);
    EXPECT_EQ(grid.dataTableView()->contentOffset().x, kept);
}

// A reload that is not a page step leaves the rows where the user scrolled them, within the new content.
TEST(RMQTTableView, AReloadKeepsTheRowsWhereTheyWere)
{
    GridScene scene;
    scene.fillRows(20);
    auto& rows = *scene.grid->contentView();
    rows.setContentOffset(CGPointMake(0, 300));
    scene.fillRows(20);
    EXPECT_EQ(rows.contentOffset().y, 300);
    EXPECT_EQ(scene.grid->firstShownRow(), 5 - RMQTTableView::kRowsMargin);
    scene.fillRows(8); // 440 high in a 400-point view
    EXPECT_EQ(rows.contentOffset().y, 40);
    EXPECT_EQ(scene.grid->showRow(7).labels.at(0)->text(), "70.5");
}

// A reload keeps the columns where the finger moved them sideways, within the new columns; a new query
// that scrolls them back first starts at the left.
TEST(RMQTTableView, AReloadKeepsTheColumnsWhereTheyWere)
{
    GridScene scene;
    scene.fillRows(20, 8);
    auto& grid = *scene.grid;
    scene.harness.dragFrom(CGPointMake(200, 250), -150, 0, false);
    double sideways = grid.dataTableView()->contentOffset().x;
    ASSERT_GT(sideways, 50);
    EXPECT_EQ(grid.prePosition().x, 0) << "nothing saved the place";
    scene.fillRows(20, 8);
    EXPECT_EQ(grid.dataTableView()->contentOffset().x, sideways);
    EXPECT_EQ(grid.topTitleView()->contentOffset().x, sideways);
    // Fewer columns than the offset shows: the last columns at the right edge.
    scene.fillRows(20, 4);
    double right = grid.dataTableView()->maximumContentOffset().x;
    ASSERT_LT(right, sideways);
    EXPECT_EQ(grid.dataTableView()->contentOffset().x, right);
    EXPECT_EQ(grid.topTitleView()->contentOffset().x, right);
    scene.fillRows(20, 8);
    grid.restoreSlidePoint();
    scene.fillRows(20, 8);
    EXPECT_EQ(grid.dataTableView()->contentOffset().x, 0);
    EXPECT_EQ(grid.topTitleView()->contentOffset().x, 0);
}

// Screens put the columns back where the user left them after each load (resetDataTableViewOfset): the
// place is the same whether the titles or the data columns were dragged, the titles go along, the place
// fits the columns there are now, and columns under a finger stay under it.
TEST(RMQTTableView, TheSidewaysPlaceComesBackWithTheTitlesWhicheverWasDragged)
{
    GridScene scene;
    scene.fillRows(20, 8);
    auto& grid = *scene.grid;
    auto& titles = *grid.topTitleView();
    auto& columns = *grid.dataTableView();
    auto reloadAsAScreenDoes = [&](int columnCount) {
        scene.fillRows(20, columnCount);
        grid.resetDataTableViewOfset();
    };

    scene.harness.dragBy(titles, -160, 0, false);
    const double dragged = titles.contentOffset().x;
    ASSERT_GT(dragged, 100);
    EXPECT_EQ(columns.contentOffset().x, dragged) << "the columns follow the titles";
    EXPECT_EQ(grid.flagForPianYi(), dragged);
    reloadAsAScreenDoes(8);
    EXPECT_EQ(columns.contentOffset().x, dragged);
    EXPECT_EQ(titles.contentOffset().x, dragged);

    // Then the data columns dragged back a little: the titles follow and the new place is kept.
    scene.harness.dragFrom(CGPointMake(200, 250), 60, 0, false);
    const double back = columns.contentOffset().x;
    ASSERT_LT(back, dragged);
    reloadAsAScreenDoes(8);
    EXPECT_EQ(columns.contentOffset().x, back);
    EXPECT_EQ(titles.contentOffset().x, back);

    // Far right, then fewer columns: both at the last columns' right edge.
    scene.harness.dragFrom(CGPointMake(200, 250), -600, 0, false);
    reloadAsAScreenDoes(4);
    const double right = columns.maximumContentOffset().x;
    EXPECT_EQ(columns.contentOffset().x, right);
    EXPECT_EQ(titles.contentOffset().x, right);

    // A finger holding the columns while the list reloads keeps them where it holds them.
    reloadAsAScreenDoes(8);
    auto& app = UIApplication::sharedApplication();
    constexpr int kHolder = 93;
    ASSERT_TRUE(app.sendTouch(kHolder, UITouchPhase::Began, CGPointMake(150, 250)));
    for (int step = 1; step <= 8; ++step) {
        scene.harness.wait(0.016);
        app.sendTouch(kHolder, UITouchPhase::Moved, CGPointMake(150 + 15 * step, 250));
    }
    ASSERT_TRUE(columns.isDragging());
    const double held = columns.contentOffset().x;
    reloadAsAScreenDoes(8);
    EXPECT_EQ(columns.contentOffset().x, held);
    EXPECT_EQ(titles.contentOffset().x, held);
    app.sendTouch(kHolder, UITouchPhase::Ended, CGPointMake(150 + 15 * 8, 250));
    scene.harness.wait(3);
}

// A page step, a new order or a new query shows the next load's rows from the top; a new query also
// shows the columns from the left, the others keep them sideways. Only the next load: the one after
// keeps the rows where they are again.
TEST(RMQTTableView, PageStepsAndNewQueriesStartAtTheTop)
{
    for (bool newQuery : { false, true }) {
        SCOPED_TRACE(newQuery ? "new query" : "page step");
        GridScene scene;
        scene.fillRows(20, 8);
        auto& grid = *scene.grid;
        auto& rows = *grid.contentView();
        scene.harness.dragFrom(CGPointMake(200, 250), -150, 0, false);
        const double sideways = grid.dataTableView()->contentOffset().x;
        ASSERT_GT(sideways, 50);
        rows.setContentOffset(CGPointMake(0, 300));
        if (newQuery)
            grid.startNewQuery();
        else
            grid.startNextLoadAtTop();
        scene.fillRows(20, 8);
        EXPECT_EQ(rows.contentOffset().y, 0);
        EXPECT_EQ(grid.dataTableView()->contentOffset().x, newQuery ? 0 : sideways);
        EXPECT_EQ(grid.topTitleView()->contentOffset().x, newQuery ? 0 : sideways);
        rows.setContentOffset(CGPointMake(0, 300));
        scene.fillRows(20, 8);
        EXPECT_EQ(rows.contentOffset().y, 300);
    }
}

// Watch-list rows can always be pulled; dragged up or thrown and let go, a list shorter than its view rests
// at its top, a longer one within its rows.
TEST(RMQTTableView, WatchListRowsCanAlwaysBePulledAndRestWithinTheirRows)
{
    for (auto [rows, height] : std::vector<std::pair<int, double>> { { 2, 110 }, { 10, 550 } }) {
        GridScene scene;
        scene.grid->setFlagForZiXuan();
        scene.fillRows(rows);
        auto& content = *scene.grid->contentView();
        EXPECT_EQ(content.contentSize().height, height) << rows << " rows";
        EXPECT_TRUE(content.canScrollVertically()) << rows << " rows";
        const double last = std::max(0.0, height - content.bounds().size.height);
        for (bool fling : { false, true }) {
            content.setContentOffset(CGPointZero);
            scene.harness.dragBy(content, 0, -200, fling);
            EXPECT_EQ(content.contentOffset().y, last) << rows << " rows, fling " << fling;
            scene.harness.dragBy(content, 0, 60, fling);
            EXPECT_GE(content.contentOffset().y, 0) << rows << " rows, fling " << fling;
            EXPECT_LE(content.contentOffset().y, last) << rows << " rows, fling " << fling;
        }
    }
}

// Ten columns and forty rows, scrolled sideways and down by a finger, rendered for a look.
TEST(RMQTTableView, ScreenshotsOfAWideLongGridScrolledBothWays)
{
    GridScene scene;
    Strings titles { "最新", "涨跌幅", "涨跌", "成交量", "成交额", "最高", "最低", "今开", "昨收", "换手率" };
    std::vector<Strings> rows;
    for (int r = 0; r < 40; ++r) {
        double price = 10 + r * 0.37;
        char buf[10][32];
        std::snprintf(buf[0], 32, "%.2f", price);
        std::snprintf(buf[1], 32, "%+.2f%%", (r % 7 - 3) * 1.13);
        std::snprintf(buf[2], 32, "%+.2f", (r % 7 - 3) * 0.11);
        std::snprintf(buf[3], 32, "%d", 12000 + r * 731);
        std::snprintf(buf[4], 32, "%.1f万", 350.5 + r * 17.3);
        std::snprintf(buf[5], 32, "%.2f", price * 1.02);
        std::snprintf(buf[6], 32, "%.2f", price * 0.98);
        std::snprintf(buf[7], 32, "%.2f", price * 1.001);
        std::snprintf(buf[8], 32, "%.2f", price - 0.05);
        std::snprintf(buf[9], 32, "%.2f%%", 0.5 + r * 0.07);
        Strings items(buf, buf + 10);
        rows.push_back(items);
    }
    scene.grid->RemoveAllContents();
    scene.grid->appendTopTitles(titles);
    const char* names[] = { "浦发银行", "中国平安保险集团", "万科A", "贵州茅台", "招商银行" };
    for (int r = 0; r < 40; ++r) {
        UIColor c = r % 7 > 3 ? UIColor::rgb255(228, 27, 0) : (r % 7 < 3 ? UIColor::rgb255(30, 160, 60) : UIColor::rgb255(51, 51, 51));
        scene.grid->appendRowItems(rows[r], r % 9 == 4 ? 6 : (r % 11 == 5 ? 3 : 1), names[r % 5], std::to_string(600000 + r * 7),
            std::vector<UIColor>(10, c));
    }
    scene.grid->setTitleName("名称");
    scene.grid->SetcolumnArrayWidth();
    scene.grid->setappendTopTitles(titles);
    scene.grid->SetSortedTitle(2);
    scene.grid->loadData();
    scene.harness.runUntilIdle();
    ASSERT_TRUE(scene.harness.tapAt(CGPointMake(200, 20 + 36 + 55 + 27)));
    ASSERT_FALSE(scene.harness.screenshot("grid-10x40-top-left").empty());

    scene.harness.dragFrom(CGPointMake(250, 300), -260, 0, false);
    scene.harness.dragFrom(CGPointMake(200, 450), 0, -900);
    auto& grid = *scene.grid;
    EXPECT_GT(grid.dataTableView()->contentOffset().x, 200);
    EXPECT_EQ(grid.topTitleView()->contentOffset().x, grid.dataTableView()->contentOffset().x);
    EXPECT_GT(grid.contentView()->contentOffset().y, 300);
    EXPECT_EQ(g_gridContentRestOffsetY, int(grid.contentView()->contentOffset().y));
    ASSERT_FALSE(scene.harness.screenshot("grid-10x40-scrolled").empty());
}

// A grid beside a neighbour: its titles scrolled sideways, by the columns or by themselves, stay inside
// the grid, so the neighbour at its left shows just what it showed before.
TEST(RMQTTableView, TitlesScrolledSidewaysNeverDrawOverTheGridsNeighbour)
{
    GridScene scene(CGRectMake(120, 20, 200, 436));
    scene.fillRows(20, 8);
    auto& grid = *scene.grid;
    auto& titles = *grid.topTitleView();
    // The neighbour's pixels at the title row's height.
    auto neighbour = [] {
        auto shot = HeadlessHost::renderScreen();
        std::vector<RGBA8> band;
        for (int y = 20 * 2; y < (20 + 36) * 2; ++y)
            for (int x = 0; x < 120 * 2; ++x)
                band.push_back(shot->pixel(x, y));
        return band;
    };
    const auto before = neighbour();
    ASSERT_EQ(before.front(), (RGBA8 { 255, 255, 255, 255 }));

    scene.harness.dragFrom(CGPointMake(280, 250), -500, 0, false);
    ASSERT_GT(titles.contentOffset().x, 300) << "the titles follow the columns";
    EXPECT_TRUE(neighbour() == before) << "titles scrolled with the columns draw beside the grid";

    scene.harness.dragBy(titles, 200, 0, false);
    scene.harness.dragBy(titles, -120, 0, false);
    ASSERT_GT(titles.contentOffset().x, 150);
    EXPECT_TRUE(neighbour() == before) << "titles dragged themselves draw beside the grid";
}

} // namespace

// Long grids keep views only for the rows on screen; the views of a row that scrolls away show the row
// that comes in, with its texts, colours, marks and taps.
namespace {

// n rows of three columns; even rows are green and full, odd rows red and one item short, so a
// recycled label shows any left-over text or colour of its earlier row.
void fillMixedRows(GridScene& scene, int n)
{
    Strings titles { "最新", "成交价格", "涨幅" };
    std::vector<Strings> rows;
    for (int r = 0; r < n; ++r) {
        if (r % 2)
            rows.push_back({ std::to_string(r) + ".5", std::to_string(r) + ".125" });
        else
            rows.push_back({ std::to_string(r) + ".5", std::to_string(r) + ".125", "+" + std::to_string(r) + "%" });
    }
    scene.fill(titles, rows);
}

// What row r of fillMixedRows shows in column c (the price column with two decimals).
std::string mixedText(int r, int c)
{
    if (c == 0)
        return std::to_string(r) + ".5";
    if (c == 1) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", r + 0.125);
        return buffer;
    }
    return r % 2 ? "" : "+" + std::to_string(r) + "%";
}

// Every row on screen shows its own content at its own place.
void expectRowsOnScreenShowTheirContent(RMQTTableView& grid)
{
    ASSERT_FALSE(grid.rowTitleCells().empty());
    for (size_t i = 0; i < grid.bodyCells().size(); ++i) {
        int r = grid.firstShownRow() + static_cast<int>(i);
        EXPECT_EQ(grid.bodyCells()[i]->frame().origin.y, r * RMQTTableView::kRowHeight) << "row " << r;
        EXPECT_EQ(grid.rowTitleCells()[i]->frame().origin.y, r * RMQTTableView::kRowHeight) << "row " << r;
        auto name = std::dynamic_pointer_cast<RMQTFirstColCellOfDouble>(grid.stockNameAndCodeArray()[i]);
        ASSERT_TRUE(name);
        EXPECT_EQ(name->lblStockCode()->text(), std::to_string(600000 + r));
        EXPECT_TRUE(sameColor(name->backgroundColor(), r % 2 ? UIColor::rgb255(238, 238, 238) : UIColor::clearColor())) << "row " << r;
        for (int c = 0; c < 3; ++c) {
            auto& label = grid.contents()[size_t(c)][i];
            EXPECT_EQ(label->text(), mixedText(r, c)) << "row " << r << " column " << c;
            if (c < 2 || r % 2 == 0)
                EXPECT_EQ(label->textColor(), r % 2 ? UIColor::rgb255(228, 27, 0) : UIColor::rgb255(30, 160, 60)) << "row " << r;
            else
                EXPECT_EQ(label->textColor(), UIColor::blackColor()) << "a missing item has no colour, row " << r;
        }
    }
}

// The rows that have views: every row the rows view shows, and no more than kRowsMargin beyond each edge.
void expectViewsOnlyAroundTheRowsShown(RMQTTableView& grid)
{
    CGRect shown = grid.contentView()->bounds();
    int firstVisible = std::max(0, int(shown.origin.y / RMQTTableView::kRowHeight));
    int endVisible = std::min(grid.rows(), int(std::ceil(CGRectGetMaxY(shown) / RMQTTableView::kRowHeight)));
    int first = grid.firstShownRow(), end = first + int(grid.rowTitleCells().size());
    EXPECT_LE(first, firstVisible) << "a row on screen without views";
    EXPECT_GE(end, endVisible) << "a row on screen without views";
    EXPECT_GE(first, firstVisible - RMQTTableView::kRowsMargin);
    EXPECT_LE(end, endVisible + RMQTTableView::kRowsMargin);
    // Three views per row in the data columns: title shadow, body and body shadow.
    EXPECT_EQ(grid.dataTableView()->subviews().size(), size_t(end - first) * 3) << "views that left are not kept in the view tree";
}

TEST(RMQTTableView, OnlyTheRowsOnScreenAndAMarginHaveViews)
{
    GridScene scene;
    fillMixedRows(scene, 10000);
    auto& grid = *scene.grid;
    EXPECT_EQ(grid.rows(), 10000);
    EXPECT_EQ(grid.contentView()->contentSize().height, 10000 * 55);
    // 400 points of rows show rows 0 to 7 (the eighth in part), and the margin two more below.
    EXPECT_EQ(grid.firstShownRow(), 0);
    EXPECT_EQ(grid.rowTitleCells().size(), 8u + RMQTTableView::kRowsMargin);
    expectViewsOnlyAroundTheRowsShown(grid);
    EXPECT_EQ(scene.harness.findLabel("9999.5"), nullptr);
    expectRowsOnScreenShowTheirContent(grid);

    // Scrolled by a finger, set far away and to the end, the rows keep showing their own content.
    scene.harness.dragFrom(CGPointMake(200, 400), 0, -300, false);
    EXPECT_GT(grid.firstShownRow(), 0);
    expectViewsOnlyAroundTheRowsShown(grid);
    expectRowsOnScreenShowTheirContent(grid);
    for (double y : { 55.0 * 1500 + 20, 55.0 * 10000 - 400, 55.0 * 4321 + 54 }) {
        grid.contentView()->setContentOffset(CGPointMake(0, y));
        expectViewsOnlyAroundTheRowsShown(grid);
        expectRowsOnScreenShowTheirContent(grid);
    }
    grid.contentView()->setContentOffset(CGPointMake(0, 55 * 1500 + 20));
    EXPECT_TRUE(scene.harness.findLabel("1500.5"));
    EXPECT_EQ(scene.harness.findLabel("0.5"), nullptr);
    // The model answers for every row, whether or not it has views.
    EXPECT_EQ(grid.cellText(3, 1), mixedText(3, 1));
    EXPECT_EQ(grid.cellText(9999, 2), mixedText(9999, 2));
    EXPECT_EQ(grid.cellLook(9998, 0).value().textColor, UIColor::rgb255(30, 160, 60));
    EXPECT_EQ(grid.firstColumnTexts(9999), (Strings { "股票9999", "609999" }));
    EXPECT_FALSE(grid.cellLook(10000, 0)) << "no such row";
    EXPECT_FALSE(grid.cellLook(0, 3)) << "no such column";
}

TEST(RMQTTableView, ARowScrolledInReusesTheViewsOfARowThatLeft)
{
    GridScene scene;
    fillMixedRows(scene, 100);
    auto& grid = *scene.grid;
    auto before = grid.bodyCells();
    grid.contentView()->setContentOffset(CGPointMake(0, 55 * 3));
    // Rows 0-2 left and rows 8-10 came: the views of the rows that left show them.
    std::set<KAVResponse*> now;
    for (auto& body : grid.bodyCells())
        now.insert(body.get());
    for (auto& body : before)
        EXPECT_TRUE(now.count(body.get())) << "a body view was made anew instead of reused";
    expectRowsOnScreenShowTheirContent(grid);
}

// A tap on a view reports the row the view shows now; the marks of a tap stay with their row, not with
// the views that showed it.
TEST(RMQTTableView, TapsAndMarksFollowTheRowNotTheView)
{
    GridScene scene;
    fillMixedRows(scene, 300);
    auto& grid = *scene.grid;
    auto rowTwo = grid.showRow(2);
    ASSERT_TRUE(rowTwo.bodyShadow);
    ASSERT_TRUE(scene.harness.tap(*rowTwo.bodyShadow));
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 2 }));
    EXPECT_TRUE(sameColor(rowTwo.body->backgroundColor(), grid.selectedColor()));

    // Far down, the views that showed row 2 show another row: unmarked, and a tap on them is that row's.
    grid.contentView()->setContentOffset(CGPointMake(0, 55 * 200));
    ASSERT_NE(grid.firstShownRow(), 0);
    auto it = std::find(grid.bodyCells().begin(), grid.bodyCells().end(), rowTwo.body);
    ASSERT_NE(it, grid.bodyCells().end()) << "the views of row 2 are reused";
    int shownNow = grid.firstShownRow() + int(it - grid.bodyCells().begin());
    EXPECT_FALSE(rowTwo.body->bSelected());
    EXPECT_FALSE(rowTwo.title->bSelected());
    EXPECT_TRUE(sameColor(rowTwo.body->backgroundColor(), UIColor::whiteColor()));
    EXPECT_EQ(rowTwo.labels[0]->text(), mixedText(shownNow, 0));
    ASSERT_TRUE(scene.harness.tap(*rowTwo.title));
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 2, shownNow }));
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 2, shownNow }));

    // Marked by program while off screen, and back on screen: the single choice moved to row shownNow,
    // so row 2 keeps its mark but not its colour.
    grid.setRowToHighligntWithIndex(250);
    auto far = grid.showRow(250);
    ASSERT_TRUE(far.body);
    EXPECT_TRUE(far.body->bSelected());
    EXPECT_TRUE(sameColor(far.body->backgroundColor(), grid.selectedColor()));
    auto again = grid.showRow(2);
    ASSERT_TRUE(again.body);
    EXPECT_EQ(again.labels[0]->text(), "2.5");
    EXPECT_TRUE(again.body->bSelected());
    EXPECT_TRUE(sameColor(again.body->backgroundColor(), UIColor::whiteColor()));
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 2, shownNow, 250 }));
}

// A touch on the rows that moved is a swipe and opens nothing, however quick or short the move and
// whichever part of the row it lands on; a finger lifted where it landed is a tap, held or not.
TEST(RMQTTableView, ATouchThatMovedOpensNoRowWhateverItsSpeed)
{
    auto& app = UIApplication::sharedApplication();
    constexpr int kFinger = 94;
    struct Step {
        double wait; // clock seconds before the step
        double dx, dy; // from where the finger landed
        double force;
    };
    struct Case {
        const char* what;
        CGPoint landing;
        std::vector<Step> moves; // then the lift at the last place
        bool opens;
    };
    const CGPoint data = CGPointMake(200, 250), first = CGPointMake(50, 250);
    const Case cases[] = {
        { "tap", data, {}, true },
        { "finger held, then lifted", data, { { 0.5, 0, 0, 1 } }, true },
        { "finger pressing harder where it rests", data, { { 0.05, 0, 0, 1.3 } }, true },
        { "flick within the lift", data, { { 0.02, -60, 0, 1 } }, false },
        { "flick shorter than a drag", data, { { 0.008, -4, 0, 1 }, { 0.008, -8, 0, 1 } }, false },
        { "fast flick", data, { { 0.008, -25, 0, 1 }, { 0.008, -50, 1, 1 }, { 0.008, -80, 1, 1 } }, false },
        { "fast flick to the right", data, { { 0.008, 40, 0, 1 }, { 0.008, 90, -2, 1 } }, false },
        { "one long step", data, { { 0.01, -120, 3, 1 } }, false },
        { "slow drag after a hold", data, { { 0.3, 0, 0, 1 }, { 0.05, -5, 0, 1 }, { 0.05, -30, 0, 1 }, { 0.05, -60, 0, 1 } }, false },
        { "finger wandering back where it landed", data, { { 0.01, -6, 0, 1 }, { 0.01, 0, 0, 1 } }, false },
        { "flick on the first column", first, { { 0.008, 30, 0, 1 }, { 0.008, 60, 0, 1 } }, false },
        { "small wiggle up", data, { { 0.01, 0, -4, 1 } }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridScene scene;
        scene.fillRows(20, 8);
        auto& grid = *scene.grid;
        ASSERT_TRUE(app.sendTouch(kFinger, UITouchPhase::Began, c.landing));
        CGPoint at = c.landing;
        for (const auto& step : c.moves) {
            scene.harness.wait(step.wait);
            at = CGPointMake(c.landing.x + step.dx, c.landing.y + step.dy);
            app.sendTouch(kFinger, UITouchPhase::Moved, at, step.force);
        }
        scene.harness.clock().advance(0.008);
        app.sendTouch(kFinger, UITouchPhase::Ended, at);
        scene.harness.wait(3);
        // Rows 55 high from the rows' top (window y 56), 3.5 rows down.
        EXPECT_EQ(scene.recorder->clicks, c.opens ? std::vector<int> { 3 } : std::vector<int> {});
        EXPECT_EQ(grid.getAllSelectedRowNum(), scene.recorder->clicks);
    }
}

// A finger that catches the data columns or the rows while they glide only stops them, and nothing
// opens; the columns glide with the titles too when the titles were thrown. The next tap opens a row.
TEST(RMQTTableView, ATapOnAGlideOnlyStopsIt)
{
    struct Case {
        const char* what;
        CGPoint from;
        double dx, dy;
    };
    const Case cases[] = {
        { "data columns thrown sideways", CGPointMake(280, 300), -210, 0 },
        { "titles thrown sideways", CGPointMake(280, 38), -210, 0 },
        { "rows thrown up", CGPointMake(200, 440), 0, -210 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridScene scene;
        scene.fillRows(40, 12);
        auto& grid = *scene.grid;
        auto& columns = *grid.dataTableView();
        auto& rows = *grid.contentView();
        scene.harness.flick(c.from, c.dx, c.dy);
        scene.harness.wait(0.05);
        ASSERT_TRUE(scene.harness.anyScrollViewMoving());

        ASSERT_TRUE(scene.harness.tapAt(CGPointMake(200, 250)));
        EXPECT_FALSE(scene.harness.anyScrollViewMoving()) << "the tap stops the glide";
        const CGPoint stopped = CGPointMake(columns.contentOffset().x, rows.contentOffset().y);
        scene.harness.wait(1);
        EXPECT_EQ(columns.contentOffset().x, stopped.x);
        EXPECT_EQ(grid.topTitleView()->contentOffset().x, stopped.x);
        EXPECT_EQ(rows.contentOffset().y, stopped.y);
        EXPECT_EQ(grid.flagForPianYi(), stopped.x) << "the sideways place where the columns came to rest";
        EXPECT_EQ(grid.flagForPianYiy(), stopped.y) << "the place where the rows came to rest";
        EXPECT_TRUE(scene.recorder->clicks.empty());
        EXPECT_TRUE(grid.getAllSelectedRowNum().empty());

        ASSERT_TRUE(scene.harness.tapAt(CGPointMake(200, 250)));
        const int under = int((250 - 56 + stopped.y) / 55);
        EXPECT_EQ(scene.recorder->clicks, std::vector<int> { under });
    }
}

TEST(RMQTTableView, CheckBoxesOfMultipleChoiceFollowTheirRows)
{
    GridScene scene;
    scene.grid->setMyTableFirstColType(1);
    scene.grid->setBSurportMultiChoice(true);
    scene.grid->setTitleNameBackgroundImage("", UIEdgeInsetsMake(0, 0, 0, 0), std::nullopt);
    scene.grid->RemoveAllContents();
    scene.grid->appendTopTitles({ "A", "B" });
    for (int r = 0; r < 200; ++r)
        scene.grid->appendRowItems({ std::to_string(r), "x" }, 1, r % 5 == 4 ? "0" : "账户" + std::to_string(r), "", { UIColor::blackColor() });
    scene.grid->SetcolumnArrayWidth();
    scene.grid->setappendTopTitles({ "A", "B" });
    scene.grid->loadData();
    auto& grid = *scene.grid;
    auto check = [&](int row) {
        auto cell = std::dynamic_pointer_cast<RMQTFirstColCellOfSingle>(grid.showRow(row).firstColumn);
        return cell ? imageName(cell->backgroundImage()) : std::string("no cell");
    };
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(1).bodyShadow));
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(3).bodyShadow));
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(4).bodyShadow));
    EXPECT_EQ(check(1), "search_list_checked2");
    EXPECT_EQ(check(4), "search_list_unable2");

    // Far away the reused cells show their own rows' boxes; back at the top the ticks are where they were.
    for (int row : { 150, 151, 153, 154 })
        EXPECT_EQ(check(row), row % 5 == 4 ? "search_list_unable2" : "search_list_unchecked2") << row;
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(151).bodyShadow));
    EXPECT_EQ(check(1), "search_list_checked2");
    EXPECT_EQ(check(2), "search_list_unchecked2");
    EXPECT_EQ(check(3), "search_list_checked2");
    EXPECT_TRUE(sameColor(grid.showRow(3).body->backgroundColor(), grid.selectedColor()));
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 1, 3, 4, 151 }));
    EXPECT_EQ(check(151), "search_list_checked2");

    // Select all and back: every row, on screen or not.
    grid.setTitleName("全选");
    grid.flipSelectAll([](int row) { return row % 5 != 4; }, "全选", "取消");
    EXPECT_EQ(grid.getAllSelectedRowNum().size(), 160u + 1);
    EXPECT_EQ(check(198), "search_list_checked2");
    grid.flipSelectAll([](int row) { return row % 5 != 4; }, "全选", "取消");
    EXPECT_EQ(check(3), "search_list_unchecked2");
}

// A reload under a finger, to fewer rows than the offset shows, to no rows at all, and while a finger is
// down on a row: the rows on screen always have views showing their own rows, once each.
TEST(RMQTTableView, ReloadsUnderAFingerAndToFewerOrNoRows)
{
    GridScene scene;
    fillMixedRows(scene, 200);
    auto& grid = *scene.grid;
    auto& rows = *grid.contentView();
    auto& app = UIApplication::sharedApplication();
    constexpr int kHolder = 91;
    auto soundGrid = [&](const char* when) {
        SCOPED_TRACE(when);
        expectViewsOnlyAroundTheRowsShown(grid);
        std::set<int> shown;
        for (auto& title : grid.rowTitleCells())
            EXPECT_TRUE(shown.insert(int(title->frame().origin.y / RMQTTableView::kRowHeight)).second) << "a row shown twice";
        if (grid.rows() > 0)
            expectRowsOnScreenShowTheirContent(grid);
    };

    // The finger holds the rows 300 points down while the list reloads: they stay under it.
    ASSERT_TRUE(app.sendTouch(kHolder, UITouchPhase::Began, CGPointMake(200, 420)));
    for (int step = 1; step <= 10; ++step) {
        scene.harness.wait(0.016);
        app.sendTouch(kHolder, UITouchPhase::Moved, CGPointMake(200, 420 - 30 * step));
    }
    double held = rows.contentOffset().y;
    ASSERT_GT(held, 250);
    ASSERT_TRUE(rows.isDragging());
    fillMixedRows(scene, 200);
    EXPECT_EQ(rows.contentOffset().y, held);
    soundGrid("reloaded under the finger");
    // Reloaded to three rows under the finger, then let go: the rows come back within the content.
    fillMixedRows(scene, 3);
    soundGrid("three rows under the finger");
    app.sendTouch(kHolder, UITouchPhase::Ended, CGPointMake(200, 120));
    scene.harness.wait(3);
    EXPECT_EQ(rows.contentOffset().y, 0);
    soundGrid("three rows, let go");

    // At rest far down, a reload to fewer rows shows the last rows at the bottom; to none, nothing to scroll.
    fillMixedRows(scene, 200);
    rows.setContentOffset(CGPointMake(0, 55 * 150));
    fillMixedRows(scene, 20);
    EXPECT_EQ(rows.contentOffset().y, 55 * 20 - 400);
    soundGrid("twenty rows");
    scene.fill({ "最新", "成交价格", "涨幅" }, {});
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_EQ(rows.contentSize().height, 0) << "no band of the earlier rows is left to scroll through";
    EXPECT_EQ(rows.contentOffset().y, 0);
    EXPECT_TRUE(grid.rowTitleCells().empty());
    EXPECT_TRUE(grid.getAllSelectedRowNum().empty());
    EXPECT_FALSE(grid.cellLook(0, 0));
    soundGrid("no rows");
    fillMixedRows(scene, 200);
    soundGrid("rows again");

    // A finger down on row 2 while the list reloads: lifting it taps the row under it, once.
    ASSERT_TRUE(app.sendTouch(kHolder, UITouchPhase::Began, CGPointMake(200, 20 + 36 + 2 * 55 + 27)));
    fillMixedRows(scene, 200);
    app.sendTouch(kHolder, UITouchPhase::Ended, CGPointMake(200, 20 + 36 + 2 * 55 + 27));
    scene.harness.runUntilIdle();
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 2 }));
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 2 }));
    EXPECT_TRUE(grid.isRowHighlighted(2));
    // Later, so that the next tap is not taken for the second of a double tap.
    scene.harness.wait(1);
    ASSERT_TRUE(scene.harness.tapAt(CGPointMake(200, 20 + 36 + 4 * 55 + 27)));
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 2, 4 }));
    EXPECT_TRUE(grid.isRowHighlighted(4));
    EXPECT_FALSE(grid.isRowHighlighted(2));
}

// A tap whose row view a reload (an automatic refresh) took away while the finger was down goes to the row
// the finger rests on when it lifts: where the reload moved the rows, that is another row than the one
// first touched; in the first column as in the data columns; and nothing outside the rows.
TEST(RMQTTableView, ATapAcrossAReloadOpensTheRowUnderTheFinger)
{
    auto& app = UIApplication::sharedApplication();
    constexpr int kFinger = 92;
    struct Case {
        const char* what;
        double rowsOffset;
        int rowsAfter;
        CGPoint finger;
        std::vector<int> clicks;
    };
    const double rowsTop = 20 + 36;
    const Case cases[] = {
        { "rows kept, data columns", 110, 200, CGPointMake(200, rowsTop + 27), { 2 } },
        { "rows kept, first column", 110, 200, CGPointMake(40, rowsTop + 55 + 27), { 3 } },
        { "rows pulled back to the top by a shorter list", 110, 6, CGPointMake(200, rowsTop + 27), { 0 } },
        { "finger under the last row", 0, 3, CGPointMake(200, rowsTop + 3 * 55 + 27), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridScene scene;
        fillMixedRows(scene, 200);
        auto& grid = *scene.grid;
        grid.contentView()->setContentOffset(CGPointMake(0, c.rowsOffset));
        scene.harness.runUntilIdle();
        ASSERT_TRUE(app.sendTouch(kFinger, UITouchPhase::Began, c.finger));
        fillMixedRows(scene, c.rowsAfter);
        app.sendTouch(kFinger, UITouchPhase::Ended, c.finger);
        scene.harness.runUntilIdle();
        EXPECT_EQ(scene.recorder->clicks, c.clicks);
        EXPECT_EQ(grid.getAllSelectedRowNum(), c.clicks);
        for (int row : c.clicks)
            EXPECT_TRUE(grid.isRowHighlighted(row));
    }
}

// A tick and a highlight stay with their rows through scrolling away and back, and never show on the
// views of the rows that come in; the model answers for rows with and without views alike.
TEST(RMQTTableView, TicksAndSelectionSurviveScrollingAwayAndBack)
{
    GridScene scene;
    scene.grid->setMyTableFirstColType(1);
    scene.grid->setBSurportMultiChoice(true);
    scene.grid->setTitleNameBackgroundImage("", UIEdgeInsetsMake(0, 0, 0, 0), std::nullopt);
    scene.grid->RemoveAllContents();
    scene.grid->appendTopTitles({ "A" });
    for (int r = 0; r < 10000; ++r)
        scene.grid->appendRowItems({ std::to_string(r) }, 1, "账户" + std::to_string(r), "", { UIColor::blackColor() });
    scene.grid->SetcolumnArrayWidth();
    scene.grid->setappendTopTitles({ "A" });
    scene.grid->loadData();
    auto& grid = *scene.grid;
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(1).bodyShadow));
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(4).title));
    grid.setRowToHighligntWithIndex(9000);
    auto ticked = [&](int row) { return grid.checkImageOfRow(row) == "search_list_checked2" && grid.isRowSelected(row) && grid.isRowHighlighted(row); };
    // The ticks as the views show them: the check box of each row with views, and its body's colour.
    auto shownTicks = [&] {
        std::set<int> rows;
        for (size_t i = 0; i < grid.stockNameAndCodeArray().size(); ++i) {
            auto cell = std::dynamic_pointer_cast<RMQTFirstColCellOfSingle>(grid.stockNameAndCodeArray()[i]);
            if (cell && imageName(cell->backgroundImage()) == "search_list_checked2") {
                rows.insert(grid.firstShownRow() + int(i));
                EXPECT_TRUE(sameColor(grid.bodyCells()[i]->backgroundColor(), grid.selectedColor()));
            }
        }
        return rows;
    };
    EXPECT_EQ(shownTicks(), (std::set<int> { 1, 4 }));
    // Ticked far away by a finger, then scrolled in steps back to the top past rows that were never ticked.
    grid.showRow(5000);
    EXPECT_TRUE(shownTicks().empty()) << "no tick carried to the views of other rows";
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(5002).bodyShadow));
    EXPECT_EQ(shownTicks(), (std::set<int> { 5002 }));
    for (double y = 55 * 5000; y > 0; y -= 55 * 1237)
        grid.contentView()->setContentOffset(CGPointMake(0, y));
    grid.contentView()->setContentOffset(CGPointMake(0, 0));
    EXPECT_EQ(shownTicks(), (std::set<int> { 1, 4 }));
    grid.showRow(9000);
    EXPECT_EQ(shownTicks(), (std::set<int> { 9000 }));
    for (int row : { 1, 4, 5002, 9000 })
        EXPECT_TRUE(ticked(row)) << row;
    EXPECT_FALSE(ticked(2));
    EXPECT_EQ(grid.checkImageOfRow(2), "search_list_unchecked2");
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 1, 4, 5002, 9000 }));
    // Unticking a row while it has no views.
    ASSERT_TRUE(grid.firstShownRow() > 5);
    grid.setRowToNormalWithIndex(4);
    grid.contentView()->setContentOffset(CGPointMake(0, 0));
    EXPECT_EQ(shownTicks(), (std::set<int> { 1 }));
    EXPECT_FALSE(ticked(4));
}

// Scrolling far and back draws exactly the picture of before, and showRow brings a far row on screen
// whole, as a finger would.
TEST(RMQTTableView, ScrollingFarAndBackDrawsTheSamePicture)
{
    GridScene scene;
    fillMixedRows(scene, 500);
    auto& grid = *scene.grid;
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(1).bodyShadow));
    auto picture = [&] { return HeadlessHost::renderScreen()->pngData(); };
    Bytes top = picture();

    auto row = grid.showRow(420);
    ASSERT_TRUE(row.title);
    double y = grid.contentView()->contentOffset().y;
    EXPECT_LE(y, 420 * 55);
    EXPECT_GE(y + grid.contentView()->bounds().size.height, 421 * 55) << "the row is shown whole";
    EXPECT_EQ(row.labels[1]->text(), mixedText(420, 1));
    EXPECT_NE(picture(), top);
    ASSERT_TRUE(scene.harness.tap(*row.bodyShadow));
    EXPECT_EQ(scene.recorder->clicks, (std::vector<int> { 1, 420 }));
    EXPECT_FALSE(grid.showRow(500).title) << "no such row";

    scene.harness.dragFrom(CGPointMake(200, 200), 0, 300);
    grid.contentView()->setContentOffset(CGPointMake(0, 0));
    // Row 1 lost its colour to row 420; give it back to draw the first picture again.
    ASSERT_TRUE(scene.harness.tap(*grid.showRow(1).bodyShadow));
    EXPECT_EQ(picture(), top);
}

}

namespace {

// The stock advert: under the last row while the rows leave room for the picture, opening the advert
// page once until the screen allows it again.
TEST(RMQTTableView, StockAdvertUnderTheRows)
{
    GridScene scene;
    auto app = AppDelegate::install();
    auto nav = std::make_shared<UINavigationController>(scene.controller);
    scene.window->setRootViewController(nav);
    KAVMainNavigation::setProvider([nav] { return nav; });
    std::filesystem::create_directories(AppHome::documents());
    auto picture = UIImage::imageWithSize(CGSizeMake(160, 40), [](CGContext& c) {
        c.setFillColor(UIColor::rgb255(228, 27, 0));
        c.fillRect(CGRectMake(0, 0, 160, 40));
    });
    Bytes png = picture->pngData();
    std::ofstream(AppHome::documents() + "/stockads.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    app->bAdsStockOpen = true;
    app->strAdsStockPic = "stockads.png";
    app->strAdsStockNet = "http://ads.example/open";
    scene.grid->setBZXFlag(true);

    scene.fillRows(3);
    auto advert = std::dynamic_pointer_cast<UIButton>(scene.grid->contentView()->viewWithTag(200));
    ASSERT_TRUE(advert);
    EXPECT_EQ(advert->frame(), CGRectMake(0, 165, 320, 80)) << "full width, the picture's proportions";
    ASSERT_FALSE(scene.harness.screenshot("grid-stock-advert").empty());

    ASSERT_TRUE(scene.harness.tap(*advert));
    scene.harness.wait(1);
    auto page = std::dynamic_pointer_cast<RMQTAdsWebViewControllerServices>(nav->topViewController());
    EXPECT_TRUE(page) << "the advert page is on top";
    EXPECT_TRUE(scene.grid->bClickAds());
    nav->popViewControllerAnimated(false);
    scene.harness.wait(1);
    scene.grid->gotoOpenAccount();
    scene.harness.wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "opens once";
    scene.grid->resetAdsState();
    app->strAdsStockNet = "short";
    scene.grid->gotoOpenAccount();
    scene.harness.wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "a link under 6 characters does nothing";

    // Rows that fill the screen leave no room: the advert goes.
    scene.fillRows(8);
    EXPECT_FALSE(scene.grid->contentView()->viewWithTag(200));
}

} // namespace
