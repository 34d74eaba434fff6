/*
 * Sets up the credit forms' screens and controls, and reads the two inputs such a form starts
 * from: a stock handed over in a message and the server's stock information. The builders return
 * their controls so that the form can keep and place them; only addTable also puts its control
 * into a view. readStockInformation joins the answer with the stored credit accounts.
 */
#include "trade/kit/KAVRZRQForm.h"

#include "network/KAVMessage.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "uikit/RMQTCustomLabel.h"

namespace KAVRZRQForm {

void prepareScreen(KAVViewControllers& screen)
{
    screen.encryptData = true;
    screen.compressData = false;
    screen.m_flagForTradeTimeOut = 1;
    screen.view()->setBackgroundColor(UIColor::whiteColor());
    screen.contentView->setBackgroundColor(UIColor::whiteColor());
}

std::shared_ptr<RMQTCustomLabel> valueLabel(CGRect frame)
{
    auto label = std::make_shared<RMQTCustomLabel>(frame);
    label->setContentOffset(UIEdgeInsetsMake(0, 5, 0, 0));
    label->setFont(getDefaultFont());
    return label;
}

std::shared_ptr<UILabel> textLabel(CGRect frame, const std::string& text, NSTextAlignment alignment)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setTextAlignment(alignment);
    label->setFont(getDefaultFont());
    label->setTextColor(UIColor::blackColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UITableView> addTable(UIView& content, CGRect frame, std::weak_ptr<UITableViewDelegate> delegate,
    std::weak_ptr<UITableViewDataSource> dataSource)
{
    auto table = std::make_shared<UITableView>(frame, UITableViewStyle::Plain);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setSeparatorInset(UIEdgeInsetsZero);
    table->setDelegate(std::move(delegate));
    table->setDataSource(std::move(dataSource));
    content.addSubview(table);
    return table;
}

std::pair<std::shared_ptr<UIButton>, std::shared_ptr<UIButton>> footButtons(double top, double width)
{
    // The 50 points are the margins of 20 on both sides and the gap of 10. At width 320 each
    // button is 135 wide: the first runs from 20 to 155, the second from 165 to 300.
    const double buttonWidth = (width - 50) / 2;
    auto make = [&](double x, const char* title, const char* image) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, top, buttonWidth, 45), UIButtonType::Custom);
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
        button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        return button;
    };
    return { make(20, "取消", "button_grey"), make(30 + buttonWidth, "确定", "button_red_short") };
}

std::string readStockInformation(KAVTCRS& set, UILabel& name, UILabel& maximum, std::string& accountPart, UILabel& account)
{
    // A field the answer lacks blanks its label, so no value of an earlier stock stays on show.
    name.setText(set.toStringWithFieldName("stkname").value_or(""));
    maximum.setText(set.toStringWithFieldName("num").value_or(""));
    std::string market = set.toStringWithFieldName("market").value_or("");
    // Without a stored account of this market the account part and its label keep what they held
    // before the call.
    if (auto row = creditAccountForMarket(market)) {
        accountPart = row->requestPart();
        account.setText(row->label());
    }
    return market;
}

std::shared_ptr<KAVStock> openingStock(const std::shared_ptr<KAVMessage>& message)
{
    // The null test has to come first, as the type is read through the pointer.
    if (!message || message->type() != 1)
        return nullptr;
    // Given a pointer, any_cast answers null for data of another type instead of throwing.
    auto* stock = std::any_cast<std::shared_ptr<KAVStock>>(&message->data());
    return stock ? *stock : nullptr;
}

}
