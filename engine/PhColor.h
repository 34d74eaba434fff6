#pragma once
// Colour helpers over the engine's 0x00BBGGRR colours, and the point-in-rectangle test.
#include "engine/PhTypes.h"

#include <cstdint>

// red | green << 8 | blue << 16 | top << 24, each part cut to 8 bits.
uint32_t makeColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t top);
// Complement of the low 24 bits; the top byte becomes 0.
uint32_t invertColor(uint32_t color);
// Colour number `step` (1-based) of a ramp of `steps` colours from `from` to `to`.
uint32_t blendColor(uint32_t from, uint32_t to, int step, int steps);
// Inside or on the edges; a reversed rectangle is tested between the same edges.
bool phPtInRect(const T_phRect& rect, const T_phPoint& point);
