/*
 * Keeps the two dates as yyyy-MM-dd text and edits one at a time through a single date picker.
 * Tapping a date row marks it as the one being set and loads its text into the picker; a change of
 * the picker writes text back to the marked date and reloads the table. The request builders read
 * the same two texts. Text handed to the setters must therefore parse with m_dateFormater before
 * the picker or getDateWithFormater can use it.
 */
#include "uikit/KAVDateView.h"

#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "uikit/DisplayCell.h"

namespace {
constexpr double kWeek = 604800;
constexpr double kDay = 86400;
}

KAVDateView::KAVDateView(const CGRect& frame, const std::string& title)
    : KAVParamView(frame, title)
{
    NSDate now = NSDate::date();
    m_beginDateLabel = m_dateFormater.stringFromDate(now.dateByAddingTimeInterval(-kWeek));
    m_endDateLabel = m_dateFormater.stringFromDate(now);

    m_myDatePaicker = std::make_shared<UIDatePicker>();
    m_myDatePaicker->setDatePickerMode(UIDatePickerMode::Date);
    m_myDatePaicker->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // Fitting to zero asks for the picker's preferred size; the sheet's width stands in when no
    // usable width comes back.
    CGSize natural = m_myDatePaicker->sizeThatFits(CGSizeZero);
    if (natural.width <= 0)
        natural.width = frame.size.width;
    m_myDatePaicker->setFrame(pickerFrameWithSize(natural));
    m_myDatePaicker->setMaximumDate(now);
    m_myDatePaicker->setDate(now.dateByAddingTimeInterval(-kDay));
    // Registered after the date is set, so that call cannot reach setDateFromPicker while
    // m_dateTableView is still null.
    m_myDatePaicker->addTarget(this, &KAVDateView::setDateFromPicker, UIControlEventValueChanged);
    addSubview(m_myDatePaicker);

    // The table fills what is left between the top 40 points and the picker: a sheet 460 high with
    // a picker of 216 gives it 204, ending at 244 where the picker starts.
    m_dateTableView = std::make_shared<UITableView>(
        CGRectMake(0, 40, frame.size.width, frame.size.height - 40 - natural.height), UITableViewStyle::Grouped);
    // The built-in separators are off because addRowLine draws a line in each new cell.
    m_dateTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_dateTableView->setSeparatorInset(UIEdgeInsetsZero);
    m_dateTableView->setDataSource(weakRef<UITableViewDataSource>(this));
    m_dateTableView->setDelegate(weakRef<UITableViewDelegate>(this));
    addSubview(m_dateTableView);
}

void KAVDateView::setPickerDate(double secondsFromNow)
{
    m_myDatePaicker->setDate(NSDate::date().dateByAddingTimeInterval(secondsFromNow));
}

CGRect KAVDateView::pickerFrameWithSize(CGSize size) const
{
    return CGRectMake(0, bounds().size.height - size.height, size.width, size.height);
}

std::string KAVDateView::compactDate(const std::string& date, const NSDateFormatter& to) const
{
    // Text that does not parse gives an empty string, so its parameter is still sent, with no
    // value.
    auto parsed = m_dateFormater.dateFromString(date);
    return parsed ? to.stringFromDate(*parsed) : std::string();
}

std::string KAVDateView::getDate() const
{
    auto digits = [](std::string date) {
        std::erase(date, '-');
        return date;
    };
    // Removing the dashes turns yyyy-MM-dd into yyyyMMdd without parsing. The end key becomes part
    // of the format string, so an override of endDateKey must not contain a percent sign.
    return stringWithFormat(std::string("begin_date=%@&") + endDateKey() + "=%@&strdate=%@", digits(m_beginDateLabel),
        digits(m_endDateLabel), digits(m_beginDateLabel));
}

std::string KAVDateView::getDateWithFormater(const std::string& format) const
{
    NSDateFormatter to(format);
    // Both dates are parsed and written anew, so the caller's format may reorder or leave out
    // fields, which stripping dashes could not do.
    std::string begin = compactDate(m_beginDateLabel, to);
    return stringWithFormat("begin_date=%@&strdate=%@", begin, begin) + stringWithFormat("&enddate=%@", compactDate(m_endDateLabel, to));
}

void KAVDateView::setDateFromPicker()
{
    std::string date = m_dateFormater.stringFromDate(m_myDatePaicker->date());
    if (m_isSettingBeginDate)
        m_beginDateLabel = date;
    else
        m_endDateLabel = date;
    // The rows copy the date text into their labels, so the new date shows only after a reload.
    m_dateTableView->reloadData();
}

void KAVDateView::editDateOfRow(int row)
{
    m_isSettingBeginDate = row == 0;
    const std::string& date = m_isSettingBeginDate ? m_beginDateLabel : m_endDateLabel;
    // If the text does not parse, the picker stays where it was, but the row is already marked and
    // receives the picker's next change.
    if (auto parsed = m_dateFormater.dateFromString(date))
        m_myDatePaicker->setDate(*parsed);
}

void KAVDateView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    editDateOfRow(indexPath.row);
    // Reloading comes after editDateOfRow because the disclosure mark is drawn from the flag set
    // there.
    tableView.reloadData();
}

namespace {
void addRowLine(UITableViewCell& cell, double tableWidth)
{
    // Half a point high at y 49.5, the line closes a row of 50 points; a table 320 wide gets a
    // line of 310, inset 5 on both sides.
    auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableWidth - 10, 0.5));
    line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
    cell.contentView()->addSubview(line);
}
}

std::shared_ptr<UITableViewCell> KAVDateView::textCell(UITableView& tableView, const std::string& name, const std::string& text,
    bool disclosure)
{
    // Label, fonts and line are made once for a new cell. Name, text and accessory are set on each
    // call, since a reused cell still shows its previous row.
    auto cell = std::dynamic_pointer_cast<DisplayCell>(tableView.dequeueReusableCellWithIdentifier("MyIdentifier"));
    if (!cell) {
        cell = std::make_shared<DisplayCell>(CGRectZero, "MyIdentifier");
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 150, 30));
        label->setTextAlignment(NSTextAlignmentRight);
        label->setFont(getDefaultFont());
        label->setBackgroundColor(UIColor::clearColor());
        cell->setView(label);
        cell->nameLabel()->setFont(getDefaultFont());
        cell->setSelectionStyle(UITableViewCellSelectionStyle::Blue);
        addRowLine(*cell, tableView.bounds().size.width);
    }
    cell->nameLabel()->setText(name);
    if (auto label = std::dynamic_pointer_cast<UILabel>(cell->view()))
        label->setText(text);
    cell->setAccessoryType(disclosure ? UITableViewCellAccessoryType::DisclosureIndicator : UITableViewCellAccessoryType::None);
    return cell;
}

std::shared_ptr<UITableViewCell> KAVDateView::buttonCell(UITableView& tableView, double buttonHeight)
{
    // The button row has its own identifier, so it never receives a text cell. A reused cell
    // returns unchanged, which means buttonHeight takes effect only when the cell is first built.
    if (auto reused = tableView.dequeueReusableCellWithIdentifier("MyIdentifier3"))
        return reused;
    auto cell = std::make_shared<DisplayCell>(CGRectZero, "MyIdentifier3");
    cell->nameLabel()->setText("");
    auto cancel = UIButton::buttonWithType(UIButtonType::RoundedRect);
    cancel->setFrame(CGRectMake(8, 5, 106, buttonHeight));
    cancel->setTitle("取消", UIControlStateNormal);
    cancel->addTarget(static_cast<KAVParamView*>(this), &KAVParamView::onCancel, UIControlEventTouchUpInside);
    cell->contentView()->addSubview(cancel);
    auto ok = UIButton::buttonWithType(UIButtonType::RoundedRect);
    ok->setFrame(CGRectMake(0, 0, 106, buttonHeight));
    ok->setTitle("确定", UIControlStateNormal);
    ok->addTarget(static_cast<KAVParamView*>(this), &KAVParamView::onOK, UIControlEventTouchUpInside);
    cell->setView(ok);
    addRowLine(*cell, tableView.bounds().size.width);
    return cell;
}

std::shared_ptr<UITableViewCell> KAVDateView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    switch (indexPath.row) {
    // The two date rows use opposite conditions, so exactly one of them carries the mark: the date
    // the picker is editing.
    case 0: return textCell(tableView, "开始日期", m_beginDateLabel, m_isSettingBeginDate);
    case 1: return textCell(tableView, "结束日期", m_endDateLabel, !m_isSettingBeginDate);
    default: return buttonCell(tableView, 40);
    }
}
