#pragma once
// What the trade logins share on the way out: the login button's start (nothing while a request is in
// flight; encrypted, not compressed), the check of the typed account and password before they go into
// a request, and the normal-account login with the held margin password. The shell's settings page and the
// stock and trade screens share it. Main thread only.
#include <optional>
#include <string>
#include <utility>

class KAVViewControllers;

// The login of the normal account with the margin account's password (the screens that log the normal
// account in behind a margin login): nothing when the customer has no normal fund account (asset_prop "0"
// in the account list), no margin password is held, or either would not fit in a request.
std::optional<std::string> marginPasswordLoginRequest();
// After that login: the margin password serves the normal account too. It stays in KAVParamter only.
void copyMarginPasswordToNormal();

// Sends the screen's request, encrypted and not compressed, unless a request is in flight.
void startTradeLogin(KAVViewControllers& screen);

// The account and password as they may go into the request; nothing (after the alert "输入账号错误" for an
// empty account, or the illegal-input message for a text holding "&", "=" or a control character) otherwise.
std::optional<std::pair<std::string, std::string>> tradeLoginCredentials(const std::string& account, const std::string& password);
