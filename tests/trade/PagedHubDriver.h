#pragma once
// Drives a paged hub as a person does: a tab tapped where the strip shows it (else the strip's own tap),
// and the tab the bar highlights.
#include "platform/ui/UIButton.h"
#include "tests/support/AppHarness.h"
#include "trade/kit/KAVPagedHub.h"
#include "uikit/RMQTSubMenuView.h"

#include <gtest/gtest.h>

inline void tapHubTab(AppHarness& harness, KAVPagedHub& hub, int index)
{
    auto tab = hub.tabBar()->tabAtIndex(index);
    ASSERT_TRUE(tab);
    auto& strip = *hub.tabBar()->m_submenuView();
    double x = tab->frame().origin.x - strip.contentOffset().x;
    if (x >= 0 && x + tab->frame().size.width <= strip.bounds().size.width)
        harness.tap(*tab);
    else
        hub.tabBar()->setClickButtonIndex(index);
}

inline int highlightedHubTab(KAVPagedHub& hub)
{
    return hub.tabBar()->currentTab() ? hub.tabBar()->currentTab()->tag() - RMQTSubMenuView::kFirstTabTag : -1;
}
