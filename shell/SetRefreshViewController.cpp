/*
 * Builds a two-section table of refresh intervals, cellular as section 0 and Wi-Fi as section 1,
 * and marks one choice in each. viewDidLoad fills the label and seconds lists before it creates
 * the table, whose callbacks read them. viewWillAppear loads the stored seconds and reloads the
 * rows, a tap changes only the two members, and viewWillDisappear hands them back to the settings.
 * Marks are looked up by seconds, not by label.
 */
#include "shell/SetRefreshViewController.h"

#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>

namespace {

// Finds the separator again in a reused cell, so that a second one isn't added.
constexpr int kRowLineTag = 7301;
const UIColor kRefreshBackground = UIColor::rgb255(238, 238, 238);

double screenWidth()
{
    return UIScreen::mainScreen().bounds().size.width;
}

}

void SetRefreshViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setTitle("行情刷新频率");
    view()->setBackgroundColor(kRefreshBackground);
    initData();
    initIU();
}

// Each label list runs parallel to its seconds list: row 2 of the cellular section shows "15秒" and
// stands for "15". The seconds must stay plain decimal text, since they are compared with
// std::to_string output and parsed by std::stoll.
void SetRefreshViewController::initData()
{
    m_arrayTitles = { "2G/3G/4G", "WIFI" };
    m_array2G = { "不刷新", "5秒", "15秒", "30秒", "60秒" };
    m_array2GSec = { "0", "5", "15", "30", "60" };
    m_arrayWIFI = { "不刷新", "5秒" };
    m_arrayWIFISec = { "0", "5" };
}

void SetRefreshViewController::initIU()
{
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, screenWidth(), view()->frame().size.height), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(kRefreshBackground);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_tableView->setDataSource(sharedAs<UITableViewDataSource>());
    view()->addSubview(m_tableView);
}

void SetRefreshViewController::viewWillAppear(bool animated)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    m_iIndex2G = settings.getIntForKey(kCellularKey);
    m_iIndexWIFI = settings.getIntForKey(kWifiKey);
    settings.saveToFile();
    // The marks follow the values just read, also when the screen shows again.
    if (m_tableView)
        m_tableView->reloadData();
    UIViewController::viewWillAppear(animated);
}

// Both values are written even when nothing was tapped. They start at 0, so viewWillAppear has to
// load them first or stored choices would be overwritten with 0.
void SetRefreshViewController::viewWillDisappear(bool animated)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setInt(m_iIndex2G, kCellularKey);
    settings.setInt(m_iIndexWIFI, kWifiKey);
    UIViewController::viewWillDisappear(animated);
}

int SetRefreshViewController::numberOfSectionsInTableView(UITableView&)
{
    return static_cast<int>(m_arrayTitles.size());
}

int SetRefreshViewController::numberOfRowsInSection(UITableView&, int section)
{
    // Needed because secondsOf treats every section other than 0 as Wi-Fi.
    if (section != 0 && section != 1)
        return 0;
    return static_cast<int>(secondsOf(section).size());
}

std::shared_ptr<UIView> SetRefreshViewController::viewForHeaderInSection(UITableView&, int section)
{
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth(), 40));
    header->setBackgroundColor(kRefreshBackground);
    auto label = std::make_shared<UILabel>(CGRectMake(25, 0, screenWidth() - 10, 40));
    label->setBackgroundColor(kRefreshBackground);
    if (section >= 0 && section < static_cast<int>(m_arrayTitles.size()))
        label->setText(m_arrayTitles[section]);
    label->setTextColor(UIColor::colorWithRed(0.2, 0.2, 0.2));
    label->setFont(UIFont::systemFontOfSize(17));
    header->addSubview(label);
    return header;
}

std::shared_ptr<UITableViewCell> SetRefreshViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
    const int section = indexPath.section;
    const int row = indexPath.row;
    if (section != 0 && section != 1)
        return cell;
    const auto& titles = section == 0 ? m_array2G : m_arrayWIFI;
    if (row >= 0 && row < static_cast<int>(titles.size()))
        cell->textLabel()->setText(titles[row]);
    // A reused cell brings the mark of its former row; only the stored value's row keeps one.
    cell->setAccessoryType(UITableViewCellAccessoryType::None);
    // A stored 15 becomes "15", found at index 2, so row 2 gets the mark. A value outside the
    // list, such as 7, leaves the section unmarked.
    const auto& seconds = secondsOf(section);
    const std::string stored = std::to_string(section == 0 ? m_iIndex2G : m_iIndexWIFI);
    auto found = std::find(seconds.begin(), seconds.end(), stored);
    if (found != seconds.end() && found - seconds.begin() == row) {
        cell->setAccessoryType(UITableViewCellAccessoryType::Checkmark);
        (section == 0 ? m_cell2GChecked : m_cellWIFIChecked) = cell;
    }
    cell->textLabel()->setFont(UIFont::systemFontOfSize(18));
    auto line = cell->contentView()->viewWithTag(kRowLineTag);
    // Separators go between rows only: with five cellular rows, rows 0 to 3 have one and row 4 has
    // none. At 49.5 plus 0.5 high, the line ends at the bottom of the 50-point row.
    if (row < numberOfRowsInSection(tableView, section) - 1) {
        if (!line) {
            line = std::make_shared<UIView>(CGRectMake(10, 49.5, screenWidth() - 20, 0.5));
            line->setBackgroundColor(kRefreshBackground);
            line->setTag(kRowLineTag);
            cell->contentView()->addSubview(line);
        }
    } else if (line) {
        // A cell reused for the last row may still carry the line of its former row.
        line->removeFromSuperview();
    }
    return cell;
}

void SetRefreshViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int section = indexPath.section;
    if (section != 0 && section != 1)
        return;
    const auto& seconds = secondsOf(section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(seconds.size()))
        return;
    // A reference, so the assignment below updates the section's own member. The old mark is
    // cleared before the new one is set; in the reverse order, tapping the marked row again would
    // unmark it.
    auto& marked = section == 0 ? m_cell2GChecked : m_cellWIFIChecked;
    if (auto previous = marked.lock())
        previous->setAccessoryType(UITableViewCellAccessoryType::None);
    // Without a cell the choice is still stored below, and the mark follows when the row is next
    // built.
    if (auto chosen = tableView.cellForRowAtIndexPath(indexPath)) {
        if (chosen->accessoryType() == UITableViewCellAccessoryType::None)
            chosen->setAccessoryType(UITableViewCellAccessoryType::Checkmark);
        marked = chosen;
    }
    (section == 0 ? m_iIndex2G : m_iIndexWIFI) = std::stoll(seconds[indexPath.row]);
}
