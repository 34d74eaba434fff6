#include "sim/SimWorkerPool.h"

SimWorkerPool::SimWorkerPool(size_t limit)
    : m_queue(std::make_unique<NSOperationQueue>(limit))
{
}

void SimWorkerPool::enqueue(std::function<void()> job)
{
    if (m_queue)
        m_queue->addOperationWithBlock(std::move(job));
}

void SimWorkerPool::shutdown()
{
    if (!m_queue)
        return;
    // A connection's job closes its socket: none is dropped.
    m_queue->waitUntilAllOperationsAreFinished();
    m_queue.reset();
}
