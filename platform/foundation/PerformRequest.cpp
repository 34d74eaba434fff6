#include "platform/foundation/PerformRequest.h"

#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"

#include <algorithm>
#include <vector>

namespace {
struct Pending {
    std::weak_ptr<const void> owner;
    std::string selector;
    std::shared_ptr<NSTimer> timer;
};

std::vector<Pending>& pending()
{
    // The pending calls hold timers: the loop is created first so that it is destroyed after them.
    NSRunLoop::main();
    static std::vector<Pending> list;
    return list;
}

// Owner identity survives the owner's death and does not depend on the pointer type it was given as.
bool sameTarget(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

void prune()
{
    auto& list = pending();
    std::erase_if(list, [](const Pending& p) { return !p.timer->isValid(); });
}

void cancelPendingWhere(const std::function<bool(const Pending&)>& match)
{
    // Collect first: invalidating releases callbacks, which may in turn cancel or perform.
    std::vector<std::shared_ptr<NSTimer>> doomed;
    for (auto& p : pending())
        if (match(p))
            doomed.push_back(p.timer);
    for (auto& timer : doomed)
        timer->invalidate();
    prune();
}
}

void PerformRequest::performAfterDelay(const std::weak_ptr<const void>& owner, double delay,
    std::function<void()> action, std::string selector)
{
    prune();
    auto timer = NSTimer::scheduledTimerWithTimeInterval(delay, owner,
        [action = std::move(action)](NSTimer&) { action(); }, false);
    pending().push_back({ owner, std::move(selector), std::move(timer) });
}

void PerformRequest::cancelPreviousPerformRequestsWithTarget(const std::weak_ptr<const void>& owner)
{
    cancelPendingWhere([&](const Pending& p) { return sameTarget(p.owner, owner); });
}

void PerformRequest::cancelPreviousPerformRequestsWithTarget(const std::weak_ptr<const void>& owner,
    std::string_view selector)
{
    cancelPendingWhere([&](const Pending& p) { return sameTarget(p.owner, owner) && p.selector == selector; });
}

size_t PerformRequest::pendingCount()
{
    prune();
    return pending().size();
}
