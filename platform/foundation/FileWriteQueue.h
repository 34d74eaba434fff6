#pragma once
// One thread that makes the app's synced file writes in the order they were asked for, so the main loop
// never waits for the disk. A write of a file that is still waiting its turn is replaced by the newer one,
// which takes the later place in the order (each file is written whole, so only its newest contents count).
// A write queued or under way is what readers see (pendingContents). Failures are told on the main loop;
// a write that lands wakes nobody.
// Destroying the queue, as the process ends, writes everything still waiting first.
#include "platform/foundation/Bytes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class FileWriteQueue {
public:
    // Makes one write whole (atomic, synced); answers whether the file now holds the contents.
    using WriteFunction = std::function<bool(const std::string& path, const Bytes& contents, unsigned mode)>;
    using FailureHandler = std::function<void()>;

    explicit FileWriteQueue(WriteFunction write);
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    // Queues the write; `failed`, when given, runs on the main loop when the write that was to leave the
    // file as asked (this one, or a newer one of the same file that replaced it) fails.
    void write(std::string path, Bytes contents, unsigned mode, FailureHandler failed = {});
    // Writes in turn, after everything queued before, and waits for the outcome.
    bool writeAndWait(std::string path, Bytes contents, unsigned mode);
    // The contents the file will hold once the writes asked for land; nullopt when none is waiting for it.
    std::optional<Bytes> pendingContents(const std::string& path) const;
    // Whether a write waits or is under way for exactly this file (pendingContents without the copy).
    bool hasPendingContents(const std::string& path) const;
    // Whether a write waits or is under way for the path or for anything beneath it (a folder).
    bool hasPendingWrite(const std::string& pathOrFolder) const;
    // Waits until every write asked for so far has landed or failed.
    void drain();
    // Writes waiting or under way.
    size_t pendingCount() const;
    // Holds the thread before its next write (true) or lets it go on, so a test can queue several writes
    // and see how they are ordered and merged.
    void setHeldForTesting(bool held);

private:
    struct Job {
        std::string path;
        Bytes contents;
        unsigned mode { 0644 };
        // Run on the writer thread with the outcome.
        std::vector<std::function<void(bool)>> finished;
    };

    static std::shared_ptr<Job> makeJob(std::string path, Bytes contents, unsigned mode);
    void enqueue(std::shared_ptr<Job> job);
    // The newest write asked for the path, waiting or under way; null when none. Under m_mutex.
    const Job* newestJobFor(const std::string& path) const;
    void run();

    WriteFunction m_write;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Waiting jobs in write order; m_current is the one being written, off the queue.
    std::deque<std::shared_ptr<Job>> m_waiting;
    std::shared_ptr<Job> m_current;
    bool m_held { false };
    bool m_stopping { false };
    std::thread m_thread;
};
