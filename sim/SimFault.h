#pragma once
// A fault switch of the simulated broker server: what goes wrong, for how many requests, and
// optionally only for one function.
#include "sim/SimRequest.h"

#include <optional>
#include <string>

struct SimFault {
    enum class Kind {
        DropConnection,    // the connection closes before any response
        // A kept-alive connection ends just as the next request on it arrives: that request is logged and
        // gets no response. Requests on fresh connections pass untouched (and leave the switch armed).
        DropKeptAlive,
        Delay,             // the answer waits `delaySeconds` of real time, then goes out normally
        // The answer waits until the test lets it go (BrokerSimulator::releaseHeld), then goes out normally.
        Hold,
        Http500,           // HTTP status 500, no "Etag"
        NoEtag,            // a normal answer without the "Etag" header
        Status,            // the "Etag" status is `status` instead of "0"
        CorruptBody,       // the body's bytes are damaged after compression and encryption
        UndecryptableBody, // marked encrypted ("36") but sealed with another key
        DamagedZlib,       // marked compressed ("18") with a broken zlib stream (then encrypted as asked)
        // The function is not run; the answer is one error set whose message and "err_info" are
        // `errorText` and `errInfo` (either may be empty).
        ErrorSet,
        // The function is not run; the answer holds no record set (a body of one zero column count).
        EmptyReply,
    };

    SimFault() = default;
    SimFault(Kind faultKind, int count = 1, std::optional<SimFunction> only = std::nullopt)
        : kind(faultKind), times(count), function(only) { }
    static SimFault withStatus(std::string text, int count = 1, std::optional<SimFunction> only = std::nullopt)
    {
        SimFault fault(Kind::Status, count, only);
        fault.status = std::move(text);
        return fault;
    }
    static SimFault delayed(double seconds, int count = 1, std::optional<SimFunction> only = std::nullopt)
    {
        SimFault fault(Kind::Delay, count, only);
        fault.delaySeconds = seconds;
        return fault;
    }

    static SimFault held(int count = 1, std::optional<SimFunction> only = std::nullopt)
    {
        return SimFault(Kind::Hold, count, only);
    }

    static SimFault errorSet(std::string text, int count = 1, std::optional<SimFunction> only = std::nullopt,
        std::optional<std::string> errInfo = std::nullopt)
    {
        SimFault fault(Kind::ErrorSet, count, only);
        fault.errInfo = errInfo.value_or(text);
        fault.errorText = std::move(text);
        return fault;
    }

    Kind kind { Kind::DropConnection };
    // Requests it applies to; -1 until cleared.
    int times { 1 };
    // Only requests of this function, when set.
    std::optional<SimFunction> function;
    double delaySeconds { 0 };
    std::string status { "7" };
    std::string errorText;
    std::string errInfo;
};
