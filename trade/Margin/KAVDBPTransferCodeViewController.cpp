/*
 * Shows a four-row form whose cells host one code field and three answer labels, all owned by the
 * controller. The button leads through a length check to makeRequest(); the request is joined from
 * the menu's link, the stored credit account parameters and the typed code. The answer is written
 * straight into the labels, so the table needs no reload. viewWillDidLoad() must have built the
 * labels before an answer is parsed.
 */
#include "trade/Margin/KAVDBPTransferCodeViewController.h"

#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQForm.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/DisplayCell.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>

namespace {

constexpr const char* kLookupCellIdentifier = "KAVDBPTransferCodeCell";

}

// May be entered more than once: m_myTableView marks a finished set-up, so a later call keeps the
// same fields, the typed code and the last result.
void KAVDBPTransferCodeViewController::viewWillDidLoad()
{
    // Hubs send this before the view exists: loading it runs the set-up once, in the loaded view.
    if (!isViewLoaded()) {
        view();
        return;
    }
    KAVRZRQForm::prepareScreen(*this);
    if (m_myTableView)
        return;
    m_myTableView = KAVRZRQForm::addTable(*contentView, contentView->bounds(), sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());

    m_stkcodeText = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 150, 38), kCodeLength, "请输入股票代码", UIKeyboardType::NumberPad);
    m_stkcodeText->setFont(getDefaultFont());
    m_stkcodeText->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    m_stockNameLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, 150, 38));
    m_stockMarketLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, 150, 38));
    m_stockMarketLabel->setBackgroundColor(UIColor::clearColor());
    m_stockRateLabel = KAVRZRQForm::valueLabel(CGRectMake(0, 0, 150, 38));
    m_stockRateLabel->setBackgroundColor(UIColor::clearColor());

    const double width = UIScreen::mainScreen().bounds().size.width;
    // Added after the table, which fills the whole content view, so the button lies on top of it.
    // With a content height of 400 it runs from 350 to 390, leaving 10 points below and 10 on
    // either side.
    m_okButton = makeTradeFormButton("确 定", CGRectMake(10, contentView->bounds().size.height - 50, width - 20, 40), true);
    m_okButton->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    m_okButton->addTarget(this, &KAVDBPTransferCodeViewController::onOK, UIControlEventTouchUpInside);
    contentView->addSubview(m_okButton);
}

// Gives no request when the menu, the code field or a usable link is missing. Otherwise the link's
// own parameters come first, then the account part, then "stkcode".
std::optional<std::string> KAVDBPTransferCodeViewController::buildRequestString()
{
    if (!myMenu || !m_stkcodeText)
        return std::nullopt;
    auto pairs = parseLinkParameters(myMenu->link());
    if (!pairs)
        return std::nullopt;
    auto request = toParamtersWithSepretor(*pairs, "&");
    if (!request)
        return std::nullopt;
    // The code comes from a number pad, so anything that would change the request is dropped.
    return *request + "&" + KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or("") + "&stkcode="
        + plainParameterValue(m_stkcodeText->getText());
}

void KAVDBPTransferCodeViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = firstAnswerSet(data, kUndecodable);
    if (!set || set->rowsAffected() != 1)
        return;
    // The set must stand on its row before fields are read. A field missing from that row empties
    // its label, so no value of the previously shown security stays beside the new ones.
    set->fetchFirst();
    m_stockNameLabel->setText(set->toStringWithFieldName("stock_name").value_or(""));
    m_stockMarketLabel->setText(set->toStringWithFieldName("~market").value_or(""));
    m_stockRateLabel->setText(set->toStringWithFieldName("assure_ratio").value_or(""));
}

// An empty field, or a code of five characters, ends in the alert and sends nothing. The labels
// keep the previous result until a new answer arrives.
void KAVDBPTransferCodeViewController::onCommandOK()
{
    const std::string code = m_stkcodeText ? m_stkcodeText->getText() : std::string();
    if (utf16Length(code) != kCodeLength) {
        showAlertMessage(kBadCode, std::nullopt);
        return;
    }
    makeRequest();
}

std::shared_ptr<DisplayCell> KAVDBPTransferCodeViewController::obtainTableCellForRow(UITableView& tableView)
{
    return std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.bounds().size.width, kRowHeight), kLookupCellIdentifier);
}

std::shared_ptr<UITableViewCell> KAVDBPTransferCodeViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const char* const kCaptions[] = { "证券代码", "证券名称", "        市场", "担保折扣" };
    // Keeps the index inside kCaptions: row 7 would be read as 3 and row -1 as 0. The switch below
    // relies on the same range, with its default standing for row 3.
    const int row = std::clamp(indexPath.row, 0, 3);
    auto cell = obtainTableCellForRow(tableView);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->nameLabel()->setText(kCaptions[row]);
    cell->nameLabel()->setFont(getDefaultFont());
    std::shared_ptr<UIView> value;
    switch (row) {
    case 0: value = m_stkcodeText; break;
    case 1: value = m_stockNameLabel; break;
    case 2: value = m_stockMarketLabel; break;
    default: value = m_stockRateLabel; break;
    }
    // Each cell is new, but the view put into it is the controller's single instance, so the typed
    // code and the answer texts outlive the cell.
    cell->setView(value);
    return cell;
}
