#pragma once
// The broker's customer desk as the simulated server keeps it: feedback (501/23, type and text in
// Base64 of GB 18030 with "|" for "+"), the bank and branch lists of the account-opening appointment
// (100/5, two sets) and the appointment itself (801/2, one "url" parameter holding the UTF-16LE
// bytes of the form text in hexadecimal). Received feedback and appointments are kept decoded for
// tests. Handlers run one at a time; tests may change the lists.
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BrokerSimulator;

struct SimFeedback {
    std::string user;
    std::string type;
    std::string content;
};

class SimCustomerDesk {
public:
    using Entry = std::pair<std::string, std::string>; // code, name

    SimCustomerDesk();
    void install(BrokerSimulator& simulator);

    static constexpr const char* kAppointmentTaken = "您的预约开户申请已提交，我们的工作人员将尽快与您联系。";
    static constexpr const char* kBadAppointment = "预约信息不完整";

    std::vector<SimFeedback> feedback() const;
    // Each received appointment as its decoded form text, oldest first.
    std::vector<std::string> appointments() const;
    // The lists 100/5 answers; an error text answers that set as an error set instead.
    void setBanks(std::vector<Entry> banks, std::optional<std::string> error = std::nullopt);
    void setBranches(std::vector<Entry> branches, std::optional<std::string> error = std::nullopt);
    // Whether feedback is refused ("ER_Int" 0).
    void setRefuseFeedback(bool refuse);

    // Lower-case hexadecimal of UTF-16LE back to UTF-8; nothing when malformed.
    static std::optional<std::string> decodeHexUtf16(const std::string& hex);

private:
    SimReply takeFeedback(const SimRequest& request);
    SimReply lists() const;
    SimReply takeAppointment(const SimRequest& request);

    mutable std::mutex m_mutex;
    std::vector<SimFeedback> m_feedback;
    std::vector<std::string> m_appointments;
    std::vector<Entry> m_banks;
    std::vector<Entry> m_branches;
    std::optional<std::string> m_bankError;
    std::optional<std::string> m_branchError;
    bool m_refuseFeedback { false };
};
