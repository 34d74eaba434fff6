#pragma once
// The simulated holdings, kept on the device in the preference store under "RMQTMyHoldStoreKey", newest
// first. A record is six texts: code, market id, name, cost, quantity and the date added ("yyyyMMdd").
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

class RMQTMyHoldStore {
public:
    static constexpr const char* kKey = "RMQTMyHoldStoreKey";
    // Calendar year, not the week-based one, so a holding added on 29 December is "today" that day.
    static constexpr const char* kDateFormat = "yyyyMMdd";

    static std::optional<ValueArray> readMyHold();
    // Stores and writes the store at once; false, with the write-failure notice, when it was not written.
    static bool writeMyHold(const ValueArray& holdings);
    // Text `index` of a record; empty when the record is shorter or no array.
    static std::string textOf(const Value& record, size_t index);
    // Today's date in the records' form.
    static std::string today();
};
