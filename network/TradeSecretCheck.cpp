#include "network/TradeSecretCheck.h"

#include "network/KAVParamter.h"
#include "platform/foundation/StringUtilities.h"

#include <array>
#include <string>

namespace {

constexpr std::array<std::string_view, 7> kPasswordNames { "trdpwd", "fundpwd", "bankpwd", "oldpwd", "newpwd", "password",
    "password_df" };
// The session strings of the normal, the credit and the collateral login.
constexpr std::array<std::string_view, 3> kSessionKeys { "tradeUserInfo", "tradeRZRQUserInfo", "tradeDBPRZRQUserInfo" };

bool isPasswordName(std::string_view field)
{
    std::string name = lowercaseString(field.substr(0, field.find('=')));
    for (auto password : kPasswordNames) {
        if (name == password)
            return true;
    }
    return false;
}

}

bool holdsTradeSecret(std::string_view requestText)
{
    for (auto& field : componentsSeparatedByString(requestText, "&")) {
        if (field.find('=') != std::string::npos && isPasswordName(field))
            return true;
    }
    auto& store = KAVParamter::shareParamter();
    for (auto key : kSessionKeys) {
        auto session = store.getStringForKey(key);
        // "&operway=g" alone is no secret: a session whose server part is empty holds nothing to leak.
        if (session && !session->empty() && *session != "&operway=g" && requestText.find(*session) != std::string_view::npos)
            return true;
    }
    return false;
}
