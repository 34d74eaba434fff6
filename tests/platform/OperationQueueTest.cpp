/*
 * Checks where jobs and their result handlers run, that a finished job wakes the main loop, and
 * that a cancel spares a job already running. Jobs run on worker threads, while result handlers
 * wait until the main loop is turned and then run on that thread. State shared with workers is
 * therefore atomic or guarded by a mutex, and results can stay a plain vector.
 */
#include "platform/foundation/NSOperationQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>

TEST(OperationQueue, ResultsComeBackOnTheMainLoop)
{
    NSRunLoop::resetForTesting();
    NSOperationQueue queue(3);
    auto mainThread = std::this_thread::get_id();
    std::vector<int> results;
    std::atomic<int> offMain { 0 };
    for (int i = 1; i <= 6; ++i)
        queue.addOperation<int>(
            [&, i] {
                offMain += std::this_thread::get_id() != mainThread;
                return i * i;
            },
            [&](int square) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                results.push_back(square);
            });
    // No handler runs until the loop turns here, so the wait itself is what fills results.
    NSRunLoop::main().runUntil([&] { return results.size() == 6; }, 5);
    // Workers may finish in any order, so the squares are sorted before they are compared.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector { 1, 4, 9, 16, 25, 36 }));
    EXPECT_EQ(offMain, 6);
    NSRunLoop::resetForTesting();
}

// A job that posts nothing still wakes the main loop when it ends, so a wait there for the queue to empty sees it
// at once: each turn below would wait far longer than the test's time limit without the wake-up.
TEST(OperationQueue, AJobsEndWakesTheMainLoop)
{
    constexpr double kLongerThanAnyTest = 3600;
    NSRunLoop::resetForTesting();
    NSOperationQueue queue(2);
    std::atomic<int> ran { 0 };
    for (int i = 0; i < 3; ++i)
        queue.addOperationWithBlock([&] { ++ran; });
    while (queue.operationCount() > 0)
        NSRunLoop::main().runOnce(kLongerThanAnyTest);
    EXPECT_EQ(ran, 3);
    NSRunLoop::resetForTesting();
}

TEST(OperationQueue, CancelDropsJobsThatHaveNotStarted)
{
    // With a single worker, the first job holds back the five behind it for as long as it blocks.
    NSOperationQueue queue(1);
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false, release = false;
    std::atomic<int> ran { 0 };
    queue.addOperationWithBlock([&] {
        std::unique_lock lock(mutex);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        ++ran;
    });
    for (int i = 0; i < 5; ++i)
        queue.addOperationWithBlock([&] { ++ran; });
    {
        std::unique_lock lock(mutex);
        // Without this wait the cancel could come before the first job starts and drop it too,
        // leaving ran at 0.
        cv.wait(lock, [&] { return started; });
    }
    // The running job counts as well: 1 running and 5 waiting.
    EXPECT_EQ(queue.operationCount(), 6u);
    // Must come before the release; otherwise the worker could move on to waiting jobs and ran
    // could pass 1.
    queue.cancelAllOperations();
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(queue.operationCount(), 0u);
}
