/*
 * Checks how the channel turns a request text into an HTTP request, and the state it keeps between
 * requests. The body tests pass a ScriptedDispatcher's text through formatRequestDataWithObject
 * and compare the result, decrypting the TC_REQDATA part where there is one. The other tests move
 * a clock by hand, change the reachability or set flags, then read the alerts, indicator events
 * and timeouts that the host recorded. The channel, the settings and the reachability status are
 * shared state, so loops that depend on a fresh start recreate the channel or clear the events in
 * each round.
 */
#include "network/KAVCoder.h"
#include "network/KAVParamter.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/StringUtilities.h"
#include "tests/network/ChannelFixture.h"

#include <gtest/gtest.h>

namespace {

using KAVNetworkTest = ChannelTest;

std::string version() { return KAVUserDefoult::getConstantVersion(); }

// The body's "TC_REQDATA" decrypted back to the data text.
std::string decryptedData(const std::string& body)
{
    // Failures come back as marker texts, so the comparison in the calling test shows which stage
    // went wrong.
    auto at = body.find("&TC_REQDATA=");
    if (at == std::string::npos)
        return "<no TC_REQDATA>";
    // 12 is the length of "&TC_REQDATA=". The Base64 text is taken from there to the end of the
    // body, so this field has to be the last one.
    auto envelope = base64Decode(body.substr(at + 12));
    if (!envelope)
        return "<not Base64>";
    auto plain = KAVCoder::decryptData(*envelope);
    return plain ? std::string(plain->begin(), plain->end()) : "<undecryptable>";
}

TEST_F(KAVNetworkTest, PlainAndEncryptedBodiesOfTheSessionLoginText)
{
    // With an empty version the sysVer expectations would hold even if the channel left the value
    // out, so the test stops here.
    ASSERT_FALSE(version().empty());
    KAVParamter::shareParamter().setString("S", "loginSession");
    auto plain = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=100&TC_SFUNCNO=1");
    EXPECT_EQ(text(channel().formatRequestDataWithObject(plain)),
        "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&TC_SESSION={S}&TC_MFUNCNO=100&TC_SFUNCNO=1&softName=iphone-4.0&sysVer="
            + version() + "&hwID=000000000000000&netaddr=");

    auto encrypted = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=100&TC_SFUNCNO=1", true);
    std::string body = text(channel().formatRequestDataWithObject(encrypted));
    std::string data = "softName=iphone-4.0&sysVer=" + version() + "&hwID=000000000000000&netaddr=";
    // 57 is the length of the data without the version: 19 for the softName field, 8 for
    // "&sysVer=", 21 for the hwID field and 9 for "&netaddr=". TC_REQLENGTH therefore counts the
    // clear data, not the Base64 text that follows it.
    std::string clear = "tc_service=300&tc_isunicode=1&TC_ENCRYPT=36&TC_SESSION={S}&TC_MFUNCNO=100&TC_SFUNCNO=1&TC_REQLENGTH="
        + std::to_string(57 + version().size()) + "&TC_REQDATA=";
    // Only the clear head is compared as text; the rest is decrypted first, so the test does not
    // depend on the exact ciphertext.
    EXPECT_EQ(body.substr(0, clear.size()), clear);
    EXPECT_EQ(decryptedData(body), data);
}

TEST_F(KAVNetworkTest, EncryptedSplitKeepsTcFieldsInOrderInTheClear)
{
    KAVUserDefoult::standerDefoult().setString("13800000000", "your phone number");
    // Fields whose names begin with "tc_" in upper or lower case stay in the clear, in their order
    // and spelling: Tc_x, TC_MFUNCNO and tc_sfuncno. The others, a, tcq and b, move into the
    // encrypted data ahead of the device fields. The third argument is set only in this test, and
    // only here does the data end in supportCompress.
    auto dispatcher = std::make_shared<ScriptedDispatcher>("a=1&Tc_x=2&&tcq=3&TC_MFUNCNO=31000&b=4&tc_sfuncno=12&", true, true);
    std::string body = text(channel().formatRequestDataWithObject(dispatcher));
    // No session stored: no "TC_SESSION" at all. Empty fields are left out; "tcq" is no "tc_" name.
    std::string data = "a=1&tcq=3&b=4&softName=iphone-4.0&sysVer=" + version()
        + "&hwID=000000000000000&netaddr=13800000000&supportCompress=18";
    EXPECT_EQ(body.substr(0, body.find("&TC_REQDATA=")),
        "tc_service=300&tc_isunicode=1&TC_ENCRYPT=36&Tc_x=2&TC_MFUNCNO=31000&tc_sfuncno=12&TC_REQLENGTH="
            + std::to_string(data.size()));
    EXPECT_EQ(decryptedData(body), data);
}

TEST_F(KAVNetworkTest, RequestsThatProduceNoBody)
{
    struct Case {
        const char* name;
        // Optional, so that a dispatcher without a text and one with an empty text are separate
        // rows.
        std::optional<std::string> text;
        bool encrypt;
    };
    // A non-ASCII character refuses the request when it would travel in the clear: in a plain
    // body, or in a tc_ field of an encrypted one. In the data part of an encrypted request it has
    // another effect, which NonAsciiDataTravelsAsAnEmptyEncryptedPart covers.
    const Case cases[] = {
        { "nil text", std::nullopt, false },
        { "empty text", "", false },
        { "plain non-ASCII", "tc_mfuncno=900&content=你好", false },
        { "encrypted, non-ASCII tc_ field", "tc_name=你&a=1", true },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(channel().formatRequestDataWithObject(std::make_shared<ScriptedDispatcher>(c.text, c.encrypt))) << c.name;
    EXPECT_FALSE(channel().formatRequestDataWithObject(nullptr));
}

TEST_F(KAVNetworkTest, NonAsciiDataTravelsAsAnEmptyEncryptedPart)
{
    auto dispatcher = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=900&content=意见", true);
    std::string body = text(channel().formatRequestDataWithObject(dispatcher));
    // The clear field is ASCII, so a body is still built, but the whole data part is lost: the
    // length is 0 and even the device fields that normally go with the data are absent.
    EXPECT_TRUE(body.ends_with("&TC_MFUNCNO=900&TC_REQLENGTH=0&TC_REQDATA=")) << body;
}

TEST_F(KAVNetworkTest, PhoneNumberCannotAddParameters)
{
    // The phone number ends up as the netaddr value, where "&" or "=" would begin another field.
    // Those two and the newline are dropped while the letters, digits and underscore stay, so
    // 138&TC_SESSION=x gives 138TC_SESSIONx.
    KAVUserDefoult::standerDefoult().setString("138&TC_SESSION=x\n", "your phone number");
    auto dispatcher = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=100&TC_SFUNCNO=1");
    EXPECT_TRUE(text(channel().formatRequestDataWithObject(dispatcher)).ends_with("&netaddr=138TC_SESSIONx"));
}

TEST_F(KAVNetworkTest, TradeRequestsRestartTheTradeTimerEvenWhenRefused)
{
    struct Case {
        const char* text;
        bool restarts;
    };
    // The function number is matched by its beginning and its name without regard to case, so 5000
    // counts like 500 while 501 does not. A 500 in TC_SFUNCNO has no effect.
    const Case cases[] = {
        { "TC_MFUNCNO=500&TC_SFUNCNO=4", true },
        { "tc_mfuncno=500&tc_sfuncno=900", true },
        { "Tc_MfUnCnO=5000&x=1", true },
        { "TC_MFUNCNO=500&name=张三", true }, // refused as non-ASCII, still a trade request
        { "TC_MFUNCNO=501&TC_SFUNCNO=500", false },
        { "TC_MFUNCNO=31000&TC_SFUNCNO=500", false },
    };
    for (const auto& c : cases) {
        // Each row gets a new channel; otherwise a timer started by an earlier row would still be
        // running when a row expects none.
        KAVNetwork::resetForTesting();
        channel().formatRequestDataWithObject(std::make_shared<ScriptedDispatcher>(c.text));
        EXPECT_EQ(channel().tradeTimerRunning(), c.restarts) << c.text;
    }
}

TEST_F(KAVNetworkTest, UrlAndHeaders)
{
    // The scheme and the closing slash are each added only when they are missing.
    EXPECT_EQ(KAVNetwork::getHttpUrl("host:8002"), "http://host:8002/");
    EXPECT_EQ(KAVNetwork::getHttpUrl("http://host:8002/"), "http://host:8002/");
    EXPECT_EQ(KAVNetwork::getHttpUrl("http://host:8002"), "http://host:8002/");

    channel().setETCAddress("10.0.0.1:8002");
    Bytes body { 'a', 'b', 'c' };
    auto request = channel().requestWithData(body);
    EXPECT_EQ(request->url(), "http://10.0.0.1:8002/");
    EXPECT_EQ(request->requestMethod(), "POST");
    EXPECT_EQ(request->timeOutSeconds(), 30);
    EXPECT_EQ(request->postBody(), body);
    EXPECT_EQ(request->requestHeaders(), (HTTPHeaders { { "User-Agent", "KAV-IPhone 1.0" }, { "Content-Length", "3" } }));

    // Through a proxy the URL names the proxy, and the real server address moves to the
    // X-Online-Host header.
    auto proxied = channel().requestWithData(body, "proxy:80");
    EXPECT_EQ(proxied->url(), "http://proxy:80/");
    EXPECT_EQ(proxied->requestHeaders(),
        (HTTPHeaders { { "User-Agent", "KAV-IPhone 1.0" }, { "Content-Length", "3" }, { "X-Online-Host", "10.0.0.1:8002" } }));
}

TEST_F(KAVNetworkTest, WaitingIndicatorsFollowTheSplashAndAutoRefreshFlags)
{
    struct Case {
        int splash;
        int autoRefresh;
        bool rotated;
        std::vector<std::string> events;
    };
    // Either flag suppresses the spinner, and the status bar indicator comes on in every row. The
    // rotation matters only when the spinner is shown.
    const Case cases[] = {
        { 1, 0, false, { "status bar on" } },
        { 1, 1, true, { "status bar on" } },
        { 0, 1, false, { "status bar on" } },
        { 0, 0, false, { "spinner", "status bar on" } },
        { 0, 0, true, { "rotated spinner", "status bar on" } },
    };
    for (const auto& c : cases) {
        host->events.clear();
        g_splashFlag = c.splash;
        g_autoRefreshFlag = c.autoRefresh;
        channel().startNetwork(c.rotated);
        EXPECT_EQ(host->events, c.events) << c.splash << c.autoRefresh << c.rotated;
        // The auto-refresh flag is good for one start: startNetwork clears it, so the next request
        // shows its spinner again unless the flag is set anew.
        EXPECT_EQ(g_autoRefreshFlag, 0);
    }
    host->events.clear();
    // A single finish hides both indicators although several starts went before, so starts are not
    // counted.
    channel().finishNetowrk();
    EXPECT_EQ(host->events, (std::vector<std::string> { "hide spinner", "status bar off" }));
}

TEST_F(KAVNetworkTest, TrafficCountersByNetworkType)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // A stored count is added to, not replaced: 100 plus the 7 sent below gives 107. The Wi-Fi
    // counter has no value yet and must start from 0, although a missing key reads as -1.
    settings.setInt(100, "flux of edge post");
    channel().updateSendFlushWithDataLenght(10, 2);
    channel().updateSendFlushWithDataLenght(7, 0);
    channel().updaeGetFlushWithDataLenght(5, 2);
    channel().updaeGetFlushWithDataLenght(3, 1);
    channel().updaeGetFlushWithDataLenght(4, 1);
    // Type 2 goes to the Wi-Fi counters, while types 0 and 1 both go to the edge counters.
    EXPECT_EQ(settings.getIntForKey("flux of wifi post"), 10);
    EXPECT_EQ(settings.getIntForKey("flux of edge post"), 107);
    EXPECT_EQ(settings.getIntForKey("flux of wifi"), 5);
    EXPECT_EQ(settings.getIntForKey("flux of edge"), 7);
}

TEST_F(KAVNetworkTest, ReachabilityAtCreation)
{
    struct Case {
        Reachability::NetworkStatus status;
        // The mode stored before the channel exists. Wi-Fi overrides it with 2; off Wi-Fi a stored
        // 1 is kept, but a stored 2 becomes 0.
        int64_t netModeBefore;
        bool normal;
        bool wifi;
        int64_t netType;
    };
    const Case cases[] = {
        { Reachability::ReachableViaWiFi, 0, true, true, 2 },
        { Reachability::ReachableViaWWAN, 2, true, false, 0 },
        { Reachability::ReachableViaWWAN, 1, true, false, 1 },
        // Unreachable at creation: no Wi-Fi reading either, so requests still go out (and fail at once).
        { Reachability::NotReachable, 1, true, false, 1 },
    };
    for (const auto& c : cases) {
        // The status is read when the channel is created, so the old one is dropped first, and the
        // mode and status are set before channel() makes the next.
        KAVNetwork::resetForTesting();
        KAVUserDefoult::standerDefoult().setInt(c.netModeBefore, "net mode");
        Reachability::shared().setStatus(c.status);
        auto& network = channel();
        EXPECT_EQ(network.isNetWorkingNormal(), c.normal) << c.status;
        EXPECT_EQ(network.WIFIIsOn(), c.wifi) << c.status;
        EXPECT_EQ(network.netType(), c.netType) << c.status;
    }
    EXPECT_TRUE(host->alerts.empty());
}

TEST_F(KAVNetworkTest, UnreachableOnWifiSendsNothing)
{
    // Creates the channel while the network is still reachable, so that what follows is a change
    // of status and not the state at creation.
    channel();
    Reachability::shared().setStatus(Reachability::NotReachable);
    // Lets the main loop deliver the status change before the request is made.
    NSRunLoop::main().runUntilIdle();
    auto dispatcher = std::make_shared<ScriptedDispatcher>("TC_MFUNCNO=100&TC_SFUNCNO=1");
    channel().doAsynchronousRequestWithObject(dispatcher);
    // The status change and the refused request together produce one alert.
    EXPECT_EQ(host->alerts, (std::vector<std::string> { "无法到达服务器，请稍候再试" }));
    EXPECT_FALSE(channel().isNetWorking());
    // -1 is the reading of a key that was never written, so no bytes were counted as sent.
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("flux of wifi post"), -1);
}

TEST_F(KAVNetworkTest, TradeTimerFiresAfter1800SecondsOnlyForALoggedInTrade)
{
    host->stockLogin = true;
    channel().startFreshTimer();
    clock->advance(1799);
    EXPECT_EQ(host->tradeTimeouts, 0);
    clock->advance(1);
    EXPECT_EQ(host->tradeTimeouts, 1);
    // The timer fires once and does not repeat; the next round has to start it again.
    EXPECT_FALSE(channel().tradeTimerRunning());

    host->stockLogin = false;
    host->creditLogin = true;
    channel().startFreshTimer();
    clock->advance(1800);
    EXPECT_EQ(host->tradeTimeouts, 2);

    // With neither login the time still runs out, but no timeout is reported, so the count stays
    // at 2.
    host->creditLogin = false;
    channel().startFreshTimer();
    clock->advance(1800);
    EXPECT_EQ(host->tradeTimeouts, 2);
}

TEST_F(KAVNetworkTest, ReturnFromBackgroundReArmsWithTheTimeLeft)
{
    host->stockLogin = true;
    // Nothing armed yet: nothing to do.
    channel().fromBackgroundBack();
    EXPECT_FALSE(channel().tradeTimerRunning());

    // In the background no timer runs; the clock jumps.
    channel().startFreshTimer();
    clock->setNow(clock->now() + 1000);
    channel().fromBackgroundBack();
    EXPECT_TRUE(channel().tradeTimerRunning());
    // 1000 of the 1800 seconds passed in the background, so 800 are left: nothing happens after
    // 799 and the timeout comes one second later.
    clock->advance(799);
    EXPECT_EQ(host->tradeTimeouts, 0);
    clock->advance(1);
    EXPECT_EQ(host->tradeTimeouts, 1);

    channel().startFreshTimer();
    clock->setNow(clock->now() + 1900);
    // 1900 seconds exceed the limit, so the timeout is reported during this call and no timer is
    // armed.
    channel().fromBackgroundBack();
    EXPECT_EQ(host->tradeTimeouts, 2);
    EXPECT_FALSE(channel().tradeTimerRunning());
    // The timer has fired: a later return finds nothing running.
    clock->setNow(clock->now() + 100);
    channel().fromBackgroundBack();
    EXPECT_EQ(host->tradeTimeouts, 2);
}

} // namespace
