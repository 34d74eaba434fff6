// Amounts and prices are the client's text: a number too long to keep is refused with its reason, and
// the handler thread goes on answering.
#include "sim/SimParameters.h"
#include "tests/sim/SimTradeFixture.h"

#include <optional>
#include <string>

namespace {

class SimLongNumberTest : public SimBothSidesFixture {};

}

TEST(SimDecimalTest, ReadsPlainDecimalsOnly)
{
    const std::string longDigits(400, '9');
    const struct {
        std::string text;
        std::optional<double> value;
    } cases[] = {
        { "12.5", 12.5 }, { "0", 0.0 }, { ".5", 0.5 }, { "5.", 5.0 }, { "", std::nullopt }, { ".", std::nullopt },
        { "1.2.3", std::nullopt }, { "-1", std::nullopt }, { "1e3", std::nullopt }, { " 1", std::nullopt },
        { longDigits, std::nullopt }, { "0." + std::string(400, '0') + "1", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimParameters::decimal(c.text), c.value) << c.text.substr(0, 20);
}

TEST_F(SimLongNumberTest, FourHundredDigitAmountIsRefusedNotACrash)
{
    const std::string longDigits(400, '9');
    auto refused = first("tc_mfuncno=500&tc_sfuncno=602&fund_company=98&fund_code=&entrust_amount=" + longDigits + "&" + normal);
    ASSERT_TRUE(refused);
    ASSERT_TRUE(refused->fetchFirst());
    EXPECT_EQ(refused->toStringWithFieldName("ER_String").value_or(""), SimParameters::kAmountBeyondLimit);

    // The simulator still answers afterwards.
    EXPECT_FALSE(tradeSession(false).empty());
}
