/*
 * Holds one process-wide network status and tells observers about changes. setStatus swaps the
 * atomic value on the calling thread and posts notify to the main loop, where the observer list is
 * used. An observer stays registered until its weakly held owner is gone or removeObserver is
 * called.
 */
#include "platform/net/Reachability.h"

#include "platform/foundation/NSRunLoop.h"

#include <algorithm>

Reachability& Reachability::shared()
{
    // Changes are posted to the main loop, which must outlive this. Never destroyed: singletons that
    // observe it (the request channel) may be torn down after it at exit.
    NSRunLoop::main();
    static Reachability* reachability = new Reachability;
    return *reachability;
}

void Reachability::resetForTesting()
{
    auto& r = shared();
    r.m_status.store(ReachableViaWiFi);
    // Moved out first, so what the observers captured is destroyed at the end of the function,
    // when the list is already empty.
    auto dropped = std::move(r.m_observers);
    r.m_observers.clear();
}

void Reachability::setStatus(NetworkStatus status)
{
    NetworkStatus previous = m_status.exchange(status);
    if (previous == status)
        return;
    // The status travels with the post, so two quick changes are reported one after the other, not
    // as the latest twice.
    NSRunLoop::main().post([this, status] { notify(status); });
}

void Reachability::notify(NetworkStatus status)
{
    std::erase_if(m_observers, [](const std::shared_ptr<Entry>& e) { return e->owner.expired(); });
    // Observers may add or remove entries while being called; the copy keeps the loop valid and
    // the running function alive. One added now first hears the next change.
    auto snapshot = m_observers;
    for (auto& entry : snapshot) {
        auto owner = entry->owner.lock();
        if (owner && entry->observer)
            entry->observer(status);
    }
}

uint64_t Reachability::addObserver(const std::weak_ptr<const void>& owner, Observer observer)
{
    auto entry = std::make_shared<Entry>(Entry { m_nextId++, owner, std::move(observer) });
    m_observers.push_back(entry);
    return entry->id;
}

void Reachability::removeObserver(uint64_t id)
{
    for (auto& e : m_observers)
        if (e->id == id)
            e->owner.reset(); // skipped from now on, even by a notification under way
    std::erase_if(m_observers, [](const std::shared_ptr<Entry>& e) { return e->owner.expired(); });
}

std::optional<Reachability::NetworkStatus> Reachability::parseNetworkSwitch(std::string_view argument)
{
    constexpr std::string_view prefix = "--network=";
    if (!argument.starts_with(prefix))
        return std::nullopt;
    auto value = argument.substr(prefix.size());
    if (value == "none")
        return NotReachable;
    if (value == "wifi")
        return ReachableViaWiFi;
    if (value == "cellular")
        return ReachableViaWWAN;
    return std::nullopt;
}

bool Reachability::applyCommandLine(int argc, const char* const argv[])
{
    std::optional<NetworkStatus> chosen;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        // Matches without the equals sign, so a bare "--network" counts as malformed instead of
        // being ignored.
        if (!argument.starts_with("--network"))
            continue;
        auto status = parseNetworkSwitch(argument);
        if (!status)
            return false;
        // Only remembered, so a malformed argument further on leaves the status unchanged.
        chosen = status;
    }
    if (chosen)
        shared().setStatus(*chosen);
    return true;
}
