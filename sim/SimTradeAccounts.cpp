#include "sim/SimTradeAccounts.h"

#include "sim/BrokerSimulator.h"

namespace {

constexpr int64_t kText = 9;

}

void SimTradeAccounts::install(BrokerSimulator& simulator)
{
    simulator.addHandler(500, 1, [this](const SimRequest& r) { return tradeLogin(r); });
}

RecordSetWriter SimTradeAccounts::fundAccountSet() const
{
    RecordSetWriter set;
    set.addColumn(kText, "asset_prop").addColumn(kText, "fund_account");
    set.addRecord({ Value(std::string("0")), Value(normalAccount) });
    set.addRecord({ Value(std::string("7")), Value(creditAccount) });
    return set;
}

RecordSetWriter SimTradeAccounts::sessionSet(const std::string& fundAccount) const
{
    RecordSetWriter set;
    set.addColumn(kText, "tc_session");
    set.addRecord({ Value("custid=" + customerId + "&fundid=" + fundAccount + "&trdsession=T" + fundAccount) });
    return set;
}

RecordSetWriter SimTradeAccounts::shareholderSet(const std::string& fundAccount) const
{
    RecordSetWriter set;
    set.addColumn(kText, "market").addColumn(kText, "secuid").addColumn(kText, "fundid");
    set.addRecord({ Value(std::string("1")), Value(std::string("0012345678")), Value(fundAccount) });
    set.addRecord({ Value(std::string("2")), Value(std::string("A123456789")), Value(fundAccount) });
    return set;
}

SimReply SimTradeAccounts::tradeLogin(const SimRequest& request) const
{
    const bool credit = request.parameters.valueOr("creditid") == "1";
    const std::string account = request.parameters.valueOr("inputid");
    const std::string& expectedAccount = credit ? creditAccount : normalAccount;
    if (account.empty() || account != expectedAccount)
        return SimReply::error(kUnknownAccount);
    if (request.parameters.valueOr("trdpwd") != (credit ? creditPassword : normalPassword))
        return SimReply::error(kWrongPassword);
    if (loginReply == LoginReply::SessionOnly)
        return SimReply({ sessionSet(account) });
    return SimReply({ sessionSet(account), shareholderSet(account) });
}
