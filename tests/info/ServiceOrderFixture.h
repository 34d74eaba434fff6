#pragma once
// The information-screen fixture with the demo customer's normal trade account logged in as the trade
// login leaves it (session string, account set, "your trade account", the delegate's flag).
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIAlertView.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "tests/info/InfoScreenFixture.h"

class ServiceOrderFixture : public InfoScreenFixture {
protected:
    void logInNormalAccount()
    {
        auto& accounts = sim().tradeAccounts();
        KAVTradeLoginAnswer answer(RecordSetWriter::body(
            { accounts.sessionSet(accounts.normalAccount, false), accounts.shareholderSet(accounts.normalAccount, false) }));
        ASSERT_EQ(answer.outcome(), KAVTradeLoginAnswer::Outcome::Sets);
        answer.storeSession(KAVTradeLoginAnswer::Account::Normal);
        KAVUserDefoult::standerDefoult().setString(accounts.normalAccount, "your trade account");
        app->setHasLoginStockTrade(true);
    }

    // The titles of the system alerts shown, oldest first.
    static std::vector<std::string> alertTitles()
    {
        std::vector<std::string> titles;
        for (auto& alert : UIAlertView::visibleAlerts())
            titles.push_back(alert->title());
        return titles;
    }

    void dismissAlerts() { harness.dismissAlerts(); }
};
