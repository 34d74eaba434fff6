#pragma once
// The main loop: everything user-visible runs here, one thing at a time — posted tasks, timers,
// network replies. post() may be called from any thread; everything else belongs to the main thread.
// Timers follow Clock::current(); under a ManualClock they fire only as the clock advances.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

class NSTimer;

// Run-loop modes. A timer fires only while the loop runs in a mode it was added for: the default mode
// is left while a finger drags or a scroll view tracks (the tracking mode), so timers added for the
// default mode wait and fire when it is back; one added for the common modes fires in both.
inline constexpr std::string_view NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
inline constexpr std::string_view UITrackingRunLoopMode = "UITrackingRunLoopMode";
inline constexpr std::string_view NSRunLoopCommonModes = "kCFRunLoopCommonModes";

class NSRunLoop {
public:
    using Task = std::function<void()>;

    static NSRunLoop& main();
    // Drops every posted task and invalidates every timer, so a test starts clean.
    static void resetForTesting();

    // Queues a task to run on the main loop. Thread-safe.
    void post(Task task);
    // Ends a wait of the loop at once without a task, so a waiter looks again at state another thread
    // changed (a background job's end). Thread-safe.
    void wakeUp();

    // Schedules the timer in the default mode, or adds a mode to one already scheduled.
    void addTimer(const std::shared_ptr<NSTimer>& timer, std::string_view mode = NSDefaultRunLoopMode);
    // The tracking mode while any tracking is under way, else the default mode.
    std::string_view currentMode() const { return m_trackingDepth > 0 ? UITrackingRunLoopMode : NSDefaultRunLoopMode; }
    // Tracking under way (a scroll view dragged or coasting) and over; they nest.
    void beginTracking() { ++m_trackingDepth; }
    void endTracking();
    // Fire date of the earliest scheduled timer that may fire in the current mode.
    std::optional<double> nextTimerDate() const;
    // Real seconds a host may sleep before the next timer is due; nullopt when no timer will fall due
    // by itself (none scheduled, or the clock is manual).
    std::optional<double> secondsUntilNextTimer() const;
    size_t timerCount() const { return m_timers.size(); }

    // Runs posted tasks and due timers until nothing more is ready now; answers how many ran.
    size_t runUntilIdle();
    // Runs until the predicate holds, waiting in real time for posted work (HTTP replies, worker results)
    // for at most the given seconds. Answers whether the predicate holds.
    bool runUntil(const std::function<bool()>& predicate, double realTimeoutSeconds = 10);
    // One turn for a host: waits at most the given seconds for work, then runs what is ready.
    // Answers whether anything ran.
    bool runOnce(double maxWaitSeconds);
    // The app's loop: sleeps until the next timer or posted task, until stop().
    void run();
    // Makes run() return. Thread-safe.
    void stop();

private:
    friend class NSTimer;
    NSRunLoop() = default;
    ~NSRunLoop();
    // Drops tasks and invalidates timers; what they hold is released after the loop is consistent.
    void clear();

    // Puts a timer on the loop under its fire date, keeping its modes.
    void schedule(const std::shared_ptr<NSTimer>& timer);
    void removeTimer(NSTimer& timer);
    size_t runPostedTasks();
    size_t fireDueTimers();
    // Waits for a posted task (or a stop request, when asked) for at most the given seconds.
    void waitForTask(double seconds, bool wakeOnStop);
    bool turn(double maxWaitSeconds, bool wakeOnStop);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    bool m_stopRequested { false };
    bool m_wakeRequested { false };

    // Main-thread state. Timers are ordered by fire date, then by the order they were scheduled.
    using TimerKey = std::pair<double, uint64_t>;
    std::map<TimerKey, std::shared_ptr<NSTimer>> m_timers;
    uint64_t m_nextScheduleId { 1 };
    int m_trackingDepth { 0 };
};
