#include "sim/SimReply.h"

RecordSetWriter SimReply::errorSet(const std::string& message)
{
    RecordSetWriter set("error");
    set.addColumn(101, "msg").addRecord({ Value(message) });
    return set;
}

SimReply SimReply::error(const std::string& message) { return SimReply({ errorSet(message) }); }
