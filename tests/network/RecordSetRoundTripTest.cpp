/*
 * Draws random record sets, encodes them with RecordSetWriter and checks that KAVTCRS and RMQTTCRS
 * both decode the bytes back to the same info, columns and records. A GeneratedSet plays two
 * parts: writer() replays it into the encoder, and it then stays as the expected value for
 * expectSame. The second test covers sets decoded beforehand and handed on through DecodedReply.
 * There the outcome depends on which buffer is decoded and how often, so the order of its calls
 * matters.
 */
#include "network/DecodedReply.h"
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "sim/RecordSetWriter.h"
#include "platform/foundation/TextEncoding.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Column {
    int64_t type;
    std::string name, desc;
    RecordSetWriter::TextMark descMark;
};

// Each record holds one cell per column, in column order; set() keeps to this and writer() relies
// on it.
struct GeneratedSet {
    std::string info;
    RecordSetWriter::TextMark infoMark;
    std::vector<Column> columns;
    std::vector<ValueArray> records;

    RecordSetWriter writer() const
    {
        RecordSetWriter w(info, infoMark);
        for (auto& c : columns)
            w.addColumn(c.type, c.name, c.desc, c.descMark);
        for (auto& r : records)
            w.addRecord(r);
        return w;
    }
};

// All draws come from one engine in sequence, so adding, removing or reordering a draw changes
// everything generated after it for the same seed. The standard leaves the distribution's
// algorithm open, so another standard library may give other sets.
class Generator {
public:
    explicit Generator(uint32_t seed) : m_random(seed) { }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Texts within what the names block keeps: no zero characters, "|" only outside names.
    std::string text(int maxUnits, bool singleByte, bool forName = false)
    {
        // Order matters: indexes 0 to 7 are the characters up to U+00FF, the only ones drawn for
        // single-byte text. A new wide character belongs after them, and the bounds 7 and 12 below
        // must follow the table.
        static const char16_t pool[] = { u'a', u'Z', u'0', u'9', u' ', u'.', u'é', u'ÿ', u'中', u'股', u'票', u'|', 0xD83D };
        std::u16string out;
        int units = pick(0, maxUnits);
        while (static_cast<int>(out.size()) < units) {
            char16_t unit = pool[pick(0, singleByte ? 7 : 12)];
            if (forName && unit == u'|')
                unit = u'x';
            // With units 5, a high surrogate drawn at size 3 fits with its partner (3 + 2 = 5),
            // while at size 4 it is replaced.
            if (unit == 0xD83D && static_cast<int>(out.size()) + 2 > units)
                unit = u'票'; // keep surrogate pairs whole within the unit limit
            out += unit;
            if (unit == 0xD83D)
                out += char16_t(0xDE00);
        }
        return utf16ToUtf8(out);
    }

    Value cell(int64_t type)
    {
        auto anyInt = [&](int bits) {
            auto v = std::uniform_int_distribution<uint64_t>()(m_random);
            // Shifts the low bits to the top, then back as a signed number to extend the sign: for
            // 8 bits, 0xFF becomes -1 and 0x7F becomes 127.
            return static_cast<int64_t>(v << (64 - bits)) >> (64 - bits);
        };
        switch (type) {
        case 1:
        case 2: return anyInt(8);
        case 3: return anyInt(16);
        case 4:
        case 102:
        case 103: return anyInt(32);
        case 5: return anyInt(64);
        // A 20-bit integer over a power of two is exact in a float, as is a 50-bit one in a double
        // below, so the comparison after decoding needs no tolerance.
        case 6: return static_cast<float>(anyInt(20)) / 64.0f;
        case 7: return static_cast<double>(anyInt(50)) / 1024.0;
        case 9: return text(12, true);
        case 101: return text(12, false);
        case 14: {
            Bytes b(static_cast<size_t>(pick(0, 6)));
            for (auto& x : b)
                x = static_cast<uint8_t>(pick(0, 255));
            return b;
        }
        // Reached by type 8, which set() draws too: its cells are expected to decode as empty
        // text.
        default: return std::string();
        }
    }

    GeneratedSet set()
    {
        static const int64_t types[] = { 1, 2, 3, 4, 5, 6, 7, 9, 14, 101, 102, 103, 8 };
        GeneratedSet s;
        s.infoMark = pick(0, 1) ? RecordSetWriter::TextMark::UTF16 : RecordSetWriter::TextMark::SingleByte;
        // 63 UTF-16 units take 126 bytes and single-byte text at most 127, so both forms stay
        // below 128 bytes.
        s.info = text(s.infoMark == RecordSetWriter::TextMark::UTF16 ? 63 : 127, s.infoMark == RecordSetWriter::TextMark::SingleByte);
        int columns = pick(0, 8);
        for (int c = 0; c < columns; ++c) {
            auto mark = pick(0, 1) ? RecordSetWriter::TextMark::UTF16 : RecordSetWriter::TextMark::SingleByte;
            bool single = mark == RecordSetWriter::TextMark::SingleByte;
            // The mark governs the description only; names always come from the single-byte
            // characters.
            s.columns.push_back({ types[pick(0, 12)], text(63, true, true), text(single ? 127 : 63, single), mark });
        }
        int records = columns ? pick(0, 5) : 0;
        for (int r = 0; r < records; ++r) {
            ValueArray record;
            for (auto& c : s.columns)
                record.push_back(cell(c.type));
            s.records.push_back(record);
        }
        return s;
    }

private:
    std::mt19937 m_random;
};

template<class Set>
void expectSame(const Set& decoded, const GeneratedSet& expected)
{
    EXPECT_EQ(decoded.RecordsetInfo(), expected.info);
    // A mismatch leaves this function only, before the loop can index a column that was not
    // decoded; the caller goes on to the next set.
    ASSERT_EQ(decoded.fieldCount(), static_cast<int32_t>(expected.columns.size()));
    for (size_t c = 0; c < expected.columns.size(); ++c) {
        auto field = decoded.fieldDescAtIndex(static_cast<int64_t>(c));
        EXPECT_EQ(field->fieldType, expected.columns[c].type);
        EXPECT_EQ(field->fieldName, expected.columns[c].name);
        EXPECT_EQ(field->fieldDesc, expected.columns[c].desc);
    }
    EXPECT_EQ(decoded.records(), expected.records);
}

TEST(RecordSetRoundTrip, WriterThenDecoderGivesBackTheSameSets)
{
    Generator generate(20261214);
    // Bodies of every shape one after another: each decode fills rows that the sets of the bodies before
    // left behind, and must show nothing of them.
    for (int body = 0; body < 300; ++body) {
        std::vector<GeneratedSet> sets;
        std::vector<RecordSetWriter> writers;
        int count = generate.pick(1, 3);
        for (int i = 0; i < count; ++i) {
            sets.push_back(generate.set());
            writers.push_back(sets.back().writer());
        }
        Bytes bytes = RecordSetWriter::body(writers);
        auto kav = KAVTCRS::buildMuTableTCRSWithData(bytes);
        auto rmqt = RMQTTCRS::buildMuTableRMQTTCRSWithData(bytes);
        ASSERT_EQ(kav.size(), sets.size());
        ASSERT_EQ(rmqt.size(), sets.size());
        for (size_t i = 0; i < sets.size(); ++i) {
            SCOPED_TRACE("body " + std::to_string(body) + " set " + std::to_string(i));
            expectSame(*kav[i], sets[i]);
            expectSame(*rmqt[i], sets[i]);
        }
    }
}

}

namespace {

// A body decoded once by the channel: the first decoding of exactly those bytes, of either kind of set,
// takes the decoded sets; any other bytes, a second decoding, or a decoding after the hand-on, decode anew.
TEST(RecordSetRoundTrip, SetsHandedOnForABodyAreTakenByItsFirstDecodingOnly)
{
    RecordSetWriter cash;
    cash.addColumn(9, "fund_account").addRecord({ Value("100200300") }).addRecord({ Value("400500600") });
    RecordSetWriter names;
    names.addColumn(101, "stock_name", "名称").addRecord({ Value("浦发银行") });
    const Bytes body = RecordSetWriter::body({ cash, names });
    const Bytes copy = body;
    auto accounts = [](const std::vector<std::shared_ptr<KAVTCRS>>& sets) {
        std::vector<std::string> texts;
        // fetchFirst rewinds the cursor, so the result doesn't depend on earlier reads. A missing
        // field shows as "?" and fails the comparison.
        for (sets[0]->fetchFirst(); !sets[0]->isEOF(); sets[0]->fetchNext())
            texts.push_back(sets[0]->toStringWithFieldName("fund_account").value_or("?"));
        return texts;
    };
    // The braces below bound the life of each HandOn, which the check after them depends on.
    const std::vector<std::string> expected { "100200300", "400500600" };
    {
        auto decoded = DecodedReply::decodeAll(body.data(), body.size());
        ASSERT_EQ(decoded.size(), 2u);
        decoded[0].info = "handed on"; // a mark that only the handed sets carry
        DecodedReply::HandOn handOn(body, std::move(decoded));
        // Must run before the sets are taken: afterwards a fresh decoding would give the empty
        // info anyway and prove nothing.
        EXPECT_EQ(KAVTCRS::buildMuTableTCRSWithData(copy)[0]->RecordsetInfo(), "") << "other bytes with the same content";
        auto taken = KAVTCRS::buildMuTableTCRSWithData(body);
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0]->RecordsetInfo(), "handed on");
        EXPECT_EQ(accounts(taken), expected);
        EXPECT_EQ(taken[1]->toStringWithFieldName("stock_name"), "浦发银行");
        // Uses the other kind of set, showing that one taking uses up the hand-on for both.
        auto again = RMQTTCRS::buildMuTableRMQTTCRSWithData(body);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[0]->RecordsetInfo(), "") << "taken once";
    }
    {
        DecodedReply::HandOn handOn(body, DecodedReply::decodeAll(body.data(), body.size()));
        auto taken = RMQTTCRS::buildMuTableRMQTTCRSWithData(body);
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0]->rowsAffected(), 2);
    }
    EXPECT_FALSE(DecodedReply::take(body.data(), body.size())) << "nothing is handed on once the reply is read";
    EXPECT_EQ(accounts(KAVTCRS::buildMuTableTCRSWithData(body)), expected);
}

} // namespace
