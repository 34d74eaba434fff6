/*
 * Lays out the controls for accepting and signing the electronic-signature agreement and carries
 * the rules its pages share. build returns a plain set of shared pointers with no handlers
 * attached; whether the agreement was read is remembered by the page, not here. A page passes that
 * flag to tickAfterReading, sends the text from signRequest and gives the reply to takeSignAnswer.
 */
#include "trade/CashProduct/LCCPAgreementBlock.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shell/KAVViewControllers.h"
#include "trade/CashProduct/LCCPContractDocuments.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "trade/kit/ElectronicSignature.h"

LCCPAgreementBlock LCCPAgreementBlock::build(UIView& parent, double width)
{
    LCCPAgreementBlock block;
    block.title = LCCPPageParts::label(parent, "电子签名约定书", CGRectMake(10, 10, 150, 30), getDefaultFont(), true);
    block.title->setTag(201);
    block.agreement = LCCPPageParts::button(parent, "电子签名约定书", CGRectMake(10, 50, width - 20, 40), 202, "button_red_long");
    block.box = UIButton::buttonWithType(UIButtonType::Custom);
    block.box->setFrame(CGRectMake(10, 100, 30, 30));
    block.box->setTag(203);
    block.box->setImage(UIImage::imageNamed("checkbox.png"), UIControlStateNormal);
    parent.addSubview(block.box);
    LCCPPageParts::label(parent, "我已仔细阅读并完全接受相关条款", CGRectMake(40, 100, 270, 30), getDefaultFont());
    block.sign = LCCPPageParts::button(parent, "同意签署", CGRectMake(10, 140, width - 20, 40), 204, "button_red_long");
    // Disabled to match the box, which starts unticked; later showAccepted changes both together,
    // so they cannot disagree.
    block.sign->setEnabled(false);
    block.refuse = LCCPPageParts::button(parent, "不同意", CGRectMake(10, 190, width - 20, 40), 0, "button_red_long");
    return block;
}

void LCCPAgreementBlock::showAccepted(bool accepted) const
{
    box->setImage(UIImage::imageNamed(accepted ? "checkedbox.png" : "checkbox.png"), UIControlStateNormal);
    sign->setEnabled(accepted);
}

void LCCPAgreementBlock::tickAfterReading(bool read, KAVViewControllers& page) const
{
    // The box is set from the flag, not toggled: once the agreement was read, a further tap leaves
    // it ticked.
    showAccepted(read);
    if (!read)
        page.showClearSuccessFor_exit_Save(kReadFirst);
}

std::string LCCPAgreementBlock::signRequest(const std::string& linkParameters)
{
    std::string text = linkParameters + "&" + normalTradeSession().value_or("");
    text = replaceParameterValue(text, "500", "tc_mfuncno");
    text = replaceParameterValue(text, "301", "tc_sfuncno");
    return replaceParameterValue(text, "e", "client_rights");
}

bool LCCPAgreementBlock::takeSignAnswer(KAVTCRS& answer, const std::function<void()>& confirmed)
{
    // Only the first field's name is tested. With another name nothing runs, and false leaves the
    // answer to the caller.
    if (answer.getFieldNameAtIndex(0) != "error_no")
        return false;
    // Called without a test, so an empty function would throw here, before the notice and the
    // mark.
    confirmed();
    showAlertMessage(kSigned, std::nullopt);
    ElectronicSignature::markSigned();
    return true;
}

bool LCCPAgreementBlock::openAgreement(const std::shared_ptr<KAVTCRS>& agreement)
{
    if (!agreement || !agreement->fetchFirst())
        return false;
    return LCCPContractDocuments::openWebDocument(agreement->toStringWithFieldName("htmllink").value_or(""),
        agreement->toStringWithFieldName("htmltext").value_or(""));
}
