/*
 * Turns reply bytes into record sets and hands out their cells as text or KAVFloat. Columns,
 * records and the cursor live in the base store, so the getters depend on where the cursor stands,
 * while decoding and range copies create new sets.
 */
#include "network/KAVTCRS.h"

#include "platform/foundation/TextEncoding.h"

KAVTCRS::KAVTCRS(std::vector<FieldPtr> fields, std::vector<ValueArray> records, std::string info)
    : TCRSRecordStore(std::move(fields), std::move(records), std::move(info))
{
}

std::vector<std::shared_ptr<KAVTCRS>> KAVTCRS::buildMuTableTCRSWithData(const Bytes& body)
{
    return buildMuTableTCRSWithData(body.data(), body.size());
}

std::vector<std::shared_ptr<KAVTCRS>> KAVTCRS::buildMuTableTCRSWithData(const uint8_t* bytes, size_t size)
{
    return splitBody<KAVTCRS>(bytes, size);
}

std::shared_ptr<KAVTCRS> KAVTCRS::importData(const uint8_t* data, size_t& reLen)
{
    // The decoder adjusts reLen itself, and its result is moved into the new set rather than
    // copied.
    auto set = RecordSetDecoder::decode(data, reLen);
    if (!set)
        return nullptr;
    return std::make_shared<KAVTCRS>(std::move(*set));
}

std::optional<std::string> KAVTCRS::toStringWithFieldName(std::string_view name) const
{
    auto text = TCRSRecordStore::toStringWithFieldName(name);
    auto field = fieldDescWithName(name);
    // The name alone is not enough: only a column of type 9 or 101 is reformatted, and anything
    // else goes back as the store gave it.
    if (!text || name != "entrust_time" || !field || (field->fieldType != 9 && field->fieldType != 101))
        return text;
    // Trade times come as hmmss or hhmmss.
    std::u16string units = utf8ToUtf16(*text);
    // The right colon goes in first, so the left offset still counts unshifted digits: "93005"
    // becomes "930:05", then "9:30:05".
    if (units.size() == 5) {
        units.insert(3, 1, u':');
        units.insert(1, 1, u':');
    } else if (units.size() == 6) {
        // Same order with a two-digit hour: "093005" becomes "0930:05", then "09:30:05".
        units.insert(4, 1, u':');
        units.insert(2, 1, u':');
    } else {
        return text;
    }
    return utf16ToUtf8(units);
}

std::optional<KAVFloat> KAVTCRS::toKAVFloatAtIndex(int64_t index) const
{
    auto wire = wireIntegerAtIndex(index, false);
    return wire ? KAVFloat::KAVFloatWithLong(*wire) : std::nullopt;
}

std::optional<KAVFloat> KAVTCRS::toKAVFloatWithFieldName(std::string_view name) const
{
    int64_t index = fieldsIndexWithName(name);
    auto wire = wireIntegerAtIndex(index, true);
    return wire ? KAVFloat::KAVFloatWithLong(*wire) : std::nullopt;
}

int KAVTCRS::insertTCRS(const std::shared_ptr<KAVTCRS>& other)
{
    // A null set reports 1, the same code as a set that does not match.
    return other ? appendRecordsOf(*other) : 1;
}

std::shared_ptr<KAVTCRS> KAVTCRS::subTCRSWithRange(uint64_t location, uint64_t length) const
{
    return std::make_shared<KAVTCRS>(m_fields, recordsInRange(location, length), m_info);
}
