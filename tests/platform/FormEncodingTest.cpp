// Form bodies: what is escaped, and that decoding is the exact inverse and refuses bad escapes.
#include "platform/net/FormEncoding.h"

#include <gtest/gtest.h>

TEST(FormEncoding, EscapesAllButTheUnreservedAndDecodesBack)
{
    // Both directions are checked from the same row, so a value must decode back to exactly what
    // was encoded.
    struct Case {
        std::string value, encoded;
    } cases[] = {
        { "abc-XYZ_0.9*", "abc-XYZ_0.9*" },
        { "a b", "a+b" },
        { "a&b=c+d%", "a%26b%3Dc%2Bd%25" },
        { "客服", "%E5%AE%A2%E6%9C%8D" },
        { "2026-12-15 09:30:00", "2026-12-15+09%3A30%3A00" },
    };
    for (auto& c : cases) {
        EXPECT_EQ(formURLEncode(c.value), c.encoded);
        EXPECT_EQ(formURLDecode(c.encoded), c.value);
    }
    // The & and = inside the first value must be escaped, or decoding would split the body into
    // the wrong pairs.
    const FormPairs pairs = { { "content", "你好 & 再见=" }, { "userid", "abc" } };
    EXPECT_EQ(formURLEncodedBody(pairs), "content=%E4%BD%A0%E5%A5%BD+%26+%E5%86%8D%E8%A7%81%3D&userid=abc");
    EXPECT_EQ(formURLDecodedBody(formURLEncodedBody(pairs)), pairs);
    // One bad escape, even in a value after a good name, refuses the whole body.
    for (auto bad : { "%", "%4", "%G0", "a=%zz" })
        EXPECT_FALSE(formURLDecodedBody(bad)) << bad;
}
