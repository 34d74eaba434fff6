#pragma once
// The base of everything that receives touches and keyboard text: views, view controllers, the application.
// Unhandled touches travel up the responder chain (view -> its controller -> superview ... -> window).
// Main thread only.
#include "platform/ui/UITouch.h"

#include <memory>
#include <string>

class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
    UIResponder() = default;
    UIResponder(const UIResponder&) = delete;
    UIResponder& operator=(const UIResponder&) = delete;
    virtual ~UIResponder();

    virtual UIResponder* nextResponder() const { return nullptr; }

    // Touches not handled here go to the next responder.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);

    // A minimal first-responder notion: one responder at a time receives keyboard text.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const { return s_firstResponder == this; }
    static UIResponder* currentFirstResponder() { return s_firstResponder; }
    // While the first responder is asked to resign because another one is becoming first: that one.
    static UIResponder* responderTakingOver() { return s_takingOver; }

    // Keyboard text for the first responder: text typed, and the delete key.
    virtual void insertText(const std::string& text) { }
    virtual void deleteBackward() { }

    // A weak reference that is valid from the constructor on (unlike weak_from_this), so a view can make
    // itself the target of the controls it builds in its own constructor.
    std::weak_ptr<void> lifetimeToken() const { return m_lifetime; }
    // This object as one of its bases (a delegate or data source it makes itself), weakly and valid from
    // the constructor on; it expires with the object.
    template<typename T> std::weak_ptr<T> weakFromLifetime(T* self) const { return std::shared_ptr<T>(m_lifetime, self); }

    // A weak reference to this object (as `self`, given as one of its bases), valid from the constructor
    // on and expiring with the object, for delegates and targets set up in constructors. Locking it does
    // not keep the object alive.
    template<typename T> std::weak_ptr<T> weakRef(T* self) const { return std::shared_ptr<T>(m_lifetime, self); }

    // This object as a shared_ptr of its own class; empty while it is still being constructed.
    template<typename T> std::shared_ptr<T> sharedAs() { return std::dynamic_pointer_cast<T>(weak_from_this().lock()); }

private:
    static inline UIResponder* s_firstResponder { nullptr };
    static inline UIResponder* s_takingOver { nullptr };
    std::shared_ptr<int> m_lifetime { std::make_shared<int>(0) };
};
