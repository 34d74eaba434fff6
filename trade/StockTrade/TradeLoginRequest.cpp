/*
 * Starts a trade login request and checks the typed account and password before they go into one;
 * a failed check alerts the user and returns nothing.
 */
#include "trade/StockTrade/TradeLoginRequest.h"

#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIApplication.h"
#include "shell/KAVViewControllers.h"

void startTradeLogin(KAVViewControllers& screen)
{
    // The network activity indicator serves as the sign of a request in flight, so a second tap is
    // dropped.
    if (UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    screen.encryptData = true;
    screen.compressData = false;
    screen.makeRequest();
}

std::optional<std::pair<std::string, std::string>> tradeLoginCredentials(const std::string& account, const std::string& password)
{
    // Only the account is tested for emptiness here; an empty password goes on to the parameter
    // check.
    if (account.empty()) {
        showAlertMessage("输入账号错误", std::nullopt);
        return std::nullopt;
    }
    // Typed texts never change the request's structure.
    auto safeAccount = requestParameterValue(account);
    auto safePassword = requestParameterValue(password);
    if (!safeAccount || !safePassword) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return std::nullopt;
    }
    return std::pair { *safeAccount, *safePassword };
}
