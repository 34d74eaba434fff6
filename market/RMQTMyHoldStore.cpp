/*
 * Keeps the whole holdings list as one array in the standard user defaults. Adding or changing a
 * record means reading the array, editing it and handing the full list back to be written.
 */
#include "market/RMQTMyHoldStore.h"

#include "network/SharedFunctions.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSUserDefaults.h"

std::optional<ValueArray> RMQTMyHoldStore::readMyHold()
{
    return NSUserDefaults::standardUserDefaults().arrayForKey(kKey);
}

bool RMQTMyHoldStore::writeMyHold(const ValueArray& holdings)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (defaults.setObject(Value(holdings), kKey))
        return true;
    showWriteFailureOnce("偏好设置文件", defaults.filePath());
    return false;
}

std::string RMQTMyHoldStore::today()
{
    return NSDateFormatter(kDateFormat).stringFromDate(NSDate::date());
}

// The size check precedes the access, so index 6 of a six-text record gives an empty string.
std::string RMQTMyHoldStore::textOf(const Value& record, size_t index)
{
    auto items = record.arrayValue();
    return items && index < items->size() ? items->at(index).toString() : std::string();
}
