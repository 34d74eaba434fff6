#pragma once
// One column of a KAVTCRS record set: name, description, type code and the cell's place in a row.
#include <cstdint>
#include <memory>
#include <string>

class TCRSField {
public:
    // A new column with offset and length 0, for KAVTCRS::insertField.
    static std::shared_ptr<TCRSField> TCRSFieldWithName(std::string name, std::string desc, int64_t type);

    std::string fieldName; // empty when the reply gave none
    std::string fieldDesc; // the text after "|"; empty when none
    int64_t fieldType { 0 };
    uint64_t _dataOff { 0 };
    uint64_t _dataLength { 0 };
};
