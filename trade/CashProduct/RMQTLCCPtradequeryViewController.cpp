/*
 * Reuses the shared query table but drops records of other fund types from each list answer before
 * display, while answers that arrive with m_flag_for_buyAndSell at 1 go to the base class
 * unfiltered.
 */
#include "trade/CashProduct/RMQTLCCPtradequeryViewController.h"

#include "network/CashProductIdentity.h"
#include "network/TradeRequestPrefix.h"
#include "network/RMQTTCRS.h"
#include "uikit/RMQTView.h"

void RMQTLCCPtradequeryViewController::viewDidLoad()
{
    KAVTradeQueryViewController::viewDidLoad();
    contentView->setBackgroundColor(UIColor::whiteColor());
    view()->setBackgroundColor(UIColor::whiteColor());
}

std::optional<std::string> RMQTLCCPtradequeryViewController::buildRequestString()
{
    // The query table would send the link with an empty session; without a trade login nothing goes.
    if (m_flag_for_buyAndSell != 1 && !normalTradeSession())
        return std::nullopt;
    return KAVTradeQueryViewController::buildRequestString();
}

void RMQTLCCPtradequeryViewController::parsResponseWithData(const Bytes& data, int status)
{
    if (m_flag_for_buyAndSell == 1) {
        KAVTradeQueryViewController::parsResponseWithData(data, status);
        return;
    }
    if (!takeListAnswer(data, kUndecodable))
        return;
    // Has to come before loadTable, so that only the kept records are laid out.
    tableData->keepRecordsWithText("ofund_type", CashProductIdentity::kOrderListType);
    loadTable();
}
