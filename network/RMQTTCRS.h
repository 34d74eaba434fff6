#pragma once
// A decoded record set of a reply (columns of RMQTTCRSField, fixed-size records, an info text) read
// through a cursor and typed getters whose numbers are RMQTFloat. The shared store is TCRSRecordStore.
#include "network/RMQTFloat.h"
#include "network/RMQTTCRSField.h"
#include "network/TCRSRecordStore.h"
#include "platform/foundation/Bytes.h"

#include <memory>
#include <vector>

class RMQTTCRS : public TCRSRecordStore<RMQTTCRSField> {
public:
    RMQTTCRS() = default;
    // A set over these columns and records with the cursor at 0.
    RMQTTCRS(std::vector<FieldPtr> fields, std::vector<ValueArray> records, std::string info);
    explicit RMQTTCRS(RecordSetDecoder::Set&& set) : TCRSRecordStore(std::move(set)) { }

    // Every set of a reply body in order; empty when none could be decoded.
    static std::vector<std::shared_ptr<RMQTTCRS>> buildMuTableRMQTTCRSWithData(const Bytes& body);
    static std::vector<std::shared_ptr<RMQTTCRS>> buildMuTableRMQTTCRSWithData(const uint8_t* bytes, size_t size);
    // Decodes the set at `data`; `reLen` shrinks by the bytes consumed. Nothing when no set starts there.
    static std::shared_ptr<RMQTTCRS> importData(const uint8_t* data, size_t& reLen);

    // The 64-bit cell value as a wire integer; the number 0 with no current record.
    std::optional<RMQTFloat> toRMQTFloatAtIndex(int64_t index) const;
    // As toRMQTFloatAtIndex, but reading the value as a signed 32-bit integer.
    std::optional<RMQTFloat> toRMQTFloatWithFieldName(std::string_view name) const;

    // Exchanges two records; 2 when either index is off the records. The cursor stays.
    int swapRecord(int64_t index, int64_t toIndex);

    // Appends the other set's records; 1 when the info texts or field counts differ.
    int insertTCRS(const std::shared_ptr<RMQTTCRS>& other);
    // A new set over the same columns holding the records of the range, clamped to those that exist.
    std::shared_ptr<RMQTTCRS> subTCRSWithRange(uint64_t location, uint64_t length) const;
};
