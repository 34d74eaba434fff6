#pragma once
// The threads that serve the simulator's connections. Each connection holds a thread while it is open, so up
// to `limit` connections are served at once and any more wait their turn, as with the HTTP layer's own
// pool; but a thread is made only when a connection finds every thread busy, and then kept for the next
// ones. A test opens a connection or two at a time, and the threads it never used cost more than its own
// work did (each thread made and ended is dear under the sanitizers).
#include <httplib.h>

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/foundation/NSOperationQueue.h"

class SimWorkerPool : public httplib::TaskQueue {
public:
    explicit SimWorkerPool(size_t limit);

    void enqueue(std::function<void()> job) override;
    // Serves the connections already taken, then ends every thread.
    void shutdown() override;

private:
    std::unique_ptr<NSOperationQueue> m_queue;
};
