/*
 * Plays the broker's side of a cash product: its documents and contracts, and for each fund
 * account a desk with share, registrations, reserved withdrawals and the fast-withdrawal
 * agreement. install ties the request numbers to the handlers, which first ask refused, then lock
 * m_mutex, take the account's desk from deskOf and answer with a record set. Requests that read or
 * move the share pay due reservations beforehand, so their figures are current. Money leaves
 * through m_payer, either from payDueLocked or from fastWithdraw. Contracts and desks are saved
 * and restored separately, by state and setState and by deskState and setDeskState.
 */
#include "sim/SimCashProduct.h"

#include "network/CashProductIdentity.h"
#include "platform/foundation/Clock.h"
#include "sim/SimStateFields.h"
#include "sim/SimTextSet.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTradeBook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <variant>

RecordSetWriter SimCashProduct::documentSet() const
{
    using namespace SimTextSet;
    // The page readers take the title and the address by position (3 and 4), the agreement readers by name.
    auto set = setOf({ { "doc_id", "编号" }, { "doc_type", "类别" }, { "fund_code", "产品代码" }, { "htmltext", "标题" },
        { "htmllink", "地址" } });
    // Asked once per call, so the addresses follow the base in force now; without m_base an
    // address is just "/" and the page.
    const std::string base = m_base ? m_base() : std::string();
    for (size_t i = 0; i < documents.size(); ++i) {
        // The first document is set apart: type "0" and no product code, while the ones after it
        // get type "1" and the product's code. The order of documents therefore matters.
        set.addRecord(cells({ std::to_string(i), i == 0 ? "0" : "1", i == 0 ? "" : CashProductIdentity::kFundCode, documents[i].title,
            base + "/" + documents[i].page }));
    }
    return set;
}

std::optional<std::string> SimCashProduct::contractStatus(const std::string& fundAccount) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_signed.find(fundAccount);
    // No value means the account never signed, which callers can tell from a contract whose status
    // text is empty.
    if (found == m_signed.end())
        return std::nullopt;
    return found->second.status;
}

void SimCashProduct::signContract(const std::string& fundAccount, const std::string& date)
{
    std::lock_guard lock(m_mutex);
    // Signing again replaces the earlier status and date. The status is the one signedStatus holds
    // at this moment; changing that member later leaves signed contracts as they are.
    m_signed[fundAccount] = { signedStatus, date };
}

RecordSetWriter SimCashProduct::contractColumns()
{
    // The set has columns but no rows. contractRowOf fills seven cells in this same order, so a
    // column added or moved here needs the same change there.
    return SimTextSet::setOf({ { "ofcode", "产品代码" }, { "stock_name", "产品名称" }, { "tacode", "登记机构" },
        { "charge_type", "前后收费类型" }, { "client_type", "客户类别" }, { "sign_date", "签署日期" }, { "status", "合同状态" } });
}

std::string SimCashProduct::productName() const
{
    // The product's name is its row's among the shared product rows.
    auto product = std::find_if(products.begin(), products.end(), [](const Product& p) { return p.code == CashProductIdentity::kFundCode; });
    // With no row for the product's code the name is empty, and the contract row is still built.
    return product == products.end() ? std::string() : product->name;
}

std::optional<ValueArray> SimCashProduct::contractRowOf(const std::string& fundAccount) const
{
    using namespace SimTextSet;
    // Taken once, so both tests below go by the same setting.
    const ContractRow shown = contractRow;
    if (shown == ContractRow::NoRows)
        return std::nullopt;
    const std::string name = productName();
    std::lock_guard lock(m_mutex);
    auto found = m_signed.find(fundAccount);
    // In this mode the row appears whether or not the account signed, with no date and "-" as its
    // status.
    if (shown == ContractRow::Dash)
        return cells({ CashProductIdentity::kFundCode, name, CashProductIdentity::kFundCompany, "0", "0", "", "-" });
    // In the remaining modes only an account that signed has a row.
    if (found == m_signed.end())
        return std::nullopt;
    return cells({ CashProductIdentity::kFundCode, name, CashProductIdentity::kFundCompany, "0", "0", found->second.date, found->second.status });
}

namespace {

// One fund account's signed contract, as the state file keeps it.
struct KeptProductContract {
    std::string account;
    std::string status;
    std::string date;
};
// One field list serves the writer and the reader, so both go through the fields in the same
// order. The fields carry no names here, so a changed order would misread states already saved.
template <typename V> void keptProductContractFields(V& v, KeptProductContract& c) { v(c.account), v(c.status), v(c.date); }

}

Value SimCashProduct::state() const
{
    // The contracts are copied under the lock and written out after it is released, so encoding
    // holds up no other caller.
    std::vector<KeptProductContract> kept;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [account, contract] : m_signed)
            kept.push_back({ account, contract.status, contract.date });
    }
    return SimStateFields::write(kept, keptProductContractFields<SimFieldWriter>);
}

bool SimCashProduct::setState(const Value& state)
{
    // Read into a local list first: a state that does not parse returns false and leaves the
    // signed contracts untouched.
    std::vector<KeptProductContract> kept;
    if (!SimStateFields::read(state, kept, keptProductContractFields<SimFieldReader>))
        return false;
    std::map<std::string, Signed> read;
    // Should an account occur twice, its later row wins.
    for (auto& contract : kept)
        read[contract.account] = { contract.status, contract.date };
    std::lock_guard lock(m_mutex);
    m_signed = std::move(read);
    return true;
}

namespace {

// The product's desk of one fund account as the state file keeps it, and its rows, each with its account.
struct KeptProductDesk {
    std::string account;
    double share { 0 };
    bool fastAgreement { false };
};
// Registrations and reservations of all accounts are kept as flat lists beside the desks, so a row
// names its account to find its way back in setDeskState.
struct KeptRegistration {
    std::string account;
    SimCashProduct::Registration row;
};
struct KeptReservation {
    std::string account;
    SimCashProduct::Reservation row;
};
struct KeptProductSerial {
    // The number the next serial will get, not the last one given out.
    int64_t next { 0 };
};
// The account's own product rows are not among the fields; setDeskState carries them over from the
// running desk instead.
template <typename V> void keptProductDeskFields(V& v, KeptProductDesk& d) { v(d.account), v(d.share), v(d.fastAgreement); }
template <typename V> void keptRegistrationFields(V& v, KeptRegistration& r)
{
    v(r.account), v(r.row.code), v(r.row.company), v(r.row.status), v(r.row.balance), v(r.row.date);
}
template <typename V> void keptReservationFields(V& v, KeptReservation& r)
{
    // The fields found in older and newer rows alike; their order is fixed by the rows already
    // saved.
    v(r.account), v(r.row.serialNo), v(r.row.initDate), v(r.row.balance), v(r.row.validDate), v(r.row.dealFlag);
    // Rows written before reservations kept their time end here.
    if constexpr (std::is_same_v<V, SimFieldReader>) {
        // With no further field the time keeps its default and the row still counts as read. A new
        // field would have to go after the time, with a test of its own.
        if (!v.more())
            return;
    }
    v(r.row.initTime);
}
template <typename V> void keptProductSerialFields(V& v, KeptProductSerial& s) { v(s.next); }

}

Value SimCashProduct::deskState() const
{
    using SimStateFields::write;
    std::vector<KeptProductDesk> desks;
    std::vector<KeptRegistration> registrations;
    std::vector<KeptReservation> reservations;
    // Held to the end, so the desks, their rows and the next serial number all come from the same
    // moment.
    std::lock_guard lock(m_mutex);
    for (auto& [account, desk] : m_desks) {
        desks.push_back({ account, desk.share, desk.fastAgreement });
        // Rows go out in desk order and are appended in that order on reading, so the positions
        // shown in the lists survive a restart.
        for (auto& row : desk.registrations)
            registrations.push_back({ account, row });
        for (auto& row : desk.reservations)
            reservations.push_back({ account, row });
    }
    ValueDictionary book;
    book.set("desk", write(desks, keptProductDeskFields<SimFieldWriter>));
    book.set("registration", write(registrations, keptRegistrationFields<SimFieldWriter>));
    book.set("reservation", write(reservations, keptReservationFields<SimFieldWriter>));
    // The counter is kept as a list of one row, so it passes through the same writer and reader as
    // the other lists.
    book.set("serial", write(std::vector<KeptProductSerial> { { m_nextSerial } }, keptProductSerialFields<SimFieldWriter>));
    return Value(std::move(book));
}

bool SimCashProduct::setDeskState(const Value& state)
{
    using SimStateFields::read;
    std::vector<KeptProductDesk> desks;
    std::vector<KeptRegistration> registrations;
    std::vector<KeptReservation> reservations;
    std::vector<KeptProductSerial> serial;
    // All four lists must read and the serial list may hold at most one row. Until every check is
    // passed only locals change, so a refused state leaves the desks as they were.
    if (!state.isDictionary() || !read(state["desk"], desks, keptProductDeskFields<SimFieldReader>)
        || !read(state["registration"], registrations, keptRegistrationFields<SimFieldReader>)
        || !read(state["reservation"], reservations, keptReservationFields<SimFieldReader>)
        || !read(state["serial"], serial, keptProductSerialFields<SimFieldReader>) || serial.size() > 1)
        return false;
    // A row of an account without a desk row does not belong to the book.
    std::map<std::string, AccountDesk> kept;
    // Desks come first, so that the rows below can find them. The product rows start out unset and
    // are filled in from the running desk further down.
    for (auto& desk : desks)
        kept[desk.account] = { std::nullopt, {}, {}, desk.share, desk.fastAgreement };
    for (auto& row : registrations) {
        auto found = kept.find(row.account);
        if (found == kept.end())
            return false;
        found->second.registrations.push_back(row.row);
    }
    for (auto& row : reservations) {
        auto found = kept.find(row.account);
        if (found == kept.end())
            return false;
        found->second.reservations.push_back(row.row);
    }
    // Nothing can be refused from here on, so the lock covers only the exchange of the old book
    // for the new one.
    std::lock_guard lock(m_mutex);
    // The product rows a test gave an account are settings, not the book: they stay.
    for (auto& [account, desk] : kept) {
        if (auto had = m_desks.find(account); had != m_desks.end())
            desk.products = had->second.products;
    }
    m_desks = std::move(kept);
    // An empty serial list leaves the counter where it stands.
    if (!serial.empty())
        m_nextSerial = static_cast<int>(serial[0].next);
    return true;
}

// MARK: The product's desk

namespace {

// An amount as the forms send it, in whole cents: digits, optionally a point and one or two digits; zero
// allowed where `zero` is. The desk keeps amounts as their text, so any sum of whole cents is kept as sent.
std::variant<int64_t, const char*> lccpAmount(const std::string& text, bool zero = true)
{
    // The caller gets either the cents or the text of the refusal, and must see which one the
    // variant holds before using it.
    return SimParameters::centsAmount(text, { SimCashProduct::kBadAmount, SimCashProduct::kBadAmount, zero ? nullptr : SimCashProduct::kBadAmount },
        SimParameters::kMostWholeCents);
}

// Whether a sum of cents stays within a share kept in yuan.
bool withinShare(int64_t cents, double share) { return static_cast<double>(cents) <= std::round(share * 100); }

// A day of the calendar, "yyyyMMdd".
bool lccpDate(const std::string& text) { return SimExchange::wallTimeOf(text, "000000") != 0; }

}

void SimCashProduct::install(BrokerSimulator& simulator, std::function<std::optional<SimReply>(const SimRequest&)> check)
{
    // Set before the handlers are added, so that no request is answered without the check.
    m_check = std::move(check);
    // The handlers capture this object by pointer, so it must outlive their use by the simulator.
    simulator.addHandler(500, 312, [this](const SimRequest& r) { return productList(r); });
    simulator.addHandler(500, 304, [this](const SimRequest& r) { return registrationList(r); });
    // What reads or moves the share sees the reserved withdrawals whose day has come paid first.
    simulator.addHandler(500, 311, [this](const SimRequest& r) { return paidFirst([&] { return shareOf(r); }); });
    // 305 adds a registration, 306 changes it and 307 ends it. The number is captured by value
    // because the loop variable is gone when the handler runs.
    for (int sub : { 305, 306, 307 })
        simulator.addHandler(500, sub, [this, sub](const SimRequest& r) { return answered(changeRegistration(r, sub)); });
    simulator.addHandler(500, 308, [this](const SimRequest& r) { return paidFirst([&] { return reserve(r); }); });
    simulator.addHandler(500, 309, [this](const SimRequest& r) { return paidFirst([&] { return reservationList(r); }); });
    simulator.addHandler(500, 310, [this](const SimRequest& r) { return paidFirst([&] { return cancelReservation(r); }); });
    // The bank list depends on no desk, so nothing has to be paid before it is answered.
    simulator.addHandler(500, 603, [this](const SimRequest& r) { return fastBank(r); });
    simulator.addHandler(500, 605, [this](const SimRequest& r) { return paidFirst([&] { return fastAccount(r); }); });
    simulator.addHandler(500, 602, [this](const SimRequest& r) { return paidFirst([&] { return fastWithdraw(r); }); });
    simulator.addHandler(500, 604, [this](const SimRequest& r) { return answered(fastAgree(r)); });
}

// MARK: Paying out

std::string SimCashProduct::payDay(const Reservation& reservation)
{
    // A date that names no real day gives an empty pay day, which payDueLocked takes as not due.
    if (!lccpDate(reservation.validDate) || !lccpDate(reservation.initDate))
        return {};
    // Its "保留至" day, or the next trading day when that one has none; never the day it was placed on.
    const auto valid = static_cast<int32_t>(std::stol(reservation.validDate));
    int64_t day = SimMarketUniverse::tradingDayOf(valid);
    // A day without trading counts as the trading day before it, whose date is then smaller. For
    // Saturday 20260110 the count gives Friday 20260109, so one step on leads to Monday 20260112.
    if (SimMarketUniverse::dateOf(day) < valid)
        ++day;
    // Placed on Monday 20260105 and valid until that same day, a reservation is moved to 20260106.
    day = std::max(day, SimMarketUniverse::tradingDayOf(static_cast<int32_t>(std::stol(reservation.initDate))) + 1);
    return std::to_string(SimMarketUniverse::dateOf(day));
}

void SimCashProduct::payDue()
{
    // For callers that do not hold the lock; code that holds it already calls payDueLocked
    // directly.
    std::lock_guard lock(m_mutex);
    payDueLocked();
}

void SimCashProduct::payDueLocked()
{
    // With nobody to take the money, reservations go on waiting and the share stays whole.
    if (!m_payer)
        return;
    // Read once, so all reservations are judged by the same moment.
    const double now = Clock::current().now();
    for (auto& [account, desk] : m_desks) {
        for (auto& reservation : desk.reservations) {
            if (reservation.dealFlag != kWaiting)
                continue;
            const std::string day = payDay(reservation);
            // Due from kPayTime on the pay day onwards. A reservation whose time passed unnoticed
            // is paid at the next call, however late.
            if (day.empty() || SimExchange::wallTimeOf(day, kPayTime) > now)
                continue;
            // The flag first: whatever the purse does, this reservation is paid once.
            reservation.dealFlag = kPaid;
            const double amount = std::stod(reservation.balance);
            // The available share does not move here: with a share of 1000 and 300 waiting it is
            // 700, and once paid the share is 700 with nothing held.
            desk.share -= amount;
            // The payer is given the day the payment was due, which may lie before today. It runs
            // with m_mutex held, so it must not call back into methods here that take that lock.
            m_payer(account, day, amount, kReservedPayment);
        }
    }
}

// MARK: Fast withdrawal

double SimCashProduct::availableShare(const AccountDesk& desk) const
{
    // What a waiting reservation will take is held; a paid one has left the share already.
    double held = 0;
    // Any flag other than voided or paid holds its amount: a share of 1000 with 300 waiting and
    // 500 voided leaves 700. The caller holds m_mutex, as the desk lives in m_desks.
    for (auto& reservation : desk.reservations) {
        if (reservation.dealFlag != kVoided && reservation.dealFlag != kPaid)
            held += std::stod(reservation.balance);
    }
    // This can fall below zero when setShare puts the share under what is held; withinShare then
    // refuses any positive amount.
    return desk.share - held;
}

bool SimCashProduct::fastAgreementSigned(const std::string& fundAccount) const
{
    std::lock_guard lock(m_mutex);
    // Even a question like this one creates the desk of an account not seen before, with its
    // starting rows.
    return deskOf(fundAccount).fastAgreement;
}

void SimCashProduct::setFastAgreementSigned(const std::string& fundAccount, bool on)
{
    std::lock_guard lock(m_mutex);
    deskOf(fundAccount).fastAgreement = on;
}

double SimCashProduct::share(const std::string& fundAccount) const
{
    std::lock_guard lock(m_mutex);
    return deskOf(fundAccount).share;
}

SimReply SimCashProduct::fastBank(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    auto set = setOf({ { "bank_flag", "支持标志" }, { "bank_name", "银行名称" } });
    // All banks carry the same flag, so the setting switches them together.
    for (auto& bank : fastBanks)
        set.addRecord(cells({ fastBankFlag, bank }));
    return SimReply({ set });
}

SimReply SimCashProduct::fastAccount(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    const auto& p = request.parameters;
    auto set = setOf({ { "enable_sell", "可用份额" }, { "sign_status", "协议状态" }, { "ofcashacct_status", "账户状态" }, { "fetch_balance", "可取金额" },
        { "person_surplus_quota", "个人剩余额度" }, { "total", "总额度" } });
    std::lock_guard lock(m_mutex);
    auto& desk = deskOf(p.valueOr("fund_account"));
    // A registration counts only when both code and company match the request.
    const bool registered = std::any_of(desk.registrations.begin(), desk.registrations.end(),
        [&](const Registration& r) { return r.code == p.valueOr("fund_code") && r.company == p.valueOr("fund_company"); });
    // Other product codes are answered too, with nothing available, rather than refused.
    const double available = p.valueOr("fund_code") == CashProductIdentity::kFundCode ? availableShare(desk) : 0;
    // The available share fills both the sellable and the withdrawable column. Both quotas are a
    // fixed 200000 that withdrawals do not reduce.
    set.addRecord(cells({ money(available), desk.fastAgreement ? "1" : "0", registered ? "0" : "4", money(available), money(200000), money(200000) }));
    return SimReply({ set });
}

SimReply SimCashProduct::fastWithdraw(const SimRequest& request)
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    const auto& p = request.parameters;
    const auto typed = lccpAmount(p.valueOr("entrust_amount"), false);
    // Null when the amount was refused. The chain below tests that first, so the later branches
    // may read the cents.
    const int64_t* cents = std::get_if<int64_t>(&typed);
    // Held from the check of the share to its reduction; otherwise two withdrawals could both pass
    // against the same share.
    std::lock_guard lock(m_mutex);
    auto& desk = deskOf(p.valueOr("fund_account"));
    // The first rule that fails gives the text, so a bad amount is named before an unknown product
    // or an unsigned agreement.
    std::string refusal;
    if (!cents)
        refusal = std::get<const char*>(typed);
    else if (p.valueOr("fund_code") != CashProductIdentity::kFundCode)
        refusal = kUnknownProduct;
    else if (!desk.fastAgreement)
        refusal = "快取协议未签署";
    else if (!withinShare(*cents, availableShare(desk)))
        refusal = kFastRefused;
    // The counter answers a refusal in the reply's own row, not as an error set.
    if (!refusal.empty()) {
        // A client has to look for the ER_String column, since the reply is otherwise an ordinary
        // set.
        auto set = setOf({ { "ER_String", "错误信息" } });
        set.addRecord(cells({ refusal }));
        return SimReply({ set });
    }
    // Cents become yuan here, 12345 giving 123.45, because the share is kept in yuan.
    const double amount = static_cast<double>(*cents) / 100;
    desk.share -= amount;
    // Unlike a reserved withdrawal, this one is paid at once and dated today.
    if (m_payer)
        m_payer(p.valueOr("fund_account"), SimTradeBook::today(), amount, kFastPayment);
    return serialSet(nextSerial());
}

SimReply SimCashProduct::fastAgree(const SimRequest& request)
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    // Tested before the desk is touched, so a wrong type neither signs the agreement nor uses up a
    // serial number.
    if (request.parameters.valueOr("agree_type") != "m")
        return SimReply::error("协议类型不正确");
    std::lock_guard lock(m_mutex);
    deskOf(request.parameters.valueOr("fund_account")).fastAgreement = true;
    return serialSet(nextSerial());
}

// The check the simulator installs (trade login, session) answers for a request it refuses.
std::optional<SimReply> SimCashProduct::refused(const SimRequest& request) const { return m_check ? m_check(request) : std::nullopt; }

SimReply SimCashProduct::serialSet(const std::string& serialNo)
{
    // The shared answer of the requests that change a desk, once they have succeeded.
    auto set = SimTextSet::setOf({ { "serial_no", "流水号" } });
    set.addRecord(SimTextSet::cells({ serialNo }));
    return SimReply({ set });
}

const std::vector<SimCashProduct::Product>& SimCashProduct::productsOf(const AccountDesk& desk) const
{
    // Unset and empty differ: an account given an empty list has no products, while one without a
    // list sees the shared rows. The reference may point into the desk, so it is good only while
    // the lock is held.
    return desk.products ? *desk.products : products;
}

SimCashProduct::AccountDesk& SimCashProduct::deskOf(const std::string& fundAccount) const
{
    // The caller must hold m_mutex: despite being const, this call may add a desk and advance the
    // serial counter. An existing desk is left as it is. The reference must not be kept beyond the
    // lock, since setDeskState replaces the whole map.
    auto [found, made] = m_desks.try_emplace(fundAccount);
    if (made) {
        // The demo customer registered the product some trading days ago and has one reservation the counter
        // voided, made for the trading day after it was placed; both days lie before today.
        const int32_t today = std::atoi(SimTradeBook::today().c_str());
        // Counts trading days back from today: on Friday 20260116, 3 gives 20260113, 4 gives
        // 20260112 and 8 gives 20260106.
        auto daysBack = [today](int count) { return std::to_string(SimCalendar::tradingDateBefore(today, count)); };
        // Taken when the desk is made, so a later change of startingShare reaches only accounts
        // not seen yet.
        found->second.share = startingShare;
        found->second.registrations = { { CashProductIdentity::kFundCode, CashProductIdentity::kFundCompany, "0", "1000.00", daysBack(8) } };
        // This row draws a real serial number, so the first request of a new account gets a higher
        // one. Being voided, it holds none of the share.
        found->second.reservations = { { std::to_string(m_nextSerial++), daysBack(4), "500.00", daysBack(3), kVoided, "101200" } };
    }
    return found->second;
}

// Returns the current number and moves the counter on; callers hold m_mutex, so no number is given
// out twice.
std::string SimCashProduct::nextSerial() const { return std::to_string(m_nextSerial++); }

void SimCashProduct::setProducts(const std::string& fundAccount, std::vector<Product> rows)
{
    std::lock_guard lock(m_mutex);
    // From now on the account no longer follows the shared product rows, even if the list given is
    // empty.
    deskOf(fundAccount).products = std::move(rows);
}

void SimCashProduct::setRegistrations(const std::string& fundAccount, std::vector<Registration> rows)
{
    std::lock_guard lock(m_mutex);
    deskOf(fundAccount).registrations = std::move(rows);
}

std::vector<SimCashProduct::Registration> SimCashProduct::registrations(const std::string& fundAccount) const
{
    std::lock_guard lock(m_mutex);
    // The copy is made while the lock is held, so the caller can read it freely afterwards.
    return deskOf(fundAccount).registrations;
}

void SimCashProduct::setShare(const std::string& fundAccount, double share)
{
    std::lock_guard lock(m_mutex);
    // Sets the whole share, reserved amounts included; what is available is worked out from it on
    // demand.
    deskOf(fundAccount).share = share;
}

void SimCashProduct::setReservations(const std::string& fundAccount, std::vector<Reservation> rows)
{
    std::lock_guard lock(m_mutex);
    // The rows are taken unchecked. The balance of a waiting row must be number text, because
    // availableShare and payDueLocked read it with std::stod, which throws on anything else.
    deskOf(fundAccount).reservations = std::move(rows);
}

std::vector<SimCashProduct::Reservation> SimCashProduct::reservations(const std::string& fundAccount) const
{
    std::lock_guard lock(m_mutex);
    return deskOf(fundAccount).reservations;
}

SimReply SimCashProduct::productList(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    // The counter answers every kind the account has; the client keeps its own.
    auto set = setOf({ { "ofcode", "产品代码" }, { "ofname", "产品名称" }, { "ofund_type", "产品类型" }, { "charge_type", "收费方式" },
        { "tacode", "登记公司代码" }, { "exchange_name", "登记公司" }, { "ofstatus", "状态" }, { "position_str", "" } });
    std::lock_guard lock(m_mutex);
    auto& desk = deskOf(request.parameters.valueOr("fund_account"));
    // Positions start at 0 in each reply and follow the order of the rows.
    int position = 0;
    for (auto& product : productsOf(desk))
        set.addRecord(cells({ product.code, product.name, product.type, product.chargeType, product.company, product.companyName, product.status,
            std::to_string(position++) }));
    return SimReply({ set });
}

SimReply SimCashProduct::registrationList(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    auto set = setOf({ { "ofcode", "产品代码" }, { "ofname", "产品名称" }, { "stock_account", "股东账号" }, { "tacode", "登记公司代码" },
        { "ofcash_status", "触发状态" }, { "ofcash_balance", "保留金额" }, { "reg_date", "登记日期" } });
    const std::string account = request.parameters.valueOr("fund_account");
    std::lock_guard lock(m_mutex);
    auto& desk = deskOf(account);
    for (auto& registration : desk.registrations) {
        // The code stands in as the name when the account's product rows do not list it.
        std::string name = registration.code;
        for (auto& product : productsOf(desk)) {
            if (product.code == registration.code)
                name = product.name;
        }
        // The fund account is also what the stock_account column shows.
        set.addRecord(cells({ registration.code, name, account, registration.company, registration.status, registration.balance, registration.date }));
    }
    return SimReply({ set });
}

SimReply SimCashProduct::shareOf(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    auto set = setOf({ { "fund_code", "产品代码" }, { "current_amount", "当前份额" }, { "enable_amount", "可用份额" } });
    std::lock_guard lock(m_mutex);
    auto& desk = deskOf(request.parameters.valueOr("fund_account"));
    // Only the product itself has a share here.
    const bool product = request.parameters.valueOr("fund_code") == CashProductIdentity::kFundCode;
    // The current share includes what reservations hold and the available one does not. Another
    // code is echoed back with zeros.
    set.addRecord(cells({ request.parameters.valueOr("fund_code"), money(product ? desk.share : 0), money(product ? availableShare(desk) : 0) }));
    return SimReply({ set });
}

SimReply SimCashProduct::changeRegistration(const SimRequest& request, int function)
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    const auto& p = request.parameters;
    const std::string code = p.valueOr("fund_code");
    const std::string company = p.valueOr("fund_company");
    const std::string status = p.valueOr("ofcash_status");
    // Zero is allowed here, unlike in the withdrawals: an account may choose to keep nothing back.
    const auto typed = lccpAmount(p.valueOr("ofcash_balance"));
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    // Written anew from the cents, so "100" and "100.00" are stored alike.
    const std::string amount = SimParameters::centsText(std::get<int64_t>(typed));
    // Amount and status are checked before the function number is looked at, so ending a
    // registration needs valid ones too.
    if (status != "0" && status != "1")
        return SimReply::error(kBadStatus);
    std::lock_guard lock(m_mutex);
    auto& desk = deskOf(p.valueOr("fund_account"));
    // The iterator holds only until the list changes, so each branch uses it before or in the call
    // that adds or erases a row.
    auto found = std::find_if(desk.registrations.begin(), desk.registrations.end(),
        [&](const Registration& r) { return r.code == code && r.company == company; });
    if (function == 305) {
        const auto& rows = productsOf(desk);
        // A new registration needs a row of type "m" among the products this account sees, with
        // the same code and company.
        if (std::none_of(rows.begin(), rows.end(), [&](const Product& r) { return r.type == "m" && r.code == code && r.company == company; }))
            return SimReply::error(kUnknownProduct);
        if (found != desk.registrations.end())
            return SimReply::error(kAlreadyRegistered);
        desk.registrations.push_back({ code, company, status, amount, SimTradeBook::today() });
    } else if (found == desk.registrations.end()) {
        // Changing and ending both need an existing registration; only 305 may go on without one.
        return SimReply::error(kNotRegistered);
    } else if (function == 306) {
        // Status and balance change, while the registration keeps its original date.
        found->status = status;
        found->balance = amount;
    } else {
        // Ending a registration stops it: the registration is gone from the list.
        desk.registrations.erase(found);
    }
    // Reached only on success, so a refused change uses up no serial number.
    return serialSet(nextSerial());
}

SimReply SimCashProduct::reserve(const SimRequest& request)
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    const auto& p = request.parameters;
    const auto typed = lccpAmount(p.valueOr("reserve_balance"), false);
    if (auto* refused = std::get_if<const char*>(&typed))
        return SimReply::error(*refused);
    const int64_t cents = std::get<int64_t>(typed);
    // The day must be real but may be past or today: payDay moves it to the trading day after the
    // placing at the earliest.
    if (!lccpDate(p.valueOr("valid_date")))
        return SimReply::error(kBadDate);
    std::lock_guard lock(m_mutex);
    auto& desk = deskOf(p.valueOr("fund_account"));
    // Amounts already waiting are counted, so reservations cannot together exceed the share: with
    // 1000 and 800 waiting, another 300 is refused because 200 is left.
    if (!withinShare(cents, availableShare(desk)))
        return SimReply::error(kNoShare);
    // Drawn once and used for both the row and the reply, because the client later cancels by this
    // number.
    const std::string serial = nextSerial();
    // The share itself is not reduced yet. The waiting flag makes availableShare hold the amount
    // until payDueLocked pays it or a cancellation removes the row.
    desk.reservations.push_back(
        { serial, SimTradeBook::today(), SimParameters::centsText(cents), p.valueOr("valid_date"), kWaiting, SimTradeBook::timeNow() });
    return serialSet(serial);
}

SimReply SimCashProduct::reservationList(const SimRequest& request) const
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    auto set = setOf({ { "serial_no", "流水号" }, { "init_date", "申请日期" }, { "fund_code", "产品代码" }, { "reserve_balance", "预约金额" },
        { "valid_date", "保留至" }, { "~deal_flag", "处理标志" }, { "poststr", "定位串" } });
    std::lock_guard lock(m_mutex);
    int position = 0;
    // Voided and paid reservations are listed too, told apart by their flag. A row stores no
    // product code, so the product's own is filled in.
    for (auto& reservation : deskOf(request.parameters.valueOr("fund_account")).reservations)
        set.addRecord(cells({ reservation.serialNo, reservation.initDate, CashProductIdentity::kFundCode, reservation.balance, reservation.validDate,
            reservation.dealFlag, std::to_string(position++) }));
    return SimReply({ set });
}

SimReply SimCashProduct::cancelReservation(const SimRequest& request)
{
    using namespace SimTextSet;
    if (auto answer = refused(request))
        return *answer;
    const auto& p = request.parameters;
    std::lock_guard lock(m_mutex);
    auto& rows = deskOf(p.valueOr("fund_account")).reservations;
    // Serial number and placing date must both match; the number alone is not enough.
    auto found = std::find_if(rows.begin(), rows.end(),
        [&](const Reservation& r) { return r.serialNo == p.valueOr("allot_serial_no") && r.initDate == p.valueOr("allot_date"); });
    if (found == rows.end())
        return SimReply::error(kUnknownReservation);
    if (found->dealFlag == kVoided)
        return SimReply::error(kNotCancellable);
    // Paid already: the money is in the fund account, and the share cannot come back.
    if (found->dealFlag == kPaid)
        return SimReply::error(kAlreadyPaid);
    // The row is removed rather than voided, and its amount is available again at once, since
    // availableShare adds up the rows afresh.
    rows.erase(found);
    // The reply repeats the number of the cancelled reservation and draws no new one.
    return serialSet(p.valueOr("allot_serial_no"));
}
