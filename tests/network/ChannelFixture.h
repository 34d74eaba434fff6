/*
 * Lets a test drive the shared KAVNetwork and then read plain vectors and counters to see what
 * happened. A test calls channel() to attach the host, then makeRequest on a dispatcher, which
 * hands itself to the channel; the channel's callbacks land in the two recorders. Call channel()
 * first, because makeRequest goes straight to the shared network and attaches no host.
 */
#pragma once
// A fixture for the request channel: an empty home, a manual clock, a fresh channel, run loop and
// reachability, a host that records what the channel asks of the application, and a dispatcher that
// answers a fixed request text and records what it hears back.
#include "network/ApplicationFlags.h"
#include "network/KAVNetwork.h"
#include "network/KAVNetworkHost.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/Reachability.h"
#include "tests/network/TempHome.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The indicator calls share one list, so a test can check their order relative to each other.
// Alerts and trade timeouts are kept apart, and the two login answers are fields for the test to
// set.
class RecordingHost : public KAVNetworkHost {
public:
    void showNetActivityIndicatorView() override { events.push_back("spinner"); }
    void showNetActivityIndicatorViewdoRato() override { events.push_back("rotated spinner"); }
    void hideNetActivityIndicatorView() override { events.push_back("hide spinner"); }
    void setNetworkActivityIndicatorVisible(bool visible) override
    {
        statusBarIndicator = visible;
        events.push_back(visible ? "status bar on" : "status bar off");
    }
    void showAlertMessage(const std::optional<std::string>& title, const std::optional<std::string>& message) override
    {
        // Title and message are joined as "title|message". Without a message there is no bar, so a
        // missing message differs from an empty one, while a missing title looks the same as an
        // empty one.
        alerts.push_back(title.value_or("") + (message ? "|" + *message : ""));
    }
    bool hasLoginStockTrade() override { return stockLogin; }
    bool hasLoginRZRQTrade() override { return creditLogin; }
    void StartShowTradeTimeOut() override { ++tradeTimeouts; }

    std::vector<std::string> events;
    std::vector<std::string> alerts;
    bool statusBarIndicator { false };
    bool stockLogin { false };
    bool creditLogin { false };
    int tradeTimeouts { 0 };
};

// Must be owned by a shared_ptr before makeRequest is called, otherwise shared_from_this throws.
class ScriptedDispatcher : public KAVNetDispatcher, public std::enable_shared_from_this<ScriptedDispatcher> {
public:
    explicit ScriptedDispatcher(std::optional<std::string> text, bool encrypt = false, bool compress = false)
        : request(std::move(text)), encrypt(encrypt), compress(compress) { }

    bool isEncryData() override { return encrypt; }
    bool isCompressData() override { return compress; }
    void makeRequest() override { KAVNetwork::shareNetwork().doAsynchronousRequestWithObject(shared_from_this()); }
    std::optional<std::string> buildRequestString() override
    {
        ++builds;
        // Returns a copy, so a repeated attempt gets the same text again.
        return request;
    }
    void parsResponseWithData(const Bytes& data, int status) override
    {
        // replies and statuses grow together, so the same index in both belongs to one response.
        replies.emplace_back(data.begin(), data.end());
        statuses.push_back(status);
    }
    void requestErrorWithError(const NSError& error) override { errors.push_back(error); }
    // False by default; set declineRetry to have the dispatcher answer true.
    bool noTryAgian() override { return declineRetry; }
    void resetTryAgian() override { ++resets; }

    std::optional<std::string> request;
    bool encrypt { false };
    bool compress { false };
    bool declineRetry { false };
    std::vector<std::string> replies;
    std::vector<int> statuses;
    std::vector<NSError> errors;
    int resets { 0 };
    // How often the channel asked for the request text: once per attempt.
    int builds { 0 };
};

class ChannelTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        clock = ManualClock::install();
        host = std::make_shared<RecordingHost>();
    }
    void TearDown() override
    {
        // The base class is torn down while the manual clock is still installed. The system clock
        // comes back last, so later tests don't inherit a stopped clock.
        TempHomeTest::TearDown();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }
    void resetSingletons() override
    {
        // The host is attached in channel(), not here, so call channel() again after a reset in
        // the middle of a test.
        KAVNetwork::resetForTesting();
        HTTPClient::resetForTesting();
        NSRunLoop::resetForTesting();
        Reachability::resetForTesting();
        TempHomeTest::resetSingletons();
    }
    // The channel as the application makes it, talking to the recording host.
    KAVNetwork& channel()
    {
        auto& network = KAVNetwork::shareNetwork();
        network.setHost(host);
        return network;
    }
    // The marker keeps a missing body apart from an empty one, which gives an empty string.
    static std::string text(const std::optional<Bytes>& body) { return body ? std::string(body->begin(), body->end()) : "<none>"; }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<RecordingHost> host;
};
