#pragma once
// Broadcast of named notifications within the app. Observers are bound to an owner and are dropped
// once the owner is gone; they can also be removed explicitly. Posting calls the matching observers
// at once, in the order they were added. Main thread only.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct NSNotification {
    std::string name;
    // The sender, or null.
    std::shared_ptr<void> object;
    ValueDictionary userInfo;
};

class NSNotificationCenter {
public:
    using Handler = std::function<void(const NSNotification&)>;
    using ObserverId = uint64_t;

    static NSNotificationCenter& defaultCenter();
    static void resetForTesting();

    // Calls `handler` for notifications of that name (every name when empty) from that sender
    // (any sender when null) while `owner` exists.
    ObserverId addObserver(const std::weak_ptr<const void>& owner, std::string name, Handler handler,
        const void* object = nullptr);
    // Removes one observer, every observer of an owner, or an owner's observers of one name.
    void removeObserver(ObserverId id);
    void removeObserver(const std::weak_ptr<const void>& owner);
    void removeObserver(const std::weak_ptr<const void>& owner, std::string_view name);

    void postNotification(const NSNotification& notification);
    void postNotificationName(std::string name, std::shared_ptr<void> object = nullptr, ValueDictionary userInfo = {});

    size_t observerCount() const;

private:
    struct Observer {
        ObserverId id { 0 };
        std::weak_ptr<const void> owner;
        std::string name;
        const void* object { nullptr };
        Handler handler;
        bool removed { false };
    };

    void removeWhere(const std::function<bool(const Observer&)>& match);

    std::vector<std::shared_ptr<Observer>> m_observers;
    ObserverId m_nextId { 1 };
};
