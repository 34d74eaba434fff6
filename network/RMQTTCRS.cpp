/*
 * Turns the bytes of a reply into record sets and lets callers read, reorder, join and slice them.
 * RecordSetDecoder does the decoding and the TCRSRecordStore base holds the columns and records,
 * while the code here wraps the results in shared pointers and passes wire integers on to
 * RMQTFloat.
 */
#include "network/RMQTTCRS.h"

#include <utility>

RMQTTCRS::RMQTTCRS(std::vector<FieldPtr> fields, std::vector<ValueArray> records, std::string info)
    : TCRSRecordStore(std::move(fields), std::move(records), std::move(info))
{
}

std::vector<std::shared_ptr<RMQTTCRS>> RMQTTCRS::buildMuTableRMQTTCRSWithData(const Bytes& body)
{
    return buildMuTableRMQTTCRSWithData(body.data(), body.size());
}

std::vector<std::shared_ptr<RMQTTCRS>> RMQTTCRS::buildMuTableRMQTTCRSWithData(const uint8_t* bytes, size_t size)
{
    return splitBody<RMQTTCRS>(bytes, size);
}

std::shared_ptr<RMQTTCRS> RMQTTCRS::importData(const uint8_t* data, size_t& reLen)
{
    // decode writes reLen only on success, so after a null result it still holds the old count.
    auto set = RecordSetDecoder::decode(data, reLen);
    if (!set)
        return nullptr;
    return std::make_shared<RMQTTCRS>(std::move(*set));
}

std::optional<RMQTFloat> RMQTTCRS::toRMQTFloatAtIndex(int64_t index) const
{
    auto wire = wireIntegerAtIndex(index, false);
    return wire ? RMQTFloat::RMQTFloatWithLong(*wire) : std::nullopt;
}

std::optional<RMQTFloat> RMQTTCRS::toRMQTFloatWithFieldName(std::string_view name) const
{
    int64_t index = fieldsIndexWithName(name);
    auto wire = wireIntegerAtIndex(index, true);
    return wire ? RMQTFloat::RMQTFloatWithLong(*wire) : std::nullopt;
}

int RMQTTCRS::swapRecord(int64_t index, int64_t toIndex)
{
    // Both indexes are checked before the casts below, where a negative one would become a huge
    // offset.
    if (index < 0 || index >= rowsAffected() || toIndex < 0 || toIndex >= rowsAffected())
        return 2;
    std::swap(m_records[static_cast<size_t>(index)], m_records[static_cast<size_t>(toIndex)]);
    return 0;
}

int RMQTTCRS::insertTCRS(const std::shared_ptr<RMQTTCRS>& other)
{
    // A null set answers 1, the same code as a mismatch.
    return other ? appendRecordsOf(*other) : 1;
}

std::shared_ptr<RMQTTCRS> RMQTTCRS::subTCRSWithRange(uint64_t location, uint64_t length) const
{
    return std::make_shared<RMQTTCRS>(m_fields, recordsInRange(location, length), m_info);
}
