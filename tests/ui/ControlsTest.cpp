// Pickers, date pickers, segmented controls, switches, toolbars and a bar standing alone, on one
// screen: they draw like the phone's controls and report what the user's taps and drags change.
#include "tests/support/AppHarness.h"

#include "platform/foundation/NSCalendar.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a screen of controls through taps and drags and compares what they report with exact
// logs. `ControlsFixture` shows a fresh `ControlsScreen` for each of its tests. Segments, switch,
// toolbar and date picker write to the screen's `events`, while the picker wheels and the
// navigation bar report to `Markets` and `BarLog`. The same tests also change values in code, so
// an entry too many fails them as surely as a missing one. The two tests at the end build their
// own small screens for the slider, page control, spinner and nested tap handling.
NSDate day(int year, int month, int dayOfMonth)
{
    NSDateComponents c;
    c.year = year;
    c.month = month;
    c.day = dayOfMonth;
    // A fixed hour makes two dates for the same day compare equal, and ten o'clock is why the date
    // and time mode further down shows "上午".
    c.hour = 10;
    return NSCalendar::currentCalendar().dateFromComponents(c);
}

class Markets : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    int numberOfComponentsInPickerView(UIPickerView&) override { return 2; }
    // The four rows of the first wheel must match the array in `titleForRow`, which is indexed
    // without a check. The second wheel's titles count from one, so row 13 reads "14日".
    int numberOfRowsInComponent(UIPickerView&, int component) override { return component == 0 ? 4 : 40; }
    std::string titleForRow(UIPickerView&, int row, int component) override
    {
        static const char* markets[] = { "沪A", "深A", "港股", "新三板" };
        return component == 0 ? markets[row] : std::to_string(row + 1) + "日";
    }
    // Stored as row first, then component, which is the order the expected pairs use.
    void didSelectRow(UIPickerView&, int row, int component) override { selections.push_back({ row, component }); }
    std::vector<std::pair<int, int>> selections;
};

class BarLog : public UINavigationBarDelegate {
public:
    // Returning true lets the pop go ahead, so one pop leaves a "shouldPop" and then a "didPop"
    // entry.
    bool shouldPopItem(UINavigationBar&, UINavigationItem& item) override { events.push_back("shouldPop " + item.title()); return true; }
    void didPopItem(UINavigationBar&, UINavigationItem& item) override { events.push_back("didPop " + item.title()); }
    std::vector<std::string> events;
};

// The frames are stacked down a 320 point wide screen: the picker panel runs from 112 to 328, the
// toolbar to 372 and the date picker to 568. Some tests tap at places worked out from these
// numbers, so moving a control means checking them.
class ControlsScreen : public UIViewController {
public:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::whiteColor());
        bar = std::make_shared<UINavigationBar>(CGRectMake(0, 20, 320, 44));
        bar->pushNavigationItem(std::make_shared<UINavigationItem>("行情"), false);
        // The second item is what gives the bar a back button, titled after the first.
        bar->pushNavigationItem(std::make_shared<UINavigationItem>("设置"), false);
        bar->setDelegate(barLog);
        view()->addSubview(bar);

        segments = std::make_shared<UISegmentedControl>(std::vector<std::string> { "日K", "周K", "月K" });
        segments->setFrame(CGRectMake(16, 76, 210, 29));
        segments->setSelectedSegmentIndex(0);
        segments->addTarget(this, &ControlsScreen::periodChanged, UIControlEventValueChanged);
        view()->addSubview(segments);

        autoRefresh = std::make_shared<UISwitch>(CGRectMake(253, 75, 0, 0));
        autoRefresh->addTarget(this, &ControlsScreen::switched, UIControlEventValueChanged);
        view()->addSubview(autoRefresh);

        auto panel = std::make_shared<UIView>(CGRectMake(0, 112, 320, 216));
        panel->setBackgroundColor(UIColor::rgb255(245, 245, 245));
        view()->addSubview(panel);
        picker = std::make_shared<UIPickerView>(CGRectMake(0, 0, 320, 216));
        picker->setDataSource(markets);
        picker->setDelegate(markets);
        // Comes after the data source is set, because a row is clamped to the count the source
        // gives.
        picker->selectRow(13, 1, false);
        panel->addSubview(picker);

        toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 328, 320, 44));
        auto caption = std::make_shared<UILabel>(CGRectMake(0, 0, 80, 30));
        caption->setText("起始日期");
        caption->setTextAlignment(NSTextAlignmentCenter);
        auto fixed = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FixedSpace);
        fixed->setWidth(10);
        // The two flexible spaces stand on either side of the caption and take equal shares of the
        // free width. The fixed space keeps "今天" and the done button 10 points apart.
        toolbar->setItems({
            std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::Cancel, UIBarButtonItem::Action(this, &ControlsScreen::cancelled)),
            std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace),
            std::make_shared<UIBarButtonItem>(caption),
            std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace),
            std::make_shared<UIBarButtonItem>("今天", UIBarButtonItemStyle::Plain, UIBarButtonItem::Action(this, &ControlsScreen::today)),
            fixed,
            std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::Done, UIBarButtonItem::Action(this, &ControlsScreen::done)),
        });
        view()->addSubview(toolbar);

        datePicker = std::make_shared<UIDatePicker>(CGRectMake(0, 372, 320, 196));
        datePicker->setDatePickerMode(UIDatePickerMode::Date);
        datePicker->setLocale("zh_CN");
        datePicker->setMaximumDate(day(2026, 12, 31));
        // The 31st is chosen so that turning the month wheel to February has a day to shorten.
        datePicker->setDate(day(2026, 1, 31));
        datePicker->addTarget(this, &ControlsScreen::dateChanged, UIControlEventValueChanged);
        view()->addSubview(datePicker);
    }
    void periodChanged(UISegmentedControl* sender) { events.push_back("period " + std::to_string(sender->selectedSegmentIndex())); }
    void switched(UISwitch* sender) { events.push_back(sender->isOn() ? "switch on" : "switch off"); }
    void cancelled() { events.push_back("cancel"); }
    void today() { events.push_back("today"); }
    void done() { events.push_back("done"); }
    void dateChanged() { events.push_back("date"); }

    // Made along with the screen, so it exists before `viewDidLoad` hands it to the picker, and
    // tests can read its selections afterwards.
    std::shared_ptr<Markets> markets { std::make_shared<Markets>() };
    std::shared_ptr<BarLog> barLog { std::make_shared<BarLog>() };
    std::shared_ptr<UINavigationBar> bar;
    std::shared_ptr<UISegmentedControl> segments;
    std::shared_ptr<UISwitch> autoRefresh;
    std::shared_ptr<UIPickerView> picker;
    std::shared_ptr<UIToolbar> toolbar;
    std::shared_ptr<UIDatePicker> datePicker;
    // One list for several controls, so the tests check the order between them too.
    std::vector<std::string> events;
};

struct ControlsFixture : ::testing::Test {
    ControlsFixture()
    {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        harness.runUntilIdle();
    }
    // Declared first, so it is set up before the screen and window and torn down after them.
    AppHarness harness;
    std::shared_ptr<ControlsScreen> screen { std::make_shared<ControlsScreen>() };
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
};

TEST_F(ControlsFixture, DrawsTheControlsWithTheirTitles)
{
    EXPECT_FALSE(harness.screenshot("controls").empty());
    // Some of these titles are drawn by labels and others by buttons, so either kind counts.
    for (const char* text : { "设置", "‹ 行情", "日K", "周K", "月K", "沪A", "深A", "14日", "起始日期", "取消", "今天", "完成", "2026年", "1月", "31日" })
        EXPECT_TRUE(harness.findLabel(text) || harness.findButton(text)) << text;
    EXPECT_EQ(screen->picker->selectedRowInComponent(1), 13);
    EXPECT_EQ(screen->picker->rowSizeForComponent(0).height, UIPickerView::kDefaultRowHeight);
    // The chosen row sits in the band across the middle of the wheel.
    auto chosen = screen->picker->viewForRow(13, 1);
    ASSERT_TRUE(chosen);
    EXPECT_NEAR(AppHarness::screenCentre(*chosen).y, AppHarness::screenCentre(*screen->picker).y, 0.5);
}

TEST_F(ControlsFixture, TapsOnSegmentsSwitchAndToolbarReportTheirChanges)
{
    auto& segments = *screen->segments;
    // The control is 210 points wide with three segments of 70, so the third spans 140 to 210 and
    // 175 is its middle. The null view asks for window coordinates, which `tapAt` takes.
    CGPoint third = segments.convertPointToView(CGPointMake(175, 14), nullptr);
    harness.tapAt(third);
    harness.tapAt(third);
    EXPECT_EQ(segments.selectedSegmentIndex(), 2);
    harness.tap(*screen->autoRefresh);
    harness.tap(*screen->autoRefresh);
    harness.tap(*harness.findButton("完成"));
    harness.tap(*harness.findButton("今天"));
    // From here the changes are made in code, and the expected list has no entry for them.
    segments.setSelectedSegmentIndex(1);
    screen->autoRefresh->setOn(true, true);
    EXPECT_EQ(screen->events, (std::vector<std::string> { "period 2", "switch on", "switch off", "done", "today" }))
        << "a second tap on the chosen segment and changes in code send nothing";

    // The toolbar shares the room left over between its two flexible spaces.
    auto cancel = harness.findButton("取消"), done = harness.findButton("完成");
    EXPECT_NEAR(cancel->frame().origin.x, 16, 0.5);
    EXPECT_NEAR(CGRectGetMaxX(done->frame()), 320 - 16, 0.5);
    auto caption = harness.findLabel("起始日期");
    // The gap left of the caption must equal the gap right of it, wherever the titles' widths put
    // the caption itself.
    EXPECT_NEAR(caption->frame().origin.x - CGRectGetMaxX(cancel->frame()), harness.findButton("今天")->frame().origin.x - CGRectGetMaxX(caption->frame()), 0.5);
}

TEST_F(ControlsFixture, PickerReportsRowsTheUserTurnsToButNotSelectionsInCode)
{
    auto& picker = *screen->picker;
    auto markets = picker.componentView(0);
    CGPoint centre = AppHarness::screenCentre(*markets);
    // One row height below the centre lies the row after the chosen one, so the tap turns the
    // wheel from row 0 to row 1.
    harness.tapAt(CGPointMake(centre.x, centre.y + UIPickerView::kDefaultRowHeight));
    harness.wait(0.5);
    EXPECT_EQ(picker.selectedRowInComponent(0), 1);

    // Dragged up by two rows and a bit, and let go at rest: the wheel settles on the nearest row.
    harness.dragBy(*picker.componentView(1), 0, -2.3 * UIPickerView::kDefaultRowHeight, false);
    // The wheel started at row 13, and 13 + 2.3 = 15.3 settles on 15.
    EXPECT_EQ(picker.selectedRowInComponent(1), 15);
    EXPECT_NEAR(AppHarness::screenCentre(*picker.viewForRow(15, 1)).y, centre.y, 0.5);
    // A fling past the end comes to rest on the last row.
    harness.dragBy(*picker.componentView(1), 0, -800);
    // The wheel has 40 rows counted from zero, so the last is 39.
    EXPECT_EQ(picker.selectedRowInComponent(1), 39);

    picker.selectRow(0, 1, true);
    // Row 99 of a four-row wheel becomes row 3.
    picker.selectRow(99, 0, false);
    EXPECT_EQ(picker.selectedRowInComponent(0), 3) << "clamped to the last row";
    // One entry for each turn by the user, holding the row it came to rest on. Rows passed on the
    // way are not reported, nor are the two selections made in code.
    EXPECT_EQ(screen->markets->selections, (std::vector<std::pair<int, int>> { { 1, 0 }, { 15, 1 }, { 39, 1 } }));
}

TEST_F(ControlsFixture, DatePickerClampsToItsRangeAndReportsUserChanges)
{
    auto& dates = *screen->datePicker;
    auto calendar = NSCalendar::currentCalendar();
    auto& wheels = *dates.pickerView();
    double row = UIPickerView::kDefaultRowHeight;

    // January 31st turned to February becomes the 28th.
    harness.dragBy(*wheels.componentView(1), 0, -row, false);
    auto c = calendar.components(dates.date());
    EXPECT_EQ(std::vector<int>({ int(c.year), c.month, c.day }), std::vector<int>({ 2026, 2, 28 }));
    // Rows count from zero, so the 28th is row 27. The wheel itself also shrinks to February's 28
    // rows.
    EXPECT_EQ(wheels.selectedRowInComponent(2), 27);
    EXPECT_EQ(wheels.numberOfRowsInComponent(2), 28);
    EXPECT_TRUE(harness.findLabel("28日"));

    // A later year than the maximum comes back to the maximum.
    harness.dragBy(*wheels.componentView(0), 0, -row, false);
    // One year on would be February 28th 2027, which is past the end of 2026.
    EXPECT_EQ(dates.date(), *dates.maximumDate());
    // The date is already corrected at this point; the wait gives the wheels time to turn back to
    // it.
    harness.wait(0.5);
    // The year wheel starts at 1900, so 2026 is row 126. December is row 11 of the month wheel.
    EXPECT_EQ(wheels.selectedRowInComponent(0), 2026 - 1900);
    EXPECT_EQ(wheels.selectedRowInComponent(1), 11);

    dates.setDate(day(2030, 1, 1));
    EXPECT_EQ(dates.date(), *dates.maximumDate()) << "a date set in code is clamped too";
    dates.setMinimumDate(day(2026, 12, 30));
    dates.setDatePickerMode(UIDatePickerMode::DateAndTime);
    // `wheels` was taken before the mode changed, so the date picker has to keep the same picker
    // view and rebuild its columns in place.
    EXPECT_EQ(wheels.numberOfComponents(), 4);
    EXPECT_TRUE(harness.findLabel("12月31日 周四"));
    EXPECT_TRUE(harness.findLabel("上午"));
    // One entry for each of the two drags. Neither the turn back to the maximum nor the date,
    // range and mode set in code adds another.
    EXPECT_EQ(screen->events, (std::vector<std::string> { "date", "date" }));
}

TEST_F(ControlsFixture, StandaloneBarPopsItsItemsByTheBackButton)
{
    auto& bar = *screen->bar;
    harness.tap(*bar.backButton());
    EXPECT_EQ(bar.items().size(), 1u);
    EXPECT_EQ(bar.topItem()->title(), "行情");
    // With a single item left there is nothing to go back to, so there is no button.
    EXPECT_FALSE(bar.backButton());
    // Unlike a navigation controller, which keeps its root, a bar on its own gives up its last
    // item, and the delegate is asked about a pop made in code too.
    EXPECT_EQ(bar.popNavigationItemAnimated(false)->title(), "行情");
    // Popping an empty bar returns null and leaves no trace in the log.
    EXPECT_EQ(bar.popNavigationItemAnimated(false), nullptr);
    EXPECT_EQ(screen->barLog->events, (std::vector<std::string> { "shouldPop 设置", "didPop 设置", "shouldPop 行情", "didPop 行情" }));
}

TEST(Controls, SliderPageControlAndActivityIndicatorFollowTheFinger)
{
    AppHarness harness;
    auto screen = std::make_shared<UIViewController>();
    screen->view()->setBackgroundColor(UIColor::rgb255(40, 44, 52));
    auto slider = std::make_shared<UISlider>(CGRectMake(20, 100, 280, 31));
    auto pages = std::make_shared<UIPageControl>(CGRectMake(60, 160, 200, 37));
    pages->setNumberOfPages(5);
    auto single = std::make_shared<UIPageControl>(CGRectMake(60, 220, 200, 37));
    single->setNumberOfPages(1);
    // With one page this hides the control, so the later tap on its frame must not log "single".
    single->setHidesForSinglePage(true);
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    spinner->setCenter(CGPointMake(160, 300));
    for (auto view : std::vector<std::shared_ptr<UIView>> { slider, pages, single, spinner })
        screen->view()->addSubview(view);
    std::vector<std::string> events;
    // Logged as a whole percentage, cut off rather than rounded, so 0.75 reads "slider 75".
    slider->addTarget(UIControl::Action([&](UIControl*) { events.push_back("slider " + std::to_string(int(slider->value() * 100))); }), UIControlEventValueChanged);
    pages->addTarget(UIControl::Action([&](UIControl*) { events.push_back("page " + std::to_string(pages->currentPage())); }), UIControlEventValueChanged);
    single->addTarget(UIControl::Action([&](UIControl*) { events.push_back("single"); }), UIControlEventValueChanged);
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    harness.runUntilIdle();

    EXPECT_FALSE(AppHarness::isOnScreen(*spinner)) << "hidden while stopped";
    spinner->startAnimating();
    harness.wait(0.25);
    // Three steps in a quarter of a second, which fits a rate of twelve a second.
    EXPECT_EQ(spinner->phase(), 3);
    EXPECT_TRUE(AppHarness::isOnScreen(*spinner));
    slider->setValue(0.25f);
    harness.screenshot("slider-pages-spinner");

    // The knob follows the finger; a tap on the track away from it does nothing.
    CGPoint knob = slider->convertPointToView(CGPointMake(CGRectGetMidX(slider->thumbRect()), 15), nullptr);
    // 126 points move the value by half its range. The two steps of the drag pass 0.5 and end at
    // 0.75, and a continuous slider reports both.
    harness.drag(knob, CGPointMake(knob.x + 126, knob.y), 2);
    EXPECT_NEAR(slider->value(), 0.75, 0.01);
    harness.tapAt(CGPointMake(40, 115));
    // No longer continuous, so the three-step drag below logs its final value alone, as "slider
    // 0".
    slider->setContinuous(false);
    slider->setValue(2);
    EXPECT_EQ(slider->value(), 1.0f) << "clamped to the maximum";
    knob = slider->convertPointToView(CGPointMake(CGRectGetMidX(slider->thumbRect()), 15), nullptr);
    // The finger ends at 0, left of the track that begins at 20, so the value has to stop at the
    // minimum.
    harness.drag(knob, CGPointMake(0, knob.y), 3);
    EXPECT_EQ(slider->value(), 0.0f);

    // Taps right and left of the lit dot turn the page; a lone hidden page takes no taps.
    harness.tapAt(CGPointMake(250, 178));
    harness.tapAt(CGPointMake(250, 178));
    harness.tapAt(CGPointMake(70, 178));
    harness.tapAt(CGPointMake(250, 238));
    // With five pages the last index is 4. Being set in code, this logs nothing.
    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 4);

    spinner->stopAnimating();
    EXPECT_FALSE(AppHarness::isOnScreen(*spinner));
    // The spinner is still stopped; turning the option off is enough to bring it back.
    spinner->setHidesWhenStopped(false);
    EXPECT_TRUE(AppHarness::isOnScreen(*spinner));
    EXPECT_EQ(events, (std::vector<std::string> { "slider 50", "slider 75", "slider 0", "page 1", "page 2", "page 1" }));
}

}

// Tries one button inside a header that carries both a single and a double tap recogniser. The log
// shows which of the three handlers wins for a tap on the button, a tap beside it and two quick
// taps on it.
TEST(Controls, ButtonKeepsItsTapFromATapRecogniserOfAnEnclosingView)
{
    AppHarness harness;
    auto screen = std::make_shared<UIViewController>();
    auto header = std::make_shared<UIView>(CGRectMake(0, 100, 320, 40));
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(260, 0, 60, 40));
    header->addSubview(button);
    screen->view()->addSubview(header);
    std::vector<std::string> events;
    button->addTarget(UIControl::Action([&](UIControl*) { events.push_back("button"); }), UIControlEventTouchUpInside);
    auto headerTap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>([&](UIGestureRecognizer*) { events.push_back("header"); }));
    header->addGestureRecognizer(headerTap);
    // A recogniser on the button itself, and a double tap around it, still see the touch.
    auto doubleTap = std::make_shared<UITapGestureRecognizer>(TargetAction<UIGestureRecognizer>([&](UIGestureRecognizer*) { events.push_back("double"); }));
    doubleTap->setNumberOfTapsRequired(2);
    header->addGestureRecognizer(doubleTap);
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    harness.runUntilIdle();

    ASSERT_TRUE(harness.tap(*button));
    harness.runUntilIdle();
    // The header's single tap must stay silent, although the button lies inside the header.
    EXPECT_EQ(events, std::vector<std::string> { "button" });
    events.clear();
    // Inside the header, which spans 100 to 140 down the screen, and well left of the button,
    // which begins at 260.
    ASSERT_TRUE(harness.tapAt(CGPointMake(100, 120)));
    harness.wait(0.5);
    EXPECT_EQ(events, std::vector<std::string> { "header" });
    events.clear();
    ASSERT_TRUE(harness.tap(*button));
    // Follows the first tap without a wait, so that the two can count as a double tap.
    ASSERT_TRUE(harness.tap(*button));
    harness.runUntilIdle();
    // The double tap, once recognised, cancels the button's second touch.
    EXPECT_EQ(events, (std::vector<std::string> { "button", "double" }));
}
