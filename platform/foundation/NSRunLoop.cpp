#include "platform/foundation/NSRunLoop.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSTimer.h"

#include <algorithm>
#include <chrono>
#include <vector>

NSRunLoop& NSRunLoop::main()
{
    static NSRunLoop loop;
    return loop;
}

void NSRunLoop::resetForTesting()
{
    main().clear();
}

NSRunLoop::~NSRunLoop()
{
    // At exit, timers' and tasks' captures may still reach the loop (an owner invalidating its timer).
    clear();
}

void NSRunLoop::clear()
{
    std::deque<Task> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_tasks);
        m_stopRequested = false;
        m_wakeRequested = false;
    }
    m_trackingDepth = 0;
    auto timers = std::move(m_timers);
    m_timers.clear();
    // Invalidated as by invalidate(): callbacks are released, breaking owner <-> timer cycles.
    std::vector<NSTimer::Callback> callbacks;
    for (auto& [key, timer] : timers) {
        timer->m_scheduleId = 0;
        timer->m_valid = false;
        if (!timer->m_firing) {
            callbacks.push_back(std::move(timer->m_callback));
            timer->m_callback = nullptr;
        }
    }
    // Tasks, callbacks and timers are destroyed here, outside the lock: their captures may post again.
}

void NSRunLoop::post(Task task)
{
    if (!task)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer>& timer, std::string_view mode)
{
    if (!timer || !timer->m_valid)
        return;
    if (mode == NSRunLoopCommonModes)
        timer->m_modes |= NSTimer::kDefaultMode | NSTimer::kTrackingMode;
    else if (mode == UITrackingRunLoopMode)
        timer->m_modes |= NSTimer::kTrackingMode;
    else
        timer->m_modes |= NSTimer::kDefaultMode;
    // Added for one more mode: it stays where it is on the loop.
    if (!timer->m_scheduleId)
        schedule(timer);
}

void NSRunLoop::schedule(const std::shared_ptr<NSTimer>& timer)
{
    if (timer->m_scheduleId)
        removeTimer(*timer);
    timer->m_scheduleId = m_nextScheduleId++;
    m_timers.emplace(TimerKey { timer->m_fireDate, timer->m_scheduleId }, timer);
}

void NSRunLoop::endTracking()
{
    if (m_trackingDepth > 0)
        --m_trackingDepth;
    // The timers that waited fire on the next turn; a sleeping host wakes for them.
    if (m_trackingDepth == 0)
        m_wake.notify_all();
}

void NSRunLoop::removeTimer(NSTimer& timer)
{
    if (!timer.m_scheduleId)
        return;
    // Keep the timer alive until the erase is done: the map may hold its last reference.
    auto it = m_timers.find(TimerKey { timer.m_fireDate, timer.m_scheduleId });
    timer.m_scheduleId = 0;
    if (it != m_timers.end()) {
        auto keep = std::move(it->second);
        m_timers.erase(it);
    }
}

std::optional<double> NSRunLoop::nextTimerDate() const
{
    unsigned mode = m_trackingDepth > 0 ? NSTimer::kTrackingMode : NSTimer::kDefaultMode;
    for (auto& [key, timer] : m_timers) {
        if (timer->m_modes & mode)
            return key.first;
    }
    return std::nullopt;
}

size_t NSRunLoop::runPostedTasks()
{
    // Only the tasks queued now: a task that posts another leaves it for the next round.
    std::deque<Task> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_tasks);
    }
    size_t count = 0;
    while (!batch.empty()) {
        // What the task lets go of lives until it has returned.
        NSAutoreleasePool pool;
        Task task = std::move(batch.front());
        batch.pop_front();
        task();
        ++count;
    }
    return count;
}

size_t NSRunLoop::fireDueTimers()
{
    size_t count = 0;
    double now = Clock::current().now();
    for (;;) {
        // The earliest due timer of the current mode (a callback may change the mode or the timers).
        unsigned mode = m_trackingDepth > 0 ? NSTimer::kTrackingMode : NSTimer::kDefaultMode;
        auto it = m_timers.begin();
        while (it != m_timers.end() && it->first.first <= now && !(it->second->m_modes & mode))
            ++it;
        if (it == m_timers.end() || it->first.first > now)
            break;
        NSAutoreleasePool pool;
        std::shared_ptr<NSTimer> timer = std::move(it->second);
        m_timers.erase(it);
        timer->m_scheduleId = 0;
        if (timer->fireFromRunLoop(now))
            schedule(timer);
        ++count;
    }
    return count;
}

size_t NSRunLoop::runUntilIdle()
{
    size_t total = 0;
    for (;;) {
        size_t ran = runPostedTasks();
        ran += fireDueTimers();
        if (!ran)
            return total;
        total += ran;
    }
}

std::optional<double> NSRunLoop::secondsUntilNextTimer() const
{
    auto next = nextTimerDate();
    if (!next || dynamic_cast<const ManualClock*>(&Clock::current()))
        return std::nullopt;
    return std::max(0.0, *next - Clock::current().now());
}

void NSRunLoop::waitForTask(double seconds, bool wakeOnStop)
{
    if (seconds <= 0)
        return;
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds),
        [&] { return !m_tasks.empty() || m_wakeRequested || (wakeOnStop && m_stopRequested); });
    m_wakeRequested = false;
}

bool NSRunLoop::runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds)
{
    using Steady = std::chrono::steady_clock;
    auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
        std::chrono::duration<double>(std::max(0.0, realTimeoutSeconds)));
    for (;;) {
        runUntilIdle();
        if (predicate())
            return true;
        double remaining = std::chrono::duration<double>(deadline - Steady::now()).count();
        if (remaining <= 0)
            return false;
        if (auto untilTimer = secondsUntilNextTimer())
            remaining = std::min(remaining, *untilTimer);
        waitForTask(remaining, false);
    }
}

bool NSRunLoop::runOnce(double maxWaitSeconds)
{
    return turn(maxWaitSeconds, false);
}

bool NSRunLoop::turn(double maxWaitSeconds, bool wakeOnStop)
{
    size_t ran = runUntilIdle();
    if (ran)
        return true;
    double wait = std::max(0.0, maxWaitSeconds);
    if (auto untilTimer = secondsUntilNextTimer())
        wait = std::min(wait, *untilTimer);
    waitForTask(wait, wakeOnStop);
    return runUntilIdle() > 0;
}

void NSRunLoop::run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopRequested) {
                m_stopRequested = false;
                return;
            }
        }
        turn(3600, true);
    }
}

void NSRunLoop::wakeUp()
{
    {
        std::lock_guard lock(m_mutex);
        m_wakeRequested = true;
    }
    m_wake.notify_all();
}

void NSRunLoop::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
}
