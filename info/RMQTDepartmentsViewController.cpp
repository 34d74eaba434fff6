/*
 * Runs two requests in turn and shows both replies in one table with collapsible sections. The
 * first reply fills m_listData and starts the second request; the second fills m_areas and
 * m_provinceies and reloads the table. frameStatus tells buildRequestString and
 * parsResponseWithData which step is under way. Section 0 holds the branches and section n the
 * provinces of m_areas[n - 1], while m_groupStatus, one flag per section, says which sections are
 * open.
 */
#include "info/RMQTDepartmentsViewController.h"

#include "info/RMQTDepartmentDetailViewController.h"
#include "info/RMQTDetailCell.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UINavigationController.h"

namespace {

std::string fieldAt(KAVTCRS& set, int index) { return set.toStringAtIndex(index).value_or(""); }

} // namespace

void RMQTDepartmentsViewController::viewWillDidLoad()
{
    hideToolBar();
    m_table = RMQTDetailCell::branchTable(*contentView, sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    // Table and step have to be in place before the request goes out: buildRequestString picks its
    // text by frameStatus, and the second reply reloads m_table.
    frameStatus = 0;
    makeRequest();
}

std::optional<std::string> RMQTDepartmentsViewController::buildRequestString()
{
    const std::string mobile = plainParameterValue(KAVUserDefoult::standerDefoult().getStringForKey("your phone number").value_or(""));
    if (frameStatus == 0)
        return "tc_mfuncno=511&tc_sfuncno=1&ipaddr=&packageid=&mobile=" + mobile;
    return std::string("tc_mfuncno=504") + "&tc_sfuncno=32" + "&" + "ipaddr=&packageid=&mobile=" + mobile;
}

void RMQTDepartmentsViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    KAVTCRS& set = *sets[0];
    // An error in the first reply ends the sequence: frameStatus stays 0 and the provinces are not
    // asked for.
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    if (frameStatus == 0) {
        m_listData.clear();
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            m_listData.push_back({ fieldAt(set, 1), fieldAt(set, 0), RMQTDetailCell::phonesOf(fieldAt(set, 2)),
                " 地址：" + fieldAt(set, 3) });
        }
        // The step moves on before makeRequest, otherwise the first request would be built again.
        frameStatus = 1;
        makeRequest();
        return;
    }
    m_areas.clear();
    m_provinceies.clear();
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        const std::string area = fieldAt(set, 1);
        // Areas keep the order in which they first turn up, and records of one area need not be
        // adjacent. Areas A, B, A give m_areas {A, B}, with the first and third province under A.
        auto at = std::find(m_areas.begin(), m_areas.end(), area);
        if (at == m_areas.end()) {
            m_areas.push_back(area);
            m_provinceies.emplace_back();
            // push_back may have moved the elements and left the iterator invalid, so it is taken
            // afresh before its offset becomes the index into m_provinceies.
            at = m_areas.end() - 1;
        }
        m_provinceies[static_cast<size_t>(at - m_areas.begin())].push_back({ fieldAt(set, 2), fieldAt(set, 0) });
    }
    // One flag more than there are areas, since section 0 is the branches'. Three areas give four
    // flags, of which only the first starts open.
    m_groupStatus.assign(m_areas.size() + 1, false);
    m_groupStatus[0] = true;
    m_provincesShown = true;
    m_table->reloadData();
}

int RMQTDepartmentsViewController::numberOfSectionsInTableView(UITableView&)
{
    return 1 + static_cast<int>(m_areas.size());
}

int RMQTDepartmentsViewController::numberOfRowsInSection(UITableView&, int section)
{
    // Nothing shows before the province list is in.
    if (!m_provincesShown || section >= static_cast<int>(m_groupStatus.size()) || !m_groupStatus[static_cast<size_t>(section)])
        return 0;
    // The first m_listData entry gets no row; each later one takes two, its name and then its
    // details. Three entries make 4 rows: 0 and 1 for entry 1, 2 and 3 for entry 2. An empty list
    // would give -2, hence the max.
    if (section == 0)
        return std::max(0, 2 * static_cast<int>(m_listData.size()) - 2);
    return static_cast<int>(m_provinceies[static_cast<size_t>(section - 1)].size());
}

std::shared_ptr<UITableViewCell> RMQTDepartmentsViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const double width = tableView.bounds().size.width;
    // Odd rows of section 0 are detail rows. (row + 2) / 2 gives the same entry as for the name
    // row above: rows 2 and 3 both yield 2.
    if (indexPath.section == 0 && indexPath.row % 2 == 1) {
        const Branch& branch = m_listData[static_cast<size_t>((indexPath.row + 2) / 2)];
        auto cell = std::dynamic_pointer_cast<RMQTDetailCell>(tableView.dequeueReusableCellWithIdentifier(RMQTDetailCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<RMQTDetailCell>(UITableViewCellStyle::Default, RMQTDetailCell::kReuseIdentifier);
        // setPhones and setAddLabel replace the old views, so a reused cell keeps nothing of the
        // branch it showed before.
        cell->setPhones(branch.phones, this, &RMQTDepartmentsViewController::CallDeparment, false);
        cell->setAddLabel(RMQTDetailCell::addressLabel(CGRectMake(0, 0, width, 100), branch.address));
        return cell;
    }
    auto cell = tableView.dequeueReusableCellWithIdentifier("MyIdentifier");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "MyIdentifier");
    // Name rows and province rows share these cells, so a separator line left by an earlier
    // province row has to go. The loop runs over a copy because removal changes the subview list.
    for (auto& sub : std::vector(cell->contentView()->subviews()))
        if (sub != cell->textLabel())
            sub->removeFromSuperview();
    if (indexPath.section == 0) {
        cell->textLabel()->setText(m_listData[static_cast<size_t>((indexPath.row + 2) / 2)].name);
    } else {
        cell->textLabel()->setText(m_provinceies[static_cast<size_t>(indexPath.section - 1)][static_cast<size_t>(indexPath.row)].name);
        auto line = std::make_shared<UIView>(CGRectMake(5, 49.5, width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    return cell;
}

double RMQTDepartmentsViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // The parity test must match the one in cellForRowAtIndexPath, or a detail cell would get the
    // height of a name row.
    return indexPath.section == 0 && indexPath.row % 2 == 1 ? 150 : 50;
}

std::shared_ptr<UIView> RMQTDepartmentsViewController::viewForHeaderInSection(UITableView&, int section)
{
    const double width = contentView->bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 50));
    header->setBackgroundColor(section == 0 ? UIColor::rgb255(136, 163, 208) : UIColor::lightGrayColor());
    auto title = UIButton::buttonWithType(UIButtonType::Custom);
    title->setFrame(CGRectMake(0, 0, width - 50, 50));
    title->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    title->setTitle(section == 0 ? " 我所在的营业网点" : " " + m_areas[static_cast<size_t>(section - 1)], UIControlStateNormal);
    title->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    title->titleLabel()->setFont(UIFont::systemFontOfSize(22));
    title->setBackgroundColor(UIColor::clearColor());
    // The tag carries the section to ShowDepartments, which title and arrow share.
    title->setTag(section);
    title->addTarget(this, &RMQTDepartmentsViewController::ShowDepartments, UIControlEventTouchUpInside);
    header->addSubview(title);
    auto arrow = UIButton::buttonWithType(UIButtonType::Custom);
    arrow->setFrame(CGRectMake(width - 40, 4, 30, 30));
    arrow->setBackgroundImage(UIImage::imageNamed("wangdoff"), UIControlStateNormal);
    arrow->setBackgroundImage(UIImage::imageNamed("wangdopen"), UIControlStateSelected);
    arrow->setTag(section);
    arrow->setSelected(section < static_cast<int>(m_groupStatus.size()) && m_groupStatus[static_cast<size_t>(section)]);
    arrow->addTarget(this, &RMQTDepartmentsViewController::ShowDepartments, UIControlEventTouchUpInside);
    header->addSubview(arrow);
    return header;
}

void RMQTDepartmentsViewController::ShowDepartments(UIButton* sender)
{
    if (!sender)
        return;
    const int section = sender->tag();
    if (section < 0 || section >= numberOfSectionsInTableView(*m_table) || section >= static_cast<int>(m_groupStatus.size()))
        return;
    const bool expanded = !m_groupStatus[static_cast<size_t>(section)];
    m_groupStatus[static_cast<size_t>(section)] = expanded;
    sender->setSelected(expanded);
    m_table->reloadData();
}

void RMQTDepartmentsViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0)
        return;
    auto detail = std::make_shared<RMQTDepartmentDetailViewController>();
    detail->setTitle("营业部地址");
    detail->m_provinceId = m_provinceies[static_cast<size_t>(indexPath.section - 1)][static_cast<size_t>(indexPath.row)].id;
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

// setPhones needs a member function of its target as the action, so this one passes the button on
// to the static call.
void RMQTDepartmentsViewController::CallDeparment(UIButton* sender)
{
    RMQTDetailCell::call(sender);
}
