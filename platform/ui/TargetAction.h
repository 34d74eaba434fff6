#pragma once
// A target kept without owning it, and the operation to call on it: the target-action pair of controls,
// bar button items and gesture recognisers. Calling it after the target is gone does nothing, like a
// message to nil. A responder target may be given as a plain pointer, even from its own constructor.
#include "platform/ui/UIResponder.h"

#include <functional>
#include <memory>
#include <type_traits>

template<typename Sender>
class TargetAction {
public:
    TargetAction() = default;

    // An operation with no argument, or with the sender (as the sender's class or any subclass of it).
    template<typename T, typename Method>
    TargetAction(T* target, Method method)
        : m_target(target)
        , m_call(bind(target, method))
    {
        static_assert(std::is_base_of_v<UIResponder, T>, "a plain-pointer target must be a responder; pass a shared_ptr otherwise");
        m_alive = target->lifetimeToken();
    }
    template<typename T, typename Method>
    TargetAction(const std::shared_ptr<T>& target, Method method)
        : m_alive(target)
        , m_target(target.get())
        , m_call(bind(target.get(), method))
    {
    }
    // A function that lives as long as its owner (null owner: for ever).
    TargetAction(std::weak_ptr<const void> owner, std::function<void(Sender*)> call)
        : m_alive(std::move(owner))
        , m_hasOwner(!m_alive.expired())
        , m_target(nullptr)
        , m_call(std::move(call))
    {
        m_hasOwner = !m_alive.expired();
    }
    explicit TargetAction(std::function<void(Sender*)> call)
        : m_hasOwner(false)
        , m_call(std::move(call))
    {
    }

    // Answers whether the target was still there.
    bool operator()(Sender* sender) const
    {
        if (!m_call)
            return false;
        if (m_hasOwner) {
            auto keep = m_alive.lock();
            if (!keep)
                return false;
            m_call(sender);
            return true;
        }
        m_call(sender);
        return true;
    }
    bool isAlive() const { return m_call && (!m_hasOwner || !m_alive.expired()); }
    const void* target() const { return m_target; }

private:
    template<typename T, typename Method>
    static std::function<void(Sender*)> bind(T* target, Method method)
    {
        if constexpr (std::is_invocable_v<Method, T*>) {
            return [target, method](Sender*) { (target->*method)(); };
        } else {
            return [target, method](Sender* sender) { invokeWithSender(target, method, sender); };
        }
    }
    template<typename T, typename S>
    static void invokeWithSender(T* target, void (T::*method)(S*), Sender* sender)
    {
        if constexpr (std::is_same_v<S, Sender>)
            (target->*method)(sender);
        else
            (target->*method)(dynamic_cast<S*>(sender));
    }

    std::weak_ptr<const void> m_alive;
    bool m_hasOwner { true };
    const void* m_target { nullptr };
    std::function<void(Sender*)> m_call;
};
