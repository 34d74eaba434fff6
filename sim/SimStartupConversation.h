#pragma once
// The start-up conversation of the simulated broker server: session login (100/1), push-account
// registration with the user's price alerts (800/1), and the menu and quote settings (100/2: the
// record sets "sys.menu" and "sys.conf"). Change the settings while no request is in flight.
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <string>
#include <vector>

class BrokerSimulator;

// One price alert as the push-account reply lists it.
struct SimPriceAlert {
    std::string markid;
    std::string code;
    std::string high;
    std::string low;
    std::string percent;
};

class SimStartupConversation {
public:
    // Registers the three functions with the simulator.
    void install(BrokerSimulator& simulator);

    // Login reply fields.
    std::string newestVersion;   // "prd_soft_versn"
    std::string updateNotice;    // "prd_updateinfo"
    std::string noticeContent;   // "notice_content"
    std::string serverURL;       // "servurl"; empty keeps the client on this server
    // The user's price alerts; none at first.
    std::vector<SimPriceAlert> priceAlerts;

    // The reply sets of the menu request.
    static RecordSetWriter menuSet();
    static RecordSetWriter confSet();

private:
    SimReply sessionLogin(BrokerSimulator& simulator, const SimRequest& request) const;
    SimReply pushAccount(const SimRequest& request) const;
};
