#pragma once
// A pool of worker threads for the few background jobs (server probe, downloads, indexing).
// Jobs must not touch screens; a job that has a result for the app hands it to the main loop
// (addOperation with a completion). Destroying the queue drops jobs not yet started and waits
// for the running ones. Each job's end wakes the main loop, so a wait there for the queue to empty ends at once.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/NSRunLoop.h"

class NSOperationQueue {
public:
    explicit NSOperationQueue(size_t maxConcurrentOperationCount = 4);
    ~NSOperationQueue();
    NSOperationQueue(const NSOperationQueue&) = delete;
    NSOperationQueue& operator=(const NSOperationQueue&) = delete;

    // The shared queue for detached background work.
    static NSOperationQueue& background();
    // Drops the shared queue's waiting jobs and waits for its running ones.
    static void resetForTesting();

    void addOperationWithBlock(std::function<void()> job);
    // Runs `job` on a worker, then `done` with its result on the main loop.
    template<typename T>
    void addOperation(std::function<T()> job, std::function<void(T)> done)
    {
        addOperationWithBlock([job = std::move(job), done = std::move(done)]() mutable {
            auto result = std::make_shared<T>(job());
            NSRunLoop::main().post([done = std::move(done), result]() { done(std::move(*result)); });
        });
    }
    // Drops the jobs that have not started; running ones finish.
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    // Jobs waiting or running.
    size_t operationCount() const;

private:
    void workerLoop();

    size_t m_maxThreads { 4 };
    mutable std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    size_t m_running { 0 };
    size_t m_idleThreads { 0 };
    bool m_stopping { false };
    std::vector<std::thread> m_threads;
};
