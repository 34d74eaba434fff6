#include "platform/foundation/NSTimer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSRunLoop.h"

#include <algorithm>
#include <cmath>

namespace {
// As on the platform, a zero or negative interval means "as soon as possible", never a tight loop.
constexpr double minimumInterval = 0.0001;
}

NSTimer::NSTimer(double interval, Callback callback, bool repeats)
    : m_callback(std::move(callback))
    , m_interval(std::max(interval, minimumInterval))
    , m_fireDate(Clock::current().now() + m_interval)
    , m_repeats(repeats)
{
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, Callback callback, bool repeats)
{
    return std::make_shared<NSTimer>(interval, std::move(callback), repeats);
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, Callback callback, bool repeats)
{
    auto timer = timerWithTimeInterval(interval, std::move(callback), repeats);
    NSRunLoop::main().addTimer(timer);
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, std::weak_ptr<const void> owner,
    Callback callback, bool repeats)
{
    auto timer = timerWithTimeInterval(interval, std::move(callback), repeats);
    timer->m_owner = std::move(owner);
    timer->m_hasOwner = true;
    NSRunLoop::main().addTimer(timer);
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerInCommonModes(double interval, std::weak_ptr<const void> owner,
    Callback callback, bool repeats)
{
    auto timer = timerWithTimeInterval(interval, std::move(callback), repeats);
    timer->m_owner = std::move(owner);
    timer->m_hasOwner = true;
    NSRunLoop::main().addTimer(timer, NSRunLoopCommonModes);
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerInCommonModes(double interval, Callback callback, bool repeats)
{
    auto timer = timerWithTimeInterval(interval, std::move(callback), repeats);
    NSRunLoop::main().addTimer(timer, NSRunLoopCommonModes);
    return timer;
}

bool NSTimer::ownerGone() const
{
    return m_hasOwner && m_owner.expired();
}

void NSTimer::runCallback()
{
    auto self = weak_from_this().lock();
    // Hold the owner for the length of the call so it cannot vanish mid-callback; what the callback lets
    // go of (its screen popped, its view removed) lives until it has returned.
    NSAutoreleasePool pool;
    auto owner = m_owner.lock();
    m_firing = true;
    if (m_callback)
        m_callback(*this);
    m_firing = false;
    if (!m_valid)
        m_callback = nullptr;
}

void NSTimer::fire()
{
    if (!m_valid || m_firing)
        return;
    if (ownerGone()) {
        invalidate();
        return;
    }
    runCallback();
    if (!m_repeats)
        invalidate();
}

bool NSTimer::fireFromRunLoop(double now)
{
    if (!m_valid)
        return false;
    if (ownerGone()) {
        invalidate();
        return false;
    }
    if (m_repeats) {
        // Keep the period: the next date follows the one just reached, skipping periods missed while
        // the loop was busy (the real clock can jump; the manual clock steps to each date exactly).
        double next = m_fireDate + m_interval;
        if (next <= now)
            next = m_fireDate + m_interval * (std::floor((now - m_fireDate) / m_interval) + 1);
        m_fireDate = next;
    }
    runCallback();
    if (!m_repeats) {
        invalidate();
        return false;
    }
    // Still valid and not rescheduled by the callback itself: back on the loop at the next date.
    return m_valid && !m_scheduleId;
}

void NSTimer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    auto self = weak_from_this().lock();
    NSRunLoop::main().removeTimer(*this);
    // Release what the callback holds now rather than when the last handle goes; a callback that
    // invalidates its own timer is released once it returns.
    if (!m_firing)
        m_callback = nullptr;
}

void NSTimer::setFireDate(double date)
{
    if (!m_valid) {
        m_fireDate = date;
        return;
    }
    bool scheduled = m_scheduleId != 0;
    auto self = weak_from_this().lock();
    if (scheduled)
        NSRunLoop::main().removeTimer(*this);
    m_fireDate = date;
    if (scheduled && self)
        NSRunLoop::main().schedule(self);
}
