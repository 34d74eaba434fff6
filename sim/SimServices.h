#pragma once
// The broker's information services and branches as the simulated server keeps them. Per customer: the
// level, the delivery phone number and e-mail address and the services with their channel ("fwqd"),
// subscription state ("dzzt", "0" not subscribed) and the customer levels that may use each ("lever",
// separated by ";"). Functions: 802/17 list (three sets), 802/5 subscribe, 802/6 unsubscribe, 802/10
// address change ("param=sj:..." or "param=email:..."), 802/16 the level notice, 802/15 the services'
// description; 511/1 the branches of a
// mobile number, 504/32 provinces by area, 504/13 the branches of a province. The 802 functions need a
// trade session issued by SimTradeAccounts. Handlers run one at a time; tests may change the state.
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class BrokerSimulator;
class SimTradeAccounts;

struct SimService {
    std::string name;
    std::string id;
    std::string fwqd;
    std::string dzzt { "0" };
    std::string note;
    std::string fwmlname;
    std::string lever;
};

struct SimServiceCustomer {
    std::string name;
    std::string level;
    std::string phone;
    std::string email;
    std::vector<SimService> services;
};

// One branch record: id, name, phones joined by "、", address.
struct SimBranch {
    std::string id;
    std::string name;
    std::string phones;
    std::string address;
};

struct SimProvince {
    std::string id;
    std::string area;
    std::string name;
    std::vector<SimBranch> branches;
};

// The description's record set: its columns and records of texts.
struct SimServiceDescription {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> records;
};

class SimServices {
public:
    explicit SimServices(SimTradeAccounts& accounts);
    void install(BrokerSimulator& simulator);

    // Error numbers of refusals (the first field of the answer; "1" means done).
    static constexpr const char* kUnknownService = "-101";
    static constexpr const char* kLevelRefused = "-102";
    static constexpr const char* kBadAddress = "-201";
    static constexpr const char* kBadDates = "-301";
    static constexpr const char* kLevelNotice = "您的客户级别不能订制该项服务，请联系所在营业部。";
    static constexpr const char* kUnknownProvince = "没有该省份的营业部";
    // The demo customer's mobile number, under which 511/1 knows three branch records.
    static constexpr const char* kDemoMobile = "13812345678";

    // The state of a customer (created empty on first use).
    SimServiceCustomer customer(const std::string& customerId) const;
    void setCustomer(const std::string& customerId, SimServiceCustomer state);
    // Refuses the next address changes of a kind ("sj" or "email") with an error number; empty clears.
    void refuseAddressChange(const std::string& kind, const std::string& errorNumber);
    // How many sets the list answers (1 to 3).
    void setListSetCount(int count);
    // The list answers an error set with this message in place of its set 0, 1 or 2; empty clears.
    void setListErrorSet(int set, const std::string& message);

    SimServiceDescription description() const;
    void setDescription(SimServiceDescription description);

    void setOwnBranches(const std::string& mobile, std::vector<SimBranch> branches);
    std::vector<SimProvince> provinces() const;
    void setProvinces(std::vector<SimProvince> provinces);

private:
    SimReply list(const SimRequest& request);
    SimReply order(const SimRequest& request, bool subscribe);
    SimReply changeAddress(const SimRequest& request);
    SimReply describe() const;
    SimReply ownBranches(const SimRequest& request) const;
    SimReply provinceList() const;
    SimReply provinceBranches(const SimRequest& request) const;
    // The customer a session-carrying request is for, or the refusal.
    SimServiceCustomer* customerOf(const SimRequest& request, SimReply& refusal);

    SimTradeAccounts& m_accounts;
    mutable std::mutex m_mutex;
    std::map<std::string, SimServiceCustomer> m_customers;
    std::map<std::string, std::string> m_refusals;
    int m_listSets { 3 };
    std::map<int, std::string> m_listErrors;
    SimServiceDescription m_description;
    std::map<std::string, std::vector<SimBranch>> m_ownBranches;
    std::vector<SimProvince> m_provinces;
};
