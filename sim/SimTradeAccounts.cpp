/*
 * Answers the demo customer's trade login, fund-account list and password change, each for a
 * normal and a credit side. A login resolves the account, checks the password and then issues a
 * numbered authid, which checkSession looks up for the two other functions. Changed passwords sit
 * in four slots, one per side and kind, that take precedence over the settings; state and setState
 * carry them to and from the state file. One mutex guards the sessions, client rights and slots,
 * and it is released for slow work and for the save callback.
 */
#include "sim/SimTradeAccounts.h"
#include "sim/RecordSetWriter.h"

#include "sim/BrokerSimulator.h"
#include "sim/SimStateFields.h"
#include "platform/foundation/Hex.h"

#include <algorithm>
#include <utility>

namespace {

// Texts with Chinese characters go in the pool column type.

std::string withoutLetterA(std::string text)
{
    // Every "A" goes, not just a leading one: "A123456789" becomes "123456789", and a number
    // without the letter stays as it is.
    text.erase(std::remove(text.begin(), text.end(), 'A'), text.end());
    return text;
}

}

// The handlers capture this object's address, so it must outlive every request the simulator
// passes to them.
void SimTradeAccounts::install(BrokerSimulator& simulator)
{
    simulator.addHandler(500, 1, [this](const SimRequest& r) { return tradeLogin(r); });
    simulator.addHandler(500, 115, [this](const SimRequest& r) { return fundAccountList(r); });
    simulator.addHandler(500, 12, [this](const SimRequest& r) { return passwordChange(r); });
}

RecordSetWriter SimTradeAccounts::fundAccountSet() const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "asset_prop").addColumn(ColumnType::Text, "fund_account");
    set.addRecord({ Value(std::string("0")), Value(normalAccount) });
    set.addRecord({ Value(std::string("7")), Value(creditAccount) });
    return set;
}

// Each call issues a new session, so call it only for an accepted login. With the default settings
// the first normal one reads
// "client_id=880001&cid=880001&branch_no=101&fund_account=100200300&client_rights=&authid=N1".
RecordSetWriter SimTradeAccounts::sessionSet(const std::string& fundAccount, bool credit)
{
    std::string authId;
    std::string session;
    {
        // The number, the rights and both records of the session are handled under one lock, so
        // two logins at once cannot get the same authid.
        std::lock_guard lock(m_mutex);
        // Both sides draw on one counter: a normal login and then a credit one give "N1" and "C2".
        authId = (credit ? "C" : "N") + std::to_string(m_nextSession++);
        session = "client_id=" + customerId + "&cid=" + customerId + "&branch_no=" + branchNo + "&fund_account=" + fundAccount
            + "&client_rights=" + m_clientRights + "&authid=" + authId;
        m_issued.push_back(session);
        m_authIds.insert(authId);
    }
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "ER_String");
    set.addRecord({ Value(session) });
    return set;
}

// Values carry no column names, so each row must be filled in exactly the order in which the
// columns are added.
RecordSetWriter SimTradeAccounts::shareholderSet(const std::string& fundAccount, bool credit) const
{
    RecordSetWriter set;
    // The shareholder list shows the descriptions as its titles.
    set.addColumn(ColumnType::Text, "market", "市场代码");
    if (!shareholderSetWithoutNames)
        set.addColumn(ColumnType::UnicodeText, "~market", "交易市场");
    set.addColumn(ColumnType::Text, "secuid", "股东代码")
        .addColumn(ColumnType::Text, "fundid", "资金账号")
        .addColumn(ColumnType::Text, "main_flag", "主账号标志")
        .addColumn(ColumnType::Text, "seat_no", "席位号")
        .addColumn(ColumnType::UnicodeText, "fund_risklevel_name", "风险等级")
        .addColumn(ColumnType::Text, "holder_rights", "股东权限");
    for (auto& holder : credit ? creditShareholders : normalShareholders) {
        ValueArray row { Value(holder.market) };
        // The condition must stay the same as the one on the "~market" column; otherwise the later
        // values of the row would no longer line up with their columns.
        if (!shareholderSetWithoutNames)
            row.push_back(Value(holder.marketName));
        for (const std::string* text : { &holder.secuid, &fundAccount })
            row.push_back(Value(*text));
        row.push_back(Value(std::string("1")));
        row.push_back(Value(holder.seat));
        row.push_back(Value(riskLevelName));
        row.push_back(Value(holder.rights));
        set.addRecord(std::move(row));
    }
    return set;
}

std::string SimTradeAccounts::hongKongShareholder() const
{
    for (auto& holder : normalShareholders) {
        if (holder.market == "G")
            return holder.secuid;
    }
    return {};
}

// Whatever number the customer typed, the result is the side's fund account. Kind "1" with
// "123456789" matches the holder "A123456789" and gives "100200300"; typed with its "A" it matches
// nothing, because only the stored number is stripped. Holders with an empty login kind are never
// found, since tradeLogin lets through only Z and 0 to 3.
std::optional<std::string> SimTradeAccounts::loginAccount(const std::string& inputType, const std::string& inputId, bool credit) const
{
    const std::string& fundAccount = credit ? creditAccount : normalAccount;
    // The collateral login names the normal account by the customer number ("cid" of the credit session).
    if (inputType == "Z")
        return inputId == fundAccount || (!credit && inputId == customerId) ? std::optional(fundAccount) : std::nullopt;
    for (auto& holder : credit ? creditShareholders : normalShareholders) {
        if (holder.inputType == inputType && withoutLetterA(holder.secuid) == inputId)
            return fundAccount;
    }
    return std::nullopt;
}

// The account kind, the account and the password are checked in that order, and a session is
// issued only after all three pass, so a refused login leaves no trace in the issued sessions.
SimReply SimTradeAccounts::tradeLogin(const SimRequest& request)
{
    const bool credit = request.parameters.valueOr("creditid") == "1";
    const std::string inputType = request.parameters.valueOr("inputtype", "Z");
    if (inputType != "Z" && inputType != "0" && inputType != "1" && inputType != "2" && inputType != "3")
        return SimReply::error(kUnknownAccountType);
    auto account = loginAccount(inputType, request.parameters.valueOr("inputid"), credit);
    if (!account)
        return SimReply::error(kUnknownAccount);
    if (!passwordMatches(credit, PasswordKind::Trade, request.parameters.valueOr("trdpwd")))
        return SimReply::error(kWrongPassword);
    switch (loginReply) {
    case LoginReply::SessionOnly:
        return SimReply({ sessionSet(*account, credit) });
    case LoginReply::TwoSessionSets: {
        // Issued in a statement of its own so that it gets the lower number; both authids are
        // accepted afterwards.
        auto older = sessionSet(*account, credit);
        return SimReply({ older, sessionSet(*account, credit) });
    }
    case LoginReply::ThreeSets: {
        RecordSetWriter notice;
        notice.addColumn(ColumnType::UnicodeText, "notice").addColumn(ColumnType::Text, "level");
        notice.addRecord({ Value(std::string("欢迎使用")), Value(std::string("0")) });
        auto session = sessionSet(*account, credit);
        return SimReply({ session, shareholderSet(*account, credit), notice });
    }
    // No session is issued here, so this login leaves the client without a new authid.
    case LoginReply::AccountsWithoutSession: {
        RecordSetWriter notice;
        notice.addColumn(ColumnType::UnicodeText, "notice").addColumn(ColumnType::Text, "level");
        notice.addRecord({ Value(std::string("欢迎使用")), Value(std::string("0")) });
        return SimReply({ shareholderSet(*account, credit), notice });
    }
    case LoginReply::Undecodable: {
        SimReply garbage;
        garbage.rawBody = Bytes { 'n', 'o', ' ', 's', 'e', 't' };
        return garbage;
    }
    case LoginReply::SessionAndAccounts:
        break;
    }
    auto session = sessionSet(*account, credit);
    return SimReply({ session, shareholderSet(*account, credit) });
}

// An empty result means the request may go on; callers return any reply they get unchanged. An
// authid stops being accepted once a password change replaces it or expireSessions clears the set.
std::optional<SimReply> SimTradeAccounts::checkSession(const SimRequest& request) const
{
    std::lock_guard lock(m_mutex);
    auto authId = request.parameters.value("authid");
    if (authId && m_authIds.contains(*authId) && request.parameters.valueOr("client_id") == customerId)
        return std::nullopt;
    return SimReply::error(kNoSession);
}

// Session strings already issued keep the rights they were built with; the new ones appear from
// the next login on.
void SimTradeAccounts::setClientRights(std::string rights)
{
    std::lock_guard lock(m_mutex);
    m_clientRights = std::move(rights);
}

std::string SimTradeAccounts::clientRights() const
{
    std::lock_guard lock(m_mutex);
    return m_clientRights;
}

void SimTradeAccounts::addClientRights(const std::string& letters)
{
    std::lock_guard lock(m_mutex);
    for (char letter : letters) {
        // The search also sees letters added a moment ago, so "e" plus "eaa" becomes "ea".
        if (m_clientRights.find(letter) == std::string::npos)
            m_clientRights.push_back(letter);
    }
}

std::vector<std::string> SimTradeAccounts::issuedSessions() const
{
    std::lock_guard lock(m_mutex);
    return m_issued;
}

// Only the accepted authids go. The list of issued strings stays, and the counter runs on, so a
// later login cannot bring an old authid back to life.
void SimTradeAccounts::expireSessions()
{
    std::lock_guard lock(m_mutex);
    m_authIds.clear();
}

SimReply SimTradeAccounts::fundAccountList(const SimRequest& request) const
{
    if (auto refused = checkSession(request))
        return *refused;
    return SimReply({ fundAccountSet() });
}

// Every check comes before the first write, so a refusal up to the hashing leaves password and
// session as they were.
SimReply SimTradeAccounts::passwordChange(const SimRequest& request)
{
    if (auto refused = checkSession(request))
        return *refused;
    const auto& p = request.parameters;
    const bool credit = p.valueOr("creditid") == "1";
    const std::string kindText = p.valueOr("password_type");
    if (kindText != "1" && kindText != "2")
        return SimReply::error("密码类型错误");
    const PasswordKind kind = kindText == "2" ? PasswordKind::Trade : PasswordKind::Fund;
    const std::string oldPassword = p.valueOr("oldpwd");
    const std::string newPassword = p.valueOr("newpwd");
    if (!passwordMatches(credit, kind, oldPassword))
        return SimReply::error(kWrongOldPassword);
    if (newPassword.size() < 6 || newPassword.size() > 8 || newPassword.find_first_not_of("0123456789") != std::string::npos)
        return SimReply::error(kBadNewPassword);
    // The old password has already been verified here, so comparing the two typed texts is enough.
    if (newPassword == oldPassword)
        return SimReply::error(kSameAsOldPassword);
    auto hash = SimPasswordHash::of(newPassword);
    if (!hash)
        return SimReply::error(kChangeNotKept);
    // The password changes only once the change is kept: a restart never brings back the old one after
    // the customer was told of the new, nor the new one after a refusal. 500/12 runs alone, so nothing
    // checks a password in between.
    const size_t slot = slotOf(credit, kind);
    // Stays empty when the setting was still in force, so undoing the change brings the setting
    // back.
    std::optional<SimPasswordHash> before;
    {
        std::lock_guard lock(m_mutex);
        before = std::exchange(m_changed[slot], std::move(hash));
    }
    // The lock must be free here: a save that calls state() takes the same mutex, which is not
    // recursive, and would otherwise deadlock. Without a callback the change simply stands.
    if (m_keepChange && !m_keepChange()) {
        std::lock_guard lock(m_mutex);
        m_changed[slot] = std::move(before);
        return SimReply::error(kChangeNotKept);
    }
    std::lock_guard lock(m_mutex);
    // The session carries on under a new authid; the old one is no longer accepted.
    m_authIds.erase(p.valueOr("authid"));
    // The number comes from the login counter, so a session "N1" may go on as "N2". Only the new
    // authid is answered, and no string joins the issued list.
    std::string authId = (credit ? "C" : "N") + std::to_string(m_nextSession++);
    m_authIds.insert(authId);
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "authid");
    set.addRecord({ Value(authId) });
    return SimReply({ set });
}

// The slot is copied under the lock and compared afterwards; the setting is read only when the
// slot is empty.
bool SimTradeAccounts::passwordMatches(bool credit, PasswordKind kind, const std::string& typed) const
{
    std::optional<SimPasswordHash> changed;
    std::string setting;
    {
        std::lock_guard lock(m_mutex);
        changed = m_changed[slotOf(credit, kind)];
        if (!changed) {
            if (kind == PasswordKind::Trade)
                setting = credit ? creditPassword : normalPassword;
            else
                setting = credit ? creditFundPassword : normalFundPassword;
        }
    }
    // The slow hash is worked out outside the lock, so a check holds up no other request.
    return changed ? changed->matches(typed) : SimPasswordHash::sameText(typed, setting);
}

namespace {

// A changed password as the state file keeps it: "normal" or "credit", "trade" or "fund", and the hash
// with its salt (hexadecimal) and iteration count.
struct KeptPassword {
    std::string side;
    std::string kind;
    int64_t iterations { 0 };
    std::string salt;
    std::string hash;
};
// One template serves both writing and reading, so the order here is the row layout of the state
// file; changing it makes kept files unreadable or misread.
template<typename V> void keptPasswordFields(V& v, KeptPassword& p) { v(p.side), v(p.kind), v(p.iterations), v(p.salt), v(p.hash); }

}

// Only changed passwords are written, so an untouched customer gives an empty list and the
// settings themselves never reach the file.
Value SimTradeAccounts::state() const
{
    std::vector<KeptPassword> kept;
    {
        std::lock_guard lock(m_mutex);
        for (bool credit : { false, true }) {
            for (PasswordKind kind : { PasswordKind::Trade, PasswordKind::Fund }) {
                if (auto& changed = m_changed[slotOf(credit, kind)])
                    kept.push_back({ credit ? "credit" : "normal", kind == PasswordKind::Trade ? "trade" : "fund", changed->iterations(),
                        hexEncode(changed->salt()), hexEncode(changed->hash()) });
            }
        }
    }
    ValueDictionary book;
    book.set("changed", SimStateFields::write(kept, keptPasswordFields<SimFieldWriter>));
    return Value(std::move(book));
}

// All or nothing: the records fill a local array that replaces the slots only when every one is
// good. A password the file does not mention falls back to its setting.
bool SimTradeAccounts::setState(const Value& state)
{
    std::vector<KeptPassword> kept;
    if (!state.isDictionary() || !SimStateFields::read(state["changed"], kept, keptPasswordFields<SimFieldReader>))
        return false;
    std::array<std::optional<SimPasswordHash>, 4> changed;
    for (auto& record : kept) {
        // Needed because the slot choice below tests only for "credit" and "trade": an unknown
        // word would otherwise count as the normal side or the fund password.
        if ((record.side != "normal" && record.side != "credit") || (record.kind != "trade" && record.kind != "fund"))
            return false;
        auto salt = hexDecode(record.salt);
        auto hash = hexDecode(record.hash);
        auto read = salt && hash ? SimPasswordHash::kept(record.iterations, std::move(*salt), std::move(*hash)) : std::nullopt;
        // A normal fund password lands in slot 1, a credit trade password in slot 2.
        auto& slot = changed[slotOf(record.side == "credit", record.kind == "trade" ? PasswordKind::Trade : PasswordKind::Fund)];
        // A password kept twice cannot tell which of the two is the customer's.
        if (!read || slot)
            return false;
        slot = std::move(read);
    }
    std::lock_guard lock(m_mutex);
    m_changed = std::move(changed);
    return true;
}
