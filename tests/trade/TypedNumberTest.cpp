// The check every order form gives a typed price, quantity or amount before its confirmation.
#include "trade/kit/TypedNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedNumberRule, DigitsOnePointAndTheInstrumentsDecimals)
{
    struct Case {
        const char* text;
        int decimals;
        bool accepted;
    };
    const Case cases[] = {
        { "0.901", 3, true },
        { "12", 3, true },
        { "1000.55", 2, true },
        // The steppers write three decimals; zeros at the end add none.
        { "10.010", 2, true },
        { "1000.550", 2, true },
        { "0.9012..3", 3, false },
        { "0.9012", 3, false },
        { "1000.555", 2, false },
        { "1.2.3", 3, false },
        { "12.", 2, false },
        { ".5", 2, false },
        { "", 2, false },
        { "-1", 2, false },
        { "+1", 2, false },
        { " 12", 2, false },
        { "12 ", 2, false },
        { "1,000", 2, false },
        { "1e3", 2, false },
        { "--", 3, false },
        // Whole numbers take no point, not even a point with zeros.
        { "1000", 0, true },
        { "1000.0", 0, false },
        { "10.5", 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedNumber::isWellTyped(c.text, c.decimals), c.accepted) << c.text << " with " << c.decimals;
}

}
