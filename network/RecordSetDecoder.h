#pragma once
// Decodes one record set of a reply body into plain columns, records and info text, for KAVTCRS and
// RMQTTCRS alike. Reads no byte outside the set's body, rows block, names block and pool, whatever the input.
#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RecordSetDecoder {
public:
    struct Field {
        int64_t type { 0 };
        uint64_t length { 0 };
        uint64_t offset { 0 };
        std::string name; // empty when the names block gave none
        std::string desc;
    };

    struct Set {
        std::vector<Field> fields;
        std::vector<ValueArray> records;
        std::string info;
    };

    // Decodes the set that starts at `data`; `remaining` (the bytes left from there) shrinks by the bytes
    // consumed. Nothing when no set starts there (too short, or a descriptor table that does not fit).
    static std::optional<Set> decode(const uint8_t* data, size_t& remaining);

    // Byte width of a cell of the type code; 0 for codes that carry no cell.
    static int getDataTypeLength(int64_t type);
    // Little-endian UTF-16 text up to the first zero unit; "" for a length of 0 or an odd length.
    static std::string stringFromUTF16Buffer(const uint8_t* bytes, size_t byteLength);
    // Single-byte text, one character per byte (ISO 8859-1).
    static std::string stringFromSingleByteBuffer(const uint8_t* bytes, size_t byteLength);

    // Whether a type code holds a number (integers, floats and fixed-point wire integers).
    static bool isNumberType(int64_t type);

    // Takes the rows of a set that is going, emptied, for the next decodes on this thread to fill: a
    // refresh replaces a set of the same shape, so its rows' room serves again instead of being
    // allocated anew for every row. Bounded; `records` is left empty.
    static void recycleRecords(std::vector<ValueArray>& records);
};
