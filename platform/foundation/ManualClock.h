#pragma once
// A clock that moves only when told: tests install it so that long timers fire in microseconds.
// advance() fires every timer of the main run loop that falls due on the way, each at its own time.
#include "platform/foundation/Clock.h"

#include <atomic>
#include <memory>

class ManualClock : public Clock {
public:
    // Monday 2026-01-05 09:30:00 in Shanghai: a trading morning, so market-hours logic has something to do.
    static constexpr double defaultStart = 1767576600.0;

    explicit ManualClock(double start = defaultStart) : m_now(start) { }

    // Makes a manual clock the process clock and returns it.
    static std::shared_ptr<ManualClock> install(double start = defaultStart);

    double now() const override { return m_now.load(); }
    // Moves time forward, firing due timers (and the tasks they post) in time order on the way.
    void advance(double seconds);
    // Sets the time without firing anything (for setting up a scene).
    void setNow(double seconds) { m_now.store(seconds); }

private:
    std::atomic<double> m_now;
};
