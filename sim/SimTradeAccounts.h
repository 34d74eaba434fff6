#pragma once
// The demo customer's trade accounts, the trade login (500/1) and the customer's fund-account list
// (500/115). The customer holds a normal fund account (asset_prop "0") and a credit fund account
// (asset_prop "7"), each with Shenzhen and Shanghai A and B shareholder accounts; numbers and first
// passwords are settings of the simulator, not of the app. A login names the account kind in "inputtype" (Z the
// fund account, 0 Shenzhen A, 1 Shanghai A, 2 Shenzhen B, 3 Shanghai B), the account in "inputid" (a
// Shanghai A account without its letter "A"), "creditid=1" for the credit side, and the password in
// "trdpwd". Each accepted login issues a new session string; every later 500 request must carry one
// (checkSession). 500/12 changes the trade ("password_type" 2) or fund (1) password of the session's side
// after checking the old one, and gives the session a new "authid"; from then on that password is checked
// against the salted hash the change left (a book of the state file), never against a text. Change the
// settings while no request is in flight; the issued sessions and the passwords are guarded.
#include "sim/RecordSetWriter.h"
#include "sim/SimPasswordHash.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BrokerSimulator;

class SimTradeAccounts {
public:
    // What a successful login answers: the session set and the shareholder accounts; the session set
    // alone (as a server does when it wants the login finished on the login screen); two one-field
    // sets (an older session first, then the current one); the session, the accounts and a third set;
    // the accounts and a notice, with no session set; or a body in which no record set can be read.
    enum class LoginReply { SessionAndAccounts, SessionOnly, TwoSessionSets, ThreeSets, AccountsWithoutSession, Undecodable };

    // Registers the trade functions with the simulator.
    void install(BrokerSimulator& simulator);

    std::string customerId { "880001" };
    std::string branchNo { "101" };
    std::string normalAccount { "100200300" };
    std::string creditAccount { "100200399" };
    // The passwords the customer starts with, until a change (500/12) replaces one for good.
    std::string normalPassword { "246810" };
    std::string creditPassword { "246810" };
    // The fund passwords that securities-to-bank transfers ask for.
    std::string normalFundPassword { "246810" };
    std::string creditFundPassword { "246810" };

    // A side's trade password (the login's, the orders') or its fund password (the transfers to the bank).
    enum class PasswordKind { Trade, Fund };
    // Whether this is the side's password of the kind now: the customer's last change, else the setting.
    // Every function that asks for a password asks here.
    bool passwordMatches(bool credit, PasswordKind kind, const std::string& typed) const;
    // The passwords the customer changed, as the state file keeps them: side, kind and the salted hash.
    Value state() const;
    bool setState(const Value& state);
    // Keeps a change before it is answered (the state file's save): false when it could not be kept, and
    // the change is then undone and refused.
    void setKeepChange(std::function<bool()> keep) { m_keepChange = std::move(keep); }
    LoginReply loginReply { LoginReply::SessionAndAccounts };
    // The customer's client rights, carried in every session issued as "client_rights=" ("e": the
    // electronic-signature agreement is signed).
    void setClientRights(std::string rights);
    std::string clientRights() const;
    // Adds the letters the rights do not hold yet.
    void addClientRights(const std::string& letters);

    // One shareholder account row: "market" ("0" Shenzhen, "1" Shanghai, "6" the national share-transfer
    // system, "G" the Hong Kong connect), its name in "~market", "secuid". Rows of no login kind have none.
    struct Shareholder {
        std::string inputType;
        std::string market;
        std::string marketName;
        std::string secuid;
        std::string seat;
        // The stock-pledge rights of the account ("t": may pledge).
        std::string rights { "t" };
    };
    // The shareholder accounts of each side, by login kind 0-3.
    std::vector<Shareholder> normalShareholders {
        { "0", "0", "深圳A股", "0012345678", "397000" },
        { "1", "1", "上海A股", "A123456789", "21345" },
        { "2", "0", "深圳B股", "2012345678", "397000" },
        { "3", "1", "上海B股", "9012345678", "21345" },
        { "", "6", "股转A股", "0812345678", "002006" },
        { "", "G", "沪港通", "A223456789", "21345" },
    };
    std::vector<Shareholder> creditShareholders {
        { "0", "0", "深圳A股", "0612345678", "397000" },
        { "1", "1", "上海A股", "A612345678", "21345" },
    };

    static constexpr const char* kWrongPassword = "交易密码错误";
    static constexpr const char* kUnknownAccount = "资金账号不存在";
    static constexpr const char* kUnknownAccountType = "账号类型错误";
    static constexpr const char* kNoSession = "交易会话无效，请重新登录";
    static constexpr const char* kWrongOldPassword = "原密码错误";
    static constexpr const char* kBadNewPassword = "新密码必须为6-8位数字";
    static constexpr const char* kSameAsOldPassword = "新密码不能与原密码相同";
    static constexpr const char* kChangeNotKept = "密码修改未能保存，请稍后再试";

    // The customer's risk level, on every shareholder row ("fund_risklevel_name").
    std::string riskLevelName { "稳健型" };
    // The shareholder set leaves out the market names ("~market"), as an incomplete login answer does.
    bool shareholderSetWithoutNames { false };
    // The normal side's Hong Kong connect account ("secuid" of market "G"), "" when it has none.
    std::string hongKongShareholder() const;

    // The customer's fund accounts: "asset_prop" and "fund_account", normal first.
    RecordSetWriter fundAccountSet() const;
    // The one-field session set "ER_String" holding a session string issued now for the fund account.
    RecordSetWriter sessionSet(const std::string& fundAccount, bool credit);
    // The shareholder accounts of a side: market, ~market, secuid, fundid, main_flag, seat_no,
    // fund_risklevel_name.
    RecordSetWriter shareholderSet(const std::string& fundAccount, bool credit) const;

    // The error answer for a 500 request that carries no session string issued here; nothing when it does.
    std::optional<SimReply> checkSession(const SimRequest& request) const;
    // The session strings issued so far, oldest first.
    std::vector<std::string> issuedSessions() const;
    // Forgets every issued session, as a restarted server does: later 500 requests carrying one are answered
    // with kNoSession until the next login.
    void expireSessions();

private:
    SimReply tradeLogin(const SimRequest& request);
    SimReply fundAccountList(const SimRequest& request) const;
    SimReply passwordChange(const SimRequest& request);
    // The fund account the login names, or nothing when no account of that kind and number exists.
    std::optional<std::string> loginAccount(const std::string& inputType, const std::string& inputId, bool credit) const;

    // The slot of a side's password of a kind in m_changed.
    static size_t slotOf(bool credit, PasswordKind kind) { return (credit ? 2 : 0) + (kind == PasswordKind::Fund ? 1 : 0); }

    mutable std::mutex m_mutex;
    // The passwords the customer changed, by slot; an empty slot is still the setting's.
    std::array<std::optional<SimPasswordHash>, 4> m_changed;
    std::function<bool()> m_keepChange;
    std::vector<std::string> m_issued;
    std::set<std::string> m_authIds;
    int m_nextSession { 1 };
    std::string m_clientRights;
};
