#pragma once
// Trade passwords and session strings leave memory when the user logs out of trading or switches
// servers (the sessions belong to the server left behind). Main thread only.

#include "platform/ui/UIControl.h"

#include <memory>

class CustomeAlertView;
class CustomeAlertViewDelegate;

// Removes from the session store the passwords and session strings of the normal and the credit
// account and of the credit account's collateral login, with their account record sets.
void clearTradeSecrets();

// The trade log-out box ("退出登录"; the credit account's message when `credit`), shown at once, its buttons
// sending `confirm` and `cancel`; screens that are no base screen (the trade pagers) open it too.
std::shared_ptr<CustomeAlertView> showTradeLogoutBox(bool credit, std::weak_ptr<CustomeAlertViewDelegate> delegate,
    UIControl::Action confirm, UIControl::Action cancel);
// Ends both trade logins with their secrets and takes the main stack back: to the trade home at its root
// (rebuilt with the notice of `exitState`), else to the first fund detail, stock quote or news screen
// (with `withReturnTargets` also settings or the business hall), which shows its exit notice, else to
// the root. True when it went back to the trade home.
bool returnAfterTradeLogout(bool withReturnTargets, int64_t exitState);
