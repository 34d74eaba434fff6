/*
 * Answers three customer-service requests of the simulated broker: feedback, the lists of banks
 * and branches, and appointments. install() registers one handler for each, and each handler
 * checks its request, then keeps or reads the desk's data and replies with text sets. The setters
 * change what later replies carry, and feedback() and appointments() hand back what was accepted.
 * One mutex guards this shared state, so tests or other threads may call in while requests are
 * answered.
 */
#include "sim/SimCustomerDesk.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/TextEncoding.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimTextSet.h"

#include <algorithm>

SimCustomerDesk::SimCustomerDesk()
{
    m_banks = { { "1001", "工商银行" }, { "1002", "建设银行" }, { "1003", "招商银行" } };
    m_branches = { { "3101", "上海浦东南路证券营业部" }, { "3102", "上海徐家汇证券营业部" } };
}

void SimCustomerDesk::install(BrokerSimulator& simulator)
{
    // The handlers capture this, so the desk must live as long as the simulator may call them.
    simulator.addHandler(501, 23, [this](const SimRequest& r) { return takeFeedback(r); });
    simulator.addHandler(100, 5, [this](const SimRequest&) { return lists(); });
    simulator.addHandler(801, 2, [this](const SimRequest& r) { return takeAppointment(r); });
}

std::optional<std::string> SimCustomerDesk::decodeHexUtf16(const std::string& hex)
{
    // Each UTF-16 unit takes four digits, low byte first: "4100" gives bytes 0x41 0x00, which is
    // "A". Empty input passes and yields no bytes.
    if (hex.size() % 4 != 0)
        return std::nullopt;
    Bytes bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            // Upper-case A to F also lands here, and one such digit rejects the whole text.
            return -1;
        };
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(uint8_t(high * 16 + low));
    }
    return utf16LEToUtf8(bytes);
}

SimReply SimCustomerDesk::takeFeedback(const SimRequest& request)
{
    auto type = SimParameters::gbkText(request.parameters.valueOr("Feedback_type"));
    auto content = SimParameters::gbkText(request.parameters.valueOr("Feedback_content"));
    auto user = request.parameters.valueOr("Usr_id");
    std::lock_guard lock(m_mutex);
    // A refusal is still a normal reply, with "0" in ER_Int instead of "1", and nothing is stored.
    const bool taken = !m_refuseFeedback && type && content && !user.empty();
    if (taken)
        m_feedback.push_back({ user, *type, *content });
    auto set = SimTextSet::setOf({ { "ER_Int", "结果" } });
    set.addRecord(SimTextSet::cells({ taken ? "1" : "0" }));
    return SimReply({ set });
}

SimReply SimCustomerDesk::lists() const
{
    std::lock_guard lock(m_mutex);
    auto build = [](const std::vector<Entry>& entries, const std::optional<std::string>& error, const char* code,
                     const char* name) {
        // Each list has its own error, so one can fail while the other is still sent.
        if (error)
            return SimReply::errorSet(*error);
        auto set = SimTextSet::setOf({ { code, "代码" }, { name, "名称" } });
        for (auto& [c, n] : entries)
            set.addRecord(SimTextSet::cells({ c, n }));
        return set;
    };
    return SimReply({ build(m_banks, m_bankError, "bankcode", "bankname"),
        build(m_branches, m_branchError, "org_code", "org_name") });
}

SimReply SimCustomerDesk::takeAppointment(const SimRequest& request)
{
    auto text = decodeHexUtf16(request.parameters.valueOr("url"));
    // rfind at position 0 matches only a prefix, so text with the marker further in is refused.
    if (!text || text->rfind("fun=801.2", 0) != 0)
        return SimReply::error(kBadAppointment);
    auto form = SimParameters::parse(*text);
    for (const char* needed : { "client_name", "id_no", "mobile_tel", "address" })
        if (form.valueOr(needed).empty())
            return SimReply::error(kBadAppointment);
    std::lock_guard lock(m_mutex);
    // Keeps the decoded text, not the hex that was sent.
    m_appointments.push_back(*text);
    auto set = SimTextSet::setOf({ { "msg", "信息" } });
    set.addRecord(SimTextSet::cells({ kAppointmentTaken }));
    return SimReply({ set });
}

std::vector<SimFeedback> SimCustomerDesk::feedback() const
{
    std::lock_guard lock(m_mutex);
    return m_feedback;
}

std::vector<std::string> SimCustomerDesk::appointments() const
{
    std::lock_guard lock(m_mutex);
    return m_appointments;
}

void SimCustomerDesk::setBanks(std::vector<Entry> banks, std::optional<std::string> error)
{
    // Entries and error change under one lock, so lists() cannot pair new banks with an old error;
    // passing no error clears an earlier one.
    std::lock_guard lock(m_mutex);
    m_banks = std::move(banks);
    m_bankError = std::move(error);
}

void SimCustomerDesk::setBranches(std::vector<Entry> branches, std::optional<std::string> error)
{
    std::lock_guard lock(m_mutex);
    m_branches = std::move(branches);
    m_branchError = std::move(error);
}

void SimCustomerDesk::setRefuseFeedback(bool refuse)
{
    std::lock_guard lock(m_mutex);
    m_refuseFeedback = refuse;
}
