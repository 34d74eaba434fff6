#pragma once
// What a scroll bar calls on the grid it belongs to: one scroll command per press, by scroll code
// (0/1 a line back/forward, 2/3 a page, 4/5 take the position from the thumb, 6/7 start/end).
#include <cstdint>

class IScrollBarCallback {
public:
    virtual void OnHScroll(int32_t code) = 0;
    virtual void OnVScroll(int32_t code) = 0;
    virtual ~IScrollBarCallback() = default;
};
