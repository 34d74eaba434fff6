/*
 * Shows a date on a row of wheels and turns the wheels' positions back into a date. Mode and
 * locale settle m_columns in rebuild(), and the nested data source answers the picker from those
 * columns. rowFor() maps the date to rows and userTurned() does the reverse, so a change to one
 * needs the matching change in the other and in titleForRow(). Year and day rows count from
 * firstYear(), which itself depends on the current date and the minimum.
 */
#include "platform/ui/UIDatePicker.h"

#include "platform/foundation/NSCalendar.h"
#include "platform/ui/UIPickerView.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDefaultFirstYear = 1900;
constexpr int kDefaultLastYear = 2100;

const char* const kChineseWeekdays[] = { "周日", "周一", "周二", "周三", "周四", "周五", "周六" };
const char* const kEnglishWeekdays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
const char* const kEnglishMonths[] = { "January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December" };

// Patterns with one placeholder may be passed too: snprintf ignores the surplus argument. Text
// beyond 63 characters is cut off.
std::string format(const char* pattern, int a, int b = 0)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

int yearOf(const NSDate& date) { return static_cast<int>(NSCalendar::currentCalendar().components(date).year); }

int64_t dayNumber(const NSDateComponents& c) { return NSCalendar::daysFromCivil(c.year, c.month, c.day); }

}

// The wheels' data source and delegate: rows and titles from the picker's columns and range.
class UIDatePicker::Wheels : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    // A plain back pointer: the date picker owns this object through m_wheels, so a shared pointer
    // here would form a cycle.
    explicit Wheels(UIDatePicker* owner) : m_owner(owner) { }

    int numberOfComponentsInPickerView(UIPickerView&) override { return static_cast<int>(m_owner->m_columns.size()); }
    int numberOfRowsInComponent(UIPickerView&, int component) override
    {
        auto components = NSCalendar::currentCalendar().components(m_owner->m_date);
        switch (m_owner->m_columns[component]) {
        case Column::Year: return m_owner->lastYear() - m_owner->firstYear() + 1;
        case Column::Month: return 12;
        // The count follows the month of m_date, which is why setDate() reloads this column.
        case Column::Day: return NSCalendar::daysInMonth(components.year, components.month);
        case Column::Days:
            // Both end days count, hence the + 1. The years 1900 to 2100 give 73414 rows.
            return static_cast<int>(NSCalendar::daysFromCivil(m_owner->lastYear(), 12, 31) - NSCalendar::daysFromCivil(m_owner->firstYear(), 1, 1) + 1);
        case Column::Meridiem: return 2;
        case Column::Hour: return 12;
        // Exact, because setMinuteInterval() admits only divisors of 60: an interval of 15 gives
        // four rows, 00, 15, 30 and 45.
        case Column::Minute: return 60 / m_owner->m_minuteInterval;
        }
        return 0;
    }
    double widthForComponent(UIPickerView& picker, int component) override
    {
        // The day wheel of the date-and-time form needs room for "12月14日 周一".
        if (m_owner->m_columns[component] == Column::Days)
            return picker.bounds().size.width * 0.42;
        return UIPickerViewAutomaticDimension;
    }
    std::string titleForRow(UIPickerView&, int row, int component) override
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        bool chinese = m_owner->m_locale.rfind("zh", 0) == 0;
        switch (m_owner->m_columns[component]) {
        case Column::Year: return format(chinese ? "%d年" : "%d", m_owner->firstYear() + row);
        case Column::Month: return chinese ? format("%d月", row + 1) : kEnglishMonths[row];
        case Column::Day: return format(chinese ? "%d日" : "%d", row + 1);
        case Column::Days: {
            int64_t day = NSCalendar::daysFromCivil(m_owner->firstYear(), 1, 1) + row;
            // Compares whole day numbers, so the time of day plays no part.
            if (day == dayNumber(NSCalendar::currentCalendar().components(NSDate::date())))
                return chinese ? "今天" : "Today";
            int64_t year;
            int month, dayOfMonth;
            NSCalendar::civilFromDays(day, year, month, dayOfMonth);
            // Day 0 is 1 January 1970, a Thursday, and gives index 4. The second remainder keeps
            // earlier days in range: day -5 gives -1, then 6, a Saturday.
            int weekday = static_cast<int>(((day + 4) % 7 + 7) % 7);
            if (chinese)
                return format("%d月%d日 ", month, dayOfMonth) + kChineseWeekdays[weekday];
            return std::string(kEnglishWeekdays[weekday]) + " " + std::string(kEnglishMonths[month - 1]).substr(0, 3) + format(" %d", dayOfMonth);
        }
        case Column::Meridiem:
            if (chinese)
                return row == 0 ? "上午" : "下午";
            return row == 0 ? "AM" : "PM";
        // Rows run from 1 to 12, so twelve o'clock is the last row, 11, and not the first.
        case Column::Hour: return format("%d", row + 1);
        case Column::Minute: return format("%02d", row * m_owner->m_minuteInterval);
        }
        return {};
    }
    // The row is not passed on, as userTurned() reads every wheel again.
    void didSelectRow(UIPickerView&, int, int component) override { m_owner->userTurned(component); }

private:
    UIDatePicker* m_owner;
};

UIDatePicker::UIDatePicker()
    : UIDatePicker(CGRectMake(0, 0, 320, 216))
{
}

UIDatePicker::UIDatePicker(const CGRect& frame)
    : UIControl(frame)
    , m_wheels(std::make_shared<Wheels>(this))
    , m_picker(std::make_shared<UIPickerView>(CGRectMake(0, 0, frame.size.width, frame.size.height)))
{
    // rebuild() uses both m_wheels and m_picker, so it can run only once the initialisers have
    // made them.
    addSubview(m_picker);
    rebuild();
}

UIDatePicker::~UIDatePicker() = default;

void UIDatePicker::setDatePickerMode(UIDatePickerMode mode)
{
    m_mode = mode;
    rebuild();
}

void UIDatePicker::setLocale(const std::string& identifier)
{
    m_locale = identifier;
    rebuild();
}

void UIDatePicker::setDate(const NSDate& date, bool animated)
{
    // Stored before the reload below, because the day wheel takes its row count from m_date.
    // Selecting comes last, so that a row such as 30 exists by the time it is chosen.
    m_date = clamped(date);
    // The day wheel's length follows the month.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == Column::Day)
            m_picker->reloadComponent(static_cast<int>(i));
    }
    showDate(animated);
}

// An empty value lifts the limit. The current date is clamped again in rebuild(), and no event is
// sent if that moves it.
void UIDatePicker::setMinimumDate(std::optional<NSDate> date)
{
    m_minimumDate = std::move(date);
    rebuild();
}

void UIDatePicker::setMaximumDate(std::optional<NSDate> date)
{
    m_maximumDate = std::move(date);
    rebuild();
}

void UIDatePicker::setMinuteInterval(int minutes)
{
    // A value that does not fit is ignored and the old interval stays: 7 is refused, 15 accepted.
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0)
        return;
    m_minuteInterval = minutes;
    rebuild();
}

// The maximum is applied last, so it wins if the two limits are the wrong way round.
NSDate UIDatePicker::clamped(NSDate date) const
{
    if (m_minimumDate && date < *m_minimumDate)
        date = *m_minimumDate;
    if (m_maximumDate && date > *m_maximumDate)
        date = *m_maximumDate;
    return date;
}

// The limits only widen the range: a minimum in 2020 still leaves the wheel starting at 1900,
// while one in 1850 starts it at 1850. Including the year of m_date keeps rowFor() from giving a
// negative row.
int UIDatePicker::firstYear() const
{
    int year = std::min(kDefaultFirstYear, yearOf(m_date));
    return m_minimumDate ? std::min(year, yearOf(*m_minimumDate)) : year;
}

int UIDatePicker::lastYear() const
{
    int year = std::max(kDefaultLastYear, yearOf(m_date));
    return m_maximumDate ? std::max(year, yearOf(*m_maximumDate)) : year;
}

// Every setting that alters the wheels ends here. The columns are chosen first because the data
// source reads them, and the date is clamped before its rows are selected.
void UIDatePicker::rebuild()
{
    bool chinese = m_locale.rfind("zh", 0) == 0;
    switch (m_mode) {
    case UIDatePickerMode::Date:
        m_columns = chinese ? std::vector { Column::Year, Column::Month, Column::Day } : std::vector { Column::Month, Column::Day, Column::Year };
        break;
    case UIDatePickerMode::Time:
        m_columns = chinese ? std::vector { Column::Meridiem, Column::Hour, Column::Minute } : std::vector { Column::Hour, Column::Minute, Column::Meridiem };
        break;
    case UIDatePickerMode::DateAndTime:
        m_columns = chinese ? std::vector { Column::Days, Column::Meridiem, Column::Hour, Column::Minute }
                            : std::vector { Column::Days, Column::Hour, Column::Minute, Column::Meridiem };
        break;
    }
    m_date = clamped(m_date);
    m_picker->setDataSource(m_wheels);
    m_picker->setDelegate(m_wheels);
    showDate(false);
}

int UIDatePicker::rowFor(Column column) const
{
    auto c = NSCalendar::currentCalendar().components(m_date);
    switch (column) {
    case Column::Year: return static_cast<int>(c.year) - firstYear();
    case Column::Month: return c.month - 1;
    case Column::Day: return c.day - 1;
    case Column::Days: return static_cast<int>(dayNumber(c) - NSCalendar::daysFromCivil(firstYear(), 1, 1));
    case Column::Meridiem: return c.hour >= 12 ? 1 : 0;
    // Hour 0 and hour 12 both give row 11, titled 12; hour 13 gives row 0, titled 1.
    case Column::Hour: return (c.hour + 11) % 12;
    // Rounds down: minute 41 with an interval of 15 selects row 2, titled 30. m_date keeps its 41
    // until the user turns a wheel.
    case Column::Minute: return c.minute / m_minuteInterval;
    }
    return 0;
}

void UIDatePicker::showDate(bool animated)
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_picker->selectRow(rowFor(m_columns[i]), static_cast<int>(i), animated);
}

// Which wheel moved does not matter: the whole date is put together again from all the wheels.
void UIDatePicker::userTurned(int)
{
    // An action sent below may drop the last reference to this picker; this one holds it until the
    // method returns.
    auto keep = weak_from_this().lock();
    auto calendar = NSCalendar::currentCalendar();
    // Starting from the current date keeps the fields that have no wheel, such as the day in time
    // mode.
    auto c = calendar.components(m_date);
    // Half-day and hour are collected apart and joined after the loop, since their columns come in
    // either order depending on the locale.
    bool pm = c.hour >= 12;
    int hour12 = (c.hour + 11) % 12 + 1;
    std::optional<int64_t> days;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        int row = m_picker->selectedRowInComponent(static_cast<int>(i));
        switch (m_columns[i]) {
        case Column::Year: c.year = firstYear() + row; break;
        case Column::Month: c.month = row + 1; break;
        case Column::Day: c.day = row + 1; break;
        case Column::Days: days = NSCalendar::daysFromCivil(firstYear(), 1, 1) + row; break;
        case Column::Meridiem: pm = row == 1; break;
        case Column::Hour: hour12 = row + 1; break;
        case Column::Minute: c.minute = row * m_minuteInterval; break;
        }
    }
    // The combined day wheel sets year, month and day together, and must do so before the day is
    // checked against its month.
    if (days)
        NSCalendar::civilFromDays(*days, c.year, c.month, c.day);
    // A day past the end of the month (31 turned to February) becomes the month's last.
    c.day = std::min(c.day, NSCalendar::daysInMonth(c.year, c.month));
    // 12 counts as 0 within its half of the day: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    c.hour = hour12 % 12 + (pm ? 12 : 0);
    // Compared after clamping, so turning past the maximum while already at it moves the wheels
    // back without sending an event.
    NSDate before = m_date;
    setDate(calendar.dateFromComponents(c), true);
    if (m_date != before)
        sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIDatePicker::layoutSubviews()
{
    m_picker->setFrame(bounds());
}
