#include "trade/CashProduct/RMQTLCCPContractOrderViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

void RMQTLCCPContractOrderViewController::viewDidLoad()
{
    m_documents->setDocuments({}, {});
    m_flagForTradeTimeOut = 1;
    frameStatus = kLoad;
    // The document request carries the trade session too, which travels only inside the envelope.
    encryptData = true;
    willRequestDidLoad = true;
    KAVViewControllers::viewDidLoad();
    setTitle(kTitle);
    hideToolBar();

    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    auto& page = *contentView;
    LCCPPageParts::label(page, std::string("名称：") + CashProductIdentity::kProductName, CGRectMake(10, 2, screenWidth - 20, 24),
        UIFont::systemFontOfSize(15))->setTag(201);
    LCCPPageParts::label(page, std::string("基金代码：") + CashProductIdentity::kFundCode, CGRectMake(10, 26, screenWidth - 20, 24),
        UIFont::systemFontOfSize(15))->setTag(201);
    const double buttonWidth = m_bSigned ? double(float(screenWidth - 10)) : 160;
    m_documents->build(page, buttonWidth, !m_bSigned, 209);
    if (m_bSigned) {
        LCCPPageParts::label(page, "状态说明:已签署", CGRectMake(100, page.frame().size.height - 80, 130, 40), getDefaultFont());
        return;
    }
    const double half = (view()->bounds().size.width - 30) / 2;
    m_agreeButton = LCCPPageParts::button(page, "我同意签署", CGRectMake(10, 260, half, 40), LCCPContractDocuments::kSignButtonTag, "button_red_short");
    m_agreeButton->setEnabled(false);
    m_agreeButton->addTarget(this, &RMQTLCCPContractOrderViewController::agreeAction, UIControlEventTouchUpInside);
    m_disagreeButton = LCCPPageParts::button(page, "我不同意签署", CGRectMake(20 + half, 260, half, 40), LCCPContractDocuments::kRefuseButtonTag,
        "button_grey");
    m_disagreeButton->addTarget(this, &RMQTLCCPContractOrderViewController::disagreeAction, UIControlEventTouchUpInside);
    m_documents->setSignButton(m_agreeButton);
    std::weak_ptr<KAVViewControllers> weakSelf = sharedAs<KAVViewControllers>();
    m_documents->setNotice([weakSelf](const std::string& text) {
        if (auto screen = weakSelf.lock())
            screen->showClearSuccessFor_exit_Save(text);
    });
}

std::optional<std::string> RMQTLCCPContractOrderViewController::buildRequestString()
{
    auto menu = viewMenu();
    if (!menu)
        return std::nullopt;
    std::string text = linkParameterText(menu->link()) + "&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    if (frameStatus == kLoad) {
        text = replaceParameterValue(text, "501", "tc_mfuncno");
        text = replaceParameterValue(text, "30", "tc_sfuncno");
    } else if (frameStatus == kSign) {
        text = replaceParameterValue(text, "500", "tc_mfuncno");
        text = replaceParameterValue(text, "302", "tc_sfuncno");
        text += std::string("&fund_company=") + CashProductIdentity::kFundCompany + "&fund_code=" + CashProductIdentity::kFundCode
            + "&sign_risk_notice=1";
    }
    return text;
}

void RMQTLCCPContractOrderViewController::parsResponseWithData(const Bytes& data, int)
{
    auto first = LCCPPageParts::readReply(data);
    if (!first)
        return;
    auto& set = *first;
    if (frameStatus == kLoad) {
        for (set.fetchFirst(); !set.isEOF(); set.fetchNext())
            m_documents->appendDocument(set.toStringAtIndex(3).value_or(""), set.toStringAtIndex(4).value_or(""));
        return;
    }
    if (frameStatus == kSign) {
        set.fetchFirst();
        if (!set.toStringWithFieldName("serial_no").value_or("").empty())
            showAlertMessage(kSigned, std::nullopt);
    }
}

void RMQTLCCPContractOrderViewController::agreeAction(UIButton*)
{
    encryptData = true;
    frameStatus = kSign;
    makeRequest();
}

void RMQTLCCPContractOrderViewController::disagreeAction(UIButton*)
{
    m_documents->untickAll();
}
