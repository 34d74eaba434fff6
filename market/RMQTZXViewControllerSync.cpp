// The watch-list screen's system-search index and entry, and its advert download.
#include "market/RMQTZXViewController.h"

#include "market/AdvertPictureRecord.h"
#include "market/MarketLists.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSOperationQueue.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/net/HTTPClient.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTLoginViewController.h"
#include "shell/ShellScreens.h"

#include <cmath>
#include <cstdio>

namespace {

// Matches stocks between a bundled list and the system search, and keeps the advert entries of the
// configuration up to date with their picture files. The stock list has to be loaded before a
// search result can be restored, because the identifier is looked up in it; the match is then held
// until a quote reply supplies the stock to open. The advert download copies its inputs on the
// calling thread, does its network and file work on the background queue without touching the
// screen, and posts the result back to the main run loop to be stored.
constexpr double kPictureListTimeout = 5;

std::string textOf(const Value& dictionary, std::string_view key)
{
    // A value that is not text, such as a number, reads as an empty string here, just as a missing
    // one does. Numeric fields like FSpaceid are therefore read with toInt instead.
    const Value& value = dictionary[key];
    return value.text() ? *value.text() : std::string();
}

std::vector<std::string> pieces(const std::string& text)
{
    std::vector<std::string> result;
    for (auto& piece : componentsSeparatedByString(text, " "))
        result.push_back(piece);
    return result;
}

// Fetches the advert picture under its file name when it is missing or the advert was released anew;
// answers whether it was written.
bool fetchPicture(const std::string& name, const std::string& address, bool renewed)
{
    // The name is derived from the server's advert and becomes a local file name, so it is checked
    // before the file lookup or the write; a refused name counts as not written.
    if (name.empty() || !KAVUIFactory::isSafePictureFileName(name))
        return false;
    // A renewed advert is fetched even when its file exists, because the new picture may come
    // under the same name and the old file would otherwise stay.
    if (renewed || !KAVUIFactory::isExistFileName(name))
        return KAVUIFactory::saveImageFromURL(address, name);
    return false;
}

}

// MARK: System search

void RMQTZXViewController::initCoreSpotlight()
{
    auto path = NSBundle::mainBundle().pathForResource("corespotlight", "plist");
    auto resource = path ? NSPropertyListSerialization::dictionaryWithContentsOfFile(*path) : std::nullopt;
    if (!resource)
        return;
    const Value& list = resource->get("stockdata");
    if (!list.arrayValue() || list.arrayValue()->empty())
        return;
    // The list is kept before the weekly check below, so identifiers can still be looked up on the
    // starts that leave the index as it is.
    m_arraySpotlight = *list.arrayValue();
    auto& settings = KAVUserDefoult::standerDefoult();
    const int64_t now = int64_t(std::floor(NSDate::date().timeIntervalSince1970()));
    const Value stored = settings.getValueForKey(kSpotlightTimeKey);
    // With no stored time, -1 makes the difference now + 1, far above 604800, so the first run
    // builds the index. A build 600000 seconds ago is still under the limit and returns.
    const int64_t last = stored.isNull() ? -1 : stored.toInt();
    if (now - last < kSpotlightInterval)
        return;
    // The block captures its own copy of the list and not the screen, so it may run after the
    // screen is gone.
    NSOperationQueue::background().addOperationWithBlock([stocks = m_arraySpotlight] { setupCoreSpotlight(stocks); });
    settings.setInt(now, kSpotlightTimeKey);
    settings.setNeedsSave();
}

CSSearchableItem RMQTZXViewController::searchableItem(const Value& stock)
{
    const std::string code = textOf(stock, "code"), name = textOf(stock, "name"), pycode = textOf(stock, "pycode");
    CSSearchableItem item;
    // showWithIdentifier joins the same two fields with the same dot. Code "123" and pycode "AB"
    // give "123.AB"; changing the form in one place alone would leave search results without a
    // stock.
    item.uniqueIdentifier = code + "." + pycode;
    item.domainIdentifier = kSpotlightDomain;
    item.title = name;
    item.contentDescription = code;
    for (const auto* part : { &name, &code, &pycode })
        for (auto& piece : pieces(*part))
            item.keywords.push_back(piece);
    return item;
}

void RMQTZXViewController::setupCoreSpotlight(const ValueArray& stocks)
{
    std::vector<CSSearchableItem> items;
    for (const auto& stock : stocks)
        items.push_back(searchableItem(stock));
    // The callback captures nothing, so it does not depend on this call's locals still existing
    // when it runs.
    CSSearchableIndex::defaultSearchableIndex().indexSearchableItems(items, [](bool succeeded) {
        if (succeeded)
            std::fprintf(stderr, "Init Core Spotlight succ!\n");
        else
            std::fprintf(stderr, "Init Core Spotlight failed with error:(%s)\n", "index refused");
    });
}

std::optional<Value> RMQTZXViewController::showWithIdentifier(const std::string& identifier) const
{
    for (const auto& stock : m_arraySpotlight)
        if (textOf(stock, "code") + "." + textOf(stock, "pycode") == identifier)
            return stock;
    return std::nullopt;
}

void RMQTZXViewController::restoreUserActivityState(const NSUserActivity& activity)
{
    const std::string identifier = activity.userInfo.get(CSSearchableIndex::kSearchableItemActivityIdentifier).toString();
    m_searchedShow = showWithIdentifier(identifier);
    if (m_searchedShow)
        m_bCoreSpotlight = true;
}

void RMQTZXViewController::pushKLineViewController(const KAVStock::StockList& stocks)
{
    if (!m_searchedShow)
        return;
    const std::string code = textOf(*m_searchedShow, "code"), name = textOf(*m_searchedShow, "name");
    for (const auto& found : stocks) {
        // Code and name must both agree, since a reply can hold several stocks and a code alone
        // may not tell them apart. Null entries are skipped.
        if (!found || found->code() != code || found->name() != name)
            continue;
        // The market and type ids come from the reply's stock; the search item is used here just
        // for its code and name.
        auto stock = std::make_shared<KAVStock>(found->code(), found->name(), found->marketID(), found->typeID());
        openStockDetail(stock);
        return;
    }
}

// MARK: Adverts

void RMQTZXViewController::getJsonAdsPicturesFromAli()
{
    auto app = AppDelegate::shared();
    const std::string base = app ? app->contentServerBase() : std::string();
    const Value info = KAVUIFactory::GetCfgValue("AdsPicturesInfo");
    // Copied before the work is queued, so the background block never reads the live
    // configuration. The same copy later tells the store step what this download started from.
    const ValueDictionary previous = info.dictionaryValue() ? *info.dictionaryValue() : ValueDictionary {};
    NSOperationQueue::background().addOperationWithBlock([base, previous] {
        std::optional<Bytes> body;
        if (!base.empty()) {
            auto response = HTTPClient::synchronousGet(base + "/" + RMQTLoginViewController::kAdvertListPath, kPictureListTimeout);
            if (response.succeeded() && response.statusCode == 200)
                body = response.body;
        }
        // An empty base, a failed request, a status other than 200 or an unusable body all end in
        // the previous value, and the store step still runs with it.
        ValueDictionary result = adsPicturesInfo(previous, body, base).value_or(previous);
        NSRunLoop::main().post([previous, result = std::move(result)] { storeAdsPicturesInfo(result, previous); });
    });
}

void RMQTZXViewController::storeAdsPicturesInfo(ValueDictionary info, const ValueDictionary& previous)
{
    // Only this entry is written, on the main thread: a configuration change saved meanwhile stays.
    auto config = KAVUIFactory::GetCfg();
    if (!config)
        return;
    const ValueDictionary* stored = config->get("AdsPicturesInfo").dictionaryValue();
    // This has to come before the set below, which moves info away and overwrites the stored entry
    // that is compared here.
    const std::vector<std::string> unnamed = AdvertPictureRecord::replace(info, previous, stored ? *stored : ValueDictionary {});
    config->set("AdsPicturesInfo", Value(std::move(info)));
    KAVUIFactory::saveConfigInBackground(*config);
    // Files go last, once the configuration in memory already holds the new entry.
    for (const auto& name : unnamed)
        KAVUIFactory::deleteFile(name);
}

std::optional<ValueDictionary> RMQTZXViewController::adsPicturesInfo(const ValueDictionary& previous, const std::optional<Bytes>& body, const std::string& base)
{
    if (!body)
        return std::nullopt;
    auto json = NSJSONSerialization::JSONObjectWithData(*body);
    // IsSuccess must be a boolean and true; a text such as "true" is refused like a missing field.
    if (!json || !json->isDictionary() || !(*json)["IsSuccess"].isBool() || !(*json)["IsSuccess"].toBool())
        return std::nullopt;
    // Starting from the previous value keeps entries that the reply does not cover.
    ValueDictionary d = previous;
    const Value& oldAds = d.get("Ads_Info");
    // Starts from the old adverts, so a type absent from the reply keeps its last one. The news
    // dictionary further down starts empty instead, and a space absent from the reply disappears.
    ValueDictionary f = oldAds.dictionaryValue() ? *oldAds.dictionaryValue() : ValueDictionary {};
    const Value& oldNews = d.get("News_Info");
    // A copy, because d is modified before the news loop compares release dates against it.
    const ValueDictionary old = oldNews.dictionaryValue() ? *oldNews.dictionaryValue() : ValueDictionary {};
    const Value& data = (*json)["Data"];
    AdvertPictureRecord pictures(previous);

    const Value& others = data["OtherAdList"];
    for (size_t i = 0; others.isArray() && i < others.size(); ++i) {
        const Value& item = others[i];
        if (!item.isDictionary() || !item["picture_type"].isNumber())
            continue;
        const int64_t type = item["picture_type"].toInt();
        if (type != 0 && type != 1)
            continue;
        const char* key = type == 1 ? "Zixuan_Ads" : "Login_Ads";
        const std::string name = KAVUIFactory::pictureFileNameForAdvert(item);
        // Recorded before the isopen test, so the picture of a closed advert counts as listed too,
        // although it is not fetched.
        pictures.listed(name);
        if (item["isopen"].toBool()) {
            const std::string cloud = textOf(item, "CloudUrl");
            const std::string address = cloud.empty() ? base + "/UploadImage/AppAdImage/" + textOf(item, "picture_link") : cloud;
            // The date is compared before f.set replaces the old advert; after it, both sides
            // would be the same item and nothing would look renewed. With no earlier advert the
            // old date is empty, so a dated one counts as renewed.
            if (fetchPicture(name, address, textOf(item, "release_date") != textOf(f.get(key), "release_date")))
                pictures.written(name);
        }
        f.set(key, item);
    }
    d.set("Ads_Info", Value(std::move(f)));

    ValueDictionary h;
    const Value& news = data["NewsAdList"];
    for (size_t i = 0; news.isArray() && i < news.size(); ++i) {
        const Value& item = news[i];
        if (!item.dictionaryValue())
            continue;
        ValueDictionary e = *item.dictionaryValue();
        // A numeric FSpaceid of 7 becomes the key "7". Two adverts with the same id share a key,
        // and the later one in the reply is kept.
        const std::string key = std::to_string(item["FSpaceid"].toInt());
        // Listed even when a later advert of its space takes its place: a picture the list names stays, rather
        // than being removed and fetched anew at every download.
        const std::string name = KAVUIFactory::pictureFileNameForAdvert(item);
        pictures.listed(name);
        if (item["isopen"].toBool()) {
            const std::string cloud = textOf(item, "CloudUrl");
            // Changes just the stored copy, which then names the local file. The item keeps the
            // server's picture_link, and without a CloudUrl that link stays in the copy and
            // completes the address below.
            if (!cloud.empty())
                e.set("picture_link", Value(name));
            const std::string address = cloud.empty() ? base + "/UploadImage/AppAdImage/" + textOf(item, "picture_link") : cloud;
            if (fetchPicture(name, address, textOf(item, "Release_date") != textOf(old.get(key), "Release_date")))
                pictures.written(name);
        }
        h.set(key, Value(std::move(e)));
    }
    d.set("News_Info", Value(std::move(h)));
    // Comes after both loops, so the record includes the names listed and written by each of them.
    pictures.storeIn(d);
    return d;
}
