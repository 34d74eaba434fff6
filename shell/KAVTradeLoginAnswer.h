#pragma once
// The one reading of a trade login's answer (500/1), shared by every screen that logs a trade account in.
// The answer's record sets decode to one of four outcomes: nothing decodable, an error set anywhere, a
// single set (the server finishes the login elsewhere), or sets to store. Of those, sets 0 and 1 are read
// by their field count: a set with fewer than two fields is the session (its first text, followed by
// "&operway=g", becomes the account's session string), a set with two or more the account record set.
// The shell's settings page logs in too, so the answer lives here, below every screen folder that reads it.
// Main thread only.
#include "platform/foundation/Bytes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVTCRS;

class KAVTradeLoginAnswer {
public:
    enum class Outcome { Undecodable, Error, OneSet, Sets };
    // Which account's keys a login writes: the normal ("tradeUserInfo", "tradeUserTCRS") or the credit
    // account's ("tradeRZRQUserInfo", "tradeRZRQUserTCRS"); the collateral login of the normal account writes
    // the collateral keys ("tradeDBPRZRQUserInfo", "tradeDBPRZRQUserTCRS") and the normal account's as well.
    enum class Account { Normal, Credit, Collateral };

    explicit KAVTradeLoginAnswer(const Bytes& data);

    Outcome outcome() const { return m_outcome; }
    // The server's message of the first error set; empty otherwise.
    const std::string& errorMessage() const { return m_error; }
    const std::vector<std::shared_ptr<KAVTCRS>>& sets() const { return m_sets; }
    // For an undecodable answer or an error set: shows the alert ("数据解析错误" or the server's message)
    // and answers true; false otherwise.
    bool showFailure() const;

    // With outcome Sets: stores the session string and the account set of sets 0 and 1 under the account's
    // keys and answers the session set read last (null when neither was one).
    std::shared_ptr<KAVTCRS> storeSession(Account account) const;
    // The collateral login's keys: the session as above, and the typed password under "rzrqDBPtradepassword"
    // when sets 0 and 1 hold an account set and a password was typed.
    void storeCollateralLogin(const std::string& password) const;

    // The "fund_account" of the first row of the customer's fund-account list ("actListTCRS") whose
    // "asset_prop" is the kind ("0" normal, "7" credit); nothing when no row matches or the list is absent.
    static std::optional<std::string> fundAccountOfKind(const std::string& kind);

private:
    Outcome m_outcome { Outcome::Undecodable };
    std::string m_error;
    std::vector<std::shared_ptr<KAVTCRS>> m_sets;
};
