#pragma once
// One request as the simulated broker server understood it: the raw body, its clear part, the data
// that travelled encrypted, and the parameters a handler reads (clear ones first, then the decrypted
// ones). Also what the server answered, for the request log.
#include "sim/SimParameters.h"

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A server function: main number ("tc_mfuncno") and sub-number ("tc_sfuncno").
struct SimFunction {
    // Spelled out so SimFunction(500, 1) compiles with clang 14 too, which lacks parenthesised aggregates.
    constexpr SimFunction() = default;
    constexpr SimFunction(int main, int sub) : mainFunction(main), subFunction(sub) {}

    int mainFunction { 0 };
    int subFunction { 0 };
    auto operator<=>(const SimFunction&) const = default;
};

struct SimRequest {
    // Why a body could not be taken as a complete request.
    enum class Problem {
        None,
        NoFunction,      // function numbers missing or not decimal
        UnknownSession,  // encrypted, but the session is not known, so there is no key
        Undecryptable,   // "TC_REQDATA" is not Base64 of an envelope under the session's key
        LengthMismatch,  // "TC_REQLENGTH" differs from the decrypted data's length
    };

    std::string rawBody;
    // The body without its "TC_REQDATA" pair (the whole body when the request is plain).
    std::string clearPart;
    // The text that travelled in "TC_REQDATA", when it decrypted.
    std::optional<std::string> decryptedData;
    SimParameters clearParameters;
    SimParameters parameters;

    SimFunction function;
    bool encrypted { false };          // "TC_ENCRYPT=36"
    bool acceptsCompression { false }; // "supportCompress=18", clear or encrypted
    // "TC_SESSION" without its braces; nullopt when the body has none.
    std::optional<std::string> session;
    Problem problem { Problem::None };

    // Filled in by the server.
    double receivedAt { 0 };           // Clock::current() when the request arrived
    std::string userAgent;
    int httpStatus { 0 };              // 0 when the connection was dropped
    bool reusedConnection { false };   // came on a connection that had carried an earlier request
    std::optional<std::string> replyEtag;

    // The request's own "index" value (0 when absent or not a number).
    int index() const;

    // Reads a body. `keyForSession` gives the session key of a session text, nullopt when unknown.
    using KeyLookup = std::function<std::optional<std::string>(const std::string& session)>;
    static SimRequest decode(std::string_view body, const KeyLookup& keyForSession);
};
