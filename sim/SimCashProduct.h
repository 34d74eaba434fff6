#pragma once
// The demo customer's cash-management product, beside the fund desk whose signing state it extends: per
// fund account (normal or credit) whether the product's contract is signed, how the contract list (303
// without "ofcode") shows the product's row, and the product's documents (501/30, one shape for every
// reader: "htmltext" the title and "htmllink" the address, row 0 the electronic-signature agreement,
// rows 1-4 the contract's documents, served as small pages by the content server). The TA account (the
// "98" company, "深市TA") and the agreement (the client rights "e") stay the fund desk's.
// The product's own desk, per fund account: its product rows on the TA (500/312, the product's type "m"
// beside other kinds), the registrations with their retained amount and trigger status (500/304; 305
// registers, 306 changes, 307 ends one), the customer's share in the product (500/311, less what the
// reserved withdrawals hold) and the reserved withdrawals (308 places one, 309 lists them, 310 cancels
// one; a voided one, "处理作废", cannot be cancelled; the product's order list, the fund desk's 47 of
// kind "b", shows them too). The withdrawable cash is the trade book's (500/2).
// A reserved withdrawal is paid on its day: at 09:00 of its "保留至" day, or of the trading day after when
// that day has no trading, and at the earliest on the trading day after it was placed. Its share then
// leaves the product and its amount joins the fund account's purse, usable and withdrawable, with a line
// in the fund flow; its flag turns from "未处理" to "已处理", and a cancel is refused from then on. The
// payment is worked out from the reservation's own dates whenever the desk or the trade book answers, so
// it holds across midnight and a restart on the state file, and the flag keeps it from being paid twice.
// A fast withdrawal pays its amount into the purse at once.
// Thread-safe.
#include "platform/foundation/Value.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class BrokerSimulator;

class SimCashProduct {
public:
    // A product row of 500/312.
    struct Product {
        std::string type;
        std::string code;
        std::string name;
        std::string chargeType;
        std::string company;
        std::string companyName;
        std::string status;
    };
    // A registration of the product on a fund account (500/304).
    struct Registration {
        std::string code;
        std::string company;
        std::string status;
        std::string balance;
        std::string date;
    };
    // A reserved withdrawal (500/309); `dealFlag` "未处理" until it is paid, "已处理" once it is, "处理作废"
    // when the counter voided it; `initTime` the moment of its day it was placed ("HHmmss").
    struct Reservation {
        std::string serialNo;
        std::string initDate;
        std::string balance;
        std::string validDate;
        std::string dealFlag;
        std::string initTime {};
    };
    static constexpr const char* kVoided = "处理作废";
    static constexpr const char* kWaiting = "未处理";
    static constexpr const char* kPaid = "已处理";
    static constexpr const char* kAlreadyPaid = "该预约取款已处理，资金已划入资金账户，不能撤单";
    // The fund-flow summaries of the product's payments into the purse.
    static constexpr const char* kReservedPayment = "预约取款";
    static constexpr const char* kFastPayment = "快速取款";
    // The moment of its day at which a reserved withdrawal is paid ("HHmmss", Beijing).
    static constexpr const char* kPayTime = "090000";
    static constexpr const char* kNotRegistered = "该产品尚未登记";
    static constexpr const char* kAlreadyRegistered = "该产品已登记";
    static constexpr const char* kUnknownProduct = "产品代码不存在";
    static constexpr const char* kBadAmount = "金额不正确";
    static constexpr const char* kBadStatus = "触发状态不正确";
    static constexpr const char* kBadDate = "日期不正确";
    static constexpr const char* kNoShare = "可用份额不足";
    static constexpr const char* kUnknownReservation = "预约不存在";
    static constexpr const char* kNotCancellable = "处理标志不允许此操作";

    // The product rows every fund account sees (a test may give an account its own): the funds' codes and
    // kinds; the fund desk fills in their names and registrars from the market universe.
    std::vector<Product> products {
        { "m", "970188", "", "0", "", "", "0" },
        { "1", "160105", "", "1", "", "", "0" },
        { "m", "970189", "", "2", "", "", "0" },
    };
    // The customer's share in the product on an account where nothing was set.
    double startingShare { 25000 };
    // Fast withdrawal (500/603, 605, 602, 604): the customer's bank's "bank_flag" ("1" supported) and the
    // banks that support it; a withdrawal lowers the share at once.
    std::string fastBankFlag { "1" };
    std::vector<std::string> fastBanks { "工商银行", "建设银行" };
    static constexpr const char* kFastRefused = "快取金额超过可用份额";
    bool fastAgreementSigned(const std::string& fundAccount) const;
    void setFastAgreementSigned(const std::string& fundAccount, bool on);
    double share(const std::string& fundAccount) const;

    // Registers the desk's functions; `check` refuses a request without a trade session.
    void install(BrokerSimulator& simulator, std::function<std::optional<SimReply>(const SimRequest&)> check);
    // Where the product pays money out: into the purse of a fund account, on a day "yyyyMMdd", under a
    // fund-flow summary. Called with the desk's lock held: it must call nothing of the desk that takes it.
    using Payer = std::function<void(const std::string& fundAccount, const std::string& day, double amount, const std::string& summary)>;
    void setPayer(Payer payer) { m_payer = std::move(payer); }
    // Pays every reserved withdrawal whose moment has come by the clock (see above).
    void payDue();
    // The day a reserved withdrawal is paid, "yyyyMMdd"; empty when its dates do not read.
    static std::string payDay(const Reservation& reservation);
    void setProducts(const std::string& fundAccount, std::vector<Product> rows);
    void setRegistrations(const std::string& fundAccount, std::vector<Registration> rows);
    std::vector<Registration> registrations(const std::string& fundAccount) const;
    void setShare(const std::string& fundAccount, double share);
    void setReservations(const std::string& fundAccount, std::vector<Reservation> rows);
    std::vector<Reservation> reservations(const std::string& fundAccount) const;

    // How the contract list shows the product: the row as the account's signing made it (none before a
    // signed contract), a row whose status is "-", or a list without any rows.
    enum class ContractRow { AsSigned, Dash, NoRows };
    std::atomic<ContractRow> contractRow { ContractRow::AsSigned };

    struct Document {
        std::string title;
        std::string page;
    };
    // Row 0 the agreement, then the contract's documents in the order the client indexes them.
    std::vector<Document> documents {
        { "电子签名约定书", "docs/lccp-esign.html" },
        { "风险揭示书", "docs/lccp-risk.html" },
        { "交易申请表", "docs/lccp-application.html" },
        { "产品说明书", "docs/lccp-product.html" },
        { "资产管理合同", "docs/lccp-contract.html" },
    };
    // The status of a signed contract ("2" 成功).
    std::string signedStatus { "2" };

    // Where the content server serves the documents ("http://host:port").
    void setDocumentBase(std::function<std::string()> base) { m_base = std::move(base); }
    // The 501/30 set.
    RecordSetWriter documentSet() const;

    // The product's name, its row's among the shared product rows.
    std::string productName() const;
    // The product's contract status on a fund account; none while it is not signed there.
    std::optional<std::string> contractStatus(const std::string& fundAccount) const;
    void signContract(const std::string& fundAccount, const std::string& date);
    // The product's 303 row for a fund account in the columns of contractColumns(); none when the list
    // shows no row for it.
    std::optional<ValueArray> contractRowOf(const std::string& fundAccount) const;
    // The columns of the contract list (303 without "ofcode").
    static RecordSetWriter contractColumns();

    // The signed contracts per fund account, for the state file; false (nothing changed) when the value
    // does not read as one.
    Value state() const;
    bool setState(const Value& state);
    // The product's desk of every fund account used so far (registrations, reserved withdrawals, the
    // share, the fast-withdrawal agreement, the next serial number), for the state file as a book of its
    // own; false (nothing changed) when the value does not read as one.
    Value deskState() const;
    bool setDeskState(const Value& state);
    // Runs after every answer that may change the desk, with no lock held: the state file keeps the change.
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

private:
    // One fund account's desk, made with the demo's starting rows on first use.
    struct AccountDesk {
        std::optional<std::vector<Product>> products;
        std::vector<Registration> registrations;
        std::vector<Reservation> reservations;
        double share { 0 };
        bool fastAgreement { false };
    };
    AccountDesk& deskOf(const std::string& fundAccount) const;
    // The refusal of the installed check, if any.
    std::optional<SimReply> refused(const SimRequest& request) const;
    // The one-row "serial_no" answer of an accepted change.
    static SimReply serialSet(const std::string& serialNo);
    // The desk's own product rows when set, else the shared ones.
    const std::vector<Product>& productsOf(const AccountDesk& desk) const;
    SimReply productList(const SimRequest& request) const;
    SimReply registrationList(const SimRequest& request) const;
    SimReply shareOf(const SimRequest& request) const;
    SimReply changeRegistration(const SimRequest& request, int function);
    SimReply reserve(const SimRequest& request);
    SimReply reservationList(const SimRequest& request) const;
    SimReply cancelReservation(const SimRequest& request);
    std::string nextSerial() const;
    SimReply fastBank(const SimRequest& request) const;
    SimReply fastAccount(const SimRequest& request) const;
    SimReply fastWithdraw(const SimRequest& request);
    SimReply fastAgree(const SimRequest& request);
    double availableShare(const AccountDesk& desk) const;

    // The answer after the payments that have fallen due, then the after-answer hook (a payment is a
    // change too).
    template <typename F> SimReply paidFirst(F&& answer)
    {
        payDue();
        return answered(answer());
    }
    // The reply, after the after-answer hook has run.
    SimReply answered(SimReply reply) const
    {
        if (m_afterAnswer)
            m_afterAnswer();
        return reply;
    }

    // payDue with the lock held.
    void payDueLocked();
    std::function<std::optional<SimReply>(const SimRequest&)> m_check;
    Payer m_payer;
    std::function<void()> m_afterAnswer;
    mutable std::map<std::string, AccountDesk> m_desks;
    mutable int m_nextSerial { 70001 };
    struct Signed {
        std::string status;
        std::string date;
    };
    std::function<std::string()> m_base;
    mutable std::mutex m_mutex;
    std::map<std::string, Signed> m_signed;
};
