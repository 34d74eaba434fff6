#pragma once
// Turning the main loop until a condition holds, when the condition may be changed by another thread that
// gives the loop no word of it (a request reaching or leaving the simulator).
#include "platform/foundation/NSRunLoop.h"

#include <algorithm>
#include <chrono>
#include <functional>

// Turns the main loop until the condition holds, at most the real seconds given; answers whether it holds.
// Replies and posted work wake the loop, so the wait sees them at once; the slice only bounds how long a
// change no task announces goes unseen, and is no step the wait normally takes.
inline bool runMainLoopUntil(const std::function<bool()>& condition, double realSeconds)
{
    constexpr double kUnannouncedChangeSeconds = 0.1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    do {
        double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (NSRunLoop::main().runUntil(condition, std::clamp(left, 0.0, kUnannouncedChangeSeconds)))
            return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}
