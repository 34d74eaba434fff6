/*
 * Reports a touch's start, with the view's tag, while the target lives.
 */
#include "info/RMQTAdsView.h"

void RMQTAdsView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    UIScrollView::touchesBegan(touches, event);
    if (m_flagForAds)
        return;
    if (auto target = m_target.lock())
        target->ShowAdsWebView(tag());
}
