#pragma once
// Delayed calls bound to an owner: the call runs on the main loop after the delay unless the owner
// is gone by then or its requests were cancelled. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class PerformRequest {
public:
    // Runs `action` after `delay` seconds on the main loop while `owner` still exists.
    // `selector` names the call so that it can be cancelled on its own.
    static void performAfterDelay(const std::weak_ptr<const void>& owner, double delay, std::function<void()> action,
        std::string selector = {});
    // Cancels every pending call of the owner.
    static void cancelPreviousPerformRequestsWithTarget(const std::weak_ptr<const void>& owner);
    // Cancels the owner's pending calls of one selector.
    static void cancelPreviousPerformRequestsWithTarget(const std::weak_ptr<const void>& owner,
        std::string_view selector);
    // Number of calls still waiting (all owners).
    static size_t pendingCount();
};
