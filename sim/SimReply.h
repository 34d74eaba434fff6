#pragma once
// What a handler answers: record sets (or raw body bytes) and the status that goes first in the
// "Etag" header. The server compresses and encrypts the body as the request asked.
#include "platform/foundation/Bytes.h"
#include "sim/RecordSetWriter.h"

#include <optional>
#include <string>
#include <vector>

struct SimReply {
    std::vector<RecordSetWriter> sets;
    // Sent instead of the sets when present.
    std::optional<Bytes> rawBody;
    // "0" success, "100" session expired, anything else a failed request.
    std::string status { "0" };

    SimReply() = default;
    explicit SimReply(std::vector<RecordSetWriter> recordSets) : sets(std::move(recordSets)) { }

    // The server's report of a failed request: one set "error" whose first column holds the message.
    static SimReply error(const std::string& message);
    static RecordSetWriter errorSet(const std::string& message);
    // The same set with the column "err_info" beside the message, as the information functions answer.
    static RecordSetWriter errorSet(const std::string& message, const std::string& errInfo);

    Bytes body() const { return rawBody ? *rawBody : RecordSetWriter::body(sets); }
};
