#pragma once
// A view that slides into a host view from one of its edges (0.45 seconds) and back out (0.35
// seconds), telling an optional delegate before and after each move. Only the transform moves: the
// frame stays where the slide started. The base of the parameter sheets, the touch-selectable row
// view, the older stock-code keyboard and the page toolbar. Main thread only.
#include "platform/ui/UIView.h"

#include <memory>

class KAVView;

// Every operation is optional; subclasses' delegates derive from it.
class KAVViewDelegate {
public:
    virtual ~KAVViewDelegate() = default;
    virtual void myViewWillShown(KAVView& view) { }
    virtual void myViewDidShown(KAVView& view) { }
    virtual void myViewWillHidden(KAVView& view) { }
    virtual void myViewDidHiden(KAVView& view) { }
};

class KAVView : public UIView {
public:
    enum Direction { FromTop = 0, FromBottom = 1, FromLeft = 2, FromRight = 3 };

    explicit KAVView(const CGRect& frame);

    void showFromTopInView(UIView& host) { showInview(host, FromTop); }
    void showFromBottomInView(UIView& host) { showInview(host, FromBottom); }
    void showFromLeftInView(UIView& host) { showInview(host, FromLeft); }
    void showFromRightInView(UIView& host) { showInview(host, FromRight); }
    // Does nothing when already in that host; leaves another host first.
    void showInview(UIView& host, int direction);
    // Slides out (or leaves at once) and is taken out of the host; nothing happens without a host.
    void hideWithAnimation(bool animated);
    void endShown();
    void endOfHide();
    void drawRect(CGContext& context) override { }

    std::shared_ptr<KAVViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KAVViewDelegate> delegate) { m_delegate = std::move(delegate); }
    double showDuration() const { return m_showDuration; }
    void setShowDuration(double seconds) { m_showDuration = seconds; }
    double hideDuration() const { return m_hideDuration; }
    void setHideDuration(double seconds) { m_hideDuration = seconds; }

private:
    double m_showDuration { 0.45 };
    double m_hideDuration { 0.35 };
    std::weak_ptr<KAVViewDelegate> m_delegate;
};
