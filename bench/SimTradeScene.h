#pragma once
// A simulator of the broker on loopback for the benchmarks that time its answers as the app gets them.
#include "network/KAVCoder.h"
#include "network/KAVTCRS.h"
#include "platform/foundation/Bytes.h"
#include "platform/net/HTTPClient.h"
#include "sim/BrokerSimulator.h"

#include <memory>
#include <string>
#include <vector>

// The simulator on loopback with an application session and a trade login of the normal side whose
// cash never runs out.
struct SimTradeScene {
    BrokerSimulator sim;
    std::string session;
    std::string tradeSession;

    SimTradeScene()
    {
        sim.start();
        session = firstCell(post("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + KAVCoder::encodePrivateKeyWithRSA() + "&loginType=0"), "session");
        auto& accounts = sim.tradeAccounts();
        auto login = sets(post("tc_mfuncno=500&tc_sfuncno=1&inputtype=Z&inputid=" + accounts.normalAccount + "&trdpwd=" + accounts.normalPassword));
        if (!login.empty() && !login[0]->isError() && login[0]->fetchFirst())
            tradeSession = login[0]->toStringAtIndex(0).value_or("") + "&operway=g";
        sim.tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            for (auto& cash : account.cash)
                cash.current = cash.enable = 1e13;
        });
    }
    ~SimTradeScene() { sim.stop(); }

    Bytes post(const std::string& text, double timeout = 60) const
    {
        std::string body = "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0" + (session.empty() ? std::string() : "&TC_SESSION={" + session + "}")
            + "&" + text + "&softName=iphone-4.0&sysVer=4.0.1&hwID=000000000000000&netaddr=&supportCompress=18";
        auto reply = HTTPClient::synchronousPost("http://" + sim.address() + "/", Bytes(body.begin(), body.end()),
            { { "User-Agent", "KAV-IPhone 1.0" } }, timeout);
        return reply.body;
    }
    // A 500 function of the normal side's session.
    Bytes trade(int sub, const std::string& text = "") const
    {
        return post("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + tradeSession + text);
    }
    Bytes balance() const { return trade(2); }

    static std::vector<std::shared_ptr<KAVTCRS>> sets(const Bytes& reply)
    {
        return KAVTCRS::buildMuTableTCRSWithData(KAVCoder::uncompressData(reply).value_or(reply));
    }
    static std::string firstCell(const Bytes& reply, const std::string& field)
    {
        auto all = sets(reply);
        if (all.empty() || all[0]->isError() || !all[0]->fetchFirst())
            return {};
        return all[0]->toStringWithFieldName(field).value_or("");
    }
    // The answer's error text, "" when it is none.
    static std::string errorOf(const Bytes& reply)
    {
        auto all = sets(reply);
        if (all.empty())
            return "no record set";
        return all[0]->isError() ? all[0]->getError().value_or("error") : "";
    }
};
