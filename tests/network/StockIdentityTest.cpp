/*
 * Checks the stock record and the small helpers around it: its identity, dictionary and archive
 * forms, the saved viewing history, version comparison, server address filtering and the shared
 * parameter store. The history and parameter store are process-wide, so the tests reset them to
 * start clean or to stand in for a restart. History tests run in a temporary home because they
 * write real files.
 */
#include "network/KAVStock.h"
#include "network/ServerAddress.h"
#include "network/VersionStrings.h"
#include "network/KAVParamter.h"
#include "tests/network/TempHome.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

#include "platform/ui/UIAlertView.h"

#include <gtest/gtest.h>

namespace {

TEST(KAVStock, SameStockByCodeMarketAndType)
{
    KAVStock a("600000", "浦发银行", 2, 1);
    KAVStock b("600000", "浦发", 2, 1);
    // Name and price take no part in identity, so a differing price and a shortened name still
    // match.
    b.setPrice(10.5f);
    EXPECT_TRUE(a.isSameAsStock(b));
    EXPECT_FALSE(a.isSameAsStock(KAVStock("600000", "浦发银行", 2, 2)));
    EXPECT_FALSE(a.isSameAsStock(KAVStock("600000", "浦发银行", 1, 1)));
    EXPECT_FALSE(a.isSameAsStock(KAVStock("600001", "浦发银行", 2, 1)));
    // Default-built stocks match nothing, not even each other, so an unfilled record can't be
    // taken for a duplicate.
    EXPECT_FALSE(KAVStock().isSameAsStock(KAVStock()));
}

TEST(KAVStock, WatchListEntryText)
{
    // The entry is code, market and type joined by dots: market 1 and type 2 give "000001.1.2".
    // The watch lists store their stocks in this form.
    EXPECT_EQ(KAVStock("000001", "平安银行", 1, 2).watchListEntry(), "000001.1.2");
    EXPECT_EQ(KAVStock("399001", "深证成指", 1, 2).watchListEntry(), "399001.1.2");
    EXPECT_EQ(KAVStock("00700", "腾讯控股", 3, 0).watchListEntry(), "00700.3.0");
}

TEST(KAVStock, DictionaryForm)
{
    // The market arrives as text and the type as a number; both are read as integers, and
    // toDictionary writes both back as numbers.
    auto stock = KAVStock::initWithDictionary({ { "code", "600519" }, { "name", "贵州茅台" }, { "pycode", "GZMT" },
        { "marketid", "2" }, { "typeid", 1 } });
    EXPECT_EQ(stock->code(), "600519");
    EXPECT_EQ(stock->pycode(), "GZMT");
    EXPECT_EQ(stock->marketID(), 2);
    EXPECT_EQ(stock->typeID(), 1);
    EXPECT_EQ(stock->price(), 0.0f);
    EXPECT_EQ(stock->toDictionary(), (ValueDictionary { { "typeid", 1 }, { "marketid", 2 }, { "pycode", "GZMT" },
                                         { "name", "贵州茅台" }, { "code", "600519" } }));

    // An empty text is present and an absent one is not: typeid, marketid, the empty pycode and
    // code make 4 entries, with no name.
    KAVStock nameless(ValueDictionary { { "code", "1" }, { "pycode", "" } });
    EXPECT_EQ(nameless.toDictionary().size(), 4u);
    EXPECT_FALSE(nameless.toDictionary().contains("name"));
    KAVStock empty(ValueDictionary {});
    // The two numbers are written even for a stock built from nothing; the texts appear when they
    // are set.
    EXPECT_EQ(empty.toDictionary().keys(), (std::vector<std::string> { "typeid", "marketid" }));
}

TEST(KAVStock, ArchiveFormLeavesOutPriceAndAbsentTexts)
{
    KAVStock stock("600000", "浦发银行", 2, 1);
    stock.setPrice(9.5f);
    NSCoder coder;
    stock.encodeWithCoder(coder);
    // No pycode was given, so no key is written for it, and the price is left out although it is
    // set.
    EXPECT_EQ(coder.encodedKeys().keys(), (std::vector<std::string> { "typeid", "marketid", "name", "code" }));

    auto data = NSKeyedArchiver::archivedDataWithRootObject(stock);
    ASSERT_TRUE(data);
    auto back = NSKeyedUnarchiver::unarchivedObjectOfClass<KAVStock>(*data);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isSameAsStock(stock));
    EXPECT_EQ(back->name(), "浦发银行");
    EXPECT_FALSE(back->hasPycode());
    // The price was 9.5 before archiving and comes back as the default 0, so a restored stock
    // needs a fresh quote.
    EXPECT_EQ(back->price(), 0.0f);
}

class History : public TempHomeTest { };

TEST_F(History, WrittenAndReadBackByTheNextProcess)
{
    auto& history = KAVStock::historyStocks();
    EXPECT_TRUE(history.empty());
    // Callers get a reference to the one shared list, so the push_back calls below change the
    // history itself.
    EXPECT_EQ(&history, &KAVStock::historyStocks());
    history.push_back(std::make_shared<KAVStock>("600000", "浦发银行", 2, 1));
    history.push_back(std::make_shared<KAVStock>("00700", "腾讯控股", 3, 0));
    ASSERT_TRUE(KAVStock::history(history, "KAVStocksDB.plist"));
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(home() + "/Documents/com.talvex.app/KAVStocksDB.plist"));

    // Forgets the list in memory, which makes the next historyStocks call load the file just
    // written.
    KAVStock::resetForTesting();
    auto& restored = KAVStock::historyStocks();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[1]->watchListEntry(), "00700.3.0");
    EXPECT_EQ(restored[1]->name(), "腾讯控股");
}

TEST_F(History, UnreadableFileLeavesItEmptyAndIsToldOnce)
{
    std::string folder = home() + "/Documents/com.talvex.app";
    NSFileManager::defaultManager().createDirectoryAtPath(folder);
    // The folder must exist before the file can be put there, and the bad content must be in place
    // before the first historyStocks call loads it.
    NSFileManager::defaultManager().createFileAtPath(folder + "/KAVStocksDB.plist", std::string_view("not an archive"));
    EXPECT_TRUE(KAVStock::historyStocks().empty());
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
}

TEST(VersionStrings, CompareTable)
{
    struct Case {
        std::optional<std::string> a, b;
        int expected;
    };
    // The expected number is the zero-based place of the first differing part when the first
    // version is higher there: 4.1.2 against 4.0.9 gives 1. The value 5 stands for no such place:
    // equal, lower, or an absent string. Parts compare as numbers, so 10 beats 9. A difference in
    // the sixth part also gives 5, and so does 4.2 against 4.1.9, where the part counts differ.
    const Case cases[] = {
        { "4.1.2", "4.0.9", 1 },
        { "4.1.2", "4.1.2", 5 },
        { "4.2", "4.1.9", 5 },
        { "4.2", "4.1", 1 },
        { "5.0.0", "4.9.9", 0 },
        { "4.0.1", "4.0.0", 2 },
        { "4.0.0", "4.0.1", 5 },
        { "3.9.9", "4.0.0", 5 },
        { "1.1.1.1.1.2", "1.1.1.1.1.1", 5 },
        { "1.1.1.1.2.0", "1.1.1.1.1.9", 4 },
        { std::nullopt, "1.0", 5 },
        { "1.0", std::nullopt, 5 },
        { "10", "9", 0 },
    };
    for (auto& c : cases)
        EXPECT_EQ(compareVersionStrings(c.a, c.b), c.expected) << c.a.value_or("nil") << " vs " << c.b.value_or("nil");
}

TEST(ServerAddress, OnlyPlainHostAndPort)
{
    // Accepted addresses come back unchanged. The ports 1 and 65535 are the two ends of the
    // allowed range.
    for (const char* good : { "127.0.0.1:8002", "quotes.example.com:80", "a:1", "a-b.c:65535" })
        EXPECT_EQ(plainServerAddress(good), std::optional<std::string>(good)) << good;
    // Rejected are a missing host or port, a scheme, path, user or query, whitespace, a sign or
    // letter in the port, a leading hyphen in the host, ports 0 and 65536, and bracketed IPv6.
    for (const char* bad : { "127.0.0.1", "http://h:80", "h:80/path", "user@h:80", "h :80", "h:0", "h:65536",
             "h:", ":80", "h:8a", "h:80:81", "h:+80", "-h:80", "h:123456", "h\n:80", "h?x:80", "[::1]:80" })
        EXPECT_FALSE(plainServerAddress(bad)) << bad;
}

TEST(KAVParamter, TypedAccessAndObjects)
{
    KAVParamter::resetForTesting();
    auto& store = KAVParamter::shareParamter();
    EXPECT_EQ(&store, &KAVParamter::shareParamter());
    // A key that was not set reads as -1 for numbers, false for a bool and nothing for a string.
    EXPECT_EQ(store.getIntForKey("loginSession"), -1);
    EXPECT_EQ(store.getFloatForKey("loginSession"), -1.0);
    EXPECT_FALSE(store.getBoolForKey("loginSession"));
    EXPECT_FALSE(store.getStringForKey("loginSession"));

    store.setString("S123", "loginSession");
    EXPECT_EQ(store.getStringForKey("loginSession"), "S123");
    // Typed getters don't convert a string to an array; the mismatch reads as absent.
    EXPECT_FALSE(store.getArrayForKey("loginSession"));
    // Storing no string clears the entry, and reading it then gives a null value.
    store.setString(std::nullopt, "loginSession");
    EXPECT_TRUE(store.getValueForKey("loginSession").isNull());

    store.setDictionary({ { "a", "1" } }, "commomdSettingForHQ");
    EXPECT_EQ((*store.getDictionaryForKey("commomdSettingForHQ"))["a"], Value("1"));
    store.setInt(7, "n");
    EXPECT_EQ(store.getIntForKey("n"), 7);

    auto stock = std::make_shared<KAVStock>("1", "x", 1, 1);
    // An object stored under a key hides the number kept there, so getIntForKey falls back to -1.
    store.setObject(stock, "n");
    EXPECT_EQ(store.getIntForKey("n"), -1);
    EXPECT_EQ(store.getObjectForKey<KAVStock>("n"), stock);
    // The object lookup checks the type asked for and gives null for a different class.
    EXPECT_FALSE(store.getObjectForKey<KAVParamter>("n"));
    store.removeValueForKey("n");
    EXPECT_FALSE(store.getObjectForKey<KAVStock>("n"));

    store.setString("S", "loginSession");
    KAVParamter::resetForTesting();
    EXPECT_FALSE(KAVParamter::shareParamter().getStringForKey("loginSession"));
}

} // namespace
