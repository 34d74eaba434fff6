/*
 * Builds the one-row "error" record set that reports a failure, with or without a detail column.
 */
#include "sim/SimReply.h"

RecordSetWriter SimReply::errorSet(const std::string& message)
{
    RecordSetWriter set("error");
    set.addColumn(101, "msg").addRecord({ Value(message) });
    return set;
}

RecordSetWriter SimReply::errorSet(const std::string& message, const std::string& errInfo)
{
    RecordSetWriter set("error");
    set.addColumn(101, "msg").addColumn(101, "err_info").addRecord({ Value(message), Value(errInfo) });
    return set;
}

// The status keeps its default "0", so only the set reveals the failure.
SimReply SimReply::error(const std::string& message) { return SimReply({ errorSet(message) }); }
