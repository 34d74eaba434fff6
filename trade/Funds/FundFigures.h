#pragma once
// How the fund market screens read and write the numbers of the information server's fund sets: fields
// sent as text, read in single precision, shown through printf formats.
#include "network/RMQTTCRS.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// The field's text of the current record read as a number (0 when it reads as none).
inline float fundFigure(const RMQTTCRS& set, const char* field)
{
    return std::strtof(set.toStringWithFieldName(field).value_or("").c_str(), nullptr);
}

// One number through a printf format ("%.2f", "%.2f%%", "%.1f亿").
inline std::string fundFigureText(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
