/*
 * Runs a screen through two exchanges, loading the documents and then signing them, told apart by
 * `frameStatus`. That step picks both the request text and the way the reply is read, so it has to
 * be set before a request starts. The documents object holds the ticks and builds the rows, while
 * this class passes it replies and button presses. In signed mode the screen stops after the rows
 * and a note.
 */
#include "trade/CashProduct/RMQTLCCPContractOrderViewController.h"

#include "network/CashProductIdentity.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "trade/CashProduct/LCCPPageParts.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

#include <tuple>

void RMQTLCCPContractOrderViewController::viewDidLoad()
{
    m_flagForTradeTimeOut = 1;
    frameStatus = kLoad;
    // The document request carries the trade session too, which travels only inside the envelope.
    encryptData = true;
    // Set, like the step and the encryption, before the base class loads, so that a request
    // started from there is already the encrypted load request.
    willRequestDidLoad = true;
    KAVViewControllers::viewDidLoad();
    setTitle(kTitle);
    hideToolBar();

    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    auto& page = *contentView;
    LCCPContractDocuments::addProductLines(page, CGRectMake(10, 2, screenWidth - 20, 24));
    // On a 320-point screen the rows are 310 wide in view mode and 160 in signing mode.
    const double buttonWidth = m_bSigned ? double(float(screenWidth - 10)) : 160;
    m_documents->build(page, buttonWidth, !m_bSigned, 209);
    // Returning here leaves both buttons null and no notice set in view mode.
    if (m_bSigned) {
        LCCPPageParts::label(page, "状态说明:已签署", CGRectMake(100, page.frame().size.height - 80, 130, 40), getDefaultFont());
        return;
    }
    std::tie(m_agreeButton, m_disagreeButton) = m_documents->addSignButtons(page, view()->bounds().size.width, "button_grey");
    m_agreeButton->addTarget(this, &RMQTLCCPContractOrderViewController::agreeAction, UIControlEventTouchUpInside);
    m_disagreeButton->addTarget(this, &RMQTLCCPContractOrderViewController::disagreeAction, UIControlEventTouchUpInside);
    // This screen owns the documents object, so a strong pointer kept in the notice would form a
    // cycle and keep both alive.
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
    if (frameStatus == kLoad)
        return LCCPContractDocuments::loadRequest(menu->link());
    if (frameStatus == kSign)
        return LCCPContractDocuments::signRequest(menu->link());
    return linkParameterText(menu->link()) + "&" + normalTradeSession().value_or("");
}

void RMQTLCCPContractOrderViewController::parsResponseWithData(const Bytes& data, int)
{
    auto first = LCCPPageParts::readReply(data);
    if (!first)
        return;
    // The step at the time the reply arrives decides its meaning; a signature reply that is not
    // accepted shows nothing here.
    if (frameStatus == kLoad)
        m_documents->takeDocuments(*first);
    else if (frameStatus == kSign && LCCPContractDocuments::signAccepted(*first))
        showAlertMessage(kSigned, std::nullopt);
}

// The step stays at kSign afterwards, so pressing again sends the signature again rather than
// reloading the documents.
void RMQTLCCPContractOrderViewController::agreeAction(UIButton*)
{
    encryptData = true;
    frameStatus = kSign;
    makeRequest();
}

// Purely local: the ticks are cleared, nothing is sent and the step does not change.
void RMQTLCCPContractOrderViewController::disagreeAction(UIButton*)
{
    m_documents->untickAll();
}
