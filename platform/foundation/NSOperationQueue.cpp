#include "platform/foundation/NSOperationQueue.h"

#include <algorithm>

NSOperationQueue::NSOperationQueue(size_t maxConcurrentOperationCount)
    : m_maxThreads(std::max<size_t>(1, maxConcurrentOperationCount))
{
    // Results are posted to the main loop: make sure it outlives this queue's workers.
    NSRunLoop::main();
}

NSOperationQueue::~NSOperationQueue()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_jobs);
    }
    m_workAvailable.notify_all();
    for (auto& t : m_threads)
        t.join();
}

NSOperationQueue& NSOperationQueue::background()
{
    static NSOperationQueue queue(4);
    return queue;
}

void NSOperationQueue::resetForTesting()
{
    background().cancelAllOperations();
    background().waitUntilAllOperationsAreFinished();
}

void NSOperationQueue::addOperationWithBlock(std::function<void()> job)
{
    if (!job)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
        // A new thread only when every existing one is busy.
        if (m_idleThreads < m_jobs.size() && m_threads.size() < m_maxThreads)
            m_threads.emplace_back([this] { workerLoop(); });
    }
    m_workAvailable.notify_one();
}

void NSOperationQueue::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleThreads;
        m_workAvailable.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        --m_idleThreads;
        if (m_jobs.empty())
            return; // stopping
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        lock.unlock();
        job();
        job = nullptr; // release the job's captures before reporting idle
        lock.lock();
        --m_running;
        if (m_running == 0 && m_jobs.empty())
            m_idle.notify_all();
        // A job may end without a result to post; one waiting on the main loop for it still hears of it.
        lock.unlock();
        NSRunLoop::main().wakeUp();
        lock.lock();
    }
}

void NSOperationQueue::cancelAllOperations()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_jobs);
    }
    m_idle.notify_all();
}

void NSOperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_running == 0 && m_jobs.empty(); });
}

size_t NSOperationQueue::operationCount() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size() + m_running;
}
