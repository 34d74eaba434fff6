#pragma once
// One bank of the customer's transfer bank list (500/20): the bank, the passwords a movement needs and the
// fund account tied to it. The fund-account transfer reuses the record for fund accounts (code = fund
// account, name = bank name, bankFlag = main account). The list is read by field position: 0 code, 1 name,
// 2 currency, 3 kind (1 bank to securities, 2 securities to bank, 4 balance query), 4 fund-password flag,
// 5 bank-password flag, 6 fund account.
#include <cstdint>
#include <string>
#include <vector>

class KAVTCRS;

class KAVBank {
public:
    std::string name;
    std::string code;
    bool bankFlag { false };
    bool funkFlag { false };
    // 0 人民币, 1 港元, 2 美元.
    int64_t currentcy { 0 };
    std::string fundAccound;

    // The list's records of one kind, in answer order. The fund account is field 6 (empty when the set
    // has none), or the field named "fund_account" when byName is set.
    static std::vector<KAVBank> banksOfKind(KAVTCRS& list, int64_t kind, bool fundAccountByName = false);
};
