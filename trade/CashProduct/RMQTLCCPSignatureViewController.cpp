/*
 * Lays out a small page with a status text and one button, and keeps the button disabled until a
 * reply supplies its title. The signed state comes from two places, the page's own flag and
 * ElectronicSignature, and showStatus joins them when the page loads and when it appears. The
 * reply set kept in m_mytcrs is later handed on by signBtnAction, so a tap leads nowhere until a
 * request has been answered.
 */
#include "trade/CashProduct/RMQTLCCPSignatureViewController.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "trade/CashProduct/RMQTLCCPContractSignViewController.h"
#include "trade/kit/ElectronicSignature.h"

#include <utility>

void RMQTLCCPSignatureViewController::viewDidLoad()
{
    willRequestDidLoad = true;
    KAVViewControllers::viewDidLoad();
    // Five characters of the application font are wider than the captions' 80 points: they shrink to fit.
    for (auto& [caption, y] : { std::pair { "签约类型：", 10.0 }, std::pair { "状态说明：", 90.0 } }) {
        auto label = LCCPPageParts::label(*contentView, caption, CGRectMake(10, y, 80, 30), getDefaultFont(), true);
        label->setAdjustsFontSizeToFitWidth(true);
    }
    m_statusLabel = LCCPPageParts::label(*contentView, "", CGRectMake(90, 90, 80, 30), getDefaultFont(), true);
    m_signButton = LCCPPageParts::button(*contentView, kAgreement, CGRectMake(15, 50, 150, 40), kSignButtonTag, "button_red_short");
    m_signButton->addTarget(this, &RMQTLCCPSignatureViewController::signBtnAction, UIControlEventTouchUpInside);
    // Nothing to open before the reply has named the agreement.
    m_signButton->setEnabled(false);
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());
    hideToolBar();

    // Runs before showStatus, so a session that already shows a signature marks the app first and
    // m_bSignStatus starts out true. Without a trade session the check is given an empty text.
    if (ElectronicSignature::sessionShowsSigned(normalTradeSession().value_or("")))
        ElectronicSignature::markSigned();
    m_bSignStatus = showStatus();
}

void RMQTLCCPSignatureViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    if (m_statusLabel)
        showStatus();
}

bool RMQTLCCPSignatureViewController::showStatus()
{
    const bool present = m_bSignStatus || ElectronicSignature::isPresent();
    m_statusLabel->setText(present ? kSigned : kNotSigned);
    return present;
}

std::optional<std::string> RMQTLCCPSignatureViewController::buildRequestString()
{
    if (!viewMenu() || !normalTradeSession())
        return std::nullopt;
    std::string text = linkParameterText(viewMenu()->link());
    if (viewMessage() && viewMessage()->type() == 0)
        text += "&client_rights=e";
    return text;
}

void RMQTLCCPSignatureViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = LCCPPageParts::readReply(data, kUndecodable);
    // An unreadable reply leaves the earlier set, title and button state as they were.
    if (!set)
        return;
    // Stored before the title is looked at, so a reply without "htmltext" still replaces the set,
    // while the button keeps its old title and state.
    m_mytcrs = set;
    const std::string title = set->toStringWithFieldName("htmltext").value_or("");
    if (title.empty())
        return;
    m_signButton->setTitle(title, UIControlStateNormal);
    m_signButton->setEnabled(true);
}

void RMQTLCCPSignatureViewController::signBtnAction(UIButton*)
{
    if (!m_mytcrs)
        return;
    RMQTLCCPContractSignViewController::openAgreementOrSigning(m_bSignStatus, m_mytcrs, sharedAs<RMQTLCCPContractSignViewControllerDelegate>(),
        viewMenu());
}

void RMQTLCCPSignatureViewController::resetStatus()
{
    // This flag decides what signBtnAction opens; the app-wide mark keeps showStatus on the signed
    // text as well. The label is tested because this can be called before the view has loaded.
    m_bSignStatus = true;
    ElectronicSignature::markSigned();
    if (m_statusLabel)
        m_statusLabel->setText(kSigned);
}
