#pragma once
// The news banner: a paging scroll view that reports a tap to its target, unless taps were switched off
// (a banner without adverts). Main thread only.
#include "platform/ui/UIScrollView.h"

#include <memory>

class RMQTAdsViewTarget {
public:
    virtual ~RMQTAdsViewTarget() = default;
    virtual void ShowAdsWebView(int tag) { }
};

class RMQTAdsView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;

    void setTarget(std::weak_ptr<RMQTAdsViewTarget> target) { m_target = std::move(target); }
    void setm_flagForAds() { m_flagForAds = true; }
    bool tapsIgnored() const { return m_flagForAds; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

private:
    std::weak_ptr<RMQTAdsViewTarget> m_target;
    bool m_flagForAds { false };
};
