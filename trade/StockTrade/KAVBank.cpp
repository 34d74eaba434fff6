/*
 * Filters a bank list answer down to the records of one kind and copies them into KAVBank values,
 * moving the set's own cursor as it reads.
 */
#include "trade/StockTrade/KAVBank.h"

#include "network/KAVTCRS.h"

#include <cstdlib>

namespace {

// An absent or non-numeric field counts as 0, which makes a flag false.
int64_t number(const KAVTCRS& list, int64_t field)
{
    return std::atoll(list.toStringAtIndex(field).value_or("").c_str());
}

}

std::vector<KAVBank> KAVBank::banksOfKind(KAVTCRS& list, int64_t kind, bool fundAccountByName)
{
    std::vector<KAVBank> banks;
    // Fields 0 to 5 are read by position below, so a narrower set yields no banks.
    if (list.fieldCount() < 6)
        return banks;
    for (bool more = list.fetchFirst(); more; more = list.fetchNext()) {
        if (list.toStringAtIndex(3).value_or("") != std::to_string(kind))
            continue;
        KAVBank bank;
        bank.code = list.toStringAtIndex(0).value_or("");
        bank.name = list.toStringAtIndex(1).value_or("");
        bank.currentcy = number(list, 2);
        bank.funkFlag = number(list, 4) > 0;
        bank.bankFlag = number(list, 5) > 0;
        if (fundAccountByName)
            bank.fundAccound = list.toStringWithFieldName("fund_account").value_or("");
        else if (list.fieldCount() > 6)
            bank.fundAccound = list.toStringAtIndex(6).value_or("");
        banks.push_back(std::move(bank));
    }
    // Leaves the caller's set on its first record again.
    list.fetchFirst();
    return banks;
}
