/*
 * Builds a fixed settings page whose controls are created once, filled from the stored settings
 * and then handed to table cells as rows are asked for. The value-changed handlers below write
 * straight to the settings, so there is no separate save step. A server choice goes through
 * KAVServerChoice instead, which also points the request channel at the new address.
 */
#include "shell/KAVSettingViewController.h"

#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIToolbar.h"
#include "shell/KAVServerChoice.h"
#include "uikit/DisplayCell.h"

#include <cmath>

namespace {

constexpr const char* kCellIdentifier = "DisplayCell_ID";
constexpr const char* kNetModeKey = "net mode";
constexpr const char* kCellularIntervalKey = "auto refresh wait time 2g/3g/4g";
constexpr const char* kFontSizeKey = "defoult font size";
// Marks the line a cell already carries, so that a reused cell is not given a second one.
constexpr int kRowLineTag = 7302;

std::shared_ptr<UISegmentedControl> segments(const std::vector<std::string>& titles, double width)
{
    auto control = std::make_shared<UISegmentedControl>(titles);
    // Leaves 5 points free on both sides: a width of 320 gives a control 310 wide.
    control->setFrame(CGRectMake(5, 0, width - 10, 35));
    return control;
}

}

// Runs parallel to serverNames: the segment at an index stands for the name at the same index, so
// a change of order in one list must be made in the other.
const std::array<const char*, 6>& KAVSettingViewController::serverTitles()
{
    static const std::array<const char*, 6> titles { "移动1", "联通", "电信1", "移动2", "电信2", "电信3" };
    return titles;
}

// These strings are what gets stored and looked up in the server tables, so they are keys rather
// than display text. The last one equals KAVServerChoice::kOtherNamesEntry, which keeps the
// segment selected here in line with entryOfName.
const std::array<const char*, 6>& KAVSettingViewController::serverNames()
{
    static const std::array<const char*, 6> names { "Ostrel移动服务器一", "Ostrel联通服务器", "Ostrel电信服务器", "Ostrel移动服务器二",
        "电信服务器深圳一", "电信服务器深圳二" };
    return names;
}

int KAVSettingViewController::serverIndexForName(const std::optional<std::string>& name)
{
    // The search stops before the last name because that name and an unknown or absent one share
    // the answer 5.
    for (int i = 0; i < 5; ++i)
        if (name && *name == serverNames()[i])
            return i;
    return 5;
}

void KAVSettingViewController::viewWillDidLoad()
{
    // The page has no toolbar: the content takes its place.
    removeToolbarForContent();

    m_myTableView = std::make_shared<UITableView>(contentView->bounds(), UITableViewStyle::Grouped);
    // A grouped UITableView puts its own gap above the first section when the header view is
    // absent or has no height; a height of 0.01 avoids that gap.
    m_myTableView->setTableHeaderView(std::make_shared<UIView>(CGRectMake(0, 0, m_myTableView->bounds().size.width, 0.01)));
    // The table draws no separators because cellForRowAtIndexPath adds a line to the cells itself.
    m_myTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_myTableView->setScrollEnabled(false);
    m_myTableView->setAutoresizesSubviews(true);
    m_myTableView->setBackgroundColor(UIColor::clearColor());
    m_myTableView->setBackgroundView(nullptr);
    contentView->addSubview(m_myTableView);
    // The controls must exist before the data source is connected, since cellForRowAtIndexPath
    // hands them to the cells and would otherwise pass null.
    createControls();
    m_myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_myTableView->setDataSource(sharedAs<UITableViewDataSource>());
}

void KAVSettingViewController::createControls()
{
    auto& settings = KAVUserDefoult::standerDefoult();
    const double width = view()->frame().size.width;

    m_serverName = segments(std::vector<std::string>(serverTitles().begin(), serverTitles().end()), width);
    m_serverName->setSelectedSegmentIndex(serverIndexForName(settings.getStringForKey(KAVServerChoice::kServerNameKey)));
    m_serverName->addTarget(this, &KAVSettingViewController::updateSever, UIControlEventValueChanged);

    m_autoRefreshSwitch = std::make_shared<UISwitch>(CGRectMake(0, 0, 94, 27));
    m_autoRefreshSwitch->setBackgroundColor(UIColor::clearColor());
    m_autoRefreshSwitch->addTarget(this, &KAVSettingViewController::updateRefresh, UIControlEventValueChanged);

    m_freshTimeInfo = std::make_shared<InfoView>(CGRectMake(0, 0, 150, 25));
    // This target is added beside InfoView's own updateText, so a drag both refreshes the label
    // and stores the number.
    m_freshTimeInfo->addTarget(this, &KAVSettingViewController::updateRefreshTime, UIControlEventValueChanged);
    m_freshTimeInfo->defoultWithValue(float(settings.getIntForKey(kCellularIntervalKey)), 10, 90);

    m_userFontInfo = std::make_shared<InfoView>(CGRectMake(0, 0, 150, 25));
    m_userFontInfo->addTarget(this, &KAVSettingViewController::updateUserFont, UIControlEventValueChanged);
    m_userFontInfo->defoultWithValue(float(settings.getIntForKey(kFontSizeKey)), 12, 20);

    m_netSegment = segments({ "WIFI", "直连", "代理" }, width);
    // The stored mode is the segment's position, 0 to 2 in the order of the titles above;
    // reordering them would change the meaning of values already saved.
    m_netSegment->setSelectedSegmentIndex(int(settings.getIntForKey(kNetModeKey)));
    m_netSegment->addTarget(this, &KAVSettingViewController::updateNet, UIControlEventValueChanged);
}

std::string KAVSettingViewController::titleForHeaderInSection(UITableView&, int section)
{
    if (section == 0)
        return "软件设置";
    if (section == 1)
        return "网络设置";
    return {};
}

std::shared_ptr<DisplayCell> KAVSettingViewController::obtainTableCellForRow(UITableView& tableView)
{
    // A null from the queue, or a cell of another class, fails the cast and leads to a new cell,
    // which carries the identifier so that it can be reused later.
    if (auto cell = std::dynamic_pointer_cast<DisplayCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier)))
        return cell;
    return std::make_shared<DisplayCell>(CGRectZero, kCellIdentifier);
}

std::shared_ptr<UITableViewCell> KAVSettingViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = obtainTableCellForRow(tableView);
    std::shared_ptr<UIView> control;
    // Stays empty for the server and network rows, whose segments take nearly the full width. It
    // is set on the cell even then, which clears the text a reused cell had from another row.
    std::string name;
    if (indexPath.section == 0) {
        switch (indexPath.row) {
        // The page owns the controls and passes the same objects each time, so a slider's position
        // does not depend on which cell shows it.
        case 0: control = m_serverName; break;
        case 1: control = m_autoRefreshSwitch; name = "自选列表自动刷新"; break;
        case 2: control = m_freshTimeInfo; name = "行情刷新间隔"; break;
        case 3: control = m_userFontInfo; name = "字体大小"; break;
        default: break;
        }
    } else if (indexPath.section == 1) {
        control = m_netSegment;
    }
    cell->setView(control);
    cell->nameLabel()->setText(name);
    cell->nameLabel()->setFont(UIFont::systemFontOfSize(17));
    if (!cell->contentView()->viewWithTag(kRowLineTag)) {
        // The line starts at 49.5 and is 0.5 high, so it ends at 50 points.
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, tableView.bounds().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        line->setTag(kRowLineTag);
        cell->contentView()->addSubview(line);
    }
    return cell;
}

void KAVSettingViewController::updateSever(UISegmentedControl* control)
{
    std::optional<std::string> name;
    // UISegmentedControl reports -1 when nothing is selected. The name then stays nil, and
    // useServerNamed keeps the stored name and applies its address again.
    if (control && control->selectedSegmentIndex() >= 0 && control->selectedSegmentIndex() < 6)
        name = serverNames()[control->selectedSegmentIndex()];
    KAVServerChoice::useServerNamed(name);
}

void KAVSettingViewController::updateNet(UISegmentedControl* control)
{
    if (control)
        KAVUserDefoult::standerDefoult().setInt(control->selectedSegmentIndex(), kNetModeKey);
}

void KAVSettingViewController::updateRefreshTime(UISlider* slider)
{
    // Rounds as InfoView's label does, so the number stored is the one the user sees: 29.6 is
    // shown and saved as 30.
    if (slider)
        KAVUserDefoult::standerDefoult().setInt(std::lround(slider->value()), kCellularIntervalKey);
}

void KAVSettingViewController::updateUserFont(UISlider* slider)
{
    // The slider moves in fractions while the font size is kept whole: 14.4 is stored as 14.
    if (slider)
        KAVUserDefoult::standerDefoult().setInt(std::lround(slider->value()), kFontSizeKey);
}
