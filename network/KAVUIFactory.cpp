/*
 * Serves screens with settings, quote field texts, a device identifier, picture files and
 * ready-made controls. Settings come from a working copy in Documents, which is seeded from the
 * bundled resource when it cannot be read. Saving one key or one title group loads the whole
 * dictionary, changes it and writes all of it back, so two such saves must not overlap. Picture
 * methods turn a name into a path through one shared check before they touch the disk. Screens are
 * made from a menu item, and a bare link is first wrapped in one.
 */
#include "network/KAVUIFactory.h"

#include "network/DocumentsPath.h"
#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "network/LinkParameters.h"
#include "network/QuoteFieldTable.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/HTTPClient.h"
#include "platform/services/Keychain.h"
#include "platform/ui/UIButton.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// GetAllTitle hands the ids out in exactly this order, which is not ascending; sorting them would
// change what callers receive.
constexpr int kAllTitles[] = { 4, 16, 21, 20, 17, 18, 11, 13, 14, 15, 31, 3, 22, 29, 30, 32, 35, 36 };

// Reads the bundled defaults afresh on each call; nothing comes back when the resource is missing
// or is no readable dictionary.
std::optional<ValueDictionary> resourceConfig()
{
    auto path = NSBundle::mainBundle().pathForResource(KAVUIFactory::kDefaultConfigResource, "");
    return path ? NSPropertyListSerialization::dictionaryWithContentsOfFile(*path) : std::nullopt;
}

// The keychain keeps the identifier under the application's own service name.
std::string keychainService()
{
    return NSBundle::mainBundle().bundleIdentifier();
}

// Saving, loading, testing and deleting pictures all get their path here, so a refused name never
// reaches the file system.
std::optional<std::string> picturePath(std::string_view fileName)
{
    if (!KAVUIFactory::isSafePictureFileName(fileName))
        return std::nullopt;
    return stringByAppendingPathComponent(AppHome::documents(), fileName);
}
}

// MARK: Configuration

std::string KAVUIFactory::GetFilePath()
{
    return appendToDocumentsPath(kConfigFileName);
}

std::string KAVUIFactory::GetDocumentsDirectory()
{
    return AppHome::documents();
}

std::optional<ValueDictionary> KAVUIFactory::GetCfg()
{
    const std::string path = GetFilePath();
    bool isDirectory = false;
    // Existence is tested apart from reading, so that a missing file, normal on a first start, is
    // not reported as damaged. A folder at this path is not reported either.
    if (NSFileManager::defaultManager().fileExistsAtPath(path, &isDirectory)) {
        if (auto config = NSPropertyListSerialization::dictionaryWithContentsOfFile(path))
            return config;
        // A copy cut short is made anew from the resource, as on the first start.
        if (!isDirectory)
            showDamagedFileOnce("配置文件", path);
    }
    // From here on the bundled defaults decide: without them there is no configuration at all.
    auto seed = resourceConfig();
    if (!seed)
        return std::nullopt;
    // Nobody waits for the copy: the file writer makes it, and reads see it at once.
    if (writePropertyListInBackground(Value(*seed), path)) {
        // Reading back gives the caller what later calls will read. If that or the write fails,
        // the defaults themselves are returned, so the caller still gets a configuration.
        if (auto written = NSPropertyListSerialization::dictionaryWithContentsOfFile(path))
            return written;
    }
    return seed;
}

bool KAVUIFactory::SaveConfig(const std::optional<ValueDictionary>& config)
{
    if (!config)
        return false;
    const std::string path = GetFilePath();
    // This write finishes before the method returns, so true means the settings are in the file.
    if (NSPropertyListSerialization::writePropertyList(Value(*config), path))
        return true;
    showWriteFailureOnce("配置文件", path);
    return false;
}

void KAVUIFactory::saveConfigInBackground(const ValueDictionary& config)
{
    // The caller learns no outcome here; use SaveConfig when the result matters.
    writePropertyListInBackground(Value(config), GetFilePath(), "配置文件");
}

Value KAVUIFactory::GetCfgValue(std::string_view key)
{
    // Presence decides, not content: a key stored with an empty value still wins over the bundled
    // one. The resource only fills in keys that the working copy lacks.
    if (auto config = GetCfg(); config && config->contains(key))
        return config->get(key);
    if (auto resource = resourceConfig())
        return resource->get(key);
    return {};
}

std::string KAVUIFactory::GetCfgText(std::string_view key)
{
    Value value = GetCfgValue(key);
    // A number, an array or a missing key all read as "", so this cannot tell an empty text from
    // an absent one.
    return value.text() ? *value.text() : std::string();
}

bool KAVUIFactory::SaveCfgValue(std::string_view key, Value value)
{
    auto config = GetCfg();
    if (!config)
        return false;
    // The other keys travel along: if GetCfg had to fall back to the defaults, saving one key
    // writes all of them too.
    config->set(key, std::move(value));
    return SaveConfig(config);
}

// MARK: Quote fields

std::optional<ValueArray> KAVUIFactory::GetTitles(std::string_view groupName)
{
    auto config = GetCfg();
    if (!config)
        return std::nullopt;
    // A group whose value is no array gives nothing, while a stored empty array comes back as an
    // empty list.
    auto titles = config->get("Title")[groupName].arrayValue();
    return titles ? std::optional<ValueArray>(*titles) : std::nullopt;
}

bool KAVUIFactory::SaveTitle(const ValueArray& titles, std::string_view groupName)
{
    auto config = GetCfg();
    if (!config)
        return false;
    // Starting from the stored groups keeps the others: saving "B" next to "A" leaves "A" in
    // place. A "Title" that is no dictionary is replaced by a fresh one.
    Value groups = config->get("Title").isDictionary() ? config->get("Title") : Value::dictionary();
    groups.dictionaryValue()->set(groupName, Value(titles));
    config->set("Title", std::move(groups));
    return SaveConfig(config);
}

std::vector<int> KAVUIFactory::GetAllTitle()
{
    return { std::begin(kAllTitles), std::end(kAllTitles) };
}

std::optional<std::string> KAVUIFactory::GetTitleNameEn(int64_t fieldId)
{
    // An unknown id gives nothing rather than an empty name.
    auto field = quoteFieldWithId(fieldId);
    return field ? std::optional<std::string>(field->key) : std::nullopt;
}

std::optional<std::string> KAVUIFactory::GetTitleNameCn(int64_t fieldId)
{
    auto field = quoteFieldWithId(fieldId);
    return field ? std::optional<std::string>(field->title) : std::nullopt;
}

std::optional<std::string> KAVUIFactory::GetFeildValuByTitleNum(int64_t fieldId, const RMQTTCRS& data)
{
    auto field = quoteFieldWithId(fieldId);
    if (!field)
        return std::nullopt;
    // The id chooses the format: 3 and 4 are read as text without passing through a number, four
    // others are written as money amounts, and the rest as plain numbers. A new field lands in the
    // last group unless it is listed here.
    switch (fieldId) {
    case 3:
    case 4:
        return data.toStringWithFieldName(field->key);
    case 17:
    case 18:
    case 35:
    case 36:
        if (auto number = data.toRMQTFloatWithFieldName(field->key))
            return number->toMoney();
        return std::nullopt;
    default:
        if (auto number = data.toRMQTFloatWithFieldName(field->key))
            return number->toString();
        return std::nullopt;
    }
}

UIColor KAVUIFactory::GetRMQTHQColor(const std::optional<RMQTFloat>& number, const std::optional<RMQTFloat>& base)
{
    int order = RMQTFloatCompare(number, base);
    // Red stands for above the base and green for below, as is usual on Chinese markets; equal
    // values get grey.
    const char* image = order > 0 ? "stocklist_bg_red.png" : order < 0 ? "stocklist_bg_green.png" : "stocklist_bg_grey.png";
    return UIColor::colorWithPatternImage(UIImage::imageNamed(image));
}

std::vector<std::shared_ptr<KAVMenu>> KAVUIFactory::GetSystemSettings()
{
    std::vector<std::shared_ptr<KAVMenu>> items;
    auto config = GetCfg();
    if (!config)
        return items;
    if (auto settings = config->arrayForKey("SystemSettings")) {
        for (auto& item : *settings) {
            // Entries that are no dictionary are skipped, so the result can be shorter than the
            // stored array and its positions may differ.
            if (auto dictionary = item.dictionaryValue())
                items.push_back(KAVMenu::initWithItem(*dictionary));
        }
    }
    return items;
}

// MARK: Device identifier

std::string KAVUIFactory::GetUniqueSignature()
{
    auto& keychain = Keychain::shared();
    // An empty stored text counts as none; otherwise each caller would go on receiving an empty
    // identifier.
    if (auto stored = keychain.stringForKey(keychainService(), "UUID"); stored && !stored->empty())
        return *stored;
    std::string uuid = NSUUID().UUIDString();
    // Storing the new value is what makes later calls return the same identifier.
    keychain.setString(uuid, keychainService(), "UUID");
    return uuid;
}

std::string KAVUIFactory::GetMacAddress()
{
    std::string identifier = stringByReplacingOccurrencesOfString(GetUniqueSignature(), "-", "");
    // The value derives from the stored identifier, not from network hardware. A new UUID has 36
    // characters; without its 4 hyphens and the first remaining character, 31 are left. The empty
    // check keeps substr(1) from throwing.
    return identifier.empty() ? std::string() : identifier.substr(1);
}

bool KAVUIFactory::isEmailAddress(std::string_view text)
{
    return RegexPredicate::matches(text, R"(^\w+((\-\w+)|(\.\w+))*@[A-Za-z0-9]+((\.|\-)[A-Za-z0-9]+)*.[A-Za-z0-9]+$)");
}

// MARK: Dates and texts

NSDate KAVUIFactory::GetCurrentDate()
{
    NSDate now = NSDate::date();
    // The date is shifted by the zone's offset, so that reading it as UTC shows local time: with
    // an offset of 28800 seconds, 04:00 UTC becomes 12:00. It is no longer the true instant, so do
    // not compare it with NSDate::date() or format it in the local zone.
    return NSDate::dateWithTimeIntervalSince1970(now.timeIntervalSince1970() + NSTimeZone::systemTimeZone().secondsFromGMT());
}

std::string KAVUIFactory::NSDateToNSStringDate(const NSDate& date, const std::string& format)
{
    return NSDateFormatter(format).stringFromDate(date);
}

std::optional<NSDate> KAVUIFactory::NSStringDateToNSDate(const std::string& text, const std::string& format)
{
    return NSDateFormatter(format).dateFromString(text);
}

std::string KAVUIFactory::EncodeBase64(std::string_view text)
{
    return base64Encode(text);
}

std::optional<std::string> KAVUIFactory::DecodeBase64(std::string_view text)
{
    auto bytes = base64Decode(text);
    if (!bytes)
        return std::nullopt;
    std::string decoded(bytes->begin(), bytes->end());
    // Bytes that cleaning would alter are not valid text. They are refused as a whole, so the
    // caller never gets a silently altered string.
    if (sanitizeUtf8(decoded) != decoded)
        return std::nullopt;
    return decoded;
}

std::string KAVUIFactory::EncodeGB2312Str(std::string_view text)
{
    std::array<uint8_t, 100> buffer {};
    std::u16string units = utf8ToUtf16(text);
    // 49 units and a zero terminator fill the buffer; a longer text is cut, never written past it.
    size_t count = std::min<size_t>(units.size(), 49);
    for (size_t i = 0; i < count; ++i) {
        buffer[2 * i] = static_cast<uint8_t>(units[i] & 0xff);
        buffer[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    // The search always ends inside the buffer: at most bytes 0 to 97 are written, so byte 98 is
    // still zero.
    size_t length = std::find(buffer.begin(), buffer.end(), 0) - buffer.begin();
    return gb18030ToUtf8Lossy(buffer.data(), length);
}

// MARK: Picture files

bool KAVUIFactory::isSafePictureFileName(std::string_view name)
{
    // "." and ".." name folders, and an empty name would lead to Documents itself.
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    // The length 3 is given explicitly because the last character searched for is a zero byte,
    // where a plain literal would end. Refusing separators keeps the path directly inside
    // Documents.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return false;
    // The app's own files and folder in Documents are no pictures: a picture must not replace or remove them.
    return name != kConfigFileName && name != kDefaultConfigResource && name != NSBundle::mainBundle().bundleIdentifier();
}

std::optional<std::string> KAVUIFactory::pictureFileNameForCloudUrl(std::string_view cloudUrl)
{
    // Dropping the slashes turns a path into one flat name: "/ads/top.png" becomes "adstop.png".
    // The check follows the replacement, since only the final name matters.
    std::string name = stringByReplacingOccurrencesOfString(cloudUrl, "/", "");
    if (!isSafePictureFileName(name))
        return std::nullopt;
    return name;
}

std::string KAVUIFactory::pictureFileNameForAdvert(const Value& advert)
{
    const Value& cloud = advert["CloudUrl"];
    // A cloud address that is present settles the matter: if its name is refused the result is "",
    // without falling back to the link. picturePath refuses "" later.
    if (cloud.text() && !cloud.text()->empty())
        return pictureFileNameForCloudUrl(*cloud.text()).value_or("");
    const Value& link = advert["picture_link"];
    // The link is returned as it stands; it is checked only when a picture method turns it into a
    // path.
    return link.text() ? *link.text() : std::string();
}

bool KAVUIFactory::saveImageFromURL(const std::string& url, std::string_view fileName)
{
    // The name is checked before the request, so a refused one costs no download.
    auto path = picturePath(fileName);
    if (!path)
        return false;
    // The calling thread waits for the reply, so this does not belong on the thread that draws the
    // screen.
    HTTPResponse response = HTTPClient::synchronousGet(url, 30);
    std::shared_ptr<UIImage> image;
    // Decoding serves only as a test: an error page sent with a success status is no image and
    // must not be stored as one.
    if (response.succeeded() && !response.body.empty())
        image = UIImage::imageWithData(response.body);
    if (!image) {
        std::fprintf(stderr, "%s load failed!!!\n", std::string(fileName).c_str());
        return false;
    }
    // Only a PNG decodes, and one that did is kept as it came: encoding the same pixels again would cost
    // more than the download, and a second encoding can only lose what premultiplied alpha rounds off.
    return NSFileManager::defaultManager().createFileAtPath(*path, response.body);
}

std::shared_ptr<UIImage> KAVUIFactory::loadImage(std::string_view fileName)
{
    auto path = picturePath(fileName);
    return path ? UIImage::imageWithContentsOfFile(*path) : nullptr;
}

bool KAVUIFactory::isExistFileName(std::string_view fileName)
{
    auto path = picturePath(fileName);
    // A folder of that name also counts as existing here, whereas deleteFile refuses it.
    return path && NSFileManager::defaultManager().fileExistsAtPath(*path);
}

bool KAVUIFactory::deleteFile(std::string_view fileName)
{
    auto path = picturePath(fileName);
    bool isDirectory = false;
    // Removing a folder would take its contents along, so only a plain file is deleted.
    if (!path || !NSFileManager::defaultManager().fileExistsAtPath(*path, &isDirectory) || isDirectory)
        return false;
    return NSFileManager::defaultManager().removeItemAtPath(*path);
}

// MARK: Controls and screens

std::shared_ptr<UIButton> KAVUIFactory::buttonWithFrame(const CGRect& frame, const std::string& title, const UIColor& titleColor,
    std::shared_ptr<UIImage> bgImage, std::shared_ptr<UIImage> pressImage, bool stretch)
{
    auto button = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    button->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Center);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(titleColor, UIControlStateNormal);
    // With a left cap of 12, the outer columns keep their width and one column between them
    // stretches: a 25 wide image keeps 12 on each side. Images that were not given are left out.
    if (stretch) {
        if (bgImage)
            bgImage = bgImage->stretchableImageWithLeftCapWidth(12, 0);
        if (pressImage)
            pressImage = pressImage->stretchableImageWithLeftCapWidth(12, 0);
    }
    // The pointers are moved away here, so any change to the images has to come before.
    button->setBackgroundImage(std::move(bgImage), UIControlStateNormal);
    button->setBackgroundImage(std::move(pressImage), UIControlStateHighlighted);
    button->setBackgroundColor(UIColor::clearColor());
    return button;
}

std::shared_ptr<UIViewController> KAVUIFactory::viewControllerWithMenu(const std::shared_ptr<KAVMenu>& menu)
{
    // Callers must expect nullptr, both for a missing menu and for a link to any other page.
    if (!menu)
        return nullptr;
    // Menu links open only the stock chart; every screen reached by class name is registered by its subsystem.
    if (getLinkPage(menu->link()) == "fschart")
        return KAVScreenRegistry::makeScreen("RMQTKLineViewController", menu);
    return nullptr;
}

std::shared_ptr<UIViewController> KAVUIFactory::viewControllerWithLink(const std::string& link, const std::string& title)
{
    // A temporary item lets a bare link take the same route as a menu entry, so the page test
    // stays in one place and nullptr has the same meaning.
    auto menu = std::make_shared<KAVMenu>();
    menu->setM_id(-1);
    menu->setM_pid(-1);
    menu->setLink(link);
    menu->setTitle(title);
    return viewControllerWithMenu(menu);
}

void KAVUIFactory::resetForTesting()
{
    // Only the write-failure state is cleared; the configuration file, the pictures and the
    // keychain identifier stay.
    resetWriteFailureForTesting();
}
