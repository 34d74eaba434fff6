/*
 * Shows a fixed menu of four services and opens the screen for the row tapped. One table, kRows,
 * feeds both the cells and the screens, with the row number as the link between them. A tap goes
 * through screenOfRow, which makes the screen and gives it its menu item and title before it is
 * pushed.
 */
#include "info/RMQTCustomServiceViewController.h"

#include "info/KAVContentViewController.h"
#include "info/KAVDoMyServiceViewController.h"
#include "info/ServiceOrderingViewController.h"
#include "info/ServiceRequests.h"
#include "network/KAVMenu.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

// The order must agree with the cases in screenOfRow, and the number of entries with
// numberOfRowsInSection. The leading space in a row title sets the text in a little from the edge.
const RMQTCustomServiceViewController::Row RMQTCustomServiceViewController::kRows[4] = {
    { " 定制说明", "customComment", "定制说明", "newscontent?tc_mfuncno=802&tc_sfuncno=15&KAv_fdesc=1" },
    { " 短信定制", "smsCustom", "短信定制", "smslist?tc_mfuncno=802&tc_sfuncno=17&type=dx&KAv_fdesc=1" },
    { " 邮件定制", "emailCustom", "邮件定制", "emaillist?tc_mfuncno=802&tc_sfuncno=17&type=yj&KAv_fdesc=1" },
    { " 我的定制", "myCustom", "我的定制", "dzlistMy?tc_mfuncno=802&tc_sfuncno=17&KAv_fdesc=1" },
};

void RMQTCustomServiceViewController::viewWillDidLoad()
{
    removeToolbarForContent();
    SetNavigationRightButtons(false);
    m_tableView = ServiceRequests::addTable(*contentView, sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    // Four rows of 50 points need just 200, so the table stays still.
    m_tableView->setScrollEnabled(false);
}

std::shared_ptr<UITableViewCell> RMQTCustomServiceViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("MyIdentifier");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "MyIdentifier");
    // A reused cell still holds the image of its former row, so what was added is removed and the
    // text label kept. The loop runs over a copy of the list, since removing a view changes the
    // original.
    for (auto& sub : std::vector(cell->contentView()->subviews()))
        if (sub != cell->textLabel())
            sub->removeFromSuperview();
    const Row& row = kRows[indexPath.row];
    cell->textLabel()->setText(row.rowTitle);
    cell->textLabel()->setTextColor(UIColor::darkGrayColor());
    cell->textLabel()->setFont(UIFont::systemFontOfSize(22));
    auto image = std::make_shared<UIImageView>(CGRectMake(270, 7, 30, 30));
    image->setImage(UIImage::imageNamed(row.image));
    cell->contentView()->addSubview(image);
    ServiceRequests::addRowSeparator(*cell, tableView.bounds().size.width);
    return cell;
}

// A row outside 0 to 3 returns null before kRows is read, so a bad number never reaches the array.
std::shared_ptr<KAVViewControllers> RMQTCustomServiceViewController::screenOfRow(int row)
{
    std::shared_ptr<KAVViewControllers> screen;
    switch (row) {
    case 0: screen = std::make_shared<KAVContentViewController>(); break;
    case 1: screen = std::make_shared<KAVSmsOrderViewController>(); break;
    case 2: screen = std::make_shared<KAVEmailOrderViewController>(); break;
    case 3: screen = std::make_shared<KAVDoMyServiceViewController>(); break;
    default: return nullptr;
    }
    screen->setViewMenu(KAVMenu::withLink(kRows[row].link));
    screen->setTitle(kRows[row].screenTitle);
    return screen;
}

void RMQTCustomServiceViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto screen = screenOfRow(indexPath.row);
    // Nothing is pushed when the row has no screen or this page is not in a navigation stack.
    if (screen && navigationController())
        navigationController()->pushViewController(screen, true);
}
