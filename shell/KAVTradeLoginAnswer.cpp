/*
 * Turns a trade login's reply into record sets and one outcome as the object is built; the methods
 * that show or store it test that outcome before they act. A screen can call showFailure first and
 * go on to storing when it answers false, though a single set also gives false and stores nothing.
 * Sessions go into the shared KAVParamter store, from which the static fund-account lookup reads
 * its list without needing an answer object.
 */
#include "shell/KAVTradeLoginAnswer.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"

#include <algorithm>

KAVTradeLoginAnswer::KAVTradeLoginAnswer(const Bytes& data)
    : m_sets(KAVTCRS::buildMuTableTCRSWithData(data))
{
    if (m_sets.empty())
        return;
    // The error scan comes before the count, so a lone error set is Error and not OneSet, and an
    // error in a later set keeps the good sets before it from being stored.
    for (auto& set : m_sets) {
        if (set->isError()) {
            set->fetchFirst();
            m_error = set->getError().value_or("");
            m_outcome = Outcome::Error;
            return;
        }
    }
    m_outcome = m_sets.size() == 1 ? Outcome::OneSet : Outcome::Sets;
}

bool KAVTradeLoginAnswer::showFailure() const
{
    if (m_outcome == Outcome::Undecodable)
        showAlertMessage("数据解析错误", std::nullopt);
    else if (m_outcome == Outcome::Error)
        showAlertMessage(m_error, std::nullopt);
    else
        return false;
    return true;
}

std::shared_ptr<KAVTCRS> KAVTradeLoginAnswer::storeSession(Account account) const
{
    if (m_outcome != Outcome::Sets)
        return nullptr;
    const bool credit = account == Account::Credit;
    auto& store = KAVParamter::shareParamter();
    std::shared_ptr<KAVTCRS> session;
    // If both sets have fewer than two fields, the second overwrites the first one's string and is
    // the one returned.
    for (size_t i = 0; i < 2 && i < m_sets.size(); ++i) {
        auto& set = m_sets[i];
        if (set->fieldCount() < 2) {
            set->fetchFirst();
            const std::string text = set->toStringAtIndex(0).value_or("") + "&operway=g";
            store.setString(text, credit ? "tradeRZRQUserInfo" : "tradeUserInfo");
            if (account == Account::Collateral)
                store.setString(text, "tradeDBPRZRQUserInfo");
            session = set;
        } else {
            if (account == Account::Collateral)
                store.setObject(set, "tradeDBPRZRQUserTCRS");
            store.setObject(set, credit ? "tradeRZRQUserTCRS" : "tradeUserTCRS");
        }
    }
    return session;
}

void KAVTradeLoginAnswer::storeCollateralLogin(const std::string& password) const
{
    if (m_outcome != Outcome::Sets)
        return;
    storeSession(Account::Collateral);
    const bool accountSet = std::any_of(m_sets.begin(), m_sets.begin() + std::min<size_t>(2, m_sets.size()),
        [](const std::shared_ptr<KAVTCRS>& set) { return set->fieldCount() >= 2; });
    if (accountSet && !password.empty())
        KAVParamter::shareParamter().setString(password, "rzrqDBPtradepassword");
}

namespace {

template<typename Set>
std::optional<std::string> firstFundAccount(Set& set, const std::string& kind)
{
    // A matching row without a fund_account gives an empty string; nothing is answered when no row
    // matches.
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        if (set.toStringWithFieldName("asset_prop").value_or("") == kind)
            return set.toStringWithFieldName("fund_account").value_or("");
    }
    return std::nullopt;
}

}

std::optional<std::string> KAVTradeLoginAnswer::fundAccountOfKind(const std::string& kind)
{
    auto& store = KAVParamter::shareParamter();
    // The list may be held as either record-set type. Once a KAVTCRS list is found, its answer is
    // final, even without a match.
    if (auto set = store.getObjectForKey<KAVTCRS>("actListTCRS"))
        return firstFundAccount(*set, kind);
    if (auto set = store.getObjectForKey<RMQTTCRS>("actListTCRS"))
        return firstFundAccount(*set, kind);
    return std::nullopt;
}
