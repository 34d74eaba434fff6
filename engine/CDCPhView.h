#pragma once
// A view whose content is painted through the engine's drawing context: at each redraw it attaches a
// Cairo backend over the redraw's context to its CDCPh, paints, and detaches again. Subclasses
// override OnPaint (or set a paint function); the bounds are given in view points.
#include "engine/CDCPh.h"
#include "platform/ui/UIView.h"

#include <functional>

class CDCPhView : public UIView {
public:
    using Paint = std::function<void(CDCPh& dc, const T_phRect& bounds)>;

    CDCPhView() = default;
    explicit CDCPhView(const CGRect& frame) : UIView(frame) { }

    void setPaint(Paint paint);
    CDCPh& dc() { return m_dc; }

    void drawRect(CGContext& context) override;

protected:
    // Paints the content; dc is attached for the length of the call. The default runs the paint function.
    virtual void OnPaint(CDCPh& dc, const T_phRect& bounds);

private:
    CDCPh m_dc;
    Paint m_paint;
};
