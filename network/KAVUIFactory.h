#pragma once
// Class operations only. Owns the configuration dictionary Documents/quorvelcfg.plist (seeded from the
// resource "defaultcfg.plist", read anew on every GetCfg, written whole by SaveConfig), and gives the quote
// field table, the quote row colours, the device identifier kept in the keychain, date, Base64 and
// picture-file operations, the button factory and the screen for a menu link. Main thread only.
#include "network/RMQTFloat.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KAVMenu;
class RMQTTCRS;
class UIButton;
class UIImage;
class UIViewController;

class KAVUIFactory {
public:
    static constexpr const char* kConfigFileName = "quorvelcfg.plist";
    static constexpr const char* kDefaultConfigResource = "defaultcfg.plist";

    // Configuration.
    static std::string GetFilePath();
    static std::string GetDocumentsDirectory();
    // The configuration; on first use the resource is copied to GetFilePath. Nothing when neither is readable.
    static std::optional<ValueDictionary> GetCfg();
    // Writes the dictionary whole and atomically; a failed write shows one alert per process. NO for nil.
    static bool SaveConfig(const std::optional<ValueDictionary>& config);
    // The same for a change nothing shows success for: written by the file writer, a failure alerted once
    // when it lands.
    static void saveConfigInBackground(const ValueDictionary& config);
    // A key of the configuration, else of the resource: keys that a newer build adds (the service
    // addresses and keys) reach a configuration seeded by an older one. Null when neither has it.
    static Value GetCfgValue(std::string_view key);
    // GetCfgValue as text; "" when absent or not text.
    static std::string GetCfgText(std::string_view key);
    // Sets one key of the configuration and saves it whole; false when it cannot be read or written.
    static bool SaveCfgValue(std::string_view key, Value value);

    // Quote field table.
    static std::optional<ValueArray> GetTitles(std::string_view groupName);
    static bool SaveTitle(const ValueArray& titles, std::string_view groupName);
    static std::vector<int> GetAllTitle();
    static std::optional<std::string> GetTitleNameEn(int64_t fieldId);
    static std::optional<std::string> GetTitleNameCn(int64_t fieldId);
    // The display text of the field in the set's current row; nothing for ids outside the table's display forms.
    static std::optional<std::string> GetFeildValuByTitleNum(int64_t fieldId, const RMQTTCRS& data);
    // Red, green or grey row background as the number is above, below or at the base.
    static UIColor GetRMQTHQColor(const std::optional<RMQTFloat>& number, const std::optional<RMQTFloat>& base);
    static std::vector<std::shared_ptr<KAVMenu>> GetSystemSettings();

    // Device identifier (keychain item "UUID"), kept outside Documents so a data wipe keeps it.
    static std::string GetUniqueSignature();
    // The identifier without "-" and without its first character; "" when there is none.
    static std::string GetMacAddress();
    static bool isEmailAddress(std::string_view text);

    // Dates and texts.
    // Now, moved forward by the local zone's offset, so its UTC reading shows local wall time.
    static NSDate GetCurrentDate();
    static std::string NSDateToNSStringDate(const NSDate& date, const std::string& format);
    static std::optional<NSDate> NSStringDateToNSDate(const std::string& text, const std::string& format);
    static std::string EncodeBase64(std::string_view text);
    // Nothing when the text is not Base64 or the bytes are not UTF-8.
    static std::optional<std::string> DecodeBase64(std::string_view text);
    // The text's first 49 UTF-16 units, little-endian in a zeroed 100-byte buffer, read back as a
    // zero-terminated GB 18030 string.
    static std::string EncodeGB2312Str(std::string_view text);

    // Picture files in Documents. Their names come from the content server, so a name that is not one
    // plain file name (see isSafePictureFileName) is refused: nothing is read, written or removed.
    static bool isSafePictureFileName(std::string_view name);
    // The advert naming rule: the picture's address with every "/" removed; nothing when that is unsafe.
    static std::optional<std::string> pictureFileNameForCloudUrl(std::string_view cloudUrl);
    // The file of an advert's picture (an item of the content server's advert lists): by the naming rule
    // when its "CloudUrl" is not empty ("" when that is unsafe), else its "picture_link" as given.
    static std::string pictureFileNameForAdvert(const Value& advert);
    // Fetches the address synchronously and writes the picture as PNG; false when refused or failed.
    static bool saveImageFromURL(const std::string& url, std::string_view fileName);
    static std::shared_ptr<UIImage> loadImage(std::string_view fileName);
    static bool isExistFileName(std::string_view fileName);
    static bool deleteFile(std::string_view fileName);

    static std::shared_ptr<UIButton> buttonWithFrame(const CGRect& frame, const std::string& title, const UIColor& titleColor,
        std::shared_ptr<UIImage> bgImage, std::shared_ptr<UIImage> pressImage, bool stretch);

    // The screen for a menu item's link page, made through KAVScreenRegistry; null when none.
    static std::shared_ptr<UIViewController> viewControllerWithMenu(const std::shared_ptr<KAVMenu>& menu);
    static std::shared_ptr<UIViewController> viewControllerWithLink(const std::string& link, const std::string& title);
    static std::shared_ptr<UIViewController> tradeViewControllerWithLink(const std::string&, const std::string&) { return nullptr; }

    // Lets the next failed SaveConfig alert again, as in a new process.
    static void resetForTesting();
};
