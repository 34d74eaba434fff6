/*
 * Keeps running animations as map entries by key, each stamped with its begin time and ended by a
 * one-shot timer. Transitions and property animations have separate maps but share one serial
 * counter and one table of serials. Replacing or removing an entry leaves its timer scheduled, so
 * the timer checks the entry and its serial before it ends anything.
 */
#include "platform/ui/CALayer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSTimer.h"
#include "platform/ui/UIView.h"

#include <algorithm>

void CALayer::addAnimation(const CATransition& transition, const std::string& key)
{
    auto previous = m_animations.find(key);
    if (previous != m_animations.end()) {
        // The callback is moved out and its entry erased before the call, so it finds the old
        // transition already gone from the map.
        auto stop = std::move(previous->second.animationDidStop);
        m_animations.erase(previous);
        if (stop)
            stop(false);
    }
    m_animations[key] = transition;
    m_animations[key].beginTime = Clock::current().now();
    if (m_view)
        m_view->noteLayerTransitionStarted();
    // If a key is added as serial 1 and replaced as serial 2, the first timer compares 2 with 1
    // and leaves the newer entry alone.
    uint64_t serial = ++m_animationSerial;
    m_animationSerials[key] = serial;
    UIView::noteDisplayChange();
    // The layer lives as long as its view: a view gone before the end cancels the stop callback.
    std::weak_ptr<const void> owner = m_view ? std::weak_ptr<const void>(m_view->lifetimeToken()) : std::weak_ptr<const void>();
    auto finish = [this, key, serial](NSTimer&) {
        auto it = m_animations.find(key);
        // Replaced or removed meanwhile: that path already told its callback.
        if (it == m_animations.end() || m_animationSerials[key] != serial)
            return;
        auto stop = std::move(it->second.animationDidStop);
        m_animations.erase(it);
        if (stop)
            stop(true);
    };
    NSTimer::scheduledTimerInCommonModes(transition.duration, owner, finish, false);
}

void CALayer::addAnimation(const CABasicAnimation& animation, const std::string& key)
{
    m_basicAnimations[key] = animation;
    m_basicAnimations[key].beginTime = Clock::current().now();
    uint64_t serial = ++m_animationSerial;
    m_animationSerials[key] = serial;
    UIView::noteDisplayChange();
    std::weak_ptr<const void> owner = m_view ? std::weak_ptr<const void>(m_view->lifetimeToken()) : std::weak_ptr<const void>();
    auto finish = [this, key, serial](NSTimer&) {
        if (m_animationSerials[key] == serial && m_basicAnimations.erase(key))
            UIView::noteDisplayChange();
    };
    // With a duration of 0.25, a repeat count of 0 ends after 0.25 and a count of 4 after 1.0.
    NSTimer::scheduledTimerInCommonModes(animation.duration * std::max(1.0, animation.repeatCount), owner, finish, false);
}

void CALayer::removeAllAnimations()
{
    m_basicAnimations.clear();
    // The view's animated properties live on the layer too: they jump to their model values.
    if (m_view)
        m_view->dropPropertyAnimations();
    // The map is emptied before the callbacks run, so one that adds an animation keeps it and does
    // not disturb this loop.
    auto all = std::move(m_animations);
    m_animations.clear();
    for (auto& [key, transition] : all) {
        if (transition.animationDidStop)
            transition.animationDidStop(false);
    }
}
