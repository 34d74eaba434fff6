// The push token a home folder keeps: made once per home and handed over at every start of it, never the
// same for two homes, and made afresh where the kept one is gone or does not read.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/services/DeviceToken.h"
#include "platform/ui/UIApplication.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// Points TALVEX_HOME at another folder, as `talvex --home` does.
void useHome(const std::string& folder)
{
    ::setenv("TALVEX_HOME", folder.c_str(), 1);
    AppHome::resetForTesting();
}

class TokenDelegate : public UIApplicationDelegate {
public:
    void didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& deviceToken) override { token = deviceToken; }
    std::optional<Bytes> token;
};

// What one start of the app is handed when it registers for remote notifications.
std::optional<Bytes> tokenOfAStart()
{
    NSRunLoop::resetForTesting();
    UIApplication::resetForTesting();
    auto delegate = std::make_shared<TokenDelegate>();
    UIApplication::sharedApplication().setDelegate(delegate);
    UIApplication::sharedApplication().registerForRemoteNotifications();
    NSRunLoop::main().runUntilIdle();
    UIApplication::resetForTesting();
    return delegate->token;
}

std::optional<std::string> keptText()
{
    auto contents = NSFileManager::defaultManager().contentsAtPath(DeviceToken::filePath());
    return contents ? std::optional<std::string>(stringFromBytes(*contents)) : std::nullopt;
}

TEST(DeviceToken, EachHomeHasItsOwnTheSameAtEveryStart)
{
    TempHome temp;
    const std::string homeA = temp.path() + "/a", homeB = temp.path() + "/b";

    useHome(homeA);
    const auto tokenA = tokenOfAStart();
    ASSERT_TRUE(tokenA);
    EXPECT_EQ(tokenA->size(), DeviceToken::kLength);
    EXPECT_EQ(keptText(), hexEncode(*tokenA) + "\n");

    useHome(homeB);
    const auto tokenB = tokenOfAStart();
    ASSERT_TRUE(tokenB);
    EXPECT_EQ(tokenB->size(), DeviceToken::kLength);
    EXPECT_NE(tokenB, tokenA);

    // Later starts of each home, and the platform's own answer, name that home's token.
    useHome(homeA);
    EXPECT_EQ(tokenOfAStart(), tokenA);
    EXPECT_EQ(UIApplication::deviceToken(), *tokenA);
    useHome(homeB);
    EXPECT_EQ(tokenOfAStart(), tokenB);
    EXPECT_EQ(UIApplication::deviceToken(), *tokenB);
}

TEST(DeviceToken, AMissingOrDamagedFileGivesANewTokenThatIsThenKept)
{
    struct Case {
        const char* what;
        // The file's new contents; none: the file is deleted.
        std::function<std::optional<std::string>(const Bytes& kept)> damage;
    };
    const Case cases[] = {
        { "deleted", [](const Bytes&) { return std::nullopt; } },
        { "emptied", [](const Bytes&) { return std::string(); } },
        { "cut short", [](const Bytes& kept) { return hexEncode(kept).substr(0, 40); } },
        { "a byte too many", [](const Bytes& kept) { return hexEncode(kept) + "00\n"; } },
        { "not hex", [](const Bytes&) { return std::string(64, 'z') + "\n"; } },
        { "raw bytes", [](const Bytes& kept) { return stringFromBytes(kept); } },
        { "two lines", [](const Bytes& kept) { return hexEncode(kept) + "\n" + hexEncode(kept) + "\n"; } },
    };
    TempHome temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useHome(temp.path() + "/" + c.what);
        const Bytes kept = DeviceToken::current();
        auto& files = NSFileManager::defaultManager();
        if (auto contents = c.damage(kept))
            ASSERT_TRUE(files.createFileAtPath(DeviceToken::filePath(), *contents));
        else
            ASSERT_TRUE(files.removeItemAtPath(DeviceToken::filePath()));

        const Bytes fresh = DeviceToken::current();
        EXPECT_EQ(fresh.size(), DeviceToken::kLength);
        EXPECT_NE(fresh, kept);
        EXPECT_EQ(keptText(), hexEncode(fresh) + "\n");
        EXPECT_EQ(DeviceToken::current(), fresh);
    }
}

TEST(DeviceToken, AHomeThatCannotKeepItStillRegistersThisStart)
{
    TempHome temp;
    NSFileManager::setReadOnlyFolderForTesting(temp.path() + "/");
    const Bytes token = DeviceToken::current();
    NSFileManager::setReadOnlyFolderForTesting("");
    EXPECT_EQ(token.size(), DeviceToken::kLength);
    EXPECT_FALSE(keptText());
    EXPECT_NE(DeviceToken::current(), token);
}

} // namespace
