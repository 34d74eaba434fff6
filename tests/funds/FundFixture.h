#pragma once
// The fund signing screens against the simulator: a logged-in demo customer whose normal shareholder
// accounts are stored as the trade login stores them, helpers that open the screens as their openers do,
// and readers of the base screen's message box.
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "platform/foundation/Clock.h"
#include "sim/SimFundDesk.h"
#include "sim/SimTextSet.h"
#include "tests/margin/MarginFixture.h"
#include "trade/Funds/KAVJJNewAccount.h"
#include "trade/Funds/RMQTSignatureAndContractViewController.h"
#include "trade/kit/RMQTContractDetailViewController.h"

#include <algorithm>
#include <string>
#include <vector>

class FundFixture : public MarginFixture {
protected:
    void SetUp() override
    {
        MarginFixture::SetUp();
        auto sets = KAVTCRS::buildMuTableTCRSWithData(accounts().shareholderSet(accounts().normalAccount, false).bytes());
        ASSERT_EQ(sets.size(), 1u);
        KAVParamter::shareParamter().setObject(sets[0], "tradeUserTCRS");
        fundid = accounts().normalAccount;
    }

    SimFundDesk& desk() { return sim().fundDesk(); }
    // A fund's net value published by now, as the market universe has it ("%.4f").
    std::string fundNav(const std::string& code)
    {
        return SimTextSet::money(desk().netValueOf(code, Clock::current().now()), 4);
    }
    std::string contentBase() { return "http://" + sim().address(); }

    // The normal account logs in again under these client rights: a new session string is stored.
    void logInWithRights(const std::string& rights)
    {
        accounts().setClientRights(rights);
        accounts().sessionSet(accounts().normalAccount, false);
        normalSession = accounts().issuedSessions().back() + "&operway=g";
        KAVParamter::shareParamter().setString(normalSession, "tradeUserInfo");
    }

    // "tc_mfuncno=500&tc_sfuncno=n&<normal session>&fundid=<fund>", the opening screen's prefix.
    std::string fundPrefix(int n) const
    {
        return "tc_mfuncno=500&tc_sfuncno=" + std::to_string(n) + "&" + normalSession + "&fundid=" + fundid;
    }
    std::string signingRequest(int n, const std::string& further = {}) const
    {
        return "tc_mfuncno=500&tc_sfuncno=" + std::to_string(n) + "&" + normalSession + further;
    }

    // The signing screen as the purchase screen opens it: titled "详情", the fund's four strings, pushed.
    std::shared_ptr<RMQTSignatureAndContractViewController> openSigning(const std::string& taCode, const std::string& exchangeName,
        const std::string& fundCode = "160105", const std::string& fundName = "澄岚积极配置")
    {
        auto screen = std::make_shared<RMQTSignatureAndContractViewController>();
        screen->setTitle("详情");
        screen->setStrTACode(taCode);
        screen->setStrExchangeName(exchangeName);
        screen->setStrOFCode(fundCode);
        screen->setStrOFName(fundName);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }

    // A view of the signing screen's form by its tag.
    std::shared_ptr<UIButton> box(RMQTSignatureAndContractViewController& screen, int tag)
    {
        return std::dynamic_pointer_cast<UIButton>(screen.contentView->viewWithTag(tag));
    }
    // A document button of the signing screen's step 3 tapped; its page, when one opens, is checked and left.
    void readDocument(RMQTSignatureAndContractViewController& screen, const std::string& title)
    {
        tapIn(*screen.documentsView(), title);
        auto* page = dynamic_cast<RMQTContractDetailViewController*>(harness.topScreen());
        ASSERT_TRUE(page) << title;
        EXPECT_EQ(page->title(), title);
        goBack();
        ASSERT_EQ(harness.topScreen(), &screen);
    }
    // Every step-3 document read, then every box ticked, as a person does before "我同意签署".
    void readAll(RMQTSignatureAndContractViewController& screen)
    {
        tapIn(*screen.documentsView(), "客户信息确认");
        ASSERT_FALSE(boxTexts().empty());
        closeBox();
        for (auto* title : { "风险揭示书", "产品说明书", "资产管理合同" })
            readDocument(screen, title);
    }
    void tickAll(RMQTSignatureAndContractViewController& screen)
    {
        using Screen = RMQTSignatureAndContractViewController;
        for (int tag : { Screen::kInfoBox, Screen::kRiskBox, Screen::kIntroductionBox, Screen::kContractBox }) {
            ASSERT_TRUE(press(*box(screen, tag)));
            harness.runUntilIdle();
        }
    }

    // The base screen's message box on the top screen: its title and message, empty when none shows.
    std::vector<std::string> boxTexts() const
    {
        auto* screen = dynamic_cast<KAVViewControllers*>(harness.topScreen());
        if (!screen || !screen->m_showMsg || !screen->m_showMsg->myContentView())
            return {};
        std::vector<std::string> texts;
        for (auto& view : screen->m_showMsg->myContentView()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(view))
                texts.push_back(label->text());
        }
        return texts;
    }
    // Its button tapped, as a person does.
    void closeBox()
    {
        auto* screen = dynamic_cast<KAVViewControllers*>(harness.topScreen());
        ASSERT_TRUE(screen && screen->m_showMsg);
        std::shared_ptr<UIButton> button;
        for (auto& view : screen->m_showMsg->myContentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<UIButton>(view))
                button = found;
        }
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // A button of the screen's own views by title (the first found that is not hidden).
    std::shared_ptr<UIButton> buttonIn(UIView& root, const std::string& title) const
    {
        for (auto& view : root.subviews()) {
            if (view->isHidden())
                continue;
            if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == title)
                return button;
            if (auto inner = buttonIn(*view, title))
                return inner;
        }
        return nullptr;
    }
    void tapIn(UIView& root, const std::string& title)
    {
        auto button = buttonIn(root, title);
        ASSERT_TRUE(button) << title;
        ASSERT_TRUE(press(*button)) << title;
        settle();
    }
    // The screen scrolled, as a person drags it, until the view shows; then tapped.
    bool press(const UIView& view)
    {
        CGRect rect = view.frame();
        for (UIView* parent = view.superview(); parent; parent = parent->superview()) {
            if (auto* scroll = dynamic_cast<UIScrollView*>(parent)) {
                scroll->scrollRectToVisible(rect, false);
                break;
            }
            rect.origin.x += parent->frame().origin.x;
            rect.origin.y += parent->frame().origin.y;
        }
        return harness.tap(view);
    }
    // The back button of the navigation bar, as a person leaves a pushed page.
    void goBack()
    {
        auto item = harness.topScreen()->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(item);
        auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // A read-only notice dragged by a finger well past its end, slowly and then flung: each time it comes
    // to rest on its last line (at its top when it all fits), its content no longer than its text.
    void dragPastTheEnd(UITextView& notice)
    {
        harness.runUntilIdle();
        const double height = notice.bounds().size.height;
        const double needed = notice.sizeThatFits(CGSizeMake(notice.bounds().size.width, 0)).height;
        EXPECT_EQ(notice.contentSize().height, needed);
        const CGPoint centre = AppHarness::screenCentre(notice);
        const double reach = height / 3;
        for (bool fling : { false, true }) {
            SCOPED_TRACE(fling);
            for (double dragged = 0; dragged < needed + height; dragged += reach)
                harness.dragFrom(CGPointMake(centre.x, centre.y + reach / 2), 0, -reach, fling);
            harness.runUntilIdle();
            EXPECT_FALSE(notice.isDragging() || notice.isDecelerating());
            EXPECT_EQ(notice.contentOffset().y, std::max(0.0, needed - height));
        }
    }

    static std::string imageOf(const UIButton& button)
    {
        auto image = button.imageForState(UIControlStateNormal);
        return image ? image->name() : std::string();
    }

    size_t countOf(const SimFunction& function)
    {
        auto requests = sim().requests();
        return std::count_if(requests.begin(), requests.end(), [&](const SimRequest& r) { return r.function == function; });
    }
};
