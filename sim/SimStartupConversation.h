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

class SimStartupConversation {
public:
    // Registers the three functions with the simulator.
    void install(BrokerSimulator& simulator);

    // Login reply fields.
    std::string newestVersion;   // "prd_soft_versn"
    std::string updateNotice;    // "prd_updateinfo"
    std::string noticeContent;   // "notice_content"
    std::string serverURL;       // "servurl"; empty keeps the client on this server

    // The reply sets of the menu request.
    static RecordSetWriter menuSet();
    static RecordSetWriter confSet();

private:
    SimReply sessionLogin(BrokerSimulator& simulator, const SimRequest& request) const;
    SimReply pushAccount(BrokerSimulator& simulator, const SimRequest& request) const;
};
