/*
 * Callers put jobs on a waiting list under one mutex, and a single writer thread takes them from
 * the front, writes with the mutex released and then runs the completion callbacks. One condition
 * variable announces each change of state to both the writer and those draining. Lookups check the
 * waiting jobs and the one being written, so a file's contents stay visible until its write has
 * finished.
 */
#include "platform/foundation/FileWriteQueue.h"

#include "platform/foundation/NSRunLoop.h"

#include <algorithm>

FileWriteQueue::FileWriteQueue(WriteFunction write)
    : m_write(std::move(write))
{
    // Failures are told on the main loop: it must outlive this queue when both are function statics.
    NSRunLoop::main();
    // Started last, when the function and the state that run() uses are ready.
    m_thread = std::thread([this] { run(); });
}

FileWriteQueue::~FileWriteQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // A held queue would otherwise never empty, and the join below would wait forever.
        m_held = false;
    }
    m_changed.notify_all();
    m_thread.join();
}

std::shared_ptr<FileWriteQueue::Job> FileWriteQueue::makeJob(std::string path, Bytes contents, unsigned mode)
{
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    job->contents = std::move(contents);
    job->mode = mode;
    return job;
}

void FileWriteQueue::write(std::string path, Bytes contents, unsigned mode, FailureHandler failed)
{
    auto job = makeJob(std::move(path), std::move(contents), mode);
    if (failed) {
        // Callbacks run on the writer thread, so this one only posts the handler to the main loop.
        job->finished.push_back([failed = std::move(failed)](bool written) {
            if (!written)
                NSRunLoop::main().post(failed);
        });
    }
    enqueue(std::move(job));
}

// If a newer write of the same file replaces this one while it waits, the result is that of the
// newer write. Calling it on the writer thread would deadlock, since that thread would be waiting
// for itself.
bool FileWriteQueue::writeAndWait(std::string path, Bytes contents, unsigned mode)
{
    struct Outcome {
        std::mutex mutex;
        std::condition_variable landed;
        std::optional<bool> written;
    };
    // Shared with the callback, so the mutex and condition variable outlive whichever side
    // finishes first.
    auto outcome = std::make_shared<Outcome>();
    auto job = makeJob(std::move(path), std::move(contents), mode);
    job->finished.push_back([outcome](bool written) {
        std::lock_guard lock(outcome->mutex);
        outcome->written = written;
        outcome->landed.notify_all();
    });
    enqueue(std::move(job));
    std::unique_lock lock(outcome->mutex);
    // Testing the stored result also covers a write that ended before the wait began.
    outcome->landed.wait(lock, [&] { return outcome->written.has_value(); });
    return *outcome->written;
}

void FileWriteQueue::enqueue(std::shared_ptr<Job> job)
{
    {
        std::lock_guard lock(m_mutex);
        // Each enqueue removes the earlier waiting job for its path, so at most one can match. The
        // job already being written is not in this list and runs to its end.
        auto same = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const auto& waiting) { return waiting->path == job->path; });
        if (same != m_waiting.end()) {
            // Those who asked for the older contents hear when the file holds the newer ones.
            auto older = std::move((*same)->finished);
            // Older callbacks go in front, so they are told in the order they were asked for.
            job->finished.insert(job->finished.begin(), older.begin(), older.end());
            m_waiting.erase(same);
        }
        m_waiting.push_back(std::move(job));
    }
    m_changed.notify_all();
}

const FileWriteQueue::Job* FileWriteQueue::newestJobFor(const std::string& path) const
{
    // Waiting jobs come first because they were asked for after the one under way.
    for (auto it = m_waiting.rbegin(); it != m_waiting.rend(); ++it)
        if ((*it)->path == path)
            return it->get();
    if (m_current && m_current->path == path)
        return m_current.get();
    return nullptr;
}

std::optional<Bytes> FileWriteQueue::pendingContents(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    if (auto* job = newestJobFor(path))
        return job->contents;
    return std::nullopt;
}

bool FileWriteQueue::hasPendingContents(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    return newestJobFor(path) != nullptr;
}

bool FileWriteQueue::hasPendingWrite(const std::string& pathOrFolder) const
{
    auto beneath = [&](const std::string& path) {
        // The character after the prefix must end a path component: "/a/b" covers "/a/b/c" but not
        // "/a/bc".
        return path.compare(0, pathOrFolder.size(), pathOrFolder) == 0
            && (path.size() == pathOrFolder.size() || path[pathOrFolder.size()] == '/' || pathOrFolder.ends_with('/'));
    };
    std::lock_guard lock(m_mutex);
    return (m_current && beneath(m_current->path))
        || std::any_of(m_waiting.begin(), m_waiting.end(), [&](const auto& job) { return beneath(job->path); });
}

void FileWriteQueue::drain()
{
    std::unique_lock lock(m_mutex);
    // Writes added during the wait are waited for too. With the queue held and jobs waiting, this
    // does not return.
    m_changed.wait(lock, [&] { return m_waiting.empty() && !m_current; });
}

size_t FileWriteQueue::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting.size() + (m_current ? 1 : 0);
}

void FileWriteQueue::setHeldForTesting(bool held)
{
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
    }
    m_changed.notify_all();
}

void FileWriteQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Stopping alone does not end the thread: it leaves only once nothing is waiting.
        m_changed.wait(lock, [&] { return (!m_held && !m_waiting.empty()) || (m_stopping && m_waiting.empty()); });
        if (m_waiting.empty())
            return;
        // Moved from the list to m_current under one lock, so readers never find the job in
        // neither place.
        m_current = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Released so that callers can queue and look up while the disk is busy. Only this thread
        // changes m_current, so it can be read here without the lock.
        lock.unlock();
        const bool written = m_write(m_current->path, m_current->contents, m_current->mode);
        lock.lock();
        // Told before the write stops counting as pending, so a drain's end sees its completion posted;
        // a failed write no longer shows to readers once it is told.
        auto job = std::move(m_current);
        // These run with m_mutex held, so a callback that calls back into the queue would
        // deadlock.
        for (auto& finished : job->finished)
            finished(written);
        lock.unlock();
        m_changed.notify_all();
        lock.lock();
    }
}
