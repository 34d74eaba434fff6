#pragma once
// A one-shot or repeating timer on the main run loop. The run loop keeps a scheduled timer alive
// until it is invalidated (a one-shot timer invalidates itself after firing). A repeating timer keeps
// its period: each fire date is the previous one plus the interval, not the time the callback ran.
// Main thread only.
#include <functional>
#include <memory>

class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    using Callback = std::function<void(NSTimer&)>;

    // Makes a timer due `interval` seconds from now on the current clock and schedules it.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, Callback callback, bool repeats);
    // The same, bound to an owner: once the owner is gone the timer invalidates itself instead of firing.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, std::weak_ptr<const void> owner,
        Callback callback, bool repeats);
    // Makes a timer without scheduling it (NSRunLoop::addTimer schedules it).
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, Callback callback, bool repeats);
    // An owner-bound timer scheduled for the common modes, so it also fires while a finger drags: what the
    // platform's own animations, transitions and touch handling run on.
    static std::shared_ptr<NSTimer> scheduledTimerInCommonModes(double interval, std::weak_ptr<const void> owner,
        Callback callback, bool repeats);
    static std::shared_ptr<NSTimer> scheduledTimerInCommonModes(double interval, Callback callback, bool repeats);

    // Runs the callback now. A one-shot timer is then invalidated; a repeating one keeps its schedule.
    void fire();
    // Stops the timer for good and takes it off the run loop; safe inside its own callback.
    void invalidate();
    bool isValid() const { return m_valid; }

    double fireDate() const { return m_fireDate; }
    // Moves the next fire to the given date (seconds since 1970 on the current clock).
    void setFireDate(double date);
    double timeInterval() const { return m_interval; }
    bool repeats() const { return m_repeats; }

    NSTimer(double interval, Callback callback, bool repeats);

private:
    friend class NSRunLoop;
    // Called by the run loop when the fire date is reached; answers whether to schedule again.
    bool fireFromRunLoop(double now);
    bool ownerGone() const;
    void runCallback();

    Callback m_callback;
    std::weak_ptr<const void> m_owner;
    bool m_hasOwner { false };
    double m_interval { 0 };
    double m_fireDate { 0 };
    bool m_repeats { false };
    bool m_valid { true };
    bool m_firing { false };
    // The run-loop modes it was added for.
    static constexpr unsigned kDefaultMode = 1, kTrackingMode = 2;
    unsigned m_modes { 0 };
    // The run loop's key while scheduled (0 when not scheduled).
    uint64_t m_scheduleId { 0 };
};
