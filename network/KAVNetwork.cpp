/*
 * Sends one object's request at a time and brings the answer back to that object. send cancels
 * what is under way, frames the object's text, queues it and records request and owner in _tq; the
 * queue's callbacks find the owner there by the request's address. Failures are repaired by a
 * delayed retry or by a session re-login, for which the channel acts as its own dispatcher and
 * then resends for m_lastRequestObject. Separate counters bound these repairs. Owners are held
 * weakly, and a request whose owner let go moves to m_orphans.
 */
#include "network/KAVNetwork.h"

#include "network/ApplicationFlags.h"
#include "network/DecodedReply.h"
#include "network/KAVCoder.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "network/PhTime.h"
#include "network/TradeSecretCheck.h"
#include "platform/net/HTTPClient.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/Value.h"
#include "platform/net/Reachability.h"

#include <algorithm>
#include <functional>

namespace {

std::shared_ptr<KAVNetwork>& instance()
{
    // The channel's queue cancels what still runs when the channel is destroyed at exit, so the HTTP
    // client must outlive it: made first, it is destroyed last.
    [[maybe_unused]] static HTTPClient& client = HTTPClient::shared();
    static std::shared_ptr<KAVNetwork> network;
    return network;
}

// Read when a request is built, so a change acts on later requests and not on one under way.
double g_requestTimeout = KAVNetwork::kRequestTimeoutSeconds;

const char* const kUnreachableOnWifi = "无法到达服务器，请稍候再试";
const char* const kUnreachable = "无法到达服务器!请稍候再尝试!";
const char* const kReloginGivenUp = "服务器异常，请咨询Ostrel客服!";

bool isAscii(std::string_view text)
{
    // The cast matters where char is signed: a byte such as 0xE4 would be negative there and pass
    // the comparison.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A trade request names the trade function, in any letter case.
bool isTradeRequestText(std::string_view text)
{
    return lowercaseString(text).find("tc_mfuncno=500") != std::string::npos;
}

bool hasTcPrefix(std::string_view field)
{
    return field.size() >= 3 && lowercaseString(field.substr(0, 3)) == "tc_";
}

NSError replyError(int code)
{
    // The text travels as the error's domain, which is what the user is shown. The default branch
    // serves the failed decompression.
    switch (code) {
    case 101:
        return { "非法数据", code, {} };
    case 102:
        return { "session超时", code, {} };
    case 103:
        return { "返回结果异常", code, {} };
    case 104:
        return { "解密错误", code, {} };
    default:
        return { "解压错误", code, {} };
    }
}

void addToCounter(const char* key, int64_t length)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // A counter that was not stored yet starts at 0; a stored 100 and a length of 40 leave 140.
    int64_t sum = settings.getValueForKey(key).isNull() ? 0 : settings.getIntForKey(key);
    settings.setInt(sum + length, key);
}

} // namespace

KAVNetwork& KAVNetwork::shareNetwork()
{
    auto& network = instance();
    if (!network) {
        network = std::make_shared<KAVNetwork>();
        // The first reading comes before the observer is added, so m_reachabilityStatus already
        // holds a status when a notice is compared with it.
        network->makeReachabilityHandle();
        // A network that comes or goes later is followed too: an app started offline works once it is back.
        std::weak_ptr<KAVNetwork> weak = network;
        // The observer holds the channel weakly, so the registration does not keep it alive.
        network->m_reachabilityObserver = network->m_reachability.addObserver(network, [weak](Reachability::NetworkStatus status) {
            // A notice posted before the channel read the status repeats that reading: nothing changed.
            auto self = weak.lock();
            if (self && status != self->m_reachabilityStatus)
                self->applyReachability(status);
        });
    }
    return *network;
}

void KAVNetwork::setRequestTimeoutForTesting(double seconds)
{
    g_requestTimeout = seconds;
}

void KAVNetwork::resetForTesting()
{
    instance().reset();
    g_requestTimeout = kRequestTimeoutSeconds;
    g_splashFlag = 1;
    g_autoRefreshFlag = 0;
}

KAVNetwork::KAVNetwork()
    : m_reachability(Reachability::shared())
{
    _queque.setRequestDidFinish([this](const std::shared_ptr<HTTPRequest>& request) { requestDidOK(request); });
    _queque.setRequestDidFail([this](const std::shared_ptr<HTTPRequest>& request) { requestDidError(request); });
    // Starts from the mode stored with the last reply that carried an Etag; the first reachability
    // reading may replace it.
    _netType = KAVUserDefoult::standerDefoult().getIntForKey("net mode");
}

KAVNetwork::~KAVNetwork()
{
    // The observer and the timers are registered outside the channel, so they are ended here
    // explicitly.
    if (m_reachabilityObserver)
        m_reachability.removeObserver(m_reachabilityObserver);
    if (_kFreshtimer)
        _kFreshtimer->invalidate();
    if (m_retryTimer)
        m_retryTimer->invalidate();
}

// MARK: Sending

void KAVNetwork::doAsynchronousRequestWithObject(const std::shared_ptr<KAVNetDispatcher>& dispatcher)
{
    send(dispatcher, false);
}

void KAVNetwork::doAsynchronousRequestWithObjectdoRato(const std::shared_ptr<KAVNetDispatcher>& dispatcher)
{
    send(dispatcher, true);
}

// Marks the send as part of a repair, so that send keeps the repair counters. The earlier flag
// value is put back afterwards, because sends can nest when a dispatcher is called back on the
// way.
void KAVNetwork::sendAutomatically(const std::shared_ptr<KAVNetDispatcher>& dispatcher, bool rotated)
{
    bool outer = m_sendingResend;
    m_sendingResend = true;
    send(dispatcher, rotated);
    m_sendingResend = outer;
}

void KAVNetwork::send(const std::shared_ptr<KAVNetDispatcher>& dispatcher, bool rotated)
{
    // wifiIsOn keeps its last value when the network goes, so this branch means that Wi-Fi was the
    // last network seen. It returns before the cancel and leaves a request under way alone.
    // Without a network after a cellular one the request is still tried, and requestDidError
    // reports its failure without a retry.
    if (!serverCanBeConnected && wifiIsOn) {
        alert(kUnreachableOnWifi);
        return;
    }
    if (!m_sendingResend) {
        // A new request: the repair of the one it replaces ends here (the cancel below stops its waiting retry).
        m_resendCount = 0;
        m_reloginRounds = 0;
    }
    // Comes before the text is built: an object with nothing to send still ends the request under
    // way.
    cancel();
    bool creditSession = false;
    auto body = formatRequestDataWithObject(dispatcher, &creditSession);
    if (!body)
        return;
    updateSendFlushWithDataLenght(static_cast<int64_t>(body->size()), _netType);
    auto request = requestWithData(*body);
    if (mustNotRepeat(std::string_view(reinterpret_cast<const char*>(body->data()), body->size()), *dispatcher))
        request->setShouldAttemptPersistentConnection(false);
    _queque.addOperation(request);
    // The record keeps the bare request pointer for matching, a weak owner, and whether the credit
    // session was sent, which the reply handler needs later.
    _tq.push_back({ request.get(), dispatcher, creditSession });
    m_isdoRatoShowActivity = rotated;
    startNetwork(rotated);
}

void KAVNetwork::cancel()
{
    // A retry waiting to resend is a request under way too: it must not come back after the cancel.
    stopRetry();
    // With nothing pending the queue is left alone, so requests in m_orphans run to their end.
    if (_tq.empty())
        return;
    finishNetowrk();
    // The records go before the operations are cancelled, so a late callback finds neither a
    // pending entry nor an orphan and is ignored.
    _tq.clear();
    m_orphans.clear();
    _queque.cancelAllOperations();
}

bool KAVNetwork::isRequestPendingOf(const KAVNetDispatcher* object) const
{
    return std::any_of(_tq.begin(), _tq.end(), [object](const Pending& pending) { return pending.dispatcher.lock().get() == object; });
}

void KAVNetwork::cancelAllRequestOfTheObject(const KAVNetDispatcher* object)
{
    // Between a failure and its retry nothing is pending, yet the retry must not resend for this object.
    if (m_lastRequestObject.lock().get() == object) {
        m_lastRequestObject.reset();
        stopRetry();
    }
    // Takes out the object's entries and those whose owner no longer exists. The transfers are not
    // stopped: as orphans their replies are still counted, and their end can still hide the
    // indicators.
    std::erase_if(_tq, [this, object](const Pending& pending) {
        auto dispatcher = pending.dispatcher.lock();
        if (dispatcher && dispatcher.get() != object)
            return false;
        m_orphans.push_back(pending.request);
        return true;
    });
}

bool KAVNetwork::takeOrphan(const HTTPRequest& request)
{
    // Matches by address, and the entry is removed once found, so an orphan is accounted for one
    // time.
    auto it = std::find(m_orphans.begin(), m_orphans.end(), &request);
    if (it == m_orphans.end())
        return false;
    m_orphans.erase(it);
    return true;
}

void KAVNetwork::stopRetry()
{
    if (m_retryTimer) {
        m_retryTimer->invalidate();
        m_retryTimer.reset();
    }
}

bool KAVNetwork::mustNotRepeat(std::string_view requestText, KAVNetDispatcher& dispatcher)
{
    // Either cause is enough; the dispatcher is not asked when the text is already a trade
    // request.
    return isTradeRequestText(requestText) || dispatcher.noTryAgian();
}

// MARK: Framing

std::optional<Bytes> KAVNetwork::formatRequestDataWithObject(const std::shared_ptr<KAVNetDispatcher>& dispatcher, bool* creditSession)
{
    // Nothing to send, a trade secret outside the envelope and a body that is not ASCII all give
    // nullopt, on which send stops without a message.
    if (!dispatcher)
        return std::nullopt;
    auto text = dispatcher->buildRequestString();
    if (!text || text->empty())
        return std::nullopt;
    std::string s = *text;

    // Every trade request keeps the trade login alive, whether or not it can be sent.
    if (isTradeRequestText(s))
        startFreshTimer();
    if (creditSession) {
        // Looked up now, since the stored session may have changed by the time the reply arrives.
        // An empty stored session is excluded because find would report it in every text.
        auto credit = KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo");
        *creditSession = credit && !credit->empty() && s.find(*credit) != std::string::npos;
    }

    auto& settings = KAVUserDefoult::standerDefoult();
    s += stringWithFormat("&softName=%@&sysVer=%@", "iphone-4.0", KAVUserDefoult::getConstantVersion());
    s += "&hwID=000000000000000";
    s += stringWithFormat("&netaddr=%@", plainParameterValue(settings.getStringForKey("your phone number").value_or("")));
    if (dispatcher->isCompressData())
        s += "&supportCompress=18";

    bool encrypted = dispatcher->isEncryData();
    // Passwords and trade sessions travel only inside the envelope.
    if (!encrypted && holdsTradeSecret(s))
        return std::nullopt;
    // The 36 marks an encrypted request, as the 18 above asks for a compressed reply; requestDidOK
    // looks for the same two numbers in the reply's Etag.
    std::string head = stringWithFormat("tc_service=%d&tc_isunicode=1&TC_ENCRYPT=%d", 300, encrypted ? 36 : 0);
    // Before the first login there is no stored session, and the field is left out.
    if (auto session = KAVParamter::shareParamter().getStringForKey("loginSession"))
        head += stringWithFormat("&TC_SESSION={%@}", *session);

    std::string bodyText;
    if (!encrypted) {
        bodyText = stringWithFormat("%@&%@", head, s);
    } else {
        std::string data;
        // Fields with the tc_ prefix stay readable in head and the rest goes into the envelope.
        // Taken alone, tc_x=1&a=2&&b=3 adds &tc_x=1 to head and gathers &a=2&b=3 in data; cutting
        // the first "&" leaves a=2&b=3, whose length is 7.
        for (auto& field : componentsSeparatedByString(s, "&")) {
            // An empty field (from "&&" or a trailing "&") carries nothing.
            if (field.empty())
                continue;
            (hasTcPrefix(field) ? head : data) += "&" + field;
        }
        if (data.empty())
            return std::nullopt;
        data.erase(0, 1);
        // The length is that of the plain text, not of the Base64 sent. Text outside ASCII gets 0,
        // in step with the empty string encryptString returns for it.
        int64_t length = isAscii(data) ? static_cast<int64_t>(data.size()) : 0;
        bodyText = stringWithFormat("%@&TC_REQLENGTH=%ld&TC_REQDATA=%@", head, length, KAVCoder::encryptString(data));
    }
    if (!isAscii(bodyText))
        return std::nullopt;
    return Bytes(bodyText.begin(), bodyText.end());
}

std::string KAVNetwork::getHttpUrl(std::string_view address)
{
    // Adds just what is missing at either end, so a complete address comes back unchanged. The
    // scheme is compared with regard to letter case.
    std::string url(address);
    if (!url.starts_with("http://"))
        url = "http://" + url;
    if (!url.ends_with("/"))
        url += "/";
    return url;
}

std::shared_ptr<HTTPRequest> KAVNetwork::requestWithData(const Bytes& body) const
{
    return postRequest(getHttpUrl(_etcAddress), body, std::nullopt);
}

std::shared_ptr<HTTPRequest> KAVNetwork::requestWithData(const Bytes& body, const std::string& proxyAddress) const
{
    // The connection goes to the proxy, and the X-Online-Host header names the real server.
    return postRequest(getHttpUrl(proxyAddress), body, _etcAddress);
}

std::shared_ptr<HTTPRequest> KAVNetwork::postRequest(const std::string& url, const Bytes& body,
    const std::optional<std::string>& onlineHost)
{
    auto request = HTTPRequest::requestWithURL(url);
    request->setTimeOutSeconds(g_requestTimeout);
    request->addRequestHeader("User-Agent", "KAV-IPhone 1.0");
    request->addRequestHeader("Content-Length", stringWithFormat("%ld", body.size()));
    if (onlineHost)
        request->addRequestHeader("X-Online-Host", *onlineHost);
    request->setRequestMethod("POST");
    request->appendPostData(body);
    return request;
}

void KAVNetwork::startNetwork(bool rotated)
{
    auto app = host();
    // Either flag keeps the busy view away. The auto-refresh flag serves one request and is
    // cleared here, while the splash flag is only read. The status bar's indicator is switched on
    // in every case.
    if (g_splashFlag) {
        if (g_autoRefreshFlag)
            g_autoRefreshFlag = 0;
    } else if (g_autoRefreshFlag) {
        g_autoRefreshFlag = 0;
    } else if (app) {
        if (rotated)
            app->showNetActivityIndicatorViewdoRato();
        else
            app->showNetActivityIndicatorView();
    }
    if (app)
        app->setNetworkActivityIndicatorVisible(true);
}

void KAVNetwork::finishNetowrkFor(bool wasPending)
{
    // The end of an orphan must not hide the indicators that another pending request is showing.
    if (wasPending || _tq.empty())
        finishNetowrk();
}

void KAVNetwork::finishNetowrk()
{
    if (auto app = host()) {
        app->hideNetActivityIndicatorView();
        app->setNetworkActivityIndicatorVisible(false);
    }
}

void KAVNetwork::updateSendFlushWithDataLenght(int64_t length, int64_t netType)
{
    // Mode 2 counts as Wi-Fi and any other mode as cellular, here and for received bytes.
    addToCounter(netType == 2 ? "flux of wifi post" : "flux of edge post", length);
}

void KAVNetwork::updaeGetFlushWithDataLenght(int64_t length, int64_t netType)
{
    addToCounter(netType == 2 ? "flux of wifi" : "flux of edge", length);
}

// MARK: Replies

std::optional<std::weak_ptr<KAVNetDispatcher>> KAVNetwork::takePending(const HTTPRequest& request, bool* creditSession)
{
    // nullopt means that the request is not pending; an empty weak pointer inside the result means
    // that it was pending but its owner is gone. Callers treat the two differently.
    auto it = std::find_if(_tq.begin(), _tq.end(), [&](const Pending& pending) { return pending.request == &request; });
    if (it == _tq.end())
        return std::nullopt;
    auto dispatcher = it->dispatcher;
    if (creditSession)
        *creditSession = it->creditSession;
    _tq.erase(it);
    return dispatcher;
}

bool KAVNetwork::isTradeReply(const HTTPRequest& request)
{
    // Judged by what was sent. It works for encrypted requests too, because tc_ fields stay
    // outside the envelope.
    const Bytes& sent = request.postBody();
    return isTradeRequestText(std::string_view(reinterpret_cast<const char*>(sent.data()), sent.size()));
}

bool KAVNetwork::tradeSessionEnded(KAVNetDispatcher& dispatcher, const std::vector<RecordSetDecoder::Set>& sets, bool creditSession)
{
    if (sets.empty() || sets[0].info != "error")
        return false;
    // The message read as any screen reads an error set (a copy: error sets are small, and the sets go
    // on to the screen untouched).
    KAVTCRS error { RecordSetDecoder::Set(sets[0]) };
    error.fetchFirst();
    auto message = error.getError();
    // The message must match the constant exactly. The object is asked last, so it hears of an
    // ended session only on a match, and its answer decides whether the reply stops here.
    return message == kTradeSessionInvalidMessage && dispatcher.tradeSessionDidEnd(*message, creditSession);
}

// Finds the owner, reads the Etag, unwraps the body and hands it over, or leaves with an error
// code for the switch at the end. That switch starts a re-login, a resend or an alert.
void KAVNetwork::requestDidOK(const std::shared_ptr<HTTPRequest>& request)
{
    bool creditSession = false;
    auto recorded = takePending(*request, &creditSession);
    // A cancelled request is forgotten without notice, even when its reply was already on its way.
    if (!recorded && !takeOrphan(*request))
        return;
    finishNetowrkFor(recorded.has_value());
    auto dispatcher = recorded ? recorded->lock() : nullptr;
    bool fromSelf = isSelf(dispatcher);
    if (!fromSelf)
        _tryTimes = 0;

    int error = NoError;
    auto etag = request->responseHeader("Etag");
    if (!etag) {
        error = IllegalData;
    } else {
        // A checked reply ends the run of automatic resends.
        m_resendCount = 0;
        KAVUserDefoult::standerDefoult().setInt(_netType, "net mode");
        // The first field is the result, the third tells of compression and the fourth of
        // encryption. With "0,x,18,36" the body is decrypted and then uncompressed; with "0" alone
        // it is taken as it came.
        auto parts = componentsSeparatedByString(*etag, ",");
        if (parts[0] == "0") {
            const Bytes& postBody = request->postBody();
            auto index = getLinkParameter(std::string_view(reinterpret_cast<const char*>(postBody.data()), postBody.size()), "index");
            int status = index ? static_cast<int>(Value(*index).toInt()) : 0;
            // A header too short to carry the flags says nothing about them.
            bool compressed = parts.size() >= 4 && parts[2] == "18";
            bool encrypted = parts.size() >= 4 && parts[3] == "36";
            std::optional<Bytes> body;
            if (request->responseData().empty()) {
                error = BadResult;
            } else {
                body = request->responseData();
                updaeGetFlushWithDataLenght(static_cast<int64_t>(body->size()), _netType);
            }
            // Decryption must come first, because the compressed stream lies inside the envelope.
            // Each step runs only while error is unset, so body holds a value whenever it is read.
            if (!error && encrypted) {
                body = KAVCoder::decryptData(*body);
                if (!body)
                    error = DecryptFailed;
            }
            if (!error && compressed) {
                body = KAVCoder::uncompressData(*body);
                if (!body)
                    error = UncompressFailed;
            }
            if (!error) {
                // A body delivered to an owner other than the channel ends the count. A successful
                // re-login must not, or a server that answers "expired" after each one would be
                // asked without end.
                if (dispatcher && !fromSelf)
                    m_reloginRounds = 0;
                if (!dispatcher)
                    return;
                dispatcher->requestDidAnswer();
                // A trade reply is decoded here, once: the end of the trade session is read from its sets,
                // and the screen reading the reply takes the same sets.
                std::optional<DecodedReply::HandOn> decoded;
                // The hand-on is declared outside the block so that it still exists while
                // parsResponseWithData runs and can take the decoded sets.
                if (!fromSelf && isTradeReply(*request)) {
                    auto sets = DecodedReply::decodeAll(body->data(), body->size());
                    if (tradeSessionEnded(*dispatcher, sets, creditSession))
                        return;
                    decoded.emplace(*body, std::move(sets));
                }
                dispatcher->parsResponseWithData(*body, status);
                return;
            }
        } else {
            error = parts[0] == "100" ? SessionTimeout : BadResult;
        }
    }

    switch (error) {
    case SessionTimeout:
        // An expired session answered to the re-login itself is a refused re-login, not a new expiry.
        if (fromSelf) {
            reloginFailed();
            return;
        }
        // The re-login of an owner that let go would only cancel the request now under way.
        if (!dispatcher && isNetWorking())
            return;
        // A server that keeps answering "expired" right after each re-login is not repaired by more of them.
        if (m_reloginRounds >= kMaxResends) {
            m_reloginRounds = 0;
            if (dispatcher)
                dispatcher->requestErrorWithError(replyError(SessionTimeout));
            alert(kReloginGivenUp);
            return;
        }
        ++m_reloginRounds;
        // Remembered before the re-login goes out, since parsResponseWithData resends for this
        // object once the new session is stored. With no owner left the session is renewed and
        // nothing is resent.
        m_lastRequestObject = dispatcher;
        sendRelogin();
        break;
    case IllegalData:
        // The resend count is cleared by a reply with an Etag, which this one lacks, so repeated
        // replies of this kind reach the limit and are reported.
        if (dispatcher && _netType == 0)
            resendOrReport(dispatcher, replyError(IllegalData));
        break;
    default:
        alert(replyError(error).domain);
        break;
    }
}

void KAVNetwork::requestDidError(const std::shared_ptr<HTTPRequest>& request)
{
    // A failed request that carries no error of its own is treated as code 1.
    NSError error = request->error().value_or(NSError { "网络故障,请刷新!", 1, {} });
    // A cancelled request was dropped on purpose; by now another may be pending and showing its indicators.
    if (error.code == 4)
        return;
    auto recorded = takePending(*request);
    if (!recorded) {
        if (takeOrphan(*request))
            finishNetowrkFor(false);
        return;
    }
    finishNetowrk();
    auto dispatcher = recorded->lock();
    if (!dispatcher)
        return;
    // A failed re-login transfer is shown to the user and not retried.
    if (isSelf(dispatcher)) {
        requestErrorWithError(error);
        return;
    }
    m_lastRequestObject = dispatcher;
    if (!serverCanBeConnected) {
        dispatcher->requestErrorWithError(error);
        return;
    }
    // noTryAgian is honoured for codes other than 1; code 1 goes on to the retry.
    if (error.code != 1 && dispatcher->noTryAgian()) {
        dispatcher->requestErrorWithError(error);
        dispatcher->resetTryAgian();
        return;
    }
    // With a limit of 2, the first and second failures each schedule a resend and the third is
    // reported. The count is then cleared for the next request.
    if (m_resendCount >= kMaxResends) {
        m_resendCount = 0;
        dispatcher->requestErrorWithError(error);
        return;
    }
    ++m_resendCount;
    scheduleRetry();
}

bool KAVNetwork::resendOrReport(const std::shared_ptr<KAVNetDispatcher>& dispatcher, const NSError& error)
{
    // Shares its count with the timed retries but resends at once. False means that the object was
    // told of the error instead.
    if (m_resendCount >= kMaxResends) {
        m_resendCount = 0;
        dispatcher->requestErrorWithError(error);
        return false;
    }
    ++m_resendCount;
    sendAutomatically(dispatcher);
    return true;
}

void KAVNetwork::scheduleRetry()
{
    m_retryTimer = oneShotTimer(kRetryDelaySeconds, &KAVNetwork::tryConnecting);
}

std::shared_ptr<NSTimer> KAVNetwork::oneShotTimer(double seconds, void (KAVNetwork::*action)())
{
    // The weak reference lets the channel be destroyed while a timer waits; the action is then
    // skipped. It also means that this cannot be used in the constructor, where weak_from_this is
    // still empty.
    std::weak_ptr<KAVNetwork> weakSelf = weak_from_this();
    return NSTimer::scheduledTimerWithTimeInterval(seconds, weakSelf,
        [weakSelf, action](NSTimer&) {
            if (auto self = weakSelf.lock())
                ((*self).*action)();
        },
        false);
}

void KAVNetwork::tryConnecting()
{
    // Wi-Fi fixes the mode at 2. Without it each retry switches between 0 and 1: starting from 2,
    // the modes are 1, 0, 1.
    if (wifiIsOn)
        _netType = 2;
    else if (_netType == 0 || _netType == 2)
        _netType = 1;
    else if (_netType == 1)
        _netType = 0;
    auto dispatcher = m_lastRequestObject.lock();
    if (!dispatcher)
        return;
    // Repeats the busy view style of the request that failed.
    sendAutomatically(dispatcher, m_isdoRatoShowActivity);
}

void KAVNetwork::clickedButtonAtIndex(int64_t buttonIndex)
{
    if (buttonIndex == 0)
        sendRelogin();
}

void KAVNetwork::alert(const std::string& title)
{
    if (auto app = host())
        app->showAlertMessage(title, std::nullopt);
}

// MARK: Session re-login

void KAVNetwork::sendRelogin()
{
    // The channel passes itself as dispatcher, so the re-login takes the same path as a screen's
    // request, including the cancel of whatever is pending. The reply handlers recognise it
    // through isSelf.
    sendAutomatically(shared_from_this());
}

std::optional<std::string> KAVNetwork::buildRequestString()
{
    // userKey carries the wrapped session key, which the server needs to open envelopes made under
    // it. If the wrapping fails the field is empty.
    return stringWithFormat("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=%@&softName=%@", KAVCoder::encodePrivateKeyWithRSA(),
               "ROror3")
        + "&loginType=0";
}

void KAVNetwork::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty())
        return;
    auto& set = sets.front();
    // Moves to the first row before the error state and the session field are read.
    set->fetchFirst();
    if (set->isError()) {
        reloginFailed();
        return;
    }
    // No row, or a row without a session text, carries no session: the stored one stays.
    auto session = set->rowsAffected() > 0 ? set->toStringWithFieldName("session") : std::nullopt;
    if (!session || session->empty())
        return;
    // Stored before the resend, because framing reads it again for TC_SESSION.
    KAVParamter::shareParamter().setString(*session, "loginSession");
    if (auto last = m_lastRequestObject.lock())
        sendAutomatically(last);
}

void KAVNetwork::reloginFailed()
{
    // With a limit of 3, three more re-logins follow the first refusal, and the next refusal
    // brings the alert and clears the count.
    if (_tryTimes >= kMaxReloginRetries) {
        _tryTimes = 0;
        alert(kReloginGivenUp);
        return;
    }
    ++_tryTimes;
    sendRelogin();
}

void KAVNetwork::requestErrorWithError(const NSError& error)
{
    alert(error.domain);
}

// MARK: Reachability

void KAVNetwork::makeReachabilityHandle()
{
    applyReachability(m_reachability.currentReachabilityStatus());
}

void KAVNetwork::applyReachability(int status)
{
    // Kept so that the observer can tell a real change from a repeated notice.
    m_reachabilityStatus = status;
    switch (status) {
    case Reachability::ReachableViaWWAN:
        reachabilityDidUpdate(true, true);
        break;
    case Reachability::ReachableViaWiFi:
        reachabilityDidUpdate(true, false);
        break;
    default:
        reachabilityDidUpdate(false, false);
        break;
    }
}

void KAVNetwork::reachabilityDidUpdate(bool reachable, bool usingCell)
{
    if (reachable && usingCell) {
        serverCanBeConnected = true;
        wifiIsOn = false;
        // Leaving Wi-Fi drops its mode; 0 and 1 are both cellular modes here and stay.
        if (_netType == 2)
            _netType = 0;
    } else if (reachable) {
        serverCanBeConnected = true;
        wifiIsOn = true;
        _netType = 2;
    } else {
        // Mode and wifiIsOn stay as they were, which send relies on. The user is alerted only if a
        // request is under way.
        serverCanBeConnected = false;
        if (isNetWorking())
            alert(kUnreachable);
    }
}

// MARK: Trade-inactivity timer

void KAVNetwork::startFreshTimer()
{
    // The wall-clock time of the last trade request is kept beside the timer, so that
    // fromBackgroundBack can measure the time spent away.
    m_LastSecond = currentTimeSeconds();
    armTradeTimer(kTradeTimeoutSeconds);
}

void KAVNetwork::armTradeTimer(double seconds)
{
    if (_kFreshtimer)
        _kFreshtimer->invalidate();
    _kFreshtimer = oneShotTimer(seconds, &KAVNetwork::tradeTimeOutResponse);
}

bool KAVNetwork::tradeTimerRunning() const
{
    return _kFreshtimer && _kFreshtimer->isValid();
}

void KAVNetwork::fromBackgroundBack()
{
    // Nothing to do before the first trade request or after the timeout was already handled.
    if (m_LastSecond == 0 || !tradeTimerRunning())
        return;
    int64_t elapsed = currentTimeSeconds() - m_LastSecond;
    if (elapsed >= static_cast<int64_t>(kTradeTimeoutSeconds)) {
        tradeTimeOutResponse();
        return;
    }
    // Arms the timer for what remains: with a limit of 600 and 200 seconds gone, 400. m_LastSecond
    // is not touched, so a later return still counts from the last trade request.
    armTradeTimer(kTradeTimeoutSeconds - static_cast<double>(elapsed));
}

void KAVNetwork::tradeTimeOutResponse()
{
    // Also reached directly from fromBackgroundBack, while the timer is still running; dropping it
    // here prevents a second notice.
    if (_kFreshtimer) {
        _kFreshtimer->invalidate();
        _kFreshtimer.reset();
    }
    auto app = host();
    // The notice is shown when either trade account is logged in.
    if (app && (app->hasLoginStockTrade() || app->hasLoginRZRQTrade()))
        app->StartShowTradeTimeOut();
}
