/*
 * Splits a reply body into its record sets and passes already decoded sets to a later reader. The
 * decoding loops depend on the decoder lowering `remaining`, from which the next offset is
 * computed. Live HandOn objects form a per-thread stack linked through m_outer, which take
 * searches from the innermost outwards.
 */
#include "network/DecodedReply.h"

#include <utility>

namespace {

DecodedReply::HandOn*& currentHandOn()
{
    static thread_local DecodedReply::HandOn* current = nullptr;
    return current;
}

} // namespace

std::vector<RecordSetDecoder::Set> DecodedReply::decodeAll(const uint8_t* bytes, size_t size)
{
    std::vector<RecordSetDecoder::Set> sets;
    size_t remaining = size;
    while (remaining != 0) {
        auto set = RecordSetDecoder::decode(bytes + (size - remaining), remaining);
        if (!set)
            break;
        sets.push_back(std::move(*set));
    }
    return sets;
}

bool DecodedReply::decodesWhole(const uint8_t* bytes, size_t size)
{
    size_t remaining = size;
    while (remaining != 0) {
        if (!RecordSetDecoder::decode(bytes + (size - remaining), remaining))
            return false;
    }
    return size != 0;
}

DecodedReply::HandOn::HandOn(const Bytes& body, std::vector<RecordSetDecoder::Set> sets)
    : m_bytes(body.data())
    , m_size(body.size())
    , m_sets(std::move(sets))
    , m_outer(currentHandOn())
{
    currentHandOn() = this;
}

DecodedReply::HandOn::~HandOn()
{
    // Correct only when objects die in reverse order of creation, as nested locals do.
    currentHandOn() = m_outer;
}

std::optional<std::vector<RecordSetDecoder::Set>> DecodedReply::take(const uint8_t* bytes, size_t size)
{
    for (HandOn* handOn = currentHandOn(); handOn; handOn = handOn->m_outer) {
        if (handOn->m_bytes == bytes && handOn->m_size == size && handOn->m_sets) {
            auto sets = std::move(handOn->m_sets);
            // A moved-from optional still counts as filled; the reset makes a second take miss.
            handOn->m_sets.reset();
            return sets;
        }
    }
    return std::nullopt;
}
