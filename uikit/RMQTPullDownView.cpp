/*
 * Shows strings in a table in one of two layouts and hands the tapped string to the delegate. List
 * mode has one section with a row per entry; sheet mode has a section per entry and one more for
 * cancel. initUI picks the table's frame and style by mode, and the table callbacks ask for the
 * mode again on each call, so both must see the same one. Entries may be set before or after
 * initUI.
 */
#include "uikit/RMQTPullDownView.h"

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

namespace {

const UIColor kSheetGrey = UIColor::rgb255(245, 245, 245);

std::shared_ptr<UIView> clearView(double height)
{
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 0, height));
    view->setBackgroundColor(UIColor::clearColor());
    return view;
}

}

RMQTPullDownView::RMQTPullDownView(const CGRect& frame)
    : UIView(frame)
{
    m_imageView = std::make_shared<UIImageView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    m_imageView->setImage(UIImage::imageNamed("optionMenuBg"));
    addSubview(m_imageView);
    // The view's tag holds the mode, 0 for list and 1 for sheet, so an owner cannot use it to mark
    // the view.
    setTag(0);
}

// If called after initUI, the table would keep its list frame and Plain style while the data
// source answered for a sheet.
void RMQTPullDownView::resetTag()
{
    setTag(1);
    m_imageView->setHidden(true);
}

void RMQTPullDownView::initUI()
{
    const double w = bounds().size.width, h = bounds().size.height;
    if (isSheetMode()) {
        m_backgroundOfTable = std::make_shared<UIView>(CGRectMake(0, h - 340, w, 340));
        m_backgroundOfTable->setBackgroundColor(kSheetGrey);
        addSubview(m_backgroundOfTable);
        m_tableView = std::make_shared<UITableView>(CGRectMake(4, h - 340, w - 8, 340), UITableViewStyle::Grouped);
        m_tableView->setBackgroundColor(kSheetGrey);
    } else {
        m_tableView = std::make_shared<UITableView>(CGRectMake(1, 5, w - 2, h - 10), UITableViewStyle::Plain);
        m_tableView->setBackgroundColor(UIColor::clearColor());
    }
    m_tableView->setSeparatorColor(UIColor::clearColor());
    m_tableView->setScrollEnabled(true);
    m_tableView->setSeparatorInset(UIEdgeInsetsZero);
    // Without a shared pointer the table gets no data source and stays empty.
    if (auto self = sharedAs<RMQTPullDownView>()) {
        m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
        m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    }
    addSubview(m_tableView);
}

void RMQTPullDownView::setM_data(std::vector<std::string> data)
{
    m_entries = std::move(data);
    ReloadData();
}

void RMQTPullDownView::ReloadData()
{
    if (m_tableView)
        m_tableView->reloadData();
}

int RMQTPullDownView::numberOfSectionsInTableView(UITableView&)
{
    // Three entries give four sections, the last for cancel. Each takes 5 + 50 + 1 points with
    // header and footer, 224 of the sheet's 340. With no entries a sheet still offers cancel.
    return isSheetMode() ? int(m_entries.size()) + 1 : 1;
}

int RMQTPullDownView::numberOfRowsInSection(UITableView&, int)
{
    return isSheetMode() ? 1 : int(m_entries.size());
}

double RMQTPullDownView::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return isSheetMode() ? 50 : 30;
}

std::shared_ptr<UITableViewCell> RMQTPullDownView::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string kIdentifier = "identity";
    auto cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kIdentifier);
    // A reused cell may come from another row, so its text and colours are set again each time.
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto label = cell->textLabel();
    label->setTextAlignment(NSTextAlignmentCenter);
    if (isSheetMode()) {
        const size_t section = size_t(indexPath.section);
        const bool cancel = section >= m_entries.size();
        label->setFrame(CGRectMake(0, 0, cell->bounds().size.width, 50));
        label->setText(cancel ? kCancelEntry : m_entries[section]);
        label->setTextColor(cancel ? UIColor::grayColor() : UIColor::rgb255(19, 147, 234));
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    } else {
        const size_t row = size_t(indexPath.row);
        cell->setBackgroundColor(UIColor::clearColor());
        label->setText(row < m_entries.size() ? m_entries[row] : std::string());
        label->setTextColor(UIColor::whiteColor());
    }
    return cell;
}

std::shared_ptr<UIView> RMQTPullDownView::viewForHeaderInSection(UITableView&, int)
{
    return clearView(5);
}

std::shared_ptr<UIView> RMQTPullDownView::viewForFooterInSection(UITableView&, int)
{
    return clearView(1);
}

void RMQTPullDownView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Holds the view while the delegate runs, which may remove it.
    auto keep = sharedAs<RMQTPullDownView>();
    tableView.deselectRowAtIndexPath(indexPath, true);
    std::string chosen;
    if (isSheetMode()) {
        size_t section = size_t(indexPath.section);
        // Cancel reaches the delegate as an ordinary string, so the delegate has to compare it
        // with kCancelEntry.
        chosen = section < m_entries.size() ? m_entries[section] : kCancelEntry;
    } else {
        size_t row = size_t(indexPath.row);
        if (row >= m_entries.size())
            return;
        chosen = m_entries[row];
    }
    // The delegate is held weakly: if it is gone, the choice is dropped. The list does not hide
    // itself here.
    if (auto delegate = m_delegate.lock())
        delegate->SetSelectedContent(chosen);
}
