#pragma once
// The money-fund and listed-fund screens against the simulator: the containers opened as the trade menu
// and the other-business list open them, the forms typed into through the keys on screen, and the
// requests checked whole as the server decrypted them.
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "shell/ShellScreens.h"
#include "tests/funds/FundOrderFixture.h"
#include "tests/trade/PagedHubDriver.h"
#include "trade/Funds/RMQTEtfTradeController.h"

#include <memory>
#include <string>

class ExchangeFundFixture : public FundOrderFixture {
protected:
    void SetUp() override
    {
        FundOrderFixture::SetUp();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
    }

    // A screen as the app opens it by class name, pushed on the centre stack.
    template <typename Screen> std::shared_ptr<Screen> openByName(const std::string& name)
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ShellScreens::make(name));
        EXPECT_TRUE(screen) << name;
        if (!screen)
            return nullptr;
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    void tapTab(KAVPagedHub& hub, int tab)
    {
        tapHubTab(harness, hub, tab);
        settle();
    }
    // The login fixture's typing, then every answer in (the margin fixture's typeInto takes its own fields).
    void typeInto(UITextField& field, const std::string& text)
    {
        type(field, text);
        settle();
    }
    // The form filled and confirmed: code, quantity, "确定" under the form; the sheet's title.
    std::string fillAndConfirm(RMQTEtfTradeController& form, const std::string& code, const std::string& quantity)
    {
        typeInto(*form.stockCode(), code);
        typeInto(*form.volume(), quantity);
        closeNumberPad();
        tapIn(*form.contentView, "确定");
        auto texts = harness.alertTexts();
        return texts ? texts->title : std::string();
    }
    // The login fixture's "完成" tap, then every answer in.
    void closeNumberPad()
    {
        closeKeyboard();
        settle();
    }
    std::string session() const { return "&" + normalSession; }
    std::string prefix(int n) const { return fundPrefix(n); }
    double width() const { return UIScreen::mainScreen().bounds().size.width; }
};
