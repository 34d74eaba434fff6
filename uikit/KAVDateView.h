#pragma once
// The parameter sheet on which a history query's begin and end dates are set with a date picker:
// two date rows (the selected one is edited by the picker), a button row, and the request parameters
// from getDate. Created with begin a week before today and end today, editing the begin date; no
// check orders the two dates, and the picker keeps both at or before the sheet's creation.
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIDatePicker.h"
#include "uikit/KAVParamView.h"

#include <memory>
#include <string>

class KAVDateView : public KAVParamView {
public:
    KAVDateView(const CGRect& frame, const std::string& title);

    // "begin_date=yyyyMMdd&enddate=yyyyMMdd&strdate=yyyyMMdd" (strdate is the begin date again).
    virtual std::string getDate() const;
    // "begin_date=%@&strdate=%@&enddate=%@" with both dates written in the given format.
    std::string getDateWithFormater(const std::string& format) const;
    // The picker's place at the bottom of the sheet.
    CGRect pickerFrameWithSize(CGSize size) const;
    // The picker's value-changed action: its date replaces the date being set.
    void setDateFromPicker();

    const std::string& beginDateLabel() const { return m_beginDateLabel; }
    void setBeginDateLabel(const std::string& date) { m_beginDateLabel = date; }
    const std::string& endDateLabel() const { return m_endDateLabel; }
    void setEndDateLabel(const std::string& date) { m_endDateLabel = date; }
    bool isSettingBeginDate() const { return m_isSettingBeginDate; }
    const std::shared_ptr<UIDatePicker>& myDatePaicker() const { return m_myDatePaicker; }
    // The sheet's own table of dates (over the one inherited, which stays underneath).
    const std::shared_ptr<UITableView>& dateTableView() const { return m_dateTableView; }

    int numberOfRowsInSection(UITableView& tableView, int section) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::string titleForHeaderInSection(UITableView& tableView, int section) override { return "请设置您要查询的时间区间："; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    // The request's name for the end date.
    virtual const char* endDateKey() const { return "enddate"; }
    // The button row: "取消" in the content view and "确定" as the hosted view, both this high.
    std::shared_ptr<UITableViewCell> buttonCell(UITableView& tableView, double buttonHeight);
    std::shared_ptr<UITableViewCell> textCell(UITableView& tableView, const std::string& name, const std::string& text,
        bool disclosure);
    // Puts the date of the row (0 begin, else end) into the picker and remembers which is being set.
    void editDateOfRow(int row);
    void setPickerDate(double secondsFromNow);

    NSDateFormatter m_dateFormater { "yyyy-MM-dd" };

private:
    std::string compactDate(const std::string& date, const NSDateFormatter& to) const;

    std::shared_ptr<UITableView> m_dateTableView;
    std::string m_beginDateLabel;
    std::string m_endDateLabel;
    std::shared_ptr<UIDatePicker> m_myDatePaicker;
    bool m_isSettingBeginDate { true };
};
