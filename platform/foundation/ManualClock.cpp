#include "platform/foundation/ManualClock.h"

#include "platform/foundation/NSRunLoop.h"

#include <algorithm>

std::shared_ptr<ManualClock> ManualClock::install(double start)
{
    auto clock = std::make_shared<ManualClock>(start);
    Clock::setCurrent(clock);
    return clock;
}

void ManualClock::advance(double seconds)
{
    double target = now() + std::max(0.0, seconds);
    if (&Clock::current() != this) {
        // Timers follow the process clock; a clock that is not installed has none to fire.
        setNow(target);
        return;
    }
    NSRunLoop& loop = NSRunLoop::main();
    loop.runUntilIdle();
    // Step from one due date to the next so that each timer sees the time it was due at.
    while (auto next = loop.nextTimerDate()) {
        if (*next > target)
            break;
        setNow(std::max(now(), *next));
        loop.runUntilIdle();
    }
    setNow(target);
    loop.runUntilIdle();
}
