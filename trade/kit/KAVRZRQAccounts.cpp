/*
 * Copies a stored shareholder account set into plain rows and picks single accounts out of such
 * rows. Each read walks the whole set again and hands back copies, so rows a caller keeps do not
 * follow a later login. The market search reads the credit set itself, while the fund account
 * search works on rows the caller already holds.
 */
#include "trade/kit/KAVRZRQAccounts.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "platform/foundation/StringFormat.h"

std::string KAVRZRQAccountRow::requestPart() const
{
    return stringWithFormat("market=%@&secuid=%@", plainParameterValue(market), plainParameterValue(secuid));
}

std::vector<KAVRZRQAccountRow> creditAccountRows() { return storedAccountRows("tradeRZRQUserTCRS"); }

std::vector<KAVRZRQAccountRow> storedAccountRows(const char* setKey)
{
    // A missing set and an error set both give an empty list, so a caller cannot tell them apart.
    std::vector<KAVRZRQAccountRow> rows;
    auto set = KAVParamter::shareParamter().getObjectForKey<KAVTCRS>(setKey);
    if (!set || set->isError())
        return rows;
    // An absent field reads as an empty text; a row is complete when the set has all three.
    const bool complete = set->fieldsIndexWithName("market") >= 0 && set->fieldsIndexWithName("~market") >= 0
        && set->fieldsIndexWithName("secuid") >= 0;
    for (int32_t i = 0; i < set->rowsAffected(); ++i) {
        set->moveToIndex(i);
        rows.push_back({ set->toStringWithFieldName("market").value_or(""), set->toStringWithFieldName("~market").value_or(""),
            set->toStringWithFieldName("secuid").value_or(""), set->toStringWithFieldName("fundid").value_or(""),
            set->toStringWithFieldName("seat_no").value_or(""), set->toStringWithFieldName("main_flag").value_or(""), complete,
            set->toStringWithFieldName("fund_risklevel_name").value_or("") });
    }
    // Others read the stored set from its first record.
    set->fetchFirst();
    return rows;
}

std::optional<KAVRZRQAccountRow> creditAccountForMarket(const std::string& market)
{
    for (auto& row : creditAccountRows()) {
        if (row.market == market)
            return row;
    }
    return std::nullopt;
}

std::optional<std::string> fundAccountOf(const std::vector<KAVRZRQAccountRow>& rows, const std::string& secuid, bool bySuffix)
{
    for (auto& row : rows) {
        // An empty "secuid" must be passed over in the suffix form, since every text ends with the
        // empty one. "market=0&secuid=A1" matches a row whose "secuid" is "A1".
        if (bySuffix ? !row.secuid.empty() && secuid.ends_with(row.secuid) : row.secuid == secuid)
            return row.fundid;
    }
    return std::nullopt;
}
