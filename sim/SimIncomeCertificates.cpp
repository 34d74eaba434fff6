#include "sim/SimIncomeCertificates.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeBook.h"

using namespace SimTextSet;

void SimIncomeCertificates::install(BrokerSimulator& simulator)
{
    for (int sub : { 905, 906, 907 })
        simulator.addHandler(500, sub, [this, sub](const SimRequest& r) { return answer(r, sub); });
}

SimReply SimIncomeCertificates::answer(const SimRequest& request, int subFunction) const
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    if (subFunction == 905) {
        auto set = setOf({ { "prod_code", "产品代码" }, { "prod_name", "产品名称" }, { "current_amount", "当前数量" } });
        for (auto& product : products) {
            if (!product.heldAmount.empty())
                set.addRecord(cells({ product.code, product.name, product.heldAmount }));
        }
        return SimReply({ set });
    }
    if (subFunction == 906) {
        auto set = setOf({ { "prod_code", "产品代码" }, { "prod_name", "产品名称" }, { "prod_status", "产品状态" }, { "prod_begin_date", "产品成立日" },
            { "prod_end_date", "产品结束日" }, { "prodpre_ratio", "预期收益率" } });
        for (auto& product : products)
            set.addRecord(cells({ product.code, product.name, product.status, product.beginDate, product.endDate, product.ratio }));
        return SimReply({ set });
    }
    auto set = setOf({ { "prod_name", "产品名称" }, { "prod_code", "产品代码" }, { "entrust_date", "委托日期" }, { "entrust_time", "委托时间" },
        { "entrust_balance", "委托金额" }, { "qty", "委托数量" }, { "price", "委托价格" }, { "serial_no", "流水号" } });
    int n = 1;
    for (auto& order : orders) {
        const std::string date = std::to_string(SimCalendar::tradingDateBefore(std::stoi(SimTradeBook::today()), order.daysBefore));
        if (!SimTradeBook::requestCoversDate(request, date))
            continue;
        set.addRecord(cells({ order.name, order.code, date, order.time, order.balance, order.balance, "1.00", std::to_string(n++) }));
    }
    return SimReply({ set });
}
