// Picker, date and table sheets: their heights, layers, the done and cancel indexes, and styles.
#include "uikit/KAVActionTitleLabel.h"
#include "uikit/KAVSheetPicker.h"
#include "uikit/KAVSheetTable.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDialogWindow.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// One object acts as sheet delegate, picker data source and picker delegate. A click is stored as
// the sheet's tag and the button index, so one recorder can tell several sheets apart.
class SheetRecorder : public UIActionSheetDelegate, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    void actionSheetClickedButtonAtIndex(UIActionSheet* sheet, int index) override { clicked.push_back({ sheet->tag(), index }); }
    int numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    int numberOfRowsInComponent(UIPickerView&, int) override { return static_cast<int>(rows.size()); }
    // There is no bounds check here: the row asked for must be below the count that
    // numberOfRowsInComponent gives.
    std::string titleForRow(UIPickerView&, int row, int) override { return rows[row]; }

    std::vector<std::pair<int, int>> clicked;
    std::vector<std::string> rows { "上海A股 A123456789", "深圳A股 0123456789", "沪港通 H987654321" };
};

std::shared_ptr<UIWindow> screenWindow()
{
    auto screen = std::make_shared<UIViewController>();
    screen->setTitle("委托买入");
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(std::make_shared<UINavigationController>(screen));
    window->makeKeyAndVisible();
    return window;
}

}

TEST(KAVActionSheet, BlankButtonsGiveThePlatformSheetItsHeight)
{
    // The counts fit (height - 40) / 50 rounded down: 90 gives 1, 89.9 just misses it, and 258
    // gives 218 / 50 = 4.36, so 4. The picker, date and table sheets below have the heights 390,
    // 393 and 298.
    struct Case {
        double height;
        int blank;
    } cases[] = { { 89.9, 0 }, { 90, 1 }, { 390, 7 }, { 393, 7 }, { 258, 4 }, { 298, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto sheet = std::make_shared<KAVActionSheet>(c.height, "标题");
        EXPECT_EQ(sheet->numberOfButtons(), c.blank);
        for (int i = 0; i < c.blank; ++i)
            EXPECT_EQ(sheet->buttonTitleAtIndex(i), " ");
        EXPECT_EQ(sheet->sheetView()->frame().size.height, c.height);
        // The content view gives up 82 points: 38 for the title above it and 44 for the tool bar
        // below. A sheet of 390 leaves 308.
        EXPECT_EQ(sheet->view()->frame(), CGRectMake(0, 38, 320, c.height - 82));
    }
}

TEST(KAVSheetPicker, DoneReportsZeroAndCancelOneWhateverTheTitles)
{
    AppHarness harness;
    auto window = screenWindow();
    harness.runUntilIdle();
    auto recorder = std::make_shared<SheetRecorder>();

    auto picker = std::make_shared<UIPickerView>();
    picker->setDataSource(recorder);
    picker->setDelegate(recorder);
    // The cancel title is passed before the done title, yet the tool bar puts done first and
    // cancel last, with a space between.
    auto sheet = std::make_shared<KAVSheetPicker>("请选择股东帐号", picker, recorder, "取消", "确定");
    sheet->setTag(7);
    EXPECT_EQ(sheet->picker()->frame(), CGRectMake(0, 0, 320, 308));
    EXPECT_EQ(sheet->toolBar()->frame(), CGRectMake(0, 346, 320, 44));
    ASSERT_EQ(sheet->toolBar()->items().size(), 3u);
    EXPECT_EQ(sheet->toolBar()->items()[0]->title(), "确定");
    EXPECT_TRUE(sheet->toolBar()->items()[1]->isSpace());
    EXPECT_EQ(sheet->toolBar()->items()[2]->title(), "取消");

    sheet->showInView(window->rootViewController()->view().get());
    std::weak_ptr<KAVSheetPicker> weak = sheet;
    sheet.reset();  // the screen drops its reference; the shown sheet keeps itself
    harness.runUntilIdle();
    // The test has to stop here if the sheet is gone, since weak.lock() is dereferenced below.
    ASSERT_FALSE(weak.expired());
    picker->selectRow(1, 0, false);
    harness.runUntilIdle();
    EXPECT_FALSE(harness.screenshot("picker-sheet").empty());
    // The sheet panel sits at the bottom of the screen, 390 high.
    EXPECT_EQ(weak.lock()->sheetView()->frame(), CGRectMake(0, 568 - 390, 320, 390));

    ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
    // The dismissal has to finish before the checks: only then does the sheet let go of itself and
    // the weak pointer expire.
    harness.runUntilIdle();
    EXPECT_EQ(recorder->clicked, (std::vector<std::pair<int, int>> { { 7, 0 } }));
    // The click carries just a tag and an index, so the chosen row is read from the picker, which
    // the test still holds.
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_TRUE(weak.expired());

    // Other titles, same indexes; the cancel item reports 1.
    auto second = std::make_shared<KAVSheetPicker>("方向", std::make_shared<UIPickerView>(), recorder, "Back", "Use");
    second->setTag(8);
    second->showInView(window->rootViewController()->view().get());
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*harness.findButton("Back")));
    harness.runUntilIdle();
    EXPECT_EQ(recorder->clicked.back(), (std::pair<int, int> { 8, 1 }));
    // A delegate that does not take the click hears nothing.
    auto quiet = std::make_shared<UIActionSheetDelegate>();
    auto third = std::make_shared<KAVSheetPicker>("方向", std::make_shared<UIPickerView>(), quiet, "取消", "确定");
    third->showInView(window->rootViewController()->view().get());
    // Called directly and with no idle run after it, done has already made the sheet invisible
    // when it returns.
    third->done();
    EXPECT_FALSE(third->isVisible());
    EXPECT_EQ(recorder->clicked.size(), 2u);
}

TEST(KAVSheetPicker, DateSheetShowsTheDateAndTheCallerReadsItAfterDone)
{
    AppHarness harness;
    // Friday 2024-03-15, 10:00 in Shanghai.
    harness.clock().setNow(1710468000);
    auto window = screenWindow();
    harness.runUntilIdle();
    auto recorder = std::make_shared<SheetRecorder>();
    auto datePicker = std::make_shared<UIDatePicker>();
    datePicker->setDatePickerMode(UIDatePickerMode::Date);
    datePicker->setLocale("zh_CN");
    // 15 March less 7 * 86400 seconds is 8 March, the 20240308 expected at the end. The clock must
    // be set before this line reads the date.
    datePicker->setDate(NSDate::date().dateByAddingTimeInterval(-7 * 86400));
    auto sheet = std::make_shared<KAVSheetPicker>("选择起始日期", datePicker, recorder, "取消", "确定");
    EXPECT_EQ(sheet->toolBar()->items()[0]->style(), UIBarButtonItemStyle::Done);
    // The date picker is 311 points high, 3 more than the row picker, so the bar runs from 349 to
    // 393.
    EXPECT_EQ(sheet->toolBar()->frame().origin.y, 38 + 311);
    sheet->showInView(window->rootViewController()->view().get());
    harness.runUntilIdle();
    EXPECT_FALSE(harness.screenshot("date-sheet").empty());
    ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
    EXPECT_EQ(recorder->clicked.back().second, 0);
    // The sheet is still held by the test, so its date picker can be read after the tap.
    EXPECT_EQ(NSDateFormatter("yyyyMMdd").stringFromDate(sheet->datePicker()->date()), "20240308");
}

TEST(KAVSheetTable, TableSheetAndStyles)
{
    AppHarness harness;
    auto recorder = std::make_shared<SheetRecorder>();
    auto sheet = std::make_shared<KAVSheetTable>("选择指标", std::make_shared<UITableView>(), recorder, "取消", "确定");
    // The height is 38 + 216 + 44 = 298, which takes 5 blank buttons.
    EXPECT_EQ(sheet->numberOfButtons(), 5);
    EXPECT_EQ(sheet->table()->frame(), CGRectMake(0, 0, 320, 216));
    EXPECT_EQ(sheet->toolBar()->frame().origin.y, 38 + 216);

    auto title = sheet->titleLabelView();
    EXPECT_EQ(title->numberOfLines(), 2);
    // One style call changes both the title and the tool bar. The automatic style is tried while
    // they are black, so an unwanted reset to the default would show.
    sheet->setActionSheetStyle(UIActionSheetStyle::BlackOpaque);
    EXPECT_TRUE(title->isBlack());
    EXPECT_EQ(title->textColor(), UIColor::whiteColor());
    EXPECT_EQ(sheet->toolBar()->barStyle(), UIBarStyle::Black);
    // The automatic style leaves everything as it was.
    sheet->setActionSheetStyle(UIActionSheetStyle::Automatic);
    EXPECT_TRUE(title->isBlack());
    EXPECT_EQ(sheet->toolBar()->barStyle(), UIBarStyle::Black);
    sheet->setActionSheetStyle(UIActionSheetStyle::Default);
    EXPECT_FALSE(title->isBlack());
    EXPECT_EQ(title->textColor(), UIColor::blackColor());
    EXPECT_EQ(sheet->toolBar()->barStyle(), UIBarStyle::Default);

    // A long title is cut to two lines in the 38-point bar.
    title->setText(std::string(40, 'W') + " " + std::string(40, 'W') + " " + std::string(40, 'W'));
    // The offered height of 1000 has room for many lines, so the limit must come from
    // numberOfLines: two lines of at most 21 points, 42 in all.
    EXPECT_LE(title->sizeThatFits(CGSizeMake(320, 1000)).height, 2 * 21.0);
    // Dismissed in code, it reports like a tap.
    sheet->docancel();
    // No tag was set, so the pair starts with 0; the 1 is the cancel index. The sheet reports even
    // though it was never shown.
    EXPECT_EQ(recorder->clicked, (std::vector<std::pair<int, int>> { { 0, 1 } }));
}
