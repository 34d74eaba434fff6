#pragma once
// The demo customer's open-end fund desk: the fund companies whose transfer agent (TA) the broker sells
// through (500/48, read by column: 0 the TA code, 1 its name), the customer's TA accounts (500/43) and the
// opening of one (500/44, which adds it and answers the list as 43 does), the customer's own details
// (500/316), and the signing state: the electronic-signature agreement (500/301, which gives the client
// rights "e" kept by SimTradeAccounts, so later sessions carry it) and the fund contracts signed (500/302).
// Later fund functions extend this one state, which the state file keeps across restarts. Every request
// must carry a session issued by SimTradeAccounts.
// Thread-safe.
#include "platform/foundation/Value.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class BrokerSimulator;
class SimTradeAccounts;

class SimFundDesk {
public:
    struct Company {
        std::string taCode;
        std::string name;
    };
    // A TA account of the customer: the company and the account number the TA gave.
    struct TAAccount {
        std::string taCode;
        std::string name;
        std::string account;
    };
    // A fund's electronic contract signed through 302.
    struct Contract {
        std::string fundCompany;
        std::string fundCode;
        std::string serialNo;
    };
    // What 316 tells of the customer.
    struct Customer {
        std::string clientName { "王小明" };
        std::string idNo { "110101198001010019" };
        std::string mobile { "13800138000" };
        std::string zipcode { "100033" };
        std::string address { "北京市西城区金融大街 8 号" };
    };
    // How 301 answers a signature: accepted (the set's first field "error_no"), or in another shape the
    // client does not take for success (the rights stay as they are).
    enum class SignatureAnswer { Accepted, OtherShape };

    explicit SimFundDesk(SimTradeAccounts& accounts) : m_accounts(accounts) { }
    void install(BrokerSimulator& simulator);
    // Runs after every answer of a function that changes the desk (44, 301, 302), with no lock held: the
    // state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

    static constexpr const char* kUnknownCompany = "基金公司代码不存在";
    static constexpr const char* kAlreadyOpen = "该基金账户已开通";
    static constexpr const char* kNotSigned = "请先签署电子签名约定书";

    // Settings; change them while no request is in flight.
    std::vector<Company> companies {
        { "98", "深市TA" },
        { "01", "南方基金" },
        { "02", "汇添富基金" },
        { "05", "华夏基金" },
    };
    Customer customer;
    SignatureAnswer signatureAnswer { SignatureAnswer::Accepted };
    // 302 answers a contract with an empty "serial_no" (and records nothing).
    bool contractWithoutSerial { false };

    std::vector<TAAccount> taAccounts() const;
    void setTAAccounts(std::vector<TAAccount> accounts);
    std::vector<Contract> contracts() const;

    // The desk as a dictionary of record lists (for the state file: TA accounts, contracts, the client
    // rights, the numbering), and the desk put back from one; false (the desk as it was) when it does not
    // read as a desk.
    Value state() const;
    bool setState(const Value& state);

private:
    SimReply companyList(const SimRequest& request) const;
    SimReply accountList(const SimRequest& request) const;
    SimReply openAccount(const SimRequest& request);
    SimReply customerDetails(const SimRequest& request) const;
    SimReply signAgreement(const SimRequest& request);
    SimReply signContract(const SimRequest& request);
    // The TA accounts as 43 and 44 answer them (lock held).
    RecordSetWriter accountSet() const;

    // An answer of a changing function, then the after-answer hook.
    SimReply answered(SimReply reply) const
    {
        if (m_afterAnswer)
            m_afterAnswer();
        return reply;
    }

    SimTradeAccounts& m_accounts;
    std::function<void()> m_afterAnswer;
    mutable std::mutex m_mutex;
    std::vector<TAAccount> m_taAccounts { { "01", "南方基金", "0100881234" } };
    std::vector<Contract> m_contracts;
    int m_nextSerial { 30001 };
    int m_nextAccount { 1 };
};
