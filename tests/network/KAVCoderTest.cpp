/*
 * Exercises the coding steps between the app and the server: text sealed under the session key and
 * sent as base64, the session key itself wrapped with RSA, zlib bodies, GBK text in base64, and
 * keyed archives. One session key serves the whole process, so a test can seal with
 * encryptEnvelope directly and open the result with KAVCoder. Failures come back as an empty
 * string or a missing value, which callers must check for.
 */
#include "network/Envelope.h"
#include "network/KAVCoder.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "sim/SimSessionKey.h"

#include <gtest/gtest.h>
#include <zlib.h>

TEST(KAVCoder, SessionKeyIsStableAndDrawnFromTheAlphabet)
{
    std::string_view key = KAVCoder::privateKey();
    EXPECT_EQ(key.size(), 16u);
    // Both calls must give the same storage. A key that changed between calls would make replies
    // sealed under the earlier one unreadable.
    EXPECT_EQ(key.data(), KAVCoder::privateKey().data());
    // A string_view does not promise a closing zero, but encryptEnvelope takes the key as a C
    // string, so the storage must have one.
    EXPECT_EQ(key.data()[16], '\0');
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (char c : key)
        EXPECT_NE(alphabet.find(c), std::string::npos) << c;
}

TEST(KAVCoder, RequestTextsRoundTripThroughTheSessionKey)
{
    std::string text = "tc_mfuncno=100&tc_sfuncno=2&fund_account=12345678&password=secret";
    std::string sent = KAVCoder::encryptString(text);
    auto envelope = base64Decode(sent);
    ASSERT_TRUE(envelope);
    // The size is the 8-byte header plus the text rounded up to whole 8-byte blocks.
    EXPECT_EQ(envelope->size(), 8 + (text.size() + 7) / 8 * 8);
    EXPECT_EQ(sent.find(text), std::string::npos);
    // decryptData takes the raw envelope, so the base64 layer has to be removed first.
    EXPECT_EQ(KAVCoder::decryptData(*envelope), bytesFromString(text));

    // Three characters make a 16-byte envelope, and base64 turns 16 bytes into 24 characters.
    EXPECT_EQ(KAVCoder::encryptString("abc").size(), 24u);
    // Text with bytes beyond ASCII is refused with an empty string, be it proper UTF-8 as here or
    // a stray 0xFF as in the next case.
    EXPECT_EQ(KAVCoder::encryptString("stkname=平安银行"), "");
    EXPECT_EQ(KAVCoder::encryptString(std::string("a\xff", 2)), "");
}

TEST(KAVCoder, BadReplyBodiesGiveNothing)
{
    // One byte short of the smallest envelope with content, 8 of header and 8 of data.
    EXPECT_FALSE(KAVCoder::decryptData(Bytes(15, 0)));
    Bytes empty;
    ASSERT_EQ(encryptEnvelope(KAVCoder::privateKey().data(), reinterpret_cast<const uint8_t*>("x"), 0, &empty), 8);
    // The header alone is 8 bytes. Growing it to 16 gets it past the size check, so that the zero
    // length is what must be refused.
    empty.resize(16, 0);
    EXPECT_FALSE(KAVCoder::decryptData(empty)); // length field 0
    Bytes other;
    // This envelope is well formed, but under a key other than the session's.
    encryptEnvelope("some-other-key", reinterpret_cast<const uint8_t*>("reply"), 5, &other);
    EXPECT_FALSE(KAVCoder::decryptData(other));
}

TEST(KAVCoder, WrappedSessionKeyUnwrapsWithTheSimulatorsKey)
{
    std::string wrapped = KAVCoder::encodePrivateKeyWithRSA();
    EXPECT_EQ(wrapped.size(), 256u); // one 128-byte block
    // The block travels as upper-case hex, two digits a byte.
    EXPECT_EQ(wrapped.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    auto simKey = loadSimPrivateKey();
    ASSERT_TRUE(simKey);
    // Unwrapping with the matching private key shows that the server side can recover the exact
    // session key, which the size and digit checks cannot.
    EXPECT_EQ(unwrapSessionKey(*simKey, wrapped), std::string(KAVCoder::privateKey()));

    EXPECT_EQ(KAVCoder::encodePrivateKeyWithRSA("/nonexistent/pubkey.bin"), "");

    std::string path = testing::TempDir() + kRsaKeyPlistName;
    ASSERT_TRUE(writeRsaKeyPlist(path, wrapped));
    auto stored = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
    ASSERT_TRUE(stored && stored->arrayValue());
    ASSERT_EQ(stored->arrayValue()->size(), 1u);
    EXPECT_EQ(*stored->arrayValue()->at(0).text(), wrapped);
    // The list is written by the file writer: it lands before the file is taken away.
    NSFileManager::waitForPendingWrites();
    std::remove(path.c_str());
}

TEST(KAVCoder, CompressedBodiesRoundTripAndDamageGivesNothing)
{
    // The repetitive text makes sure zlib can shrink it, since compressData gives nothing
    // otherwise.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "600000|浦发银行|" + std::to_string(i) + ";";
    Bytes data = bytesFromString(text);
    auto packed = KAVCoder::compressData(data);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), data.size());
    // The packed data starts with the original length, low byte first. The text is 4690 bytes,
    // 0x1252, so the first two bytes are 0x52 and 0x12.
    EXPECT_EQ((*packed)[0] | ((*packed)[1] << 8), int(data.size() & 0xffff));
    EXPECT_EQ(KAVCoder::uncompressData(*packed), data);

    // Data that does not shrink, and nothing at all, cannot be compressed.
    EXPECT_FALSE(KAVCoder::compressData(Bytes { 1, 2, 3 }));
    EXPECT_FALSE(KAVCoder::compressData(Bytes {}));

    Bytes damaged = *packed;
    // The flip lands in the middle of the zlib stream, past the length field, so the damage must
    // be found while unpacking.
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_FALSE(KAVCoder::uncompressData(damaged));
    Bytes cut(packed->begin(), packed->begin() + long(packed->size() / 2));
    EXPECT_FALSE(KAVCoder::uncompressData(cut));
    // Three bytes cannot even hold the four-byte length field.
    EXPECT_FALSE(KAVCoder::uncompressData(Bytes { 1, 0, 0 }));
    // A length field smaller than the data leaves no room: nothing.
    Bytes shortClaim = *packed;
    shortClaim[0] = 10;
    shortClaim[1] = shortClaim[2] = shortClaim[3] = 0;
    EXPECT_FALSE(KAVCoder::uncompressData(shortClaim));
    // A claim of 4 GiB is not taken at its word; the data still comes out whole.
    Bytes hugeClaim = *packed;
    hugeClaim[0] = hugeClaim[1] = hugeClaim[2] = hugeClaim[3] = 0xff;
    // The claimed length acts as an upper limit and not as an exact size: too small a claim fails
    // above, too large a one passes here.
    EXPECT_EQ(KAVCoder::uncompressData(hugeClaim), data);
}

TEST(KAVCoder, Base64OfGbkText)
{
    // 中文 in GB 18030 is D6 D0 CE C4.
    EXPECT_EQ(base64EncodedStringGBK("中文"), base64Encode(Bytes { 0xD6, 0xD0, 0xCE, 0xC4 }));
    // ASCII letters keep their byte values in GBK, so the result equals plain base64 of the text.
    EXPECT_EQ(base64EncodedStringGBK("abc"), "YWJj");
    EXPECT_FALSE(base64EncodedStringGBK(""));
}

namespace {

// A minimal archivable type for the typed decoding below. Encoding and decoding must use the same
// keys, "code" and "market", or fields would be lost on the way back.
class CodedStock : public NSCoding {
public:
    std::string code;
    int64_t market { 0 };
    std::string classForCoder() const override { return "CodedStock"; }
    void encodeWithCoder(NSCoder& coder) const override
    {
        coder.encodeObject(Value(code), "code");
        coder.encodeInteger(market, "market");
    }
    bool initWithCoder(const NSCoder& coder) override
    {
        code = coder.decodeObjectForKey("code").toString();
        market = coder.decodeIntegerForKey("market");
        // Returning false rejects the object, so an archive without a code does not yield a
        // half-filled stock.
        return !code.empty();
    }
};

} // namespace

TEST(KAVCoder, KeyedArchivesRoundTrip)
{
    ValueDictionary settings;
    settings.set("server", "127.0.0.1");
    settings.set("groups", ValueArray { "自选", "关注" });
    auto data = KAVCoder::encodeObject(Value(settings));
    ASSERT_TRUE(data);
    auto decoded = KAVCoder::decodeData(*data);
    ASSERT_TRUE(decoded);
    // Archives keep keys sorted, so compare by key.
    EXPECT_EQ((*decoded)["server"], Value("127.0.0.1"));
    EXPECT_EQ((*decoded)["groups"], Value(ValueArray { "自选", "关注" }));

    auto first = std::make_shared<CodedStock>(), second = std::make_shared<CodedStock>();
    first->code = "600000";
    first->market = 2;
    second->code = "399001";
    second->market = 1;
    auto list = KAVCoder::encodeObject(std::vector<std::shared_ptr<CodedStock>> { first, second });
    ASSERT_TRUE(list);
    auto back = KAVCoder::decodeDataArray<CodedStock>(*list);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    // Checking the second element shows that the list keeps its order as well as its contents.
    EXPECT_EQ((*back)[1]->code, "399001");
    EXPECT_EQ((*back)[1]->market, 1);
    auto one = KAVCoder::encodeObject(*first);
    ASSERT_TRUE(one);
    EXPECT_EQ(KAVCoder::decodeData<CodedStock>(*one)->code, "600000");

    EXPECT_FALSE(KAVCoder::decodeData(bytesFromString("not an archive")));
    // This archive is valid but holds a dictionary, so asking for a CodedStock must give nothing.
    EXPECT_FALSE(KAVCoder::decodeData<CodedStock>(*data));
}
