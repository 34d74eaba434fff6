/*
 * Hands unhandled touches up the chain one call at a time until an override keeps them or the
 * chain ends, and moves the single first-responder slot between objects.
 */
#include "platform/ui/UIResponder.h"

#include "platform/ui/UIView.h"

UIResponder::~UIResponder()
{
    // The static pointer does not own its responder, so it would dangle after this.
    if (s_firstResponder == this)
        s_firstResponder = nullptr;
}

void UIResponder::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    if (auto* next = nextResponder())
        next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    if (auto* next = nextResponder())
        next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    if (auto* next = nextResponder())
        next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    if (auto* next = nextResponder())
        next->touchesCancelled(touches, event);
}

bool UIResponder::becomeFirstResponder()
{
    if (s_firstResponder == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (s_firstResponder) {
        // Set just for this call, so a resignFirstResponder override can tell a handover from a
        // plain dismissal.
        s_takingOver = this;
        bool resigned = s_firstResponder->resignFirstResponder();
        s_takingOver = nullptr;
        if (!resigned)
            return false;
    }
    s_firstResponder = this;
    UIView::noteDisplayChange();
    return true;
}

bool UIResponder::resignFirstResponder()
{
    // Resigning without being first counts as success and changes nothing.
    if (s_firstResponder != this)
        return true;
    if (!canResignFirstResponder())
        return false;
    s_firstResponder = nullptr;
    UIView::noteDisplayChange();
    return true;
}
