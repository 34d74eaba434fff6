#pragma once
// The request channel: the one road from every screen to the broker's server. It frames a dispatcher's
// request text into the POST body (common parameters, protocol head, optional encryption of the
// non-"tc_" parameters), keeps at most one request pending in the whole application, checks each reply
// by its "Etag" header, decrypts and uncompresses it and hands it to the dispatcher that asked. It
// repairs an expired session by logging in again and resending, retries failed transfers, counts the
// traffic and runs the 1800-second trade-inactivity timer. One instance per process; main thread only.
#include "network/KAVNetDispatcher.h"
#include "network/KAVNetworkHost.h"
#include "network/RecordSetDecoder.h"
#include "platform/net/HTTPRequest.h"
#include "platform/net/HTTPRequestQueue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NSTimer;
class Reachability;

class KAVNetwork : public KAVNetDispatcher, public std::enable_shared_from_this<KAVNetwork> {
public:
    // Automatic resends of one request (after transfer failures, of replies without "Etag", or after a
    // session re-login) before its dispatcher is told of the failure instead.
    static constexpr int kMaxResends = 3;
    // Session re-logins answered with an error before the channel gives up with an alert.
    static constexpr int64_t kMaxReloginRetries = 3;
    static constexpr double kTradeTimeoutSeconds = 1800;
    static constexpr double kRetryDelaySeconds = 0.1;
    static constexpr double kRequestTimeoutSeconds = 30;

    static KAVNetwork& shareNetwork();
    // Drops the channel with its pending requests and timers, and sets the two application-wide flags
    // back to their launch values; the next shareNetwork() makes a new one.
    static void resetForTesting();
    // The per-request time-out (30 seconds unless a test shortens it).
    static void setRequestTimeoutForTesting(double seconds);

    // The application around the channel; nothing is shown while none is set.
    void setHost(std::weak_ptr<KAVNetworkHost> host) { m_host = std::move(host); }

    // Sending.
    void doAsynchronousRequestWithObject(const std::shared_ptr<KAVNetDispatcher>& dispatcher);
    // The same with the waiting indicator of the rotated full-screen chart.
    void doAsynchronousRequestWithObjectdoRato(const std::shared_ptr<KAVNetDispatcher>& dispatcher);
    // Drops every pending request (and a retry waiting to resend one) and hides the waiting indicators.
    void cancel();
    // Forgets the object's pending requests (their replies then reach no one) and stops its retries.
    void cancelAllRequestOfTheObject(const KAVNetDispatcher* object);
    bool isNetWorking() const { return !_tq.empty(); }
    // Whether a request of the object is on its way (not answered, failed or dropped yet).
    bool isRequestPendingOf(const KAVNetDispatcher* object) const;
    bool isNetWorkingNormal() const { return serverCanBeConnected || !wifiIsOn; }
    bool WIFIIsOn() const { return wifiIsOn; }

    const std::string& ETCAddress() const { return _etcAddress; }
    void setETCAddress(std::string address) { _etcAddress = std::move(address); }
    int64_t netType() const { return _netType; }
    void setNetType(int64_t type) { _netType = type; }

    // Framing.
    // `creditSession`, when given, learns whether the request carries the credit account's trade session.
    std::optional<Bytes> formatRequestDataWithObject(const std::shared_ptr<KAVNetDispatcher>& dispatcher, bool* creditSession = nullptr);
    // "http://" + address + "/", unless the address already has either end.
    static std::string getHttpUrl(std::string_view address);
    std::shared_ptr<HTTPRequest> requestWithData(const Bytes& body) const;
    // The same request sent to a proxy, with the real server in "X-Online-Host".
    std::shared_ptr<HTTPRequest> requestWithData(const Bytes& body, const std::string& proxyAddress) const;
    void startNetwork(bool rotated);
    void finishNetowrk();
    void updateSendFlushWithDataLenght(int64_t length, int64_t netType);
    void updaeGetFlushWithDataLenght(int64_t length, int64_t netType);

    // Replies and recovery.
    void requestDidOK(const std::shared_ptr<HTTPRequest>& request);
    void requestDidError(const std::shared_ptr<HTTPRequest>& request);
    void tryConnecting();
    // Button 0 of an alert whose delegate is the channel sends the session re-login again.
    void clickedButtonAtIndex(int64_t buttonIndex);
    // Reads the monitor's status now; the channel also follows every later change of it.
    void makeReachabilityHandle();
    void reachabilityDidUpdate(bool reachable, bool usingCell);

    // The trade-inactivity timer.
    void startFreshTimer();
    // Re-arms the timer with the time left when the application becomes active again.
    void fromBackgroundBack();
    void tradeTimeOutResponse();
    bool tradeTimerRunning() const;

    // The channel's own dispatcher side: the session re-login.
    bool isEncryData() override { return false; }
    bool isCompressData() override { return false; }
    void makeRequest() override { }
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // For tests and diagnostics.
    std::shared_ptr<KAVNetDispatcher> lastRequestObject() const { return m_lastRequestObject.lock(); }
    int64_t tryTimes() const { return _tryTimes; }

    KAVNetwork();
    ~KAVNetwork() override;
    KAVNetwork(const KAVNetwork&) = delete;
    KAVNetwork& operator=(const KAVNetwork&) = delete;

private:
    struct Pending {
        const HTTPRequest* request { nullptr };
        std::weak_ptr<KAVNetDispatcher> dispatcher;
        // The request carries the credit account's trade session.
        bool creditSession { false };
    };
    enum ReplyError { NoError = 0, IllegalData = 101, SessionTimeout = 102, BadResult = 103, DecryptFailed = 104,
        UncompressFailed = 105 };

    void send(const std::shared_ptr<KAVNetDispatcher>& dispatcher, bool rotated);
    // A send by the channel's own recovery rules (retry, silent resend, re-login and the resend after it),
    // which keeps the counts of the request under repair.
    void sendAutomatically(const std::shared_ptr<KAVNetDispatcher>& dispatcher, bool rotated = false);
    void applyReachability(int status);
    // A request its dispatcher must not see repeated behind its back: every trade request, and any
    // whose dispatcher declines retries.
    static bool mustNotRepeat(std::string_view requestText, KAVNetDispatcher& dispatcher);
    void stopRetry();
    // The request's outcome belongs to no pending request any more: a reply of a request whose owner
    // let go of it (true), or of a cancelled one (false, to be forgotten).
    bool takeOrphan(const HTTPRequest& request);
    // Hides the indicators, unless they belong to another request under way.
    void finishNetowrkFor(bool wasPending);
    static std::shared_ptr<HTTPRequest> postRequest(const std::string& url, const Bytes& body,
        const std::optional<std::string>& onlineHost);
    // Removes and answers the dispatcher recorded for the request; nothing when none was recorded.
    std::optional<std::weak_ptr<KAVNetDispatcher>> takePending(const HTTPRequest& request, bool* creditSession = nullptr);
    static bool isTradeReply(const HTTPRequest& request);
    // Whether a trade reply's sets say that the trade server no longer knows its session; then the
    // dispatcher is told (and answers whether it dealt with it).
    static bool tradeSessionEnded(KAVNetDispatcher& dispatcher, const std::vector<RecordSetDecoder::Set>& sets, bool creditSession);
    bool isSelf(const std::shared_ptr<KAVNetDispatcher>& dispatcher) const { return dispatcher.get() == this; }
    // An automatic resend of the dispatcher's request, unless it already had its share: then it hears the error.
    bool resendOrReport(const std::shared_ptr<KAVNetDispatcher>& dispatcher, const NSError& error);
    void scheduleRetry();
    // A timer on the main run loop that calls the action unless the channel is gone by then.
    std::shared_ptr<NSTimer> oneShotTimer(double seconds, void (KAVNetwork::*action)());
    // Replaces any running trade-inactivity timer by a one-shot one.
    void armTradeTimer(double seconds);
    void sendRelogin();
    // The re-login was refused: retried a few times, then given up with an alert.
    void reloginFailed();
    void alert(const std::string& title);
    std::shared_ptr<KAVNetworkHost> host() const { return m_host.lock(); }

    HTTPRequestQueue _queque;
    std::vector<Pending> _tq;
    std::string _etcAddress;
    int64_t _netType { 0 };
    // Both unknown until the first reading: a channel made without a network counts as on a cellular
    // network that fails, so it still sends and its failures reach the dispatcher at once.
    bool serverCanBeConnected { false };
    bool wifiIsOn { false };
    std::weak_ptr<KAVNetDispatcher> m_lastRequestObject;
    int64_t _tryTimes { 0 };
    bool m_isdoRatoShowActivity { false };
    std::shared_ptr<NSTimer> _kFreshtimer;
    int64_t m_LastSecond { 0 };
    Reachability& m_reachability;
    std::weak_ptr<KAVNetworkHost> m_host;

    // Consecutive automatic resends of the last request, and whether the send under way is one.
    int m_resendCount { 0 };
    bool m_sendingResend { false };
    std::shared_ptr<NSTimer> m_retryTimer;
    // Re-logins after an expired session made for the request under repair.
    int m_reloginRounds { 0 };
    // Requests whose owner let go of them while they ran: their replies still raise the reply alerts.
    std::vector<const HTTPRequest*> m_orphans;
    uint64_t m_reachabilityObserver { 0 };
    // The monitor's status last applied.
    int m_reachabilityStatus { -1 };
};
