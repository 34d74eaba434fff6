// Passwords and trade sessions never leave the device in the clear.
#include "network/KAVParamter.h"
#include "network/TradeSecretCheck.h"
#include "tests/network/ChannelFixture.h"

#include <gtest/gtest.h>

namespace {

using TradeSecretCheckTest = ChannelTest;

// Runs each text through the detector and then through the channel twice, once as a plain request
// and once as an encrypted one, so that the rule and its enforcement are checked together.
TEST_F(TradeSecretCheckTest, PasswordsAndSessionStringsGoOnlyEncrypted)
{
    auto& store = KAVParamter::shareParamter();
    // Session strings are recognised by comparison with these two stored values, so both must be
    // in the store before the cases run.
    store.setString("client_id=880001&authid=S7&operway=g", "tradeUserInfo");
    store.setString("client_id=880001&authid=C9&operway=g", "tradeRZRQUserInfo");
    struct Case {
        const char* text;
        bool secret;
    };
    // Field names match whole and without regard to case, and an empty password value still
    // counts. A field's value is not taken for a name, as in code=trdpwd.
    const Case cases[] = {
        { "tc_mfuncno=500&tc_sfuncno=1&inputid=1&trdpwd=1", true },
        { "tc_mfuncno=500&tc_sfuncno=1&inputid=1&trdpwd=", true },
        { "tc_mfuncno=500&TRDPWD=1", true },
        { "fundpwd=1", true },
        { "a=1&bankpwd=2", true },
        { "oldpwd=1&newpwd=2", true },
        { "newpwd=2", true },
        { "Password=x", true },
        { "password_df=x", true },
        { "tc_mfuncno=500&tc_sfuncno=115&client_id=880001&authid=S7&operway=g", true },
        { "tc_mfuncno=500&tc_sfuncno=2&client_id=880001&authid=C9&operway=g&creditid=1", true },
        // Names that only look alike, and other sessions' parts, are plain traffic.
        { "tc_mfuncno=500&tc_sfuncno=2&client_id=880001&authid=S8", false },
        { "trdpwdx=1&mypassword=2&passwords=3", false },
        { "tc_mfuncno=2&tc_sfuncno=1&code=trdpwd", false },
        { "", false },
    };
    for (auto& c : cases) {
        EXPECT_EQ(holdsTradeSecret(c.text), c.secret) << c.text;
        auto plain = std::make_shared<ScriptedDispatcher>(std::string(c.text));
        auto sealed = std::make_shared<ScriptedDispatcher>(std::string(c.text), true);
        // The empty text is checked against the detector alone.
        if (!*c.text)
            continue;
        // A secret in a plain request yields no request data, while the same text in an encrypted
        // request is formatted.
        EXPECT_EQ(channel().formatRequestDataWithObject(plain).has_value(), !c.secret) << c.text;
        EXPECT_TRUE(channel().formatRequestDataWithObject(sealed).has_value()) << c.text;
    }
}

}
