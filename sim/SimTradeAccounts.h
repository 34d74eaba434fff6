#pragma once
// The demo customer's trade accounts and the trade login (500/1). The customer holds a normal fund
// account (asset_prop "0") and a credit fund account (asset_prop "7"); their numbers and passwords are
// settings of the simulator, not of the app. A login names the account in "inputid" (with "creditid=1"
// for the credit one) and its password in "trdpwd". Change the settings while no request is in flight.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <string>
#include <vector>

class BrokerSimulator;

class SimTradeAccounts {
public:
    // What a successful login answers: the session set and the shareholder accounts, or (as a server
    // does when it wants the login finished on the login screen) the session set alone.
    enum class LoginReply { SessionAndAccounts, SessionOnly };

    // Registers the trade login with the simulator.
    void install(BrokerSimulator& simulator);

    std::string customerId { "880001" };
    std::string normalAccount { "100200300" };
    std::string normalPassword { "246810" };
    std::string creditAccount { "100200399" };
    std::string creditPassword { "246810" };
    LoginReply loginReply { LoginReply::SessionAndAccounts };

    static constexpr const char* kWrongPassword = "交易密码错误";
    static constexpr const char* kUnknownAccount = "资金账号不存在";

    // The customer's fund accounts as the app keeps them: "asset_prop" and "fund_account", normal first.
    RecordSetWriter fundAccountSet() const;
    // The one-column session set of an accepted login of the account.
    RecordSetWriter sessionSet(const std::string& fundAccount) const;
    // The shareholder accounts of the customer: market, secuid, fundid.
    RecordSetWriter shareholderSet(const std::string& fundAccount) const;

private:
    SimReply tradeLogin(const SimRequest& request) const;
};
