#pragma once
// The pledge screens against the simulator: the logged-in demo customer (whose stored account set carries
// the pledge rights, as the trade login answers it), the forms, lists and queries opened as the pledge home
// opens them, stocks the normal account holds, contracts and orders of the day, and readers of the pledge
// requests the simulator received.
#include "platform/services/URLOpener.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScrollView.h"
#include "sim/SimPledge.h"
#include "tests/trade/NewStockFixture.h"
#include "trade/Drossmere/PledgeConventions.h"
#include "trade/Drossmere/RMQTAddPledgeViewController.h"
#include "trade/Drossmere/RMQTFinanceViewController.h"
#include "trade/Drossmere/RMQTDrossmereViewController.h"
#include "trade/Drossmere/RMQTZUVQueryViewController.h"
#include "uikit/RMQTNewTitleMenuView.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <string>
#include <vector>

class PledgeFixture : public NewStockFixture {
protected:
    // A stock the normal account holds on the market ("0" Shenzhen, "1" Shanghai).
    SimTradeBook::Holding held(const std::string& market)
    {
        auto holdings = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings; });
        for (auto& holding : holdings) {
            if (holding.market == market && holding.enable > 0)
                return holding;
        }
        ADD_FAILURE() << "no holding on market " << market;
        return {};
    }

    // The initial pledge form as the home opens it: made by name, its view laid out, shown; checkRights sent.
    std::shared_ptr<RMQTFinanceViewController> openFinance(bool checkRights = true)
    {
        auto screen = std::dynamic_pointer_cast<RMQTFinanceViewController>(ShellScreens::make("RMQTFinanceViewController"));
        EXPECT_TRUE(screen);
        screen->view();
        stack()->pushViewController(screen, false);
        settle();
        takeRequests();
        if (checkRights) {
            screen->checkRights();
            settle();
        }
        return screen;
    }
    // The same, with the form ready (funders and terms in) and the request log cleared.
    std::shared_ptr<RMQTFinanceViewController> openReadyFinance()
    {
        auto screen = openFinance();
        takeRequests();
        return screen;
    }
    std::shared_ptr<RMQTAddPledgeViewController> openAddPledge()
    {
        auto screen = std::dynamic_pointer_cast<RMQTAddPledgeViewController>(ShellScreens::make("RMQTAddPledgeViewController"));
        EXPECT_TRUE(screen);
        screen->view();
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }

    // The query screen as the home's query list makes it: initialised with the type (which may ask at once),
    // titled, pushed.
    std::shared_ptr<RMQTZUVQueryViewController> openQuery(int type, int status)
    {
        auto screen = std::make_shared<RMQTZUVQueryViewController>();
        screen->initWithType(type, status);
        screen->setTitle("查询");
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }

    // The pledge home made by name and pushed, as a trade hub is opened; its first showing has run.
    std::shared_ptr<RMQTDrossmereViewController> openHome()
    {
        auto home = std::dynamic_pointer_cast<RMQTDrossmereViewController>(ShellScreens::make("RMQTDrossmereViewController"));
        EXPECT_TRUE(home);
        stack()->pushViewController(home, false);
        settle();
        return home;
    }
    // Taps a title of the home's bar as a finger does.
    void tapTitle(RMQTDrossmereViewController& home, int index)
    {
        harness.tap(*home.titleMenuView()->titleButton(index));
        settle();
    }
    // The title the bar shows highlighted (white); -1 when none.
    static int highlightedTitle(RMQTDrossmereViewController& home)
    {
        for (int i = 0; i < 5; ++i) {
            if (home.titleMenuView()->titleButton(i)->titleColorForState(UIControlStateNormal) == UIColor::whiteColor())
                return i;
        }
        return -1;
    }

    // A contract of the day on the stock, with the financing order that opened it (reported, so cancellable).
    SimPledge::Contract contractOn(const SimTradeBook::Holding& stock, const std::string& id, int64_t qty)
    {
        return { id, id, stock.code, sim().tradeBook().stockName(stock.code, stock.market), stock.market, "F001", "30", SimTradeBook::today(),
            SimTradeBook::today(-30), qty, 1000, 7.2, true };
    }
    SimPledge::Order orderOf(const SimPledge::Contract& contract, const std::string& no)
    {
        return { no, contract.initDate, "093000", "初始交易", SimPledge::kReported, contract.code, contract.name, contract.market,
            sim().tradeBook().shareholderOf(false, contract.market), contract.id, contract.qty, contract.balance, contract.balance + 6,
            contract.dateBack };
    }

    // Contracts of the day, one per stock ("ZY900001", ...), each with its reported order ("900001", ...).
    void seedContracts(const std::vector<SimTradeBook::Holding>& stocks)
    {
        std::vector<SimPledge::Contract> contracts;
        std::vector<SimPledge::Order> orders;
        for (size_t i = 0; i < stocks.size(); ++i) {
            const std::string number = "90000" + std::to_string(i + 1);
            contracts.push_back(contractOn(stocks[i], "ZY" + number, 100 * static_cast<int64_t>(i + 1)));
            orders.push_back(orderOf(contracts.back(), number));
        }
        sim().pledge().setContracts(contracts);
        sim().pledge().setOrders(orders);
    }

    // The grid's titles: the corner title, then the column titles.
    static std::vector<std::string> gridTitles(const RMQTTableView& grid)
    {
        std::vector<std::string> result { grid.titleName() };
        for (auto& title : grid.titleArray())
            result.push_back(title);
        return result;
    }
    // The alert titles shown, each closed with its first button.
    std::vector<std::string> takeAlerts()
    {
        std::vector<std::string> titles;
        while (auto alert = harness.alertTexts()) {
            titles.push_back(alert->title);
            harness.tapAlertButton(alert->buttons.front());
            settle();
        }
        return titles;
    }

    // Scrolls the form as a finger would until the view (a control of the scroll view) shows, then taps it.
    bool tapInForm(UIScrollView& form, const UIView& view)
    {
        const CGRect frame = view.frame();
        const double most = std::max(0.0, form.contentSize().height - form.bounds().size.height);
        const double wanted = frame.origin.y + frame.size.height + 10 - form.bounds().size.height;
        form.setContentOffset(CGPointMake(0, std::clamp(wanted, 0.0, most)));
        harness.runUntilIdle();
        return harness.tap(view);
    }
    bool tapSubmit(RMQTFinanceViewController& screen)
    {
        auto submit = harness.findButton("提交");
        return submit && tapInForm(*screen.scrollView(), *submit);
    }
    // A tap on the form left of its rows, where no control lies (low enough to miss the bars when lifted).
    void tapFormBackground(UIScrollView& form)
    {
        const CGPoint centre = AppHarness::screenCentre(form);
        harness.tapAt(CGPointMake(centre.x - form.bounds().size.width / 2 + 4, centre.y - form.bounds().size.height / 2 + 177));
        settle();
    }

    // Taps the field and types as a finger does; the keyboard stays up.
    void typeInto(UITextField& field, const std::string& text) { type(field, text); }
    // Puts the number pad away with its "完成" key (a field of the decimal pad ends with a tap on the form).
    void tapDone()
    {
        harness.wait(0.3);
        if (auto done = harness.findButton("完成")) {
            harness.tap(*done);
        } else if (auto* responder = UIResponder::currentFirstResponder()) {
            responder->resignFirstResponder();
        }
        settle();
    }
    // Types the code (six digits send the lookup), the quantity and the amount, each closed as a person does.
    void fillForm(RMQTFinanceViewController& screen, const std::string& code, const std::string& quantity, const std::string& amount)
    {
        typeInto(*screen.codeField(), code);
        settle();
        if (!quantity.empty()) {
            typeInto(*screen.quantityField(), quantity);
            tapDone();
        }
        if (!amount.empty()) {
            typeInto(*screen.amountField(), amount);
            tapDone();
        }
    }

    // Whether the text, sent for a pledge request, is the session followed by exactly these pairs (the
    // request core's own pairs come after them).
    ::testing::AssertionResult sentPairs(const std::string& sent, const std::string& pairs) const
    {
        const std::string expected = normalSession + pairs;
        if (sent.rfind(expected, 0) == 0 && (sent.size() == expected.size() || sent[expected.size()] == '&'))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "sent     " << sent << "\nexpected " << expected << "&...";
    }
    static std::vector<int> subs(const std::vector<std::pair<int, std::string>>& sent)
    {
        std::vector<int> result;
        for (auto& [sub, text] : sent)
            result.push_back(sub);
        return result;
    }
    std::string alertMessage() const
    {
        auto texts = harness.alertTexts();
        return texts ? texts->message : std::string();
    }
};
