/*
 * Adds two fields to the fixed-price order form, the counterparty's seat and the agreement number,
 * and feeds them into the steps the base class already runs. The base calls buildOwnRows, then
 * takeStock if a quote was carried in; later orderTail and confirmationTail read the same two
 * fields for the request and the confirmation sheet. Editing either field lifts the whole form,
 * and leaving it lowers the form again.
 */
#include "trade/NEEQ/KAVSBBuySaleQueryViewController.h"

#include "network/KAVStock.h"
#include "network/LinkParameters.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIButton.h"
#include "trade/kit/HKFormParts.h"

KAVSBBuySaleViewController::Placement KAVSBBuySaleQueryViewController::placement() const
{
    return { 5, 45, 82, 125, 165, 8, 49, 89, 128, 168, 70, 3 };
}

void KAVSBBuySaleQueryViewController::buildOwnRows(double)
{
    const double w = view()->bounds().size.width - 100;
    makeRowLabel("对方席位", 242);
    makeRowLabel("约定序号", 282);
    // Not the form's text-field delegate: these two move the form instead.
    m_otherPoslabel = makeHKInputBox(*contentView, CGRectMake(90, 248, w, 38), "", UIKeyboardType::Default, {});
    m_pactNumlabel = makeHKInputBox(*contentView, CGRectMake(90, 288, w, 38), "", UIKeyboardType::Default, {});
    for (auto& field : { m_otherPoslabel, m_pactNumlabel }) {
        field->addTarget(this, &KAVSBBuySaleQueryViewController::textFieldBeginEditing, UIControlEventEditingDidBegin);
        field->addTarget(this, &KAVSBBuySaleQueryViewController::textFieldEndEditing, UIControlEventEditingDidEnd);
    }
    addSubmitButton(CGRectMake(30, 329, 260, 40), "button_red_short.png");
    enumRMQTTradeAccountType = 0;
}

// Runs after buildOwnRows, so both extra fields already exist. The quantity comes from _stockQty,
// given at init, not from the stock object.
void KAVSBBuySaleQueryViewController::takeStock(const KAVStock& stock)
{
    m_otherPoslabel->setText(stock.name());
    m_stockCode->setText(stock.code());
    m_pactNumlabel->setText(stock.pycode());
    m_num->setText(_stockQty);
}

// A missing value for either field gives no tail at all, which makes the base class refuse the
// order both at submit and when the request is built.
std::optional<std::string> KAVSBBuySaleQueryViewController::orderTail() const
{
    auto seat = requestParameterValue(m_otherPoslabel->text());
    auto agreement = requestParameterValue(m_pactNumlabel->text());
    if (!seat || !agreement)
        return std::nullopt;
    return stringWithFormat("&oppo_seatno=%@", *seat) + stringWithFormat("&confer_no=%@", *agreement);
}

std::string KAVSBBuySaleQueryViewController::confirmationTail() const
{
    return stringWithFormat("对方席位：%@ \n", m_otherPoslabel->text()) + stringWithFormat("约定序号：%@ \n", m_pactNumlabel->text());
}

// endEditingAll walks this list, so a field left out would keep its keyboard open.
std::vector<UITextField*> KAVSBBuySaleQueryViewController::allFields() const
{
    return { m_num.get(), m_price.get(), m_stockCode.get(), m_otherPoslabel.get(), m_pactNumlabel.get() };
}

void KAVSBBuySaleQueryViewController::textFieldBeginEditing(UITextField*)
{
    // With the form already up, the animation is not started again.
    if (!m_hasMoveUP)
        moveViewVerticalPos(true);
}

void KAVSBBuySaleQueryViewController::textFieldEndEditing(UITextField*) { moveViewVerticalPos(false); }

void KAVSBBuySaleQueryViewController::moveViewVerticalPos(bool up)
{
    m_hasMoveUP = up;
    auto content = contentView;
    UIView::animateWithDuration(1.0, [content, up] {
        content->setTransform(up ? CGAffineTransformMakeTranslation(0, -kLift) : CGAffineTransformIdentity);
    });
}
