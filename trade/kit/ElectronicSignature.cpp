/*
 * Decides whether the customer counts as signed, from the stored session text first and the app's
 * flag second.
 */
#include "trade/kit/ElectronicSignature.h"

#include "network/KAVParamter.h"
#include "shell/AppDelegate.h"

namespace ElectronicSignature {

bool sessionShowsSigned(std::string_view session)
{
    constexpr std::string_view key = "client_rights=";
    size_t at = session.find(key);
    if (at == std::string_view::npos)
        return false;
    at += key.size();
    // Without a later "&" the length is huge and substr cuts it at the end;
    // "client_rights=abe&x=1" gives "abe".
    const std::string_view rights = session.substr(at, session.find('&', at) - at);
    return rights.find('e') != std::string_view::npos;
}

bool isPresent()
{
    auto session = KAVParamter::shareParamter().getStringForKey("tradeUserInfo");
    if (session && sessionShowsSigned(*session))
        return true;
    auto app = AppDelegate::shared();
    return app && app->m_Signed;
}

void markSigned()
{
    if (auto app = AppDelegate::shared())
        app->m_Signed = true;
}

}
