#pragma once
// The record sets of one reply body, decoded once. The channel decodes a trade reply to see whether the
// server ended the trade session, then hands the same sets to the screen while the screen reads the reply:
// the screen's first decoding of exactly that body (the same bytes in memory) takes them instead of
// decoding again. Main thread only.
#include "network/RecordSetDecoder.h"
#include "platform/foundation/Bytes.h"

#include <optional>
#include <vector>

class DecodedReply {
public:
    // The sets of the bytes back to back, up to the first that does not decode.
    static std::vector<RecordSetDecoder::Set> decodeAll(const uint8_t* bytes, size_t size);
    // Whether the bytes are record sets back to back up to their last byte; a body kept on disk that was
    // cut short or overwritten is not.
    static bool decodesWhole(const uint8_t* bytes, size_t size);

    // While alive, the first decoding of `body` takes `sets`. `body` must outlive it.
    class HandOn {
    public:
        HandOn(const Bytes& body, std::vector<RecordSetDecoder::Set> sets);
        ~HandOn();
        HandOn(const HandOn&) = delete;
        HandOn& operator=(const HandOn&) = delete;

    private:
        const uint8_t* m_bytes;
        size_t m_size;
        std::optional<std::vector<RecordSetDecoder::Set>> m_sets;
        HandOn* m_outer;
        friend class DecodedReply;
    };

    // The sets handed on for exactly these bytes, once; nothing for any other bytes.
    static std::optional<std::vector<RecordSetDecoder::Set>> take(const uint8_t* bytes, size_t size);
};
