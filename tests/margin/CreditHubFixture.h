#pragma once
// The credit hubs against the simulator: the credit fixture with the trade password the login keeps, and
// a person's use of a paged hub — a tab tapped where it is in sight (else the strip's own tap), a swipe of
// the paged area, the tab highlighted — plus the sub-functions received since a count.
#include "tests/margin/MarginFixture.h"
#include "trade/kit/KAVPagedHub.h"

#include <string>
#include <vector>

class CreditHubFixture : public MarginFixture {
protected:
    void SetUp() override
    {
        MarginFixture::SetUp();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
    }

    void chooseTab(KAVPagedHub& hub, int index)
    {
        auto tab = hub.tabBar()->tabAtIndex(index);
        ASSERT_TRUE(tab);
        auto& strip = *hub.tabBar()->m_submenuView();
        const double x = tab->frame().origin.x - strip.contentOffset().x;
        if (x >= 0 && x + tab->frame().size.width <= strip.bounds().size.width)
            harness.tap(*tab);
        else
            hub.tabBar()->setClickButtonIndex(index);
        settle();
    }
    // A finger drags the paged area by a page to the left (next page) or right (previous page).
    void swipe(KAVPagedHub& hub, bool toNext)
    {
        harness.dragBy(*hub.pageArea(), toNext ? -200 : 200, 0);
        settle();
    }
    static int highlightedTab(KAVPagedHub& hub)
    {
        auto tab = hub.tabBar()->currentTab();
        return tab ? tab->tag() - RMQTSubMenuView::kFirstTabTag : -1;
    }
    // The texts the trade requests of this sub-function carried past their function pairs, in log order.
    std::vector<std::string> textsOf(int sub)
    {
        std::vector<std::string> texts;
        for (auto& request : tradeRequests()) {
            if (request.function.subFunction == sub)
                texts.push_back(request.decryptedData.value_or(request.clearPart));
        }
        return texts;
    }
};
