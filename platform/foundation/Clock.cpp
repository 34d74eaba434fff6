/*
 * Keeps one process-wide clock in a function static, made on first use; a reference from current()
 * must not be kept across setCurrent(), which drops this holder's ownership.
 */
#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>

namespace {
std::shared_ptr<Clock>& currentClock()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}

Clock& Clock::current() { return *currentClock(); }

void Clock::setCurrent(std::shared_ptr<Clock> clock)
{
    // Null puts a system clock back.
    currentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
