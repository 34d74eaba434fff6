/*
 * Starts trade logins and prepares the values that go into them. Typed credentials and the held
 * margin password both pass through requestParameterValue, and one refused value voids the whole
 * result. The typed path tells the user why with an alert, while the margin path just returns
 * nothing. marginPasswordLoginRequest and copyMarginPasswordToNormal read the same KAVParamter
 * entry, so it must still be held when the copy is made.
 */
#include "shell/TradeLoginRequest.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIApplication.h"
#include "shell/KAVViewControllers.h"

void startTradeLogin(KAVViewControllers& screen)
{
    // The indicator belongs to the application, so another screen's request blocks this one too,
    // without any message.
    if (UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    // Set ahead of makeRequest so that they apply to this request; the screen keeps both values
    // afterwards.
    screen.encryptData = true;
    screen.compressData = false;
    screen.makeRequest();
}

std::optional<std::pair<std::string, std::string>> tradeLoginCredentials(const std::string& account, const std::string& password)
{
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

namespace {

// A template because the account list may be held as either of two record set types. The search
// moves the set's own cursor.
template<typename Set>
std::optional<std::string> firstFundAccountOfKind(Set& set, const std::string& kind)
{
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        // A row without asset_prop counts as "" and cannot match "0". The first match ends the
        // search, even if its fund_account is missing.
        if (set.toStringWithFieldName("asset_prop").value_or("") == kind)
            return set.toStringWithFieldName("fund_account");
    }
    return std::nullopt;
}

std::optional<std::string> normalFundAccount()
{
    auto& store = KAVParamter::shareParamter();
    // Both types are looked up under one key. A KAVTCRS found here settles the answer, even when
    // it holds no matching row.
    if (auto set = store.getObjectForKey<KAVTCRS>("actListTCRS"))
        return firstFundAccountOfKind(*set, "0");
    if (auto set = store.getObjectForKey<RMQTTCRS>("actListTCRS"))
        return firstFundAccountOfKind(*set, "0");
    return std::nullopt;
}

} // namespace

std::optional<std::string> marginPasswordLoginRequest()
{
    auto account = normalFundAccount();
    auto password = KAVParamter::shareParamter().getStringForKey("tradeRZRQpassword");
    if (!account || account->empty() || !password)
        return std::nullopt;
    // Checked although it was not typed: an account "12&x=1" would otherwise end inputid at 12 and
    // add a field x.
    auto safeAccount = requestParameterValue(*account);
    auto safePassword = requestParameterValue(*password);
    if (!safeAccount || !safePassword)
        return std::nullopt;
    // With no stored account type, inputtype is sent empty and the login is still built.
    std::string type = plainParameterValue(KAVUserDefoult::standerDefoult().getStringForKey("your trade account type").value_or(""));
    return "tc_mfuncno=500&tc_sfuncno=1&operway=g&inputtype=" + type + "&custorgid=101&inputid=" + *safeAccount + "&trdpwd="
        + *safePassword;
}

void copyMarginPasswordToNormal()
{
    auto& store = KAVParamter::shareParamter();
    // Without a held margin password, any existing tradepassword stays as it is.
    if (auto password = store.getStringForKey("tradeRZRQpassword"))
        store.setString(*password, "tradepassword");
}
