#pragma once
// The demo customer's income certificates (收益凭证): 500/905 the certificates held, 500/906 the products
// on offer with their status, dates and expected yield (one of them not held), 500/907 the certificate
// orders whose date lies in the request's range ("strdate", "enddate"), dated back from the clock's day.
// Every request must carry a normal session issued by SimTradeAccounts. Read-only, so thread-safe.
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <string>
#include <vector>

class BrokerSimulator;
class SimTradeAccounts;

class SimIncomeCertificates {
public:
    struct Product {
        std::string code;
        std::string name;
        std::string status;
        std::string beginDate;
        std::string endDate;
        std::string ratio;
        std::string heldAmount; // empty: not held
    };
    struct Order {
        std::string code;
        std::string name;
        // Trading days before the clock's day (a seeded order lies on a trading day).
        int daysBefore { 0 };
        std::string time;
        std::string balance;
    };

    explicit SimIncomeCertificates(SimTradeAccounts& accounts) : m_accounts(accounts) { }
    void install(BrokerSimulator& simulator);

    std::vector<Product> products { { "SF0001", "收益凭证1号", "4", "20160601", "20161201", "0.055", "50000.00" },
        { "SF0002", "收益凭证2号", "1", "20160510", "20170510", "0.048", "120000.00" },
        { "SF0003", "收益凭证3号", "2", "20160620", "20161220", "0.06", "" } };
    std::vector<Order> orders { { "SF0001", "收益凭证1号", 3, "93015", "50000.00" }, { "SF0002", "收益凭证2号", 12, "143000", "120000.00" },
        { "SF0003", "收益凭证3号", 45, "101500", "80000.00" } };

private:
    SimReply answer(const SimRequest& request, int subFunction) const;

    SimTradeAccounts& m_accounts;
};
