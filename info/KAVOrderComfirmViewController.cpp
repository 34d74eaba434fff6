/*
 * Shows four captioned values of a service and sends a subscribe or unsubscribe request once the
 * user confirms. The factory fills the strings, viewWillDidLoad turns the state string into tpye,
 * and that flag then picks the button title, the sheet's question, the request and the success
 * message. A tap on the button only opens the sheet; the sheet's callback is what starts the
 * request.
 */
#include "info/KAVOrderComfirmViewController.h"

#include "info/ServiceRequests.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "uikit/DisplayCell.h"

#include <cstdlib>

std::shared_ptr<KAVOrderComfirmViewController> KAVOrderComfirmViewController::passParamFromUpClass(const std::string& serType,
    const std::string& servername, const std::string& orderstate, const std::string& serverDesc, const std::string& serverID,
    const std::string& serverQudao)
{
    // The strings must be set before the view loads, because viewWillDidLoad reads them once to
    // build the labels and tpye.
    auto screen = std::make_shared<KAVOrderComfirmViewController>();
    screen->strSerType = serType;
    screen->strserverName = servername;
    screen->strorderstate = orderstate;
    screen->strserverDesc = serverDesc;
    screen->strSerID = serverID;
    screen->strSerWayNO = serverQudao;
    return screen;
}

void KAVOrderComfirmViewController::viewWillDidLoad()
{
    removeToolbarForContent();
    const CGRect bounds = contentView->bounds();
    m_tableView = ServiceRequests::addTable(*contentView, sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());

    // atoi gives 0 for empty or non-numeric text, so "1" and "01" count as subscribed while "",
    // "abc" and "2" do not.
    tpye = std::atoi(strorderstate.c_str()) == 1 ? 1 : 0;
    // Needs tpye from the line above for its third entry, and must keep the order of kCaptions,
    // since both are indexed by table row.
    const std::string values[4] = { strSerType, strserverName, tpye == 1 ? "已订制" : "未订制", strserverDesc };
    for (size_t row = 0; row < 4; ++row) {
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 150, 25));
        label->setFont(UIFont::systemFontOfSize(22));
        label->setTextAlignment(NSTextAlignmentLeft);
        label->setBackgroundColor(UIColor::clearColor());
        label->setTextColor(row == 2 ? UIColor::darkGrayColor() : UIColor::lightGrayColor());
        label->setText(values[row]);
        m_labels[row] = label;
    }

    m_orderButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_orderButton->setFrame(CGRectMake(6, 200, bounds.size.width - 12, 40));
    m_orderButton->setBackgroundImage(UIImage::imageNamed("quoteTopButtonSelected"), UIControlStateNormal);
    m_orderButton->titleLabel()->setFont(UIFont::systemFontOfSize(27));
    m_orderButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_orderButton->setTitle(tpye == 1 ? "退订" : "订制", UIControlStateNormal);
    m_orderButton->addTarget(this, &KAVOrderComfirmViewController::onCommandOK, UIControlEventTouchUpInside);
    contentView->addSubview(m_orderButton);
}

std::optional<std::string> KAVOrderComfirmViewController::buildRequestString()
{
    return ServiceRequests::send(*this,
        tpye == 1 ? ServiceRequests::unsubscribe(strSerID, strSerWayNO) : ServiceRequests::subscribe(strSerID, strSerWayNO));
}

void KAVOrderComfirmViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // The order of the tests matters: sets[0] exists only if the list is not empty, and the result
    // field is read only after a first record was fetched.
    if (sets.empty() || sets[0]->isError() || !sets[0]->fetchFirst())
        return;
    // A missing result field becomes "", which atoi reads as 0, so no success message appears.
    if (std::atoi(sets[0]->toStringWithFieldName("result").value_or("").c_str()) == 1)
        showAlertMessage(tpye == 1 ? "服务成功退订" : "服务成功定制", std::nullopt);
}

void KAVOrderComfirmViewController::onCommandOK(UIButton*)
{
    m_sheet = std::make_shared<UIActionSheet>(tpye == 1 ? "您确认要退订该项服务吗？" : "您确认要订制该项服务吗？",
        sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    m_sheet->showInView(view().get());
}

void KAVOrderComfirmViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet.reset();
    // Index 0 is the only one that sends the request; any other index just drops the sheet.
    if (buttonIndex == 0)
        makeRequest();
}

std::shared_ptr<UITableViewCell> KAVOrderComfirmViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const int row = indexPath.row;
    auto cell = std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.bounds().size.width, 50));
    cell->nameLabel()->setText(kCaptions[row]);
    cell->nameLabel()->setFont(UIFont::systemFontOfSize(22));
    cell->nameLabel()->setTextColor(UIColor::lightGrayColor());
    // Cells are built anew on each call, but the value labels live in m_labels, so a table reload
    // shows the same label objects again.
    cell->setView(m_labels[static_cast<size_t>(row)]);
    ServiceRequests::addRowSeparator(*cell, tableView.bounds().size.width);
    return cell;
}
