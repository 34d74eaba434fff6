/*
 * Extends the query table's request with the stored credit user info. A lookup request, or none at
 * all, is passed on unchanged, so the addition reaches only the asset list.
 */
#include "trade/Margin/KAVRZRQXYZCSelectViewController.h"

#include "network/KAVParamter.h"

void KAVRZRQXYZCSelectViewController::viewDidLoad()
{
    KAVTradeQueryViewController::viewDidLoad();
    m_flagForTradeTimeOut = 1;
}

std::optional<std::string> KAVRZRQXYZCSelectViewController::buildRequestString()
{
    auto request = KAVTradeQueryViewController::buildRequestString();
    if (!request || inLookup())
        return request;
    return *request + "&" + KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or("");
}
