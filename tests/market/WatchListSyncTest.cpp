// The watch list's copy on the server and the system search: the default group fetched on a first start,
// normalised from the next quote reply, uploaded after the editor or a peek changed it; the weekly search
// index and the entry from a picked result; the advert list and its pictures, one set of them however
// often their address moves.
#include "market/RMQTEditStockViewController.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSOperationQueue.h"
#include "platform/services/CSSearchableIndex.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimContentServer.h"
#include "sim/SimMarket.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/market/FirstStartWatchList.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class WatchListSyncTest : public WatchListScreenFixture {
protected:
    bool quiet()
    {
        return harness.waitForReplies();
    }
    // The simulated stocks as entries "code.market.type", Shanghai and Shenzhen shares only.
    ValueArray stocks(size_t n)
    {
        ValueArray entries;
        for (const auto& i : harness.simulator().market().universe().instruments()) {
            if (entries.size() == n)
                break;
            if ((i.market == 1 || i.market == 2) && i.classid == 3)
                entries.push_back(Value(watchListEntry(i.code, i.market, i.classid)));
        }
        return entries;
    }
    // The functions received, as "main/sub", with the watch-list ones' parameter.
    std::vector<std::string> functions()
    {
        std::vector<std::string> found;
        for (auto& r : harness.simulator().requests()) {
            const auto& f = r.function;
            std::string text = std::to_string(f.mainFunction) + "/" + std::to_string(f.subFunction);
            if (f.mainFunction == 31000 && f.subFunction == 4)
                text += " " + r.parameters.valueOr("code");
            if (f.mainFunction == 501)
                text += " " + r.parameters.valueOr("Usr_id") + " " + r.parameters.valueOr("Usr_optional", "-");
            if (f.mainFunction == 31000 && f.subFunction == 10)
                text += " " + r.parameters.valueOr("type") + " " + r.parameters.valueOr("pattern") + " " + r.parameters.valueOr("offset") + " "
                    + r.parameters.valueOr("count");
            found.push_back(text);
        }
        return found;
    }
    void finishBackgroundWork()
    {
        NSOperationQueue::background().waitUntilAllOperationsAreFinished();
        harness.runUntilIdle();
    }
    // The files of the home's Documents folder, by name.
    static std::set<std::string> documentsFiles()
    {
        auto names = NSFileManager::defaultManager().contentsOfDirectoryAtPath(KAVUIFactory::GetDocumentsDirectory());
        return names ? std::set<std::string>(names->begin(), names->end()) : std::set<std::string> {};
    }
    static std::set<std::string> picturesIn(const std::set<std::string>& files)
    {
        std::set<std::string> pictures;
        for (const auto& name : files)
            if (name.ends_with(".png"))
                pictures.insert(name);
        return pictures;
    }
    // The files the pictures of the content server's adverts at that base address are saved as.
    static std::set<std::string> advertPictures(const std::string& base)
    {
        std::set<std::string> names;
        for (const char* picture : { SimContentServer::kStartupPicture, SimContentServer::kStockPicture, SimContentServer::kNewsPicture,
                 SimContentServer::kFundPicture })
            names.insert(*KAVUIFactory::pictureFileNameForCloudUrl(base + "/" + picture));
        return names;
    }
    static ValueDictionary storedAdsPicturesInfo()
    {
        const Value info = KAVUIFactory::GetCfgValue("AdsPicturesInfo");
        return info.dictionaryValue() ? *info.dictionaryValue() : ValueDictionary {};
    }
};

std::set<std::string> joinedSets(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

std::string joined(const ValueArray& entries)
{
    std::string text;
    for (auto& e : entries)
        text += (text.empty() ? "" : "|") + e.toString();
    return text;
}

TEST_F(WatchListSyncTest, FirstStartWithoutAServerCopyWritesTheThreeDefaults)
{
    const std::string device = KAVUIFactory::GetMacAddress();
    ASSERT_FALSE(device.empty());
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(watchListGroup(kWatchListDefaultGroup), watchListDefaultEntries());
    EXPECT_EQ(joined(watchListGroup(kWatchListDefaultGroup)), "000001.2.2|399001.1.2|008361.1.100");
    EXPECT_EQ(watchListDownloadRequest(), "&tc_mfuncno=501&tc_sfuncno=25&Usr_id=" + device);
    auto seen = functions();
    auto download = std::find(seen.begin(), seen.end(), "501/25 " + device + " -");
    ASSERT_NE(download, seen.end());
    EXPECT_NE(std::find(download, seen.end(), "31000/4 000001.2|399001.1|008361.1"), seen.end());
    EXPECT_FALSE(watchList()->downloadPending());
    harness.screenshot("watchlist-first-start");

    // A new watch-list screen with the group filled asks the server for nothing.
    harness.simulator().clearRequests();
    app->showCentreScreen(ShellScreens::make("RMQTZXViewController"), false);
    harness.wait(1);
    ASSERT_TRUE(quiet());
    for (auto& f : functions())
        EXPECT_NE(f.rfind("501/25", 0), 0u) << f;
}

TEST_F(WatchListSyncTest, ServerCopyIsStoredSentUncutAndRewrittenFromTheReply)
{
    const auto two = stocks(2);
    std::string first = two[0].toString(), second = two[1].toString();
    const std::string firstWithoutType = first.substr(0, first.rfind('.'));
    // The server keeps one entry without its type and a code it does not know.
    const std::string kept = firstWithoutType + "|999998.1.3|" + second;
    harness.simulator().market().setWatchList(KAVUIFactory::GetMacAddress(), kept);
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(2));
    // Sent as the server kept it, then rewritten in the reply's order with the server's ids.
    auto seen = functions();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "31000/4 " + kept), seen.end());
    EXPECT_EQ(watchListGroup(kWatchListDefaultGroup), (ValueArray { Value(first), Value(second) }));
    EXPECT_FALSE(watchList()->normalisationPending());

    // The next request is the plain one, cut before the type.
    harness.simulator().clearRequests();
    watchList()->downRefresh();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(functions(), std::vector<std::string> { "31000/4 " + watchListRequestCode(first) + "|" + watchListRequestCode(second) });
}

TEST_F(WatchListSyncTest, CarriedOverGroupGainsItsTypesAndTheMigrationFlagClears)
{
    const auto two = stocks(2);
    ValueArray carried;
    for (auto& e : two)
        carried.push_back(Value(watchListRequestCode(e.toString())));
    settings().setArray(carried, kWatchListDefaultGroup);
    settings().setBool(true, "first_use_optional");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(2));
    EXPECT_EQ(watchListGroup(kWatchListDefaultGroup), two);
    EXPECT_FALSE(settings().getBoolForKey("first_use_optional"));
    for (auto& f : functions())
        EXPECT_NE(f.rfind("501/25", 0), 0u) << "no download for a carried-over group";

    // A reply for another group leaves the default group alone.
    settings().setBool(true, "first_use_optional");
    settings().setArray({ Value(std::string("组")), two[0] }, "your stocks1");
    watchList()->NewyouSelectedGroupKeyName("your stocks1");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_TRUE(settings().getBoolForKey("first_use_optional"));
    EXPECT_EQ(watchListGroup(kWatchListDefaultGroup), two);
}

TEST_F(WatchListSyncTest, LeavingTheEditorOrAPeekChangeUploadsTheDefaultGroup)
{
    const std::string device = KAVUIFactory::GetMacAddress();
    settings().setArray(stocks(3), kWatchListDefaultGroup);
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(3));
    auto* screen = watchList();
    screen->editMyStock();
    harness.wait(1);
    auto* editor = dynamic_cast<RMQTEditStockViewController*>(harness.topScreen());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(harness.runUntil([&] { return editor->stocksArray.size() == 3; }));
    editor->commitEditingStyle(*editor->tableView(), UITableViewCellEditingStyle::Delete, NSIndexPath::indexPathForRow(0, 0));
    harness.simulator().clearRequests();
    editor->backAction(nullptr);
    harness.wait(1);
    ASSERT_TRUE(waitForRows(2));
    const std::string list = joined(watchListGroup(kWatchListDefaultGroup));
    auto seen = functions();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "501/24 " + device + " " + list);
    EXPECT_EQ(seen[1].rfind("31000/4 ", 0), 0u);
    EXPECT_EQ(harness.simulator().market().watchList(device), list);

    // The peek screen's add or remove: upload and quotes while the watch list is on top.
    settings().setArray(stocks(1), kWatchListDefaultGroup);
    harness.simulator().clearRequests();
    NSNotificationCenter::defaultCenter().postNotificationName(RMQTZXViewController::kThreeDTouchNotification);
    ASSERT_TRUE(waitForRows(1));
    seen = functions();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "501/24 " + device + " " + joined(stocks(1)));
    EXPECT_EQ(harness.simulator().market().watchList(device), joined(stocks(1)));

    // Covered by another screen, the watch list does not react.
    screen->editMyStock();
    harness.wait(1);
    harness.simulator().clearRequests();
    NSNotificationCenter::defaultCenter().postNotificationName(RMQTZXViewController::kThreeDTouchNotification);
    ASSERT_TRUE(quiet());
    for (auto& f : functions())
        EXPECT_NE(f.rfind("501/24", 0), 0u) << f;
}

TEST_F(WatchListSyncTest, SearchIndexIsRebuiltOncePerWeek)
{
    ASSERT_TRUE(harness.waitForFirstScreen());
    finishBackgroundWork();
    const double now = harness.clock().now();
    struct Case {
        std::optional<double> ago;
        bool rebuilt;
    };
    const Case cases[] = { { std::nullopt, true }, { 604799, false }, { 604800, true }, { 1, false } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ago ? std::to_string(*c.ago) : "absent");
        CSSearchableIndex::defaultSearchableIndex().deleteAllSearchableItems();
        if (c.ago)
            settings().setInt(int64_t(now - *c.ago), RMQTZXViewController::kSpotlightTimeKey);
        else
            settings().removeValueForKey(RMQTZXViewController::kSpotlightTimeKey);
        auto screen = RMQTZXViewController::make();
        finishBackgroundWork();
        const auto items = CSSearchableIndex::defaultSearchableIndex().items();
        EXPECT_EQ(!items.empty(), c.rebuilt);
        EXPECT_EQ(settings().getIntForKey(RMQTZXViewController::kSpotlightTimeKey), c.rebuilt ? int64_t(now) : int64_t(now - c.ago.value_or(0)));
        if (!items.empty()) {
            EXPECT_EQ(items.size(), screen->spotlightStocks().size());
            EXPECT_EQ(items[0].uniqueIdentifier, "000001.SZZS");
            EXPECT_EQ(items[0].domainIdentifier, "SearchAPIs-Tallowin");
            EXPECT_EQ(items[0].contentType, "public.item");
            EXPECT_EQ(items[0].title, "上证指数");
            EXPECT_EQ(items[0].contentDescription, "000001");
            EXPECT_EQ(items[0].keywords, (std::vector<std::string> { "上证指数", "000001", "SZZS" }));
        }
    }
    // Keywords are the pieces of each text split at spaces.
    auto item = RMQTZXViewController::searchableItem(Value(ValueDictionary { { "code", Value(std::string("600000")) },
        { "name", Value(std::string("浦发 银行")) }, { "pycode", Value(std::string("PFYH")) } }));
    EXPECT_EQ(item.keywords, (std::vector<std::string> { "浦发", "银行", "600000", "PFYH" }));
}

TEST_F(WatchListSyncTest, PickedSearchResultOpensTheStockAfterTheFirstQuotes)
{
    settings().setArray(stocks(2), kWatchListDefaultGroup);
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(2));
    finishBackgroundWork();
    harness.simulator().clearRequests();
    ASSERT_TRUE(CSSearchableIndex::defaultSearchableIndex().continueActivityForItem("000001.SZZS"));
    harness.wait(1);
    ASSERT_TRUE(harness.runUntil([&] { return AppHarness::className(harness.topScreen()) == "RMQTKLineViewController"; }));
    auto seen = functions();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "31000/10 1 000001 0 20"), seen.end());
    auto* detail = dynamic_cast<RMQTKLineViewController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_stockCode, "000001");
    EXPECT_EQ(detail->m_stockName, "上证指数");
    EXPECT_EQ(detail->m_marketID, 2);
    auto* root = dynamic_cast<RMQTZXViewController*>(app->navigationController()->viewControllers().front().get());
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->coreSpotlightPending());
    EXPECT_FALSE(root->refreshTimer());

    // A lookup whose records differ in name opens nothing; an unknown item is not even looked up.
    harness.simulator().setHandler(31000, 10, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(9, "code").addColumn(101, "name").addColumn(4, "exchid").addColumn(4, "classid");
        set.addRecord({ Value(std::string("000001")), Value(std::string("别的名字")), Value(int64_t(2)), Value(int64_t(2)) });
        return SimReply({ set });
    });
    ASSERT_TRUE(CSSearchableIndex::defaultSearchableIndex().continueActivityForItem("000001.SZZS"));
    harness.wait(1);
    ASSERT_TRUE(quiet());
    harness.wait(1);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTZXViewController");
    auto fresh = RMQTZXViewController::make();
    fresh->restoreUserActivityState(NSUserActivity { CSSearchableIndex::kSearchableItemActionType,
        ValueDictionary { { CSSearchableIndex::kSearchableItemActivityIdentifier, Value(std::string("nothing.X")) } } });
    EXPECT_FALSE(fresh->coreSpotlightPending());
}

TEST_F(WatchListSyncTest, AdvertListAndPicturesReplaceOnlyTheirEntry)
{
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(quiet());
    finishBackgroundWork();
    const std::string base = "http://" + harness.simulator().address();
    Value info = KAVUIFactory::GetCfgValue("AdsPicturesInfo");
    ASSERT_TRUE(info.isDictionary());
    EXPECT_EQ(info["Ads_Info"]["Zixuan_Ads"]["picture_type"].toInt(), 1);
    EXPECT_EQ(info["Ads_Info"]["Login_Ads"]["picture_type"].toInt(), 0);
    const std::string stockName = *KAVUIFactory::pictureFileNameForCloudUrl(base + "/" + SimContentServer::kStockPicture);
    EXPECT_TRUE(KAVUIFactory::isExistFileName(stockName));
    // News adverts with an address are stored under the address without its "/" and their pictures saved
    // so; of two adverts for one space the later stays.
    const std::string newsName = *KAVUIFactory::pictureFileNameForCloudUrl(base + "/" + SimContentServer::kNewsPicture);
    const std::string fundName = *KAVUIFactory::pictureFileNameForCloudUrl(base + "/" + SimContentServer::kFundPicture);
    EXPECT_EQ(info["News_Info"]["1"]["picture_link"].toString(), fundName);
    EXPECT_TRUE(KAVUIFactory::isExistFileName(newsName));
    EXPECT_TRUE(KAVUIFactory::isExistFileName(fundName));

    // A configuration change saved on the main thread while the list downloads stays.
    const size_t pictures = harness.simulator().content().pictureRequests();
    watchList()->getJsonAdsPicturesFromAli();
    auto config = KAVUIFactory::GetCfg();
    config->set("ServiceHotline", Value(std::string("95500")));
    KAVUIFactory::SaveConfig(config);
    finishBackgroundWork();
    EXPECT_EQ(KAVUIFactory::GetCfgText("ServiceHotline"), "95500");
    EXPECT_TRUE(KAVUIFactory::GetCfgValue("AdsPicturesInfo").isDictionary());
    // Pictures already saved for the same release are not fetched again.
    EXPECT_EQ(harness.simulator().content().pictureRequests(), pictures);
}

TEST_F(WatchListSyncTest, StartsOnOneHomeLeaveOneSetOfAdvertPictures)
{
    // A picture of the user's own, and one named as an advert's at an address this home never used: no
    // download wrote either, so none removes them.
    const std::string documents = KAVUIFactory::GetDocumentsDirectory();
    const std::set<std::string> others { "my-photo.png",
        *KAVUIFactory::pictureFileNameForCloudUrl(std::string("http://127.0.0.1:1/") + SimContentServer::kStartupPicture) };
    for (const auto& name : others)
        ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(documents + "/" + name, std::string_view("not an advert")));

    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(quiet());
    finishBackgroundWork();
    std::string base = "http://" + harness.simulator().address();
    const std::set<std::string> firstStart = documentsFiles();
    const std::set<std::string> firstPictures = advertPictures(base);
    EXPECT_EQ(picturesIn(firstStart), joinedSets(firstPictures, others));

    // Later starts: one where the pictures stay at their address, as a server's do; then starts on the
    // built-in simulator's new port each time, which moves every picture's address.
    for (bool anotherPort : { false, true, true }) {
        SCOPED_TRACE(anotherPort ? "the simulator on another port" : "the same address");
        const std::string before = base;
        harness.quitApp();
        if (anotherPort)
            ASSERT_TRUE(harness.startSimulatorAnew());
        auto& content = harness.simulator().content();
        const size_t fetched = content.pictureRequests();
        ASSERT_TRUE(harness.launchToFirstScreen());
        ASSERT_TRUE(quiet());
        finishBackgroundWork();
        base = "http://" + harness.simulator().address();
        ASSERT_EQ(base != before, anotherPort);

        // One set of pictures, this start's, beside the others; the pictures still named are not fetched again.
        const std::set<std::string> files = documentsFiles();
        EXPECT_EQ(picturesIn(files), joinedSets(advertPictures(base), others));
        EXPECT_EQ(content.pictureRequests() - fetched, anotherPort ? 4u : 0u);
        // Nothing else of Documents went.
        for (const auto& name : firstStart)
            EXPECT_TRUE(files.contains(name) || (firstPictures.contains(name) && anotherPort)) << name;
    }
}

TEST_F(WatchListSyncTest, PicturesOfOverlappingDownloadsStayRecordedUntilNoListNamesThem)
{
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(quiet());
    finishBackgroundWork();
    const std::string base = "http://" + harness.simulator().address();
    // The server moves its pictures to another address.
    BrokerSimulator moved;
    ASSERT_TRUE(moved.start());
    const std::string there = "http://" + moved.address();
    auto list = [&] {
        std::string text = moved.content().advertList(there);
        return std::optional<Bytes>(Bytes(text.begin(), text.end()));
    };

    // Two watch lists download at once: the first writes the moved pictures, the second finds them
    // written and stores its list last. The first address's pictures go; the moved ones stay.
    const ValueDictionary previous = storedAdsPicturesInfo();
    auto first = RMQTZXViewController::adsPicturesInfo(previous, list(), base);
    auto second = RMQTZXViewController::adsPicturesInfo(previous, list(), base);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(moved.content().pictureRequests(), 4u);
    RMQTZXViewController::storeAdsPicturesInfo(*first, previous);
    RMQTZXViewController::storeAdsPicturesInfo(*second, previous);
    EXPECT_EQ(picturesIn(documentsFiles()), advertPictures(there));

    // The stock advert closed: its picture is still named, so it stays; nothing is fetched.
    moved.content().stockAdvertOpen = false;
    ValueDictionary stored = storedAdsPicturesInfo();
    RMQTZXViewController::storeAdsPicturesInfo(*RMQTZXViewController::adsPicturesInfo(stored, list(), base), stored);
    EXPECT_EQ(picturesIn(documentsFiles()), advertPictures(there));
    EXPECT_EQ(moved.content().pictureRequests(), 4u);

    // Named by file name alone, the open adverts' pictures come from the upload folder, and every picture
    // of the full addresses goes: the second download above kept them recorded though it wrote none.
    moved.content().cloudUrls = false;
    stored = storedAdsPicturesInfo();
    RMQTZXViewController::storeAdsPicturesInfo(*RMQTZXViewController::adsPicturesInfo(stored, list(), base), stored);
    EXPECT_EQ(picturesIn(documentsFiles()), (std::set<std::string> { "startup.png", "news.png", "fund.png" }));
    moved.stop();
}

TEST_F(WatchListSyncTest, AdvertItemsByTypeOpennessAndName)
{
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(quiet());
    finishBackgroundWork();
    const std::string base = "http://" + harness.simulator().address();
    auto reply = [](const std::string& others, const std::string& news = "[]", const char* success = "true") {
        std::string text = std::string("{\"IsSuccess\":") + success + ",\"Data\":{\"OtherAdList\":" + others + ",\"NewsAdList\":" + news + "}}";
        return std::optional<Bytes>(Bytes(text.begin(), text.end()));
    };
    ValueDictionary previous;
    previous.set("Ads_Info", Value(ValueDictionary {}));
    previous.set("News_Info", Value(ValueDictionary {}));
    auto& content = harness.simulator().content();

    // A type the list does not know changes nothing; a closed advert is stored, its picture not fetched.
    size_t pictures = content.pictureRequests();
    auto result = RMQTZXViewController::adsPicturesInfo(previous,
        reply(R"([{"picture_type":2,"isopen":true,"picture_link":"stock.png","CloudUrl":"","release_date":"x"},
                  {"picture_type":1,"isopen":false,"picture_link":"closed.png","CloudUrl":"","release_date":"x"}])"), base);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->get("Ads_Info")["Login_Ads"].isDictionary());
    EXPECT_EQ(result->get("Ads_Info")["Zixuan_Ads"]["picture_link"].toString(), "closed.png");
    EXPECT_EQ(content.pictureRequests(), pictures);
    EXPECT_FALSE(KAVUIFactory::isExistFileName("closed.png"));

    // By file name only: fetched from the upload folder; an unsafe name never touches the disk.
    result = RMQTZXViewController::adsPicturesInfo(previous,
        reply(R"([{"picture_type":1,"isopen":true,"picture_link":"stock.png","CloudUrl":"","release_date":"x"},
                  {"picture_type":0,"isopen":true,"picture_link":"../evil.png","CloudUrl":"","release_date":"x"}])"), base);
    ASSERT_TRUE(result);
    EXPECT_TRUE(KAVUIFactory::isExistFileName("stock.png"));
    EXPECT_EQ(content.pictureRequests(), pictures + 1);
    EXPECT_EQ(result->get("Ads_Info")["Login_Ads"]["picture_link"].toString(), "../evil.png");

    // Unusable replies keep the previous entry.
    EXPECT_FALSE(RMQTZXViewController::adsPicturesInfo(previous, reply("[]", "[]", "false"), base));
    EXPECT_FALSE(RMQTZXViewController::adsPicturesInfo(previous, std::optional<Bytes>(Bytes { '{', 'x' }), base));
    EXPECT_FALSE(RMQTZXViewController::adsPicturesInfo(previous, std::nullopt, base));
}

}
