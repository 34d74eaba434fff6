#pragma once
// A decoded record set of a reply (columns of TCRSField, fixed-size records, an info text) read through
// a cursor and typed getters whose numbers are KAVFloat. The shared store is TCRSRecordStore.
#include "network/KAVFloat.h"
#include "network/TCRSField.h"
#include "network/TCRSRecordStore.h"
#include "platform/foundation/Bytes.h"

#include <memory>
#include <vector>

class KAVTCRS : public TCRSRecordStore<TCRSField> {
public:
    KAVTCRS() = default;
    // A set over these columns and records with the cursor at 0.
    KAVTCRS(std::vector<FieldPtr> fields, std::vector<ValueArray> records, std::string info);
    explicit KAVTCRS(RecordSetDecoder::Set&& set) : TCRSRecordStore(std::move(set)) { }

    // Every set of a reply body in order; empty when none could be decoded.
    static std::vector<std::shared_ptr<KAVTCRS>> buildMuTableTCRSWithData(const Bytes& body);
    static std::vector<std::shared_ptr<KAVTCRS>> buildMuTableTCRSWithData(const uint8_t* bytes, size_t size);
    // Decodes the set at `data`; `reLen` shrinks by the bytes consumed. Nothing when no set starts there.
    static std::shared_ptr<KAVTCRS> importData(const uint8_t* data, size_t& reLen);

    // As the store's, except that the column "entrust_time" comes back as a time ("93005" -> "9:30:05").
    std::optional<std::string> toStringWithFieldName(std::string_view name) const;
    // The 64-bit cell value as a wire integer; the number 0 with no current record.
    std::optional<KAVFloat> toKAVFloatAtIndex(int64_t index) const;
    // As toKAVFloatAtIndex, but reading the value as a signed 32-bit integer.
    std::optional<KAVFloat> toKAVFloatWithFieldName(std::string_view name) const;

    // Appends the other set's records; 1 when the info texts or field counts differ.
    int insertTCRS(const std::shared_ptr<KAVTCRS>& other);
    // A new set over the same columns holding the records of the range, clamped to those that exist.
    std::shared_ptr<KAVTCRS> subTCRSWithRange(uint64_t location, uint64_t length) const;
};
