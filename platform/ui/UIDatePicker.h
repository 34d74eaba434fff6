#pragma once
// A date chooser on wheels: date (year, month, day), time (morning/afternoon, hour, minute) or both,
// titled for its locale ("zh_CN" by default: "2026年 12月 14日", "上午 9 41"). A date the user turns to
// beyond the minimum or maximum is brought back to it; every change the user makes sends
// UIControlEventValueChanged. Dates are split in the local time zone. Main thread only.
#include "platform/foundation/NSDate.h"
#include "platform/ui/UIControl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIPickerView;

enum class UIDatePickerMode { Time = 0, Date = 1, DateAndTime = 2 };

class UIDatePicker : public UIControl {
public:
    UIDatePicker();
    explicit UIDatePicker(const CGRect& frame);
    ~UIDatePicker() override;

    UIDatePickerMode datePickerMode() const { return m_mode; }
    void setDatePickerMode(UIDatePickerMode mode);
    // A locale identifier; "zh..." titles in Chinese, anything else in English.
    const std::string& locale() const { return m_locale; }
    void setLocale(const std::string& identifier);

    NSDate date() const { return m_date; }
    // Clamped to the minimum and maximum; sends no event.
    void setDate(const NSDate& date, bool animated = false);
    const std::optional<NSDate>& minimumDate() const { return m_minimumDate; }
    void setMinimumDate(std::optional<NSDate> date);
    const std::optional<NSDate>& maximumDate() const { return m_maximumDate; }
    void setMaximumDate(std::optional<NSDate> date);
    // Minutes between the rows of the minute wheel (1 to 30, dividing 60).
    int minuteInterval() const { return m_minuteInterval; }
    void setMinuteInterval(int minutes);

    // The wheels (for tests and hosts that turn them).
    const std::shared_ptr<UIPickerView>& pickerView() const { return m_picker; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width, 216); }

    // What each wheel shows; a wheel's rows map to values of its field.
    enum class Column { Year, Month, Day, Days, Meridiem, Hour, Minute };

private:
    class Wheels;
    friend class Wheels;

    void rebuild();
    void showDate(bool animated);
    void userTurned(int component);
    NSDate clamped(NSDate date) const;
    int rowFor(Column column) const;
    int firstYear() const;
    int lastYear() const;

    UIDatePickerMode m_mode { UIDatePickerMode::DateAndTime };
    std::string m_locale { "zh_CN" };
    NSDate m_date { NSDate::date() };
    std::optional<NSDate> m_minimumDate;
    std::optional<NSDate> m_maximumDate;
    int m_minuteInterval { 1 };
    std::vector<Column> m_columns;
    std::shared_ptr<Wheels> m_wheels;
    std::shared_ptr<UIPickerView> m_picker;
};
