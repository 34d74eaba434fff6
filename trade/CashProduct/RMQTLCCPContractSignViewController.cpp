/*
 * Loads an agreement, tracks whether the user has opened and accepted it, and sends the signature.
 * `frameStatus` selects the request and the handling of its reply, starting with the load whose
 * record set the agreement button later opens. Two flags carry the user's progress: one records
 * that the agreement was opened, the other that an acceptance can be withdrawn. The delegate is
 * held weakly and is told when the agreement has loaded and when a signature is taken.
 */
#include "trade/CashProduct/RMQTLCCPContractSignViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "trade/CashProduct/LCCPAgreementBlock.h"
#include "trade/CashProduct/LCCPPageParts.h"

// The delegate and menu matter only in the unsigned case. Both are set before the push, because
// the page builds its requests from the menu's link and sends none without it.
void RMQTLCCPContractSignViewController::openAgreementOrSigning(bool isSigned, const std::shared_ptr<KAVTCRS>& agreement,
    std::weak_ptr<RMQTLCCPContractSignViewControllerDelegate> delegate, std::shared_ptr<KAVMenu> menu)
{
    if (isSigned) {
        LCCPAgreementBlock::openAgreement(agreement);
        return;
    }
    auto page = std::make_shared<RMQTLCCPContractSignViewController>();
    page->setDelegate(std::move(delegate));
    page->setViewMenu(std::move(menu));
    pushControllerOnMainNavigation(page);
}

void RMQTLCCPContractSignViewController::viewDidLoad()
{
    encryptData = true;
    willRequestDidLoad = true;
    m_bReadContract = false;
    m_disagreeContract = false;
    KAVViewControllers::viewDidLoad();
    m_flagForTradeTimeOut = 1;
    setTitle(kTitle);

    // Built after the base class has loaded, since the block goes into `contentView`; the targets
    // can only be attached once its buttons exist.
    m_block = LCCPAgreementBlock::build(*contentView, view()->bounds().size.width);
    m_block.agreement->addTarget(this, &RMQTLCCPContractSignViewController::readContract, UIControlEventTouchUpInside);
    m_block.box->addTarget(this, &RMQTLCCPContractSignViewController::selectReadContractedOrNot, UIControlEventTouchUpInside);
    m_block.sign->addTarget(this, &RMQTLCCPContractSignViewController::submitAction, UIControlEventTouchUpInside);
    m_block.refuse->addTarget(this, &RMQTLCCPContractSignViewController::disagreeAction, UIControlEventTouchUpInside);
    hideToolBar();
}

std::optional<std::string> RMQTLCCPContractSignViewController::buildRequestString()
{
    auto menu = viewMenu();
    if (!menu)
        return std::nullopt;
    // Only the link's pairs are passed on here, whereas the load request below appends the trade
    // session itself.
    if (frameStatus == kSign)
        return LCCPAgreementBlock::signRequest(linkParameterText(menu->link()));
    return linkParameterText(menu->link()) + "&" + normalTradeSession().value_or("");
}

void RMQTLCCPContractSignViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = LCCPPageParts::readReply(data);
    if (!set)
        return;
    // Returning inside this branch keeps a signature reply from replacing the stored agreement or
    // its title.
    if (frameStatus == kSign) {
        LCCPAgreementBlock::takeSignAnswer(*set, [this] {
            if (auto delegate = m_delegate.lock())
                delegate->resetStatus();
        });
        return;
    }
    if (frameStatus != kLoad)
        return;
    m_mytcrs = set;
    set->fetchFirst();
    // A missing field gives an empty title on both the label and the button.
    const std::string title = set->toStringWithFieldName("htmltext").value_or("");
    m_block.title->setText(title);
    m_block.agreement->setTitle(title, UIControlStateNormal);
    // Told last, when the record set and the titles are already in place for the delegate to use.
    if (auto delegate = m_delegate.lock())
        delegate->loadTheAgreementViewComplate();
}

// The flag is only ever raised here, so a failed open does not undo an earlier successful one.
void RMQTLCCPContractSignViewController::readContract(UIButton*)
{
    // Before the agreement's address has arrived there is nothing to read.
    if (LCCPAgreementBlock::openAgreement(m_mytcrs))
        m_bReadContract = true;
}

// Tapping the box before reading leaves both flags false, so a later refusal does nothing. After
// reading, both are true and the refusal can take the acceptance back.
void RMQTLCCPContractSignViewController::selectReadContractedOrNot(UIButton*)
{
    m_disagreeContract = m_bReadContract;
    m_block.tickAfterReading(m_bReadContract, *this);
}

// The step changes first because the request text is chosen from it.
void RMQTLCCPContractSignViewController::submitAction(UIButton*)
{
    frameStatus = kSign;
    onCommandRefresh();
}

// Clearing the read flag as well means the agreement must be opened again before the box can be
// accepted. A second refusal in a row returns at once.
void RMQTLCCPContractSignViewController::disagreeAction(UIButton*)
{
    if (!m_disagreeContract)
        return;
    m_block.showAccepted(false);
    m_bReadContract = false;
    m_disagreeContract = false;
}
