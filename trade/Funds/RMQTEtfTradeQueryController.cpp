/*
 * Turns one screen into several order lists by the page word of its menu link. The word decides
 * the tail put on the common query request, whether a double tap starts a cancel, and whether
 * loading first waits for a date sheet. Confirming that sheet calls makeRequest, and listRequest
 * then reads the range from it. Answers go to the plain query table unless a cancel is in
 * progress.
 */
#include "trade/Funds/RMQTEtfTradeQueryController.h"

#include "network/LinkParameters.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "uikit/KAVDateView.h"

std::string RMQTEtfTradeQueryController::page() const
{
    return viewMenu() ? getLinkPage(viewMenu()->link()) : std::string();
}

void RMQTEtfTradeQueryController::viewWillDidLoad()
{
    RMQTEtfTradeWithdrawControllerViewController::viewWillDidLoad();
    encryptData = true;
    compressData = true;
    // The second test keeps a repeated load from putting up another date sheet over the first.
    if (page() != "etf_hbjjhist" || m_dateView)
        return;
    // The history waits for its range.
    willRequestDidLoad = false;
    setRequestOnLoad(false);
    auto window = UIApplication::sharedApplication().keyWindow();
    if (!window)
        return;
    m_dateView = std::make_shared<KAVDateView>(UIScreen::mainScreen().applicationFrame(), "选择日期区间");
    m_dateView->setBackgroundColor(UIColor::darkGrayColor());
    m_dateView->setDelegate(sharedAs<KAVParamViewDelegate>());
    m_dateView->showFromBottomInView(*window);
}

std::optional<std::string> RMQTEtfTradeQueryController::listRequest()
{
    auto request = KAVTradeQueryViewController::buildRequestString();
    if (!request)
        return std::nullopt;
    const std::string word = page();
    if (word == "etf_hbjjwt")
        return *request + "&query_kind=0&query_type=0";
    // The parent's request already carries the cancellable filter, query_kind=1.
    if (word == "etf_hbjjcd")
        return RMQTEtfTradeWithdrawControllerViewController::listRequest();
    if (word == "etf_hbjjhist")
        return *request + "&" + (m_dateView ? m_dateView->getDate() : std::string());
    // A page word outside the three, or no menu at all, sends the common request without a tail.
    return request;
}

void RMQTEtfTradeQueryController::parsResponseWithData(const Bytes& data, int status)
{
    // The parent's handler is bypassed on purpose, since it would empty the table after a cancel.
    if (isReadyToCancel()) {
        TickedCancelList::parsResponseWithData(data, status);
        return;
    }
    KAVTradeQueryViewController::parsResponseWithData(data, status);
}

void RMQTEtfTradeQueryController::clickAtIndex(RMQTTableView&, int index) { m_selectedRowIndex = index; }

void RMQTEtfTradeQueryController::doubleClickAtIndex(RMQTTableView&, int index)
{
    m_selectedRowIndex = index;
    if (page() == "etf_hbjjcd")
        cancelRun()->confirm({ index });
}

void RMQTEtfTradeQueryController::paramViewOnCommandOK(KAVParamView&)
{
    makeRequest();
}
