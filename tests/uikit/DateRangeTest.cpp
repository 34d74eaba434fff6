// The date-range sheets on a pinned day: request strings, editing one date at a time, the query-type
// picker, and the two ways to cancel.
#include "uikit/KAVDateExView.h"
#include "uikit/KAVDateView.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"
#include "uikit/DisplayCell.h"

#include <gtest/gtest.h>

namespace {

// Friday 2024-03-15, 10:00 in Shanghai.
constexpr double kPinnedNow = 1710468000;

// Keeps the answers in order of arrival, so comparing the whole list also rules out a second
// answer.
class SheetListener : public KAVParamViewDelegate {
public:
    void paramViewOnCommandOK(KAVParamView&) override { heard.push_back("ok"); }
    void paramViewOnCommandCancel(KAVParamView&) override { heard.push_back("cancel"); }
    std::vector<std::string> heard;
};

// Goes from the row's cell to its DisplayCell view and on to the label. An empty result can mean a
// missing cell, another kind of cell or view, or a blank label.
std::string rowText(KAVDateView& sheet, int row)
{
    auto cell = std::dynamic_pointer_cast<DisplayCell>(sheet.dateTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    auto label = cell ? std::dynamic_pointer_cast<UILabel>(cell->view()) : nullptr;
    return label ? label->text() : std::string();
}

// Also false when the row has no cell, so only a true result proves that the row is there.
bool disclosed(KAVDateView& sheet, int row)
{
    auto cell = sheet.dateTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    return cell && cell->accessoryType() == UITableViewCellAccessoryType::DisclosureIndicator;
}

}

TEST(KAVDateView, FreshSheetsSpellTheWeekBeforeTheirDay)
{
    AppHarness harness;
    // Pinned before the sheets are made, because they work out their dates and the picker's limit
    // from the moment of creation.
    harness.clock().setNow(kPinnedNow);
    CGRect frame = UIScreen::mainScreen().applicationFrame();
    auto plain = std::make_shared<KAVDateView>(frame, "选择日期区间");
    auto ex = std::make_shared<KAVDateExView>(frame, "选择日期区间");

    EXPECT_EQ(plain->beginDateLabel(), "2024-03-08");
    EXPECT_EQ(plain->endDateLabel(), "2024-03-15");
    EXPECT_EQ(plain->getDate(), "begin_date=20240308&enddate=20240315&strdate=20240308");
    // The two sheets name the end differently, enddate in the plain one and end_date in the ex
    // one. Both send the begin date twice, as begin_date and strdate.
    EXPECT_EQ(ex->getDate(), "begin_date=20240308&end_date=20240315&strdate=20240308");
    // With a caller's own format the sheets agree again: enddate without the underscore, placed
    // last. The casts give the list one element type.
    for (KAVDateView* sheet : { static_cast<KAVDateView*>(plain.get()), static_cast<KAVDateView*>(ex.get()) })
        EXPECT_EQ(sheet->getDateWithFormater("yyyy/MM/dd"), "begin_date=2024/03/08&strdate=2024/03/08&enddate=2024/03/15");

    // The date picker starts a day back (the ex sheet: now), capped at the moment of creation.
    EXPECT_EQ(plain->myDatePaicker()->date().timeIntervalSince1970(), kPinnedNow - 86400);
    EXPECT_EQ(ex->myDatePaicker()->date().timeIntervalSince1970(), kPinnedNow);
    EXPECT_EQ(plain->myDatePaicker()->frame(), plain->pickerFrameWithSize(CGSizeMake(frame.size.width, 216)));
    // The table gets what is left between the top 40 points and the picker's 216 at the bottom.
    EXPECT_EQ(plain->dateTableView()->frame(), CGRectMake(0, 40, frame.size.width, frame.size.height - 40 - 216));
}

TEST(KAVDateView, EachRowEditsItsOwnDate)
{
    AppHarness harness;
    harness.clock().setNow(kPinnedNow);
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto sheet = std::make_shared<KAVDateView>(UIScreen::mainScreen().applicationFrame(), "选择日期区间");
    auto listener = std::make_shared<SheetListener>();
    sheet->setDelegate(listener);
    sheet->showFromBottomInView(*window);
    // The sheet slides in from the bottom, so the rows are tapped only after it has had time to
    // arrive.
    harness.wait(0.5);
    EXPECT_TRUE(disclosed(*sheet, 0));
    EXPECT_FALSE(disclosed(*sheet, 1));

    // Row 1, then the picker turned: only the end date moves.
    harness.tap(*sheet->dateTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    EXPECT_FALSE(sheet->isSettingBeginDate());
    EXPECT_TRUE(disclosed(*sheet, 1));
    // The tap loaded the row's own date; the picker had been created a day back, on 2024-03-14.
    EXPECT_EQ(NSDateFormatter("yyyy-MM-dd").stringFromDate(sheet->myDatePaicker()->date()), "2024-03-15");
    sheet->myDatePaicker()->setDate(NSDate::dateWithTimeIntervalSince1970(kPinnedNow - 3 * 86400));
    // Raises by hand the event that turning the wheel would cause. Three days before the 15th is
    // the 12th.
    sheet->myDatePaicker()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(sheet->beginDateLabel(), "2024-03-08");
    EXPECT_EQ(sheet->endDateLabel(), "2024-03-12");
    EXPECT_EQ(rowText(*sheet, 1), "2024-03-12");
    // A later date than the sheet's creation is held back by the picker.
    sheet->myDatePaicker()->setDate(NSDate::dateWithTimeIntervalSince1970(kPinnedNow + 30 * 86400));
    // Reads the picker directly instead of raising the event. Thirty days on would be 2024-04-14,
    // but the limit set at creation holds it at 2024-03-15.
    sheet->setDateFromPicker();
    EXPECT_EQ(sheet->endDateLabel(), "2024-03-15");

    // Row 0 brings the begin date back into the picker.
    harness.tap(*sheet->dateTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_TRUE(sheet->isSettingBeginDate());
    // Comes back as the original begin date, which shows that the edits to the end date left it
    // alone.
    EXPECT_EQ(NSDateFormatter("yyyy-MM-dd").stringFromDate(sheet->myDatePaicker()->date()), "2024-03-08");
    EXPECT_FALSE(harness.screenshot("date-range-sheet").empty());

    // No order is enforced between the two dates.
    sheet->myDatePaicker()->setDate(NSDate::dateWithTimeIntervalSince1970(kPinnedNow));
    sheet->setDateFromPicker();
    sheet->setEndDateLabel("2024-03-01");
    EXPECT_EQ(sheet->getDate(), "begin_date=20240315&enddate=20240301&strdate=20240315");

    // The button row's 取消 and the bar's 取消 both report cancel.
    auto buttons = harness.findViews<UIButton>();
    // The title alone is ambiguous because the bar has a button with the same text; being inside
    // the table singles out the one in the row.
    auto rowCancel = std::find_if(buttons.begin(), buttons.end(), [&](auto& b) {
        return b->titleForState(UIControlStateNormal) == "取消" && b->isDescendantOfView(sheet->dateTableView().get());
    });
    // Stops the test here if nothing matched, since the next line dereferences the iterator.
    ASSERT_NE(rowCancel, buttons.end());
    harness.tap(**rowCancel);
    // The sheet leaves its window only when it has slid out, so the superview is checked after
    // this wait.
    harness.wait(0.5);
    EXPECT_EQ(listener->heard, std::vector<std::string> { "cancel" });
    EXPECT_EQ(sheet->superview(), nullptr);
}

TEST(KAVDateExView, QueryTypeRowSwapsInTheListPicker)
{
    AppHarness harness;
    harness.clock().setNow(kPinnedNow);
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto sheet = std::make_shared<KAVDateExView>(UIScreen::mainScreen().applicationFrame(), "选择日期区间");
    sheet->showFromBottomInView(*window);
    harness.wait(0.5);
    EXPECT_EQ(rowText(*sheet, 2), "全部");
    EXPECT_TRUE(disclosed(*sheet, 2));
    EXPECT_EQ(sheet->allAccountType()[1]["name"].toString(), "银证转账");
    // The value is held as text, not as a number.
    EXPECT_EQ(sheet->allAccountType()[2]["value"].toString(), "2");

    harness.tap(*sheet->dateTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    EXPECT_EQ(sheet->myPickerView()->superview(), sheet.get());
    EXPECT_EQ(sheet->myDatePaicker()->superview(), nullptr);
    // The list picker takes over the date picker's place. The comparison still works because a
    // view keeps its frame after being removed from its parent.
    EXPECT_EQ(sheet->myPickerView()->frame(), sheet->myDatePaicker()->frame());
    // An assertion that stops the test, because the next step selects index 2 and needs a third
    // row.
    ASSERT_EQ(sheet->myPickerView()->numberOfRowsInComponent(0), 3);
    // A row chosen by a finger is kept; the row text is the owner's to set.
    sheet->didSelectRow(*sheet->myPickerView(), 2, 0);
    EXPECT_EQ(sheet->getItemNum(), 2);
    EXPECT_EQ(rowText(*sheet, 2), "全部");
    EXPECT_FALSE(harness.screenshot("date-range-sheet-query-type").empty());

    // The button row only deselects; a date row brings the date picker back.
    harness.tap(*sheet->dateTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)));
    EXPECT_EQ(sheet->myPickerView()->superview(), sheet.get());
    harness.tap(*sheet->dateTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    // The swap works in both directions, and after each one only one of the two pickers is in the
    // sheet.
    EXPECT_EQ(sheet->myDatePaicker()->superview(), sheet.get());
    EXPECT_EQ(sheet->myPickerView()->superview(), nullptr);
}
