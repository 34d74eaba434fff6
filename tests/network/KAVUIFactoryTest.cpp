/*
 * Tests the static helpers of KAVUIFactory on real files in a temporary home: the configuration
 * seeded from the app's resource, the device identifier, pictures in Documents, quote fields, menu
 * links, buttons and text conversions. Calling resetSingletons in the middle of a test drops what
 * is held in memory and leaves the files, which stands for the next launch of the app. Visible
 * alerts and registered screens are global, so the fixture clears them after each test. The
 * download test serves its pictures from an HTTP server of its own, running in a second thread.
 */
#include "TempHome.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVUIFactory.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/graphics/UIImage.h"
#include "platform/services/Keychain.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"

#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class UIFactory : public TempHomeTest {
protected:
    void TearDown() override
    {
        UIAlertView::resetForTesting();
        KAVScreenRegistry::resetForTesting();
        // The base class comes last, after the global state that this fixture's tests add has been
        // cleared.
        TempHomeTest::TearDown();
    }
    void resetSingletons() override
    {
        TempHomeTest::resetSingletons();
        KAVUIFactory::resetForTesting();
    }
    // Joins title, message and first button with "|", so that one comparison covers the wording
    // and also the number of alerts.
    static std::vector<std::string> alertTexts()
    {
        std::vector<std::string> texts;
        for (auto& alert : UIAlertView::visibleAlerts())
            texts.push_back(alert->title() + "|" + alert->message() + "|" + alert->buttonTitleAtIndex(0));
        return texts;
    }
};

TEST_F(UIFactory, ConfigurationIsSeededFromTheResourceOnceAndThenKept)
{
    // The file must not exist yet, or the test would read an old copy and prove nothing about the
    // seeding.
    ASSERT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(KAVUIFactory::GetFilePath()));
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config);
    EXPECT_EQ(*config->stringForKey("Version"), "4.0.0");
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(KAVUIFactory::GetFilePath()));
    EXPECT_EQ(KAVUIFactory::GetFilePath(), KAVUIFactory::GetDocumentsDirectory() + "/quorvelcfg.plist");

    // What a screen saves is what the next read (and the next process) gets; the seed is not taken again.
    config->set("KLineCircleType", 3);
    // Removing the key separates two ways of reading: GetCfg returns the file as it was saved,
    // without Version, while GetCfgText falls back to the resource and still finds 4.0.0.
    config->remove("Version");
    ASSERT_TRUE(KAVUIFactory::SaveConfig(config));
    // Without this the next GetCfg could answer from memory, and the test would not show that the
    // change reached the file.
    resetSingletons();
    auto again = KAVUIFactory::GetCfg();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->intForKey("KLineCircleType"), 3);
    EXPECT_FALSE(again->contains("Version"));

    // Keys a configuration seeded by an older build lacks still come from the resource.
    EXPECT_EQ(KAVUIFactory::GetCfgText("Version"), "4.0.0");
    EXPECT_FALSE(KAVUIFactory::GetCfgText("ServiceHotline").empty());
    EXPECT_TRUE(KAVUIFactory::GetCfgText("ContentServerBase").starts_with("http://"));
    // A key found neither in the file nor in the resource gives a null value, not an error.
    EXPECT_TRUE(KAVUIFactory::GetCfgValue("NoSuchKey").isNull());
    // Having nothing to save counts as a failure for the caller, but unlike a failed write it
    // shows no alert.
    EXPECT_FALSE(KAVUIFactory::SaveConfig(std::nullopt));
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(UIFactory, WriteFailureAlertsOncePerProcess)
{
    // A folder in the file's place makes every write fail.
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(KAVUIFactory::GetFilePath() + "/x"));
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config); // the resource's dictionary, kept in memory
    // Both saves report the failure to the caller, yet the user sees the message a single time.
    EXPECT_FALSE(KAVUIFactory::SaveConfig(config));
    EXPECT_FALSE(KAVUIFactory::SaveConfig(config));
    const std::string expected = "系统提示|写入配置文件" + KAVUIFactory::GetFilePath() + "失败，请检查次目录是否具有读写权限|确定";
    EXPECT_EQ(alertTexts(), std::vector<std::string> { expected });
}

TEST_F(UIFactory, ACopyCutShortIsMadeAnewFromTheResourceAndToldOnce)
{
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config);
    // The 3 marks the user's copy, so that it can be told from a fresh seed later on.
    config->set("KLineCircleType", Value(int64_t(3)));
    ASSERT_TRUE(KAVUIFactory::SaveConfig(config));
    auto whole = NSFileManager::defaultManager().contentsAtPath(KAVUIFactory::GetFilePath());
    ASSERT_TRUE(whole);
    // Half of the bytes leave a file that exists but cannot be parsed, which is a different case
    // from a missing file.
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(KAVUIFactory::GetFilePath(), Bytes(whole->begin(), whole->begin() + whole->size() / 2)));
    resetSingletons();
    auto fresh = KAVUIFactory::GetCfg();
    ASSERT_TRUE(fresh);
    // The resource may hold this key with a value of its own, so the check is not that the key is
    // absent but that the saved 3 is gone.
    EXPECT_FALSE(fresh->contains("KLineCircleType") && fresh->intForKey("KLineCircleType") == 3);
    EXPECT_EQ(KAVUIFactory::GetCfgText("Version"), "4.0.0");
    // This read must succeed without a further alert, as the list below allows exactly one.
    EXPECT_TRUE(KAVUIFactory::GetCfg()) << "read again from the new copy";
    const std::string expected = "系统提示|读取配置文件" + KAVUIFactory::GetFilePath() + "失败，文件已损坏，已恢复为初始状态|确定";
    EXPECT_EQ(alertTexts(), std::vector<std::string> { expected });
}

TEST_F(UIFactory, DeviceIdentifierSurvivesAWipeOfDocuments)
{
    std::string id = KAVUIFactory::GetUniqueSignature();
    // The pattern is that of a random UUID in capitals: the third group starts with the version
    // digit 4 and the fourth with 8, 9, A or B.
    EXPECT_TRUE(RegexPredicate::matches(id, "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$")) << id;
    EXPECT_EQ(KAVUIFactory::GetUniqueSignature(), id);

    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(KAVUIFactory::GetDocumentsDirectory()));
    // With the folder and the memory both gone, the same identifier can only come from the
    // keychain.
    resetSingletons();
    EXPECT_EQ(KAVUIFactory::GetUniqueSignature(), id);

    // Replacing the keychain entry shows that the value is read from there again. Without its
    // hyphens it has 32 digits, and GetMacAddress returns the last 31, so the leading A is missing
    // from the result.
    Keychain::shared().setString("ABCDEF01-2345-6789-ABCD-EF0123456789", NSBundle::mainBundle().bundleIdentifier(), "UUID");
    EXPECT_EQ(KAVUIFactory::GetMacAddress(), "BCDEF0123456789ABCDEF0123456789");
}

TEST_F(UIFactory, OutsidePictureNamesAreOneFileInDocumentsOrRefused)
{
    auto& files = NSFileManager::defaultManager();
    const std::string documents = KAVUIFactory::GetDocumentsDirectory();
    // Files a hostile name would reach: beside Documents, the keychain, the app's own files inside it.
    const std::string outside = stringByAppendingPathComponent(home(), "victim.png");
    // A real picture is used, so that loadImage would succeed if a name that leads to it were let
    // through.
    Bytes png = UIImage::imageNamed("stocklist_bg_red")->pngData();
    ASSERT_TRUE(files.createFileAtPath(outside, png));
    // These two calls create the configuration file and the settings archive, so the refused
    // deletions below have real files at stake.
    KAVUIFactory::GetCfg();
    KAVUserDefoult::standerDefoult().saveToFile();

    // The explicit length 12 keeps the zero byte inside the name; without it the string would end
    // there and be the harmless "pic.png". 256 characters are one more than the usual limit of 255
    // for a file name. The last three names are free of separators and are refused because the app
    // uses them itself.
    const std::vector<std::string> hostile {
        "", ".", "..", "../victim.png", "a/../../victim.png", "/etc/passwd", "sub/pic.png", "..\\victim.png",
        "a\\b.png", std::string("pic.png\0.txt", 12), std::string(256, 'a'),
        "quorvelcfg.plist", "defaultcfg.plist", NSBundle::mainBundle().bundleIdentifier(),
    };
    // Each helper has to refuse by itself, since any of them can be called with a name that was
    // not tested before.
    for (auto& name : hostile) {
        EXPECT_FALSE(KAVUIFactory::isSafePictureFileName(name)) << name;
        EXPECT_FALSE(KAVUIFactory::isExistFileName(name)) << name;
        EXPECT_FALSE(KAVUIFactory::loadImage(name)) << name;
        EXPECT_FALSE(KAVUIFactory::deleteFile(name)) << name;
        EXPECT_FALSE(KAVUIFactory::saveImageFromURL("http://127.0.0.1:1/x.png", name)) << name;
    }
    // The refusals alone would not show a deletion that happened anyway, so the files are looked
    // up as well.
    EXPECT_TRUE(files.fileExistsAtPath(outside));
    EXPECT_TRUE(files.fileExistsAtPath(KAVUIFactory::GetFilePath()));
    EXPECT_TRUE(files.fileExistsAtPath(KAVUserDefoult::standerDefoult().archivePath()));

    // The advert naming rule stays: the address without its "/".
    auto name = KAVUIFactory::pictureFileNameForCloudUrl("http://cdn.example.com/ads/2016/start.png");
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "http:cdn.example.comads2016start.png");
    // Without its slashes "/../" becomes "..", and the second address keeps its backslashes;
    // neither result is allowed as a file name.
    EXPECT_FALSE(KAVUIFactory::pictureFileNameForCloudUrl("/../"));
    EXPECT_FALSE(KAVUIFactory::pictureFileNameForCloudUrl("..\\..\\x"));
    // An advert is named by its address when it has one, even an unsafe one, else by its file name.
    const struct {
        const char* cloudUrl;
        const char* pictureLink;
        const char* name;
    } adverts[] = {
        { "http://cdn.example.com/ads/2016/start.png", "start.png", "http:cdn.example.comads2016start.png" },
        { "", "start.png", "start.png" },
        { "/../", "start.png", "" },
    };
    // The unsafe address gives an empty name instead of falling back to picture_link. An empty
    // name is itself refused by the picture helpers, so no file is ever touched for such an
    // advert.
    for (const auto& advert : adverts) {
        const Value item(ValueDictionary { { "CloudUrl", Value(std::string(advert.cloudUrl)) }, { "picture_link", Value(std::string(advert.pictureLink)) } });
        EXPECT_EQ(KAVUIFactory::pictureFileNameForAdvert(item), advert.name) << advert.cloudUrl;
    }

    // A plain name is a file in Documents, read, tested and removed there.
    ASSERT_TRUE(files.createFileAtPath(documents + "/" + *name, png));
    EXPECT_TRUE(KAVUIFactory::isExistFileName(*name));
    auto image = KAVUIFactory::loadImage(*name);
    ASSERT_TRUE(image);
    EXPECT_GT(image->size().width, 0);
    EXPECT_TRUE(KAVUIFactory::deleteFile(*name));
    EXPECT_FALSE(KAVUIFactory::isExistFileName(*name));
    EXPECT_FALSE(KAVUIFactory::loadImage(*name));
    // Nothing fetched, nothing written.
    EXPECT_FALSE(KAVUIFactory::saveImageFromURL("http://127.0.0.1:1/x.png", "x.png"));
    EXPECT_FALSE(KAVUIFactory::isExistFileName("x.png"));
}

TEST_F(UIFactory, QuoteFieldTableAndDisplayTexts)
{
    EXPECT_EQ(KAVUIFactory::GetTitleNameCn(4), "名称");
    EXPECT_FALSE(KAVUIFactory::GetTitleNameCn(5));
    EXPECT_EQ(KAVUIFactory::GetTitleNameEn(31), "m5zdf");
    // The comparison includes the order, so a field that is added or moved in the table has to be
    // changed here too.
    EXPECT_EQ(KAVUIFactory::GetAllTitle(), (std::vector<int> { 4, 16, 21, 20, 17, 18, 11, 13, 14, 15, 31, 3, 22, 29, 30, 32, 35, 36 }));
    // A field listed without one of its two names would leave a caller with an empty optional, so
    // both must exist for each id.
    for (int id : KAVUIFactory::GetAllTitle())
        EXPECT_TRUE(KAVUIFactory::GetTitleNameEn(id) && KAVUIFactory::GetTitleNameCn(id)) << id;

    // Wire integers are 4 x value + unit: 12.34 (unit 2) and 1.2345 亿 (unit 2 with money's suffix).
    std::vector<RMQTTCRS::FieldPtr> fields {
        RMQTTCRSField::TCRSFieldWithName("code", "", 9), RMQTTCRSField::TCRSFieldWithName("zjcj", "", 6),
        RMQTTCRSField::TCRSFieldWithName("cjje", "", 6),
    };
    // The zjcj value is 4938, which divided by 4 gives 1234 with remainder 2, so two decimals and
    // the text 12.34. The code column is text and passes through unchanged.
    RMQTTCRS set(fields, { { "600000", 4 * 1234 + 2, 4 * 12345 + 2 } }, "");
    EXPECT_EQ(KAVUIFactory::GetFeildValuByTitleNum(3, set), "600000");
    EXPECT_EQ(KAVUIFactory::GetFeildValuByTitleNum(16, set), "12.34");
    EXPECT_EQ(KAVUIFactory::GetFeildValuByTitleNum(18, set), RMQTFloat(12345, 2).toMoney());
    // Field 18 is shown as money. This line rules out the plain two-decimal form that 12345 would
    // have under the rule used for field 16.
    EXPECT_NE(KAVUIFactory::GetFeildValuByTitleNum(18, set), "123.45");
    // Neither 37 nor 27 is in the list of fields, so they have no value, as opposed to an empty
    // text.
    EXPECT_FALSE(KAVUIFactory::GetFeildValuByTitleNum(37, set));
    EXPECT_FALSE(KAVUIFactory::GetFeildValuByTitleNum(27, set));

    EXPECT_TRUE(KAVUIFactory::GetRMQTHQColor(RMQTFloat(1235, 2), RMQTFloat(1234, 2)).isPatternOfImage("stocklist_bg_red.png"));
    EXPECT_TRUE(KAVUIFactory::GetRMQTHQColor(RMQTFloat(1233, 2), RMQTFloat(1234, 2)).isPatternOfImage("stocklist_bg_green.png"));
    EXPECT_TRUE(KAVUIFactory::GetRMQTHQColor(RMQTFloat(12340, 3), RMQTFloat(1234, 2)).isPatternOfImage("stocklist_bg_grey.png"));

    EXPECT_TRUE(KAVUIFactory::SaveTitle({ 4, 16, 21 }, "hs"));
    EXPECT_EQ(KAVUIFactory::GetTitles("hs"), (ValueArray { 4, 16, 21 }));
    // Column choices are kept per key; one that was never saved gives nothing, not the choice of
    // another market.
    EXPECT_FALSE(KAVUIFactory::GetTitles("hk"));
}

TEST_F(UIFactory, MenuLinksOpenRegisteredScreens)
{
    std::shared_ptr<KAVMenu> given;
    // The callback keeps the menu it receives, so the test can check what a screen is told about
    // the link that opened it.
    KAVScreenRegistry::registerScreen("RMQTKLineViewController", [&](const std::shared_ptr<KAVMenu>& menu) {
        given = menu;
        auto screen = std::make_shared<UIViewController>();
        screen->setTitle(menu ? menu->title() : "");
        return screen;
    });
    auto screen = KAVUIFactory::viewControllerWithLink("fschart?code=600000&market=1", "浦发银行");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "浦发银行");
    ASSERT_TRUE(given);
    // This menu is made from the link alone and has no place in a menu tree, hence -1 for both
    // ids. The link arrives whole, with its parameters, for the screen to read.
    EXPECT_EQ(given->m_id(), -1);
    EXPECT_EQ(given->m_pid(), -1);
    EXPECT_EQ(given->link(), "fschart?code=600000&market=1");
    EXPECT_TRUE(KAVUIFactory::viewControllerWithLink("fschart", ""));
    // The part before "?" must match as a whole; a name that merely starts with "fschart" opens
    // nothing.
    EXPECT_FALSE(KAVUIFactory::viewControllerWithLink("fschartx?code=1", ""));
    EXPECT_FALSE(KAVUIFactory::viewControllerWithLink("news?id=1", ""));
    // The trade links have a lookup of their own, which does not know this quote screen.
    EXPECT_FALSE(KAVUIFactory::tradeViewControllerWithLink("fschart", ""));

    KAVScreenRegistry::resetForTesting();
    // A known link gives no screen either when nothing is registered under its class name, so
    // registration has to come before the first use.
    EXPECT_FALSE(KAVUIFactory::viewControllerWithLink("fschart", ""));
}

TEST_F(UIFactory, ButtonFactoryAndTexts)
{
    auto background = UIImage::imageNamed("yellow_popup");
    auto pressed = UIImage::imageNamed("yellow_popup_pressed");
    auto button = KAVUIFactory::buttonWithFrame(CGRectMake(10, 20, 100, 40), "确定", UIColor::whiteColor(), background, pressed, true);
    EXPECT_EQ(button->buttonType(), UIButtonType::Custom);
    EXPECT_EQ(button->frame(), CGRectMake(10, 20, 100, 40));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "确定");
    EXPECT_EQ(button->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    // With the last argument true the pictures are made stretchable with a left cap of 12, so the
    // corners keep their shape at any button width.
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal)->leftCapWidth(), 12);
    EXPECT_EQ(button->backgroundImageForState(UIControlStateHighlighted)->leftCapWidth(), 12);
    EXPECT_EQ(button->backgroundImageForState(UIControlStateHighlighted)->topCapHeight(), 0);
    auto plain = KAVUIFactory::buttonWithFrame(CGRectMake(0, 0, 10, 10), "", UIColor::clearColor(), background, nullptr, false);
    // With the last argument false the very same image object is used, without a stretchable copy.
    EXPECT_EQ(plain->backgroundImageForState(UIControlStateNormal), background);
    EXPECT_EQ(plain->backgroundImageForState(UIControlStateHighlighted), background) << "no pressed picture: the normal one";

    EXPECT_EQ(KAVUIFactory::EncodeBase64("中文"), "5Lit5paH");
    EXPECT_EQ(KAVUIFactory::DecodeBase64("5Lit5paH"), "中文");
    // "/w==" is valid Base64 for the single byte 0xFF, which cannot occur in UTF-8, so decoding
    // succeeds and the text conversion fails.
    EXPECT_FALSE(KAVUIFactory::DecodeBase64("/w=="));   // not UTF-8
    EXPECT_FALSE(KAVUIFactory::DecodeBase64("@@@"));
    EXPECT_EQ(KAVUIFactory::EncodeGB2312Str("AB"), "A"); // the zero high byte ends the text
    EXPECT_NO_FATAL_FAILURE(KAVUIFactory::EncodeGB2312Str(std::string(300, 'x')));

    EXPECT_TRUE(KAVUIFactory::isEmailAddress("li.ming@mail-server.example.cn"));
    EXPECT_FALSE(KAVUIFactory::isEmailAddress("li.ming.example.cn"));
    // One pattern reads the date and another writes it. The day could shift if the two conversions
    // used different time zones.
    auto date = KAVUIFactory::NSStringDateToNSDate("2016-03-08", "yyyy-MM-dd");
    ASSERT_TRUE(date);
    EXPECT_EQ(KAVUIFactory::NSDateToNSStringDate(*date, "yyyyMMdd"), "20160308");
}

TEST_F(UIFactory, PicturesAreFetchedAndKeptAsPNG)
{
    const Bytes png = UIImage::imageNamed("stocklist_bg_green")->pngData();
    httplib::Server server;
    server.Get("/UploadImage/AppAdImage/start.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.Get("/broken.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>gone</html>", "text/html"); });
    // Each connection serves one request and is then closed, so no idle connection holds up the
    // server when it is stopped.
    server.set_keep_alive_max_count(1);
    // A free port is chosen by the system, which avoids clashes between test runs; binding before
    // the thread starts makes the number available for the addresses.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    EXPECT_TRUE(KAVUIFactory::saveImageFromURL(base + "/UploadImage/AppAdImage/start.png", "start.png"));
    auto image = KAVUIFactory::loadImage("start.png");
    ASSERT_TRUE(image);
    // The picture is stored as a new PNG and need not match the served bytes, so the original is
    // decoded and encoded once as well before the comparison.
    EXPECT_EQ(image->pngData(), UIImage::imageWithData(png)->pngData());

    testing::internal::CaptureStderr();
    // Two kinds of failure: broken.png is answered successfully but with HTML that is no picture,
    // while missing.png has no handler and gets an error status.
    EXPECT_FALSE(KAVUIFactory::saveImageFromURL(base + "/broken.png", "broken.png"));
    EXPECT_FALSE(KAVUIFactory::saveImageFromURL(base + "/missing.png", "missing.png"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "broken.png load failed!!!\nmissing.png load failed!!!\n");
    EXPECT_FALSE(KAVUIFactory::isExistFileName("broken.png"));
    EXPECT_FALSE(KAVUIFactory::isExistFileName("missing.png"));

    // listen_after_bind blocks its thread until the server is stopped, so joining first would wait
    // forever.
    server.stop();
    thread.join();
}

}
