#pragma once
// The transfer screens against the simulator: the logged-in demo customer of the query fixture with the
// trade password the login keeps, helpers that open a page as its hub does, drive the choosers, fields and
// confirmations like a person, and read the transfer requests the simulator received.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIPickerView.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/kit/TickedCancelList.h"
#include "uikit/KAVTextField.h"

#include <string>
#include <vector>

class TransferFixture : public TradeQueryFixture {
protected:
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
    }

    // Opens the chooser behind the button, turns its wheel to the row and confirms the panel.
    void choose(UIButton& chooser, int slot, int row, const std::function<std::shared_ptr<UIPickerView>()>& picker)
    {
        ASSERT_TRUE(harness.tap(chooser));
        harness.wait(0.5);
        auto wheel = picker();
        ASSERT_TRUE(wheel);
        wheel->selectRow(row, 0, false);
        auto ok = harness.findViewWithTag(slot * 1000 + 40);
        ASSERT_TRUE(ok);
        harness.tap(*ok);
        harness.wait(0.5);
    }

    // Ticks rows of a cancel list as a finger does.
    void tickRows(TickedCancelList& list, std::initializer_list<int> rows)
    {
        for (int row : rows) {
            harness.tap(*list.tableView()->showRow(row).title);
            harness.runUntilIdle();
        }
    }
    // Taps "撤单" and answers the sheet; answers the sheet's title ("" when none showed).
    std::string confirmCancel(TickedCancelList& list, const std::string& button)
    {
        harness.tap(*list.cancelButton());
        harness.wait(0.5);
        auto sheet = harness.alertTexts();
        if (!sheet)
            return {};
        EXPECT_TRUE(harness.tapAlertButton(button));
        settle();
        return sheet->title;
    }

    void typeInto(KAVTextField& field, const std::string& text)
    {
        type(*field.field(), text);
        harness.wait(0.3);
        field.resignFirstResponder();
        harness.wait(0.5);
    }

    // The 500 requests of one sub-function, oldest first.
    std::vector<SimRequest> requestsOf(int sub) { return sim().requestsOf(SimFunction(500, sub)); }
    // The request's text as the screen built it, without the function pairs that travel in the clear.
    static std::string sentText(const SimRequest& request) { return request.decryptedData.value_or(request.clearPart); }
    // Whether the text begins with the expected one.
    static bool startsWith(const std::string& text, const std::string& expected) { return text.rfind(expected, 0) == 0; }

    // The session string with its fund account replaced.
    std::string sessionWithAccount(const std::string& account) const
    {
        std::string text = normalSession;
        auto at = text.find("fund_account=");
        auto end = text.find('&', at);
        return text.substr(0, at) + "fund_account=" + account + text.substr(end);
    }
};
