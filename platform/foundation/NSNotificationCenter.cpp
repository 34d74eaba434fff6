/*
 * Keeps observers in one list, in order of registration, and calls those that match a posted
 * notification before the post returns. Removal both takes an observer off the list and marks it,
 * because a running post walks its own copy of the list and learns of the removal only through the
 * mark on the shared Observer. Owners are held weakly, so registering does not keep them alive.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include "platform/foundation/NSRunLoop.h"

#include <algorithm>

namespace {
// Compares control blocks, not addresses, so it still works once the owner has expired, and
// pointers into parts of one shared object count as the same owner.
bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}
}

NSNotificationCenter& NSNotificationCenter::defaultCenter()
{
    // Handlers may hold objects that stop timers when released: the loop must outlive the centre.
    NSRunLoop::main();
    static NSNotificationCenter center;
    return center;
}

void NSNotificationCenter::resetForTesting()
{
    auto& center = defaultCenter();
    // The handlers are released when `dropped` goes out of scope, after the centre's list is
    // empty, so destructors of their captures may call the centre.
    auto dropped = std::move(center.m_observers);
    center.m_observers.clear();
    for (auto& o : dropped)
        o->removed = true;
}

NSNotificationCenter::ObserverId NSNotificationCenter::addObserver(const std::weak_ptr<const void>& owner,
    std::string name, Handler handler, const void* object)
{
    auto observer = std::make_shared<Observer>();
    // Ids are not reused, even after resetForTesting, so a stale id removes nothing.
    observer->id = m_nextId++;
    observer->owner = owner;
    observer->name = std::move(name);
    // Kept as a bare address for comparison; it is not dereferenced and does not keep the sender
    // alive.
    observer->object = object;
    observer->handler = std::move(handler);
    m_observers.push_back(observer);
    return observer->id;
}

void NSNotificationCenter::removeWhere(const std::function<bool(const Observer&)>& match)
{
    std::vector<std::shared_ptr<Observer>> removed;
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& o) {
        if (!o->removed && !match(*o))
            return false;
        o->removed = true;
        removed.push_back(o);
        return true;
    });
    // The handlers are released after the list is consistent: their captures may touch the centre.
}

void NSNotificationCenter::removeObserver(ObserverId id)
{
    removeWhere([&](const Observer& o) { return o.id == id; });
}

void NSNotificationCenter::removeObserver(const std::weak_ptr<const void>& owner)
{
    removeWhere([&](const Observer& o) { return sameOwner(o.owner, owner); });
}

void NSNotificationCenter::removeObserver(const std::weak_ptr<const void>& owner, std::string_view name)
{
    removeWhere([&](const Observer& o) { return sameOwner(o.owner, owner) && o.name == name; });
}

void NSNotificationCenter::postNotification(const NSNotification& notification)
{
    removeWhere([](const Observer& o) { return o.owner.expired(); });
    // A snapshot: observers added by a handler hear the next post; observers removed by one are skipped.
    auto snapshot = m_observers;
    for (auto& o : snapshot) {
        if (o->removed)
            continue;
        if (!o->name.empty() && o->name != notification.name)
            continue;
        if (o->object && o->object != notification.object.get())
            continue;
        // An earlier handler may have released this owner since the purge above. The lock also
        // keeps the owner alive until its handler returns.
        auto owner = o->owner.lock();
        if (!owner)
            continue;
        o->handler(notification);
    }
}

void NSNotificationCenter::postNotificationName(std::string name, std::shared_ptr<void> object,
    ValueDictionary userInfo)
{
    postNotification(NSNotification { std::move(name), std::move(object), std::move(userInfo) });
}

size_t NSNotificationCenter::observerCount() const
{
    // Observers of expired owners can stay in the list until the next post, so they are left out
    // here.
    return std::count_if(m_observers.begin(), m_observers.end(),
        [](const std::shared_ptr<Observer>& o) { return !o->removed && !o->owner.expired(); });
}
