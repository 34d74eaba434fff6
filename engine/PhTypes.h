#pragma once
// The engine's plain value types: rectangles and points in view points, sizes, cell addresses and
// merged-cell spans. Colours are 32-bit 0x00BBGGRR values; 0xff000000 means "unset, take the default".
#include <cstdint>

struct T_phRect {
    float left { 0 };
    float top { 0 };
    float right { 0 };
    float bottom { 0 };
    bool operator==(const T_phRect&) const = default;
};

struct T_phPoint {
    int32_t x { 0 };
    int32_t y { 0 };
    bool operator==(const T_phPoint&) const = default;
};

struct T_phSize {
    int32_t cx { 0 };
    int32_t cy { 0 };
    bool operator==(const T_phSize&) const = default;
};

// A cell address in a grid; -1 marks no cell.
struct CCellID {
    int32_t row { -1 };
    int32_t col { -1 };
    bool operator==(const CCellID&) const = default;
};

// How many further rows and columns a merged cell covers beyond its own; {0, 0} = not merged.
struct CCellCombin {
    int32_t rows { 0 };
    int32_t cols { 0 };
    bool operator==(const CCellCombin&) const = default;
};

constexpr uint32_t kColorUnset = 0xff000000u;
