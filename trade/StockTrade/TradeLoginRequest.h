#pragma once
// What the trade logins share on the way out: the login button's start (nothing while a request is in
// flight; encrypted, not compressed) and the check of the typed account and password before they go into
// a request. Main thread only.
#include <optional>
#include <string>
#include <utility>

class KAVViewControllers;

// Sends the screen's request, encrypted and not compressed, unless a request is in flight.
void startTradeLogin(KAVViewControllers& screen);

// The account and password as they may go into the request; nothing (after the alert "输入账号错误" for an
// empty account, or the illegal-input message for a text holding "&", "=" or a control character) otherwise.
std::optional<std::pair<std::string, std::string>> tradeLoginCredentials(const std::string& account, const std::string& password);
