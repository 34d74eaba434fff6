/*
 * Drives timers, delayed calls, posted tasks and autoreleased references through the main run
 * loop. Most tests install a manual clock, so timers come due only when advance moves it, while
 * the timeout of runUntil is real time. Callbacks write to a log, a counter or a flag, and the
 * test compares it after the clock or the loop has been turned. The loop and the current clock are
 * shared by the whole process, so each test has to leave them reset.
 */
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/PerformRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {
// Puts each test on a manual clock with an empty loop. At the end the loop is reset before the
// clock is dropped, so no timer that captured the fixture is left to fire.
class RunLoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::resetForTesting();
        clock = ManualClock::install();
        start = clock->now();
    }
    void TearDown() override
    {
        NSRunLoop::resetForTesting();
        Clock::setCurrent(nullptr);
    }
    // Records "name@seconds-since-start" for each fire.
    NSTimer::Callback record(std::string name)
    {
        // The seconds are cut to a whole number, so a fire at 1.1 s is logged as @1.
        return [this, name](NSTimer&) { log.push_back(name + "@" + std::to_string(int(clock->now() - start))); };
    }

    std::shared_ptr<ManualClock> clock;
    double start { 0 };
    std::vector<std::string> log;
};
}

TEST_F(RunLoopTest, TimersFireInDateOrderEachAtItsOwnTime)
{
    NSTimer::scheduledTimerWithTimeInterval(1800, record("trade"), false);
    NSTimer::scheduledTimerWithTimeInterval(5, record("refresh"), true);
    NSTimer::scheduledTimerWithTimeInterval(2, record("start"), false);
    // Due at 5 like refresh but scheduled after it, so it goes second.
    NSTimer::scheduledTimerWithTimeInterval(5, record("sameDateLater"), false);
    clock->advance(12);
    EXPECT_EQ(log, (std::vector<std::string> { "start@2", "refresh@5", "sameDateLater@5", "refresh@10" }));
    log.clear();
    clock->advance(1800);
    // From 12 the clock goes to 1812: (1810 - 15) / 5 + 1 = 360 refreshes and one trade. Until the
    // trade, refresh@t sits at (t - 15) / 5, so 1795 is at 356.
    ASSERT_EQ(log.size(), 361u); // refresh every 5 s from 15 to 1810, plus the trade timer
    // At the same date, the timer scheduled earlier goes first: trade was set before this refresh was re-armed.
    EXPECT_EQ(log[356], "refresh@1795");
    EXPECT_EQ(log[357], "trade@1800");
    EXPECT_EQ(log[358], "refresh@1800");
    EXPECT_EQ(log[360], "refresh@1810");
}

TEST_F(RunLoopTest, InvalidateStopsTimersAlsoFromInsideACallback)
{
    int ticks = 0;
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(1, [&](NSTimer& t) {
        if (++ticks == 3)
            t.invalidate();
    }, true);
    auto cancelled = NSTimer::scheduledTimerWithTimeInterval(2, record("cancelled"), false);
    auto oneShot = NSTimer::scheduledTimerWithTimeInterval(1, record("oneShot"), false);
    cancelled->invalidate();
    clock->advance(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(repeating->isValid());
    EXPECT_FALSE(oneShot->isValid()); // one-shot timers invalidate themselves after firing
    EXPECT_EQ(log, (std::vector<std::string> { "oneShot@1" }));
    EXPECT_EQ(NSRunLoop::main().timerCount(), 0u);
}

TEST_F(RunLoopTest, TimerScheduledByAFiringTimerFiresInTheSameAdvance)
{
    NSTimer::scheduledTimerWithTimeInterval(1, [&](NSTimer&) {
        log.push_back("outer");
        // Due at 1.1, so it fires after asap, which is scheduled later but due at 1.0; both lie
        // within the 1.5 being advanced.
        NSTimer::scheduledTimerWithTimeInterval(0.1, record("inner"), false);
        NSTimer::scheduledTimerWithTimeInterval(0, record("asap"), false);
    }, false);
    clock->advance(1.5);
    EXPECT_EQ(log, (std::vector<std::string> { "outer", "asap@1", "inner@1" }));
}

TEST_F(RunLoopTest, FireNowKeepsARepeatingScheduleAndSetFireDateMovesIt)
{
    auto timer = NSTimer::scheduledTimerWithTimeInterval(10, record("tick"), true);
    // Firing by hand at 0 does not move the date at 10.
    timer->fire();
    clock->advance(10);
    EXPECT_EQ(log, (std::vector<std::string> { "tick@0", "tick@10" }));
    timer->setFireDate(clock->now() + 3);
    clock->advance(3);
    EXPECT_EQ(log.back(), "tick@13");
    // The moved date becomes the new base: 13 + 10 = 23, not the old 20.
    EXPECT_DOUBLE_EQ(timer->fireDate(), start + 23);
    auto oneShot = NSTimer::scheduledTimerWithTimeInterval(100, record("once"), false);
    oneShot->fire();
    EXPECT_FALSE(oneShot->isValid());
    clock->advance(200);
    EXPECT_EQ(std::count(log.begin(), log.end(), "once@13"), 1);
}

TEST_F(RunLoopTest, OwnerBoundTimerStopsWithItsOwner)
{
    auto owner = std::make_shared<int>(0);
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, owner, record("tick"), true);
    clock->advance(2);
    // The timer does not keep its owner alive. After the ticks at 1 and 2 the owner is gone, so
    // the one due at 3 does nothing and the timer ends up invalid.
    owner.reset();
    clock->advance(5);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, DelayedCallsNeverFireAfterTheirOwnerIsGoneOrCancelled)
{
    auto kept = std::make_shared<std::string>("kept");
    auto dropped = std::make_shared<std::string>("dropped");
    auto cancelled = std::make_shared<std::string>("cancelled");
    auto partly = std::make_shared<std::string>("partly");
    // The callback takes a copy of the name and not the owner: a captured shared pointer would
    // keep the object alive, and resetting dropped would then release nothing.
    for (auto& owner : { kept, dropped, cancelled })
        PerformRequest::performAfterDelay(owner, 0.5, [this, name = *owner] { log.push_back(name); });
    PerformRequest::performAfterDelay(partly, 2, [this] { log.push_back("partly.refresh"); }, "refresh");
    PerformRequest::performAfterDelay(partly, 2, [this] { log.push_back("partly.toast"); }, "toast");
    dropped.reset();
    PerformRequest::cancelPreviousPerformRequestsWithTarget(cancelled);
    // The name narrows the cancel to one request; toast stays pending for the same target.
    PerformRequest::cancelPreviousPerformRequestsWithTarget(partly, "refresh");
    clock->advance(0.4);
    EXPECT_TRUE(log.empty());
    clock->advance(2);
    EXPECT_EQ(log, (std::vector<std::string> { "kept", "partly.toast" }));
    EXPECT_EQ(PerformRequest::pendingCount(), 0u);
}

TEST_F(RunLoopTest, PostedTasksRunInOrderFromAnyThread)
{
    std::vector<int> seen;
    std::thread worker([&] {
        // Only the main thread touches seen, since the tasks run there, so it needs no lock.
        for (int i = 0; i < 100; ++i)
            NSRunLoop::main().post([&seen, i] { seen.push_back(i); });
    });
    EXPECT_TRUE(NSRunLoop::main().runUntil([&] { return seen.size() == 100; }, 5));
    worker.join();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(seen[i], i);
}

// Another thread's change with no task to run still ends the main loop's wait, whether the wake-up comes before
// the wait begins or during it; the wait is far longer than the test's time limit, so only the wake-up ends it.
TEST_F(RunLoopTest, AWakeUpEndsAWaitWithoutATask)
{
    constexpr double kLongerThanAnyTest = 3600;
    NSRunLoop::main().wakeUp();
    EXPECT_FALSE(NSRunLoop::main().runOnce(kLongerThanAnyTest));  // woken, nothing ran

    std::atomic<bool> done { false };
    std::thread worker([&] {
        // Set before the wake-up: the other way round the loop could wake, find done still false
        // and wait again for up to an hour.
        done = true;
        NSRunLoop::main().wakeUp();
    });
    EXPECT_TRUE(NSRunLoop::main().runUntil([&] { return done.load(); }, kLongerThanAnyTest));
    worker.join();
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsRealTimeoutAndManualTimersWaitForTheClock)
{
    bool fired = false;
    NSTimer::scheduledTimerWithTimeInterval(0.01, [&](NSTimer&) { fired = true; }, false);
    // The manual clock stands still while 0.05 real seconds pass, so the timer does not come due
    // here.
    EXPECT_FALSE(NSRunLoop::main().runUntil([&] { return fired; }, 0.05));
    clock->advance(0.01);
    EXPECT_TRUE(fired);
}

TEST(RunLoopSystemClock, RunSleepsUntilTheNextTimerAndStopEndsIt)
{
    // No fixture here, so this test runs on real time and resets the loop itself.
    NSRunLoop::resetForTesting();
    int ticks = 0;
    NSTimer::scheduledTimerWithTimeInterval(0.01, [&](NSTimer& t) {
        if (++ticks == 3) {
            t.invalidate();
            NSRunLoop::main().stop();
        }
    }, true);
    NSRunLoop::main().run();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(NSRunLoop::main().runOnce(0.01));
    NSRunLoop::resetForTesting();
}

TEST_F(RunLoopTest, ResetReleasesCapturesThatStopTimersAndPostAgain)
{
    // A screen-like object that stops its timer and posts a task when it is released.
    struct Screen {
        std::shared_ptr<NSTimer> timer;
        // Runs while the loop is being reset, so the reset must bear timers being invalidated and
        // tasks being posted in the middle of it.
        ~Screen()
        {
            if (timer)
                timer->invalidate();
            NSRunLoop::main().post([] { });
        }
    };
    auto screen = std::make_shared<Screen>();
    screen->timer = NSTimer::scheduledTimerWithTimeInterval(1, [screen](NSTimer&) { }, true);
    std::weak_ptr<Screen> watch = screen;
    screen.reset(); // the timer's callback is now the only owner: a cycle through the run loop
    EXPECT_FALSE(watch.expired());
    NSRunLoop::resetForTesting();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(NSRunLoop::main().timerCount(), 0u);
}

TEST_F(RunLoopTest, WhatATaskOrTimerLetsGoOfLivesUntilItHasReturnedAndNoLonger)
{
    // Handed over outside any pool, a reference goes at once.
    std::weak_ptr<int> loose;
    {
        auto object = std::make_shared<int>(1);
        loose = object;
        // Moved in, so no local pointer keeps the object alive.
        NSAutoreleasePool::autorelease(std::move(object));
    }
    EXPECT_TRUE(loose.expired());

    // Inside a task or a timer's call, it goes when the call has returned; a pool opened inside the call
    // releases only what was handed over while it was open.
    std::weak_ptr<int> fromTask, fromTimer, inner;
    bool aliveThrough = false;
    NSRunLoop::main().post([&] {
        auto object = std::make_shared<int>(2);
        fromTask = object;
        NSAutoreleasePool::autorelease(std::move(object));
        {
            // Closed at the end of this block, which releases the 3 while the 2 waits for the end
            // of the task.
            NSAutoreleasePool nested;
            auto other = std::make_shared<int>(3);
            inner = other;
            NSAutoreleasePool::autorelease(std::move(other));
        }
        aliveThrough = !fromTask.expired() && inner.expired();
    });
    NSTimer::scheduledTimerWithTimeInterval(1, [&](NSTimer&) {
        auto object = std::make_shared<int>(4);
        fromTimer = object;
        NSAutoreleasePool::autorelease(std::move(object));
        log.push_back(fromTimer.expired() ? "gone inside" : "alive inside");
    }, false);
    // Runs the posted task but not the timer, because the clock has not moved.
    NSRunLoop::main().runUntilIdle();
    EXPECT_TRUE(aliveThrough);
    EXPECT_TRUE(fromTask.expired());
    clock->advance(1);
    EXPECT_EQ(log, std::vector<std::string> { "alive inside" });
    EXPECT_TRUE(fromTimer.expired());
    EXPECT_EQ(NSAutoreleasePool::pendingCount(), 0u);
}
