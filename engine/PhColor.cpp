/*
 * Packs, inverts and blends colours held as four bytes in one 32-bit number, and tests points
 * against rectangles; the functions keep no state.
 */
#include "engine/PhColor.h"

#include <algorithm>

uint32_t makeColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t top)
{
    return (red & 0xff) | (green & 0xff) << 8 | (blue & 0xff) << 16 | (top & 0xff) << 24;
}

uint32_t invertColor(uint32_t color)
{
    return ~color & 0x00ffffffu;
}

uint32_t blendColor(uint32_t from, uint32_t to, int step, int steps)
{
    if (steps < 3 || step < 1 || step > steps || step == 1)
        return from;
    if (step == steps)
        return to;
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int a = static_cast<int>(from >> shift & 0xff);
        int b = static_cast<int>(to >> shift & 0xff);
        // The step size is truncated before it is multiplied: 0 to 255 over 11 steps moves by 25,
        // so step 10 gives 225, and step 11 has already returned `to` exactly.
        int part = a + ((b - a) / (steps - 1)) * (step - 1);
        result |= static_cast<uint32_t>(part & 0xff) << shift;
    }
    return result;
}

bool phPtInRect(const T_phRect& rect, const T_phPoint& point)
{
    float x = static_cast<float>(point.x);
    float y = static_cast<float>(point.y);
    return x >= std::min(rect.left, rect.right) && x <= std::max(rect.left, rect.right)
        && y >= std::min(rect.top, rect.bottom) && y <= std::max(rect.top, rect.bottom);
}
