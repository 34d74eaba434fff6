/*
 * Fetches the branches of one province and shows them in a table with one section per branch.
 * m_provinceId must be set before the view loads, because loading sends the request at once. The
 * reply is turned into m_details, with the height of each address worked out there, and the
 * table's methods then read that list by section number.
 */
#include "info/RMQTDepartmentDetailViewController.h"

#include "info/RMQTDetailCell.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "platform/foundation/StringUtilities.h"

void RMQTDepartmentDetailViewController::viewWillDidLoad()
{
    hideToolBar();
    // The table is made before the request, as the reply handler reloads it.
    m_table = RMQTDetailCell::branchTable(*contentView, sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    makeRequest();
}

std::optional<std::string> RMQTDepartmentDetailViewController::buildRequestString()
{
    return "tc_mfuncno=504&tc_sfuncno=13&provinceid=" + plainParameterValue(m_provinceId);
}

// An empty reply changes nothing, and an error leaves the earlier branches in place. The old list
// is cleared only when a good record set has come.
void RMQTDepartmentDetailViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    KAVTCRS& set = *sets[0];
    if (!set.isError()) {
        m_details.clear();
        // Measured at the label's own width, so that no address is cut short.
        const double width = contentView->bounds().size.width - 20;
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            // Columns 1, 2 and 3 hold the name, the phones and the address; a missing one is read
            // as empty text.
            Detail detail { set.toStringAtIndex(1).value_or(""), RMQTDetailCell::phonesOf(set.toStringAtIndex(2).value_or("")),
                "地址：" + set.toStringAtIndex(3).value_or("") };
            // The caption "地址：" is measured too, since the label shows it. A text 44 high gives (1
            // + 1) * 38 = 76, and one of exactly 38 also gives 76.
            detail.labelHeight = labelHeightFor(getFontSize(detail.address, UIFont::systemFontOfSize(18), width).height);
            m_details.push_back(std::move(detail));
        }
    }
    m_table->reloadData();
}

// Adds 38 points to the address label's height, so a label of 76 makes a row of 114. A section has
// a single row, so the section number is the index into m_details.
double RMQTDepartmentDetailViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return m_details[static_cast<size_t>(indexPath.section)].labelHeight + 38;
}

std::shared_ptr<UIView> RMQTDepartmentDetailViewController::viewForHeaderInSection(UITableView&, int section)
{
    const double width = contentView->bounds().size.width;
    // The height must equal the 38 that heightForHeaderInSection returns.
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 38));
    header->setBackgroundColor(UIColor::lightGrayColor());
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, width, 38));
    label->setFont(UIFont::boldSystemFontOfSize(20));
    label->setTextColor(UIColor::blackColor());
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(" " + m_details[static_cast<size_t>(section)].name);
    header->addSubview(label);
    return header;
}

std::shared_ptr<UITableViewCell> RMQTDepartmentDetailViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const Detail& detail = m_details[static_cast<size_t>(indexPath.section)];
    // The cast gives null when there is no cell to reuse or it is of another type; a new one is
    // made then.
    auto cell = std::dynamic_pointer_cast<RMQTDetailCell>(tableView.dequeueReusableCellWithIdentifier(RMQTDetailCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<RMQTDetailCell>(UITableViewCellStyle::Default, RMQTDetailCell::kReuseIdentifier);
    // Phones and address are set on new and reused cells alike, so a reused cell does not keep
    // another branch's data. The label is 20 narrower than the table, as the measured width was 20
    // less than the content view.
    cell->setPhones(detail.phones, this, &RMQTDepartmentDetailViewController::CallDeparment, true);
    cell->setAddLabel(RMQTDetailCell::addressLabel(CGRectMake(10, 0, tableView.bounds().size.width - 20, detail.labelHeight), detail.address));
    return cell;
}

void RMQTDepartmentDetailViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// The action given to the phone buttons in cellForRowAtIndexPath; the button itself is handed on
// to RMQTDetailCell.
void RMQTDepartmentDetailViewController::CallDeparment(UIButton* sender)
{
    RMQTDetailCell::call(sender);
}
