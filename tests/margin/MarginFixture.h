#pragma once
// The credit forms against the simulator: a logged-in credit account (session string, shareholder
// accounts, password as the trade login stores them), the expected request texts, and helpers that type,
// confirm and read the trade requests the way a person and the server see them.
#include "network/KAVTCRS.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIKeyboard.h"
#include "sim/SimCreditBook.h"
#include "sim/SimTextSet.h"
#include "tests/trade/TradeQueryFixture.h"
#include "uikit/KAVTextField.h"

#include <string>

class MarginFixture : public TradeQueryFixture {
protected:
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        auto& store = KAVParamter::shareParamter();
        auto sets = KAVTCRS::buildMuTableTCRSWithData(accounts().shareholderSet(accounts().creditAccount, true).bytes());
        ASSERT_EQ(sets.size(), 1u);
        store.setObject(sets[0], "tradeRZRQUserTCRS");
        store.setString(accounts().creditPassword, "tradeRZRQpassword");
        fundid = accounts().creditAccount;
    }

    SimCreditBook& credit() { return sim().creditBook(); }

    // "tc_mfuncno=500&tc_sfuncno=n&<credit session>&fundid=<fund>", the fund id left out for 6.
    std::string prefix(int n) const
    {
        return "tc_mfuncno=500&tc_sfuncno=" + std::to_string(n) + "&" + creditSession + (n == 6 ? "" : "&fundid=" + fundid);
    }

    // The last trade request is this function and, past its function pairs (which travel in the clear),
    // exactly this text before what the request core appends.
    void expectLastRequest(int sub, const std::string& text)
    {
        auto requests = tradeRequests();
        ASSERT_FALSE(requests.empty());
        auto& request = requests.back();
        EXPECT_EQ(request.function, SimFunction(500, sub));
        EXPECT_TRUE(request.encrypted);
        EXPECT_FALSE(request.acceptsCompression);
        const std::string pairs = "tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&";
        ASSERT_EQ(text.rfind(pairs, 0), 0u) << text;
        const std::string rest = text.substr(pairs.size()) + "&";
        EXPECT_EQ(lastTradeData().substr(0, rest.size()), rest) << "\nwhole: " << lastTradeData();
    }

    // A tap on the field, then the keys, as a person types.
    void typeInto(UITextField& field, const std::string& text)
    {
        ASSERT_TRUE(harness.tap(field));
        for (size_t n = field.text().size(); n > 0; --n)
            harness.tapKey(UIKeyboardDeleteKeyLabel);
        harness.typeText(text);
        harness.runUntilIdle();
    }
    void typeInto(KAVTextField& field, const std::string& text) { typeInto(*field.field(), text); }

    // The sheet shown now: its title; then its button tapped.
    std::string sheetTitle() const
    {
        auto texts = harness.alertTexts();
        return texts ? texts->title : std::string();
    }
    void answerSheet(const std::string& button)
    {
        ASSERT_TRUE(harness.tapAlertButton(button)) << button;
        settle();
    }

    // A universe stock the credit account holds (index into its holdings), and its price now. The holding is
    // read once the credit book has brought in its seeded deals (the financing buy's shares join it), as
    // every screen's first credit request finds it.
    SimTradeBook::Holding creditHolding(size_t index)
    {
        sim().creditBook().financingDebts();
        return sim().tradeBook().withAccount(true, [&](SimTradeBook::Account& account) { return account.holdings.at(index); });
    }
    double priceOf(const std::string& code) { return sim().tradeBook().stockOfCode(code)->price; }

    std::vector<std::string> alerts() const { return alertTitles(); }

    // A tap on a list row, as a person taps it.
    void tapRow(KAVTradeQueryViewController& screen, int row)
    {
        ASSERT_LT(row, screen.tableView()->rows());
        ASSERT_TRUE(harness.tap(*screen.tableView()->showRow(row).title));
        settle();
    }
    // How often a text stands in the last trade request's encrypted part.
    size_t countInLastRequest(const std::string& text)
    {
        const std::string data = lastTradeData();
        size_t count = 0;
        for (size_t at = data.find(text); at != std::string::npos; at = data.find(text, at + 1))
            ++count;
        return count;
    }

    std::string fundid;
};
