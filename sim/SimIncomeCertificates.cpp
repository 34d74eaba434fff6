/*
 * Serves function 500's income certificate requests: 905 lists the holdings not yet paid out, 906
 * the products, 907 the orders in a date range. The product, holding and order lists share one
 * mutex and are filled with demo data on first use, unless setState has put a saved book in place.
 * Each answer, and each crossing check of the trade book, first pays the certificates that have
 * come due into the purse and marks them paid. The after-answer hook runs once the lock is
 * released.
 */
#include "sim/SimIncomeCertificates.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeBook.h"

#include <cstdlib>

using namespace SimTextSet;

namespace {

template <typename V> void certificateProductFields(V& v, SimIncomeCertificates::Product& p)
{
    v(p.code), v(p.name), v(p.status), v(p.beginDate), v(p.endDate), v(p.ratio);
}
// paidDay is saved with the holding, so a restored book does not pay the same certificate again.
template <typename V> void certificateHoldingFields(V& v, SimIncomeCertificates::Holding& h) { v(h.code), v(h.amount), v(h.paidDay); }
template <typename V> void certificateOrderFields(V& v, SimIncomeCertificates::Order& o) { v(o.code), v(o.name), v(o.date), v(o.time), v(o.balance); }

}

void SimIncomeCertificates::install(BrokerSimulator& simulator)
{
    // The handlers capture this object, so it must outlive the simulator's use of them.
    for (int sub : { 905, 906, 907 })
        simulator.addHandler(500, sub, [this, sub](const SimRequest& r) { return answer(r, sub); });
    // The balance and the fund flow show a certificate paid from its moment on, whichever is asked first.
    m_book.addCrossingCheck([this] { payDue(); });
}

// MARK: Dates and sums

std::string SimIncomeCertificates::statusOn(const Product& product, const std::string& day)
{
    // Dates are equal-width digit strings, so text order is calendar order. The begin date already
    // counts as running and the end date as ended: for 20240110 to 20240201, 20240109 is still
    // subscribing and 20240201 is over.
    if (day < product.beginDate)
        return kSubscribing;
    if (day >= product.endDate)
        return kEnded;
    return product.status;
}

std::string SimIncomeCertificates::payDay(const Product& product)
{
    // Within five working days of the end date, as the note promises: the counter pays on the first.
    const auto end = SimCalendar::civilDayOfText(product.endDate);
    // An end date that cannot be read gives an empty day, which payDueLocked takes as not due.
    return end ? std::to_string(SimCalendar::dateOfCivilDay(SimCalendar::nextTradingDay(*end))) : std::string();
}

int64_t SimIncomeCertificates::daysHeld(const Product& product)
{
    const auto begin = SimCalendar::civilDayOfText(product.beginDate);
    const auto end = SimCalendar::civilDayOfText(product.endDate);
    // The begin day counts and the end day does not: the 10th to the 17th is 7 days. Unreadable or
    // reversed dates give 0, so only the principal is paid.
    return begin && end && *end > *begin ? *end - *begin : 0;
}

double SimIncomeCertificates::interestOf(const Product& product, double principal)
{
    const double ratio = std::strtod(product.ratio.c_str(), nullptr);
    // Simple interest on a 365-day year: 50000 at 0.055 for 30 days is 82500 / 365, about 226.03.
    // A ratio that is no number reads as 0.
    return SimExchange::fen(principal * ratio * static_cast<double>(daysHeld(product)) / 365.0);
}

// MARK: The book

void SimIncomeCertificates::fill()
{
    // Needs the lock held. The flag, not empty lists, decides, so a book loaded with no records
    // stays empty.
    if (m_filled)
        return;
    m_filled = true;
    // Counted in trading days from the books' first day (the trading day before it, when it has none), so
    // every date is a trading day: the first certificate ends within the following weeks, the second later,
    // and the third is still offered for subscription.
    const int64_t first = SimCalendar::tradingDayOfCivilDay(SimCalendar::civilDayOfTime(Clock::current().now()));
    auto date = [first](int64_t offset) { return std::to_string(SimCalendar::dateOfCivilDay(SimCalendar::civilDayOfTradingDay(first + offset))); };
    m_products = { { "SF0001", "收益凭证1号", "4", date(-14), date(7), "0.055" }, { "SF0002", "收益凭证2号", "1", date(-5), date(90), "0.048" },
        { "SF0003", "收益凭证3号", "4", date(10), date(130), "0.06" } };
    // No paidDay is given, so both start unpaid.
    m_holdings = { { "SF0001", 50000.00 }, { "SF0002", 120000.00 } };
    // Each bought on the trading day before its 起息日.
    m_orders = { { "SF0001", "收益凭证1号", date(-15), "93015", 50000.00 }, { "SF0002", "收益凭证2号", date(-6), "143000", 120000.00 } };
}

const SimIncomeCertificates::Product* SimIncomeCertificates::productOf(const std::string& code) const
{
    // The pointer points into m_products, so it is good only while the lock is held and the list
    // is not replaced.
    for (auto& product : m_products) {
        if (product.code == code)
            return &product;
    }
    return nullptr;
}

// For callers without the lock; answer() already holds it and calls payDueLocked directly.
void SimIncomeCertificates::payDue()
{
    std::lock_guard lock(m_mutex);
    payDueLocked();
}

void SimIncomeCertificates::payDueLocked()
{
    fill();
    const double now = Clock::current().now();
    for (auto& holding : m_holdings) {
        const Product* product = productOf(holding.code);
        // A holding whose product is not in the list is passed over but stays unpaid, so it can
        // still be paid once the product is back.
        if (!holding.paidDay.empty() || !product)
            continue;
        const std::string day = payDay(*product);
        if (day.empty() || SimExchange::wallTimeOf(day, kPayTime) > now)
            continue;
        // The day first: whatever the purse does, this certificate is paid once.
        holding.paidDay = day;
        // Booked under the day it fell due, even when the first request comes days later. The call
        // is made with m_mutex held, so nothing it leads to may lock this book again.
        m_book.payIn(false, day, SimExchange::fen(holding.amount + interestOf(*product, holding.amount)), kPayment, product->code, product->name);
    }
}

std::vector<SimIncomeCertificates::Product> SimIncomeCertificates::products()
{
    std::lock_guard lock(m_mutex);
    fill();
    return m_products;
}

void SimIncomeCertificates::setProducts(std::vector<Product> products)
{
    std::lock_guard lock(m_mutex);
    // Filling first keeps a later first use from overwriting the given products with the demo
    // ones.
    fill();
    m_products = std::move(products);
}

void SimIncomeCertificates::reset()
{
    std::lock_guard lock(m_mutex);
    m_filled = false;
    m_products.clear();
    m_holdings.clear();
    m_orders.clear();
}

Value SimIncomeCertificates::state()
{
    using SimStateFields::write;
    std::lock_guard lock(m_mutex);
    fill();
    ValueDictionary book;
    book.set("product", write(m_products, certificateProductFields<SimFieldWriter>));
    book.set("holding", write(m_holdings, certificateHoldingFields<SimFieldWriter>));
    book.set("order", write(m_orders, certificateOrderFields<SimFieldWriter>));
    return Value(std::move(book));
}

bool SimIncomeCertificates::setState(const Value& state)
{
    using SimStateFields::read;
    // Read into locals first, so a failure in any list leaves the present book untouched.
    std::vector<Product> products;
    std::vector<Holding> holdings;
    std::vector<Order> orders;
    if (!state.isDictionary() || !read(state["product"], products, certificateProductFields<SimFieldReader>)
        || !read(state["holding"], holdings, certificateHoldingFields<SimFieldReader>)
        || !read(state["order"], orders, certificateOrderFields<SimFieldReader>))
        return false;
    std::lock_guard lock(m_mutex);
    m_products = std::move(products);
    m_holdings = std::move(holdings);
    m_orders = std::move(orders);
    m_filled = true;
    return true;
}

// MARK: Answers

SimReply SimIncomeCertificates::answer(const SimRequest& request, int subFunction)
{
    if (auto refused = m_accounts.checkSession(request))
        return *refused;
    // The lambda limits the lock to building the reply: the hook below runs without it and so may
    // call state(), which takes it.
    auto reply = [&] {
        std::lock_guard lock(m_mutex);
        payDueLocked();
        if (subFunction == 905) {
            auto set = setOf({ { "prod_code", "产品代码" }, { "prod_name", "产品名称" }, { "current_amount", "当前数量" } });
            for (auto& holding : m_holdings) {
                if (!holding.paidDay.empty())
                    continue;
                const Product* product = productOf(holding.code);
                // A holding without a known product shows its code as its name.
                set.addRecord(cells({ holding.code, product ? product->name : holding.code, money(holding.amount) }));
            }
            return SimReply({ set });
        }
        if (subFunction == 906) {
            const std::string today = SimTradeBook::today();
            auto set = setOf({ { "prod_code", "产品代码" }, { "prod_name", "产品名称" }, { "prod_status", "产品状态" }, { "prod_begin_date", "产品成立日" },
                { "prod_end_date", "产品结束日" }, { "prodpre_ratio", "预期收益率" } });
            for (auto& product : m_products)
                set.addRecord(cells({ product.code, product.name, statusOn(product, today), product.beginDate, product.endDate, product.ratio }));
            return SimReply({ set });
        }
        auto set = setOf({ { "prod_name", "产品名称" }, { "prod_code", "产品代码" }, { "entrust_date", "委托日期" }, { "entrust_time", "委托时间" },
            { "entrust_balance", "委托金额" }, { "qty", "委托数量" }, { "price", "委托价格" }, { "serial_no", "流水号" } });
        int n = 1;
        for (auto& order : m_orders) {
            if (!SimTradeBook::requestCoversDate(request, order.date))
                continue;
            // The price is fixed at 1.00, so quantity equals amount. Serial numbers count only the
            // rows shown: SF0002 is 2 when both orders are covered, but 1 when only its own date
            // is.
            set.addRecord(cells({ order.name, order.code, order.date, order.time, money(order.balance), money(order.balance), "1.00", std::to_string(n++) }));
        }
        return SimReply({ set });
    }();
    // A payment made on the way is a change too.
    if (m_afterAnswer)
        m_afterAnswer();
    return reply;
}
