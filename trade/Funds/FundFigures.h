#pragma once
// How the fund market screens read and write the numbers of the information server's fund sets: fields
// sent as text, read in single precision, shown through stringWithFormat.
#include "network/RMQTTCRS.h"
#include "platform/foundation/StringFormat.h"

#include <cstdlib>
#include <string>

// The field's text of the current record read as a number (0 when it reads as none).
inline float fundFigure(const RMQTTCRS& set, const char* field)
{
    return std::strtof(set.toStringWithFieldName(field).value_or("").c_str(), nullptr);
}

// The date part of a "yyyy-MM-dd HH:mm:ss" field: its first ten bytes.
inline std::string firstTenOf(std::string text)
{
    if (text.size() > 10)
        text.resize(10);
    return text;
}
