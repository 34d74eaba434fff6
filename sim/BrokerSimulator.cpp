#include "sim/BrokerSimulator.h"

#include "network/Envelope.h"
#include "network/KAVCoder.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/ProgramArguments.h"
#include "sim/SimSessionKey.h"
#include "sim/SimSockets.h"
#include "sim/SimWorkerPool.h"
#include "sim/RsaKeyGenerator.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// Request bodies are short texts; anything bigger is refused by the HTTP layer.
constexpr size_t kMaximumBodyLength = 1 << 20;

// Calls `action` with each descriptor of a connection whose ends are these ports (every connection to
// the local port when no remote port is given) until it answers true.
void forEachServerConnection(int localPort, std::optional<int> remotePort, const std::function<bool(int fd)>& action)
{
    forEachConnection([&](int fd, int local, int remote) {
        return local == localPort && (!remotePort || remote == *remotePort) && action(fd);
    });
}

// Closes the server side of such connections, so the client gets no response at all.
void shutDownConnections(int localPort, std::optional<int> remotePort)
{
    forEachServerConnection(localPort, remotePort, [&](int fd) {
        shutdown(fd, SHUT_RDWR);
        return remotePort.has_value();
    });
}

// What tells one connection from another for as long as the process runs: its socket's inode (a port
// may be taken again by a later connection as soon as the earlier one closed).
std::optional<uint64_t> connectionIdentity(int localPort, int remotePort)
{
    std::optional<uint64_t> identity;
    forEachServerConnection(localPort, remotePort, [&](int fd) {
        struct stat status {};
        if (fstat(fd, &status) == 0)
            identity = static_cast<uint64_t>(status.st_ino);
        return true;
    });
    return identity;
}

std::string randomSessionText()
{
    uint8_t bytes[12];
    systemRandom(bytes, sizeof bytes);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

bool has(const std::vector<SimFault>& faults, SimFault::Kind kind)
{
    for (const auto& f : faults) {
        if (f.kind == kind)
            return true;
    }
    return false;
}

Bytes seal(const std::string& key, const Bytes& body)
{
    static const uint8_t none = 0;
    Bytes envelope;
    encryptEnvelope(key.c_str(), body.empty() ? &none : body.data(), body.size(), &envelope);
    return envelope;
}

} // namespace

BrokerSimulator::BrokerSimulator()
    : m_privateKey(loadSimPrivateKey())
{
    installStandardHandlers();
    m_standardHandlers = m_handlers;
}

void BrokerSimulator::installStandardHandlers()
{
    // Quotes, rankings, boards, K-lines, trend and company data read the universe (which guards its own
    // caches) and change nothing another service reads, so their replies need not wait for each other; a
    // service's handlers still run one at a time, as its own state was built for.
    auto besideOthers = [this](const std::function<void()>& install) {
        m_installingLock = std::make_shared<std::mutex>();
        install();
        m_installingLock.reset();
    };
    m_startup.install(*this);
    m_tradeAccounts.install(*this);
    m_tradeBook.install(*this);
    m_creditBook.install(*this);
    m_newShareDesk.install(*this);
    m_creditBook.setNewShareDesk(&m_newShareDesk);
    m_tradeBook.setOlderNewShares([this](const Value& book) { m_newShareDesk.takeOlderBook(book); });
    m_pledge.install(*this);
    m_hkBook.install(*this);
    m_neeqBook.install(*this);
    m_creditBook.setNEEQInformation([this](const SimRequest& request, bool sale) { return m_neeqBook.information(request, sale); });
    m_incomeCertificates.install(*this);
    m_fundDesk.install(*this);
    m_fundDesk.cashProduct().setDocumentBase([this] { return documentBase(); });
    m_tradeBook.setHongKongDeals([this](const SimRequest& request) { return m_hkBook.historyDeals(request); });
    // The connect trades on the normal account's purse: the A-share answers see its deals of the moment and
    // count its holdings in the yuan balance.
    m_tradeBook.addCrossingCheck([this] { m_hkBook.dealCrossed(); });
    // The NEEQ orders pay from the same purse: what they held is usable again once they lapse, whichever
    // book is asked first afterwards.
    m_tradeBook.addCrossingCheck([this] { m_neeqBook.dealCrossed(); });
    m_tradeBook.setOtherHoldingsValue([this] { return m_hkBook.holdingsValue(); });
    besideOthers([this] { m_market.install(*this); });
    besideOthers([this] { m_kLines.install(*this); });
    m_information.install(*this, [this] { return documentBase(); });
    besideOthers([this] { m_companyData.install(*this); });
    besideOthers([this] { m_fundInformation.install(*this); });
    m_fundDesk.fundByCode = [this](const SimRequest& r) { return m_fundInformation.fundByCode(r); };
    // The exchange-traded funds ride on the books' order and information functions, told apart by their parameters.
    auto exchangeFunds = [this](const SimRequest& r, int sub) { return m_fundDesk.exchangeFundAnswer(r, sub); };
    m_creditBook.setRidingFunctions(exchangeFunds);
    m_tradeBook.setRidingFunctions(exchangeFunds);
    m_tradeBook.setOtherOrders([this] { return m_fundDesk.listedFundOrders(); });
    besideOthers([this] { m_trend.install(*this); });
    m_news.install(*this);
    m_services.install(*this);
    m_customerDesk.install(*this);
}

void BrokerSimulator::restoreStandardHandlers()
{
    // One assignment under the lock: a request meets either the table before or the standard one, never
    // a table half refilled.
    std::lock_guard lock(m_mutex);
    m_handlers = m_standardHandlers;
}

BrokerSimulator::~BrokerSimulator() { stop(); }

std::optional<std::string> BrokerSimulator::keepStateIn(const std::string& path)
{
    // The credit book before the trade book: filling it brings its seeded short sales (their deals and fund-flow
    // lines) into the trade book's credit account, which is then recorded with them from the first write.
    auto opened = SimStateFile::open(path, { SimStateFile::book("credit", m_creditBook), SimStateFile::book("trade", m_tradeBook),
                                               SimStateFile::book("newShares", m_newShareDesk),
                                               SimStateFile::book("pledge", m_pledge), SimStateFile::book("hk", m_hkBook), SimStateFile::book("neeq", m_neeqBook),
                                               SimStateFile::book("incomeCertificates", m_incomeCertificates),
                                               SimStateFile::book("fund", m_fundDesk), SimStateFile::book("alerts", m_market.alertBook()),
                                               { "cashProduct", [this] { return m_fundDesk.cashProduct().deskState(); },
                                                   [this](const Value& v) { return m_fundDesk.cashProduct().setDeskState(v); } },
                                               SimStateFile::book("passwords", m_tradeAccounts), SimStateFile::book("information", m_information) });
    if (auto* refused = std::get_if<std::string>(&opened))
        return *refused;
    m_stateFile = std::move(std::get<std::unique_ptr<SimStateFile>>(opened));
    // A file kept before a cancelled transfer took its empty row away still holds it; the trade book's
    // holdings are read only after the credit book's transfers.
    m_creditBook.dropUnheldRows();
    auto save = [this] {
        const bool saved = m_stateFile->save();
        if (!saved)
            std::fprintf(stderr, "talvex-sim: the state file could not be written\n");
        return saved;
    };
    // A changed password is kept before the change is answered, or refused.
    m_tradeAccounts.setKeepChange(save);
    m_tradeBook.setAfterAnswer(save);
    m_creditBook.setAfterAnswer(save);
    m_newShareDesk.setAfterAnswer(save);
    m_pledge.setAfterAnswer(save);
    m_hkBook.setAfterAnswer(save);
    m_neeqBook.setAfterAnswer(save);
    m_incomeCertificates.setAfterAnswer(save);
    m_fundDesk.setAfterAnswer(save);
    m_fundDesk.cashProduct().setAfterAnswer(save);
    m_market.setAfterAnswer(save);
    m_information.setAfterAnswer(save);
    // A file written before the messages' day was kept takes the day they are dated from now, so a start
    // on another day finds it.
    save();
    return std::nullopt;
}

bool BrokerSimulator::startInFolder(const std::string& folder)
{
    auto& files = NSFileManager::defaultManager();
    auto kept = [&files](const std::string& file) {
        auto bytes = files.contentsAtPath(file);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    };
    const std::string dayFile = folder + "/simulator-day";
    // A Beijing day start as whole seconds; anything else is dated afresh and written over.
    if (auto day = ProgramArguments::wholeNumber(kept(dayFile), 0, uint64_t(1) << 40))
        m_information.dateFrom(double(*day));
    const std::string portFile = folder + "/simulator-port";
    auto port = ProgramArguments::wholeNumber(kept(portFile), 1024, 65535);
    if (!(port && start(int(*port)))) {
        if (!start())
            return false;
        files.createFileAtPath(portFile, std::to_string(this->port()));
    }
    files.createFileAtPath(dayFile, std::to_string(int64_t(m_information.datedFrom())));
    return true;
}

bool BrokerSimulator::start(int port)
{
    if (isRunning())
        return true;
    // The simulator's own messages and articles keep the time of the first start on every later day.
    m_information.dateOnce();
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_connections.clear();
    }
    m_server = std::make_unique<httplib::Server>();
    m_server->set_payload_max_length(kMaximumBodyLength);
    // Replies are small and the client waits for each: sent at once, not held back for the delayed
    // acknowledgement of the request (accepted connections take the option from the listening socket).
    m_server->set_tcp_nodelay(true);
    // As many connections at once as the HTTP layer's own pool serves, on threads made only when needed.
    m_server->new_task_queue = [] { return new SimWorkerPool(CPPHTTPLIB_THREAD_POOL_COUNT); };
    // Address reuse only: two simulators must never share a port.
    m_server->set_socket_options([](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Routes match in order: the leave-word service's paths come before the application server's catch-all.
    m_onlineService.install(*m_server);
    m_server->Post(".*", [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
    m_content.install(*m_server, [this] { return documentBase(); });
    m_information.installPages(*m_server);
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            m_server.reset();
            m_port = 0;
            return false;
        }
    } else {
        if (!m_server->bind_to_port("127.0.0.1", port)) {
            m_server.reset();
            return false;
        }
        m_port = port;
    }
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void BrokerSimulator::stop()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    if (m_server) {
        m_server->stop();
        // Connections the client keeps alive would otherwise hold the server's threads until they time out.
        if (m_port > 0)
            shutDownConnections(m_port, std::nullopt);
    }
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
    m_port = 0;
}

bool BrokerSimulator::isRunning() const { return m_server && m_server->is_running(); }

std::string BrokerSimulator::address() const { return "127.0.0.1:" + std::to_string(m_port); }

std::string BrokerSimulator::documentBase() const { return "http://" + address(); }

void BrokerSimulator::addHandler(int mainFunction, int subFunction, Handler handler)
{
    std::lock_guard lock(m_mutex);
    if (!m_handlers.emplace(SimFunction { mainFunction, subFunction }, Entry { std::move(handler), m_installingLock }).second)
        throw std::logic_error("talvex-sim: a second handler for function " + std::to_string(mainFunction) + "/"
            + std::to_string(subFunction));
}

void BrokerSimulator::addHandlers(int mainFunction, std::initializer_list<int> subFunctions, std::function<SimReply(const SimRequest&, int)> answer,
    const std::function<void()>& after)
{
    const std::function<void()>* hook = &after;
    for (int sub : subFunctions)
        addHandler(mainFunction, sub, [answer, hook, sub](const SimRequest& r) {
            SimReply reply = answer(r, sub);
            if (*hook)
                (*hook)();
            return reply;
        });
}

void BrokerSimulator::setHandler(int mainFunction, int subFunction, Handler handler, bool asBefore)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<std::mutex> serviceLock;
    if (auto standard = m_standardHandlers.find({ mainFunction, subFunction }); asBefore && standard != m_standardHandlers.end())
        serviceLock = standard->second.serviceLock;
    m_handlers[{ mainFunction, subFunction }] = { std::move(handler), std::move(serviceLock) };
}

bool BrokerSimulator::hasHandler(int mainFunction, int subFunction) const
{
    std::lock_guard lock(m_mutex);
    return m_handlers.count({ mainFunction, subFunction }) > 0;
}

std::string BrokerSimulator::openSession(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    if (m_sessions.size() >= maximumSessions) {
        auto oldest = m_sessions.begin();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            if (it->second.lastUsed < oldest->second.lastUsed)
                oldest = it;
        }
        m_sessions.erase(oldest);
    }
    std::string session;
    do {
        session = randomSessionText();
    } while (m_sessions.count(session));
    m_sessions[session] = { key, Clock::current().now() };
    return session;
}

std::optional<std::string> BrokerSimulator::sessionKey(const std::string& session) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_sessions.find(session);
    if (found == m_sessions.end())
        return std::nullopt;
    return found->second.key;
}

std::optional<std::string> BrokerSimulator::liveSessionKey(const std::string& session, double now)
{
    std::lock_guard lock(m_mutex);
    auto found = m_sessions.find(session);
    if (found == m_sessions.end())
        return std::nullopt;
    if (m_sessionIdleLimit > 0 && now - found->second.lastUsed >= m_sessionIdleLimit) {
        m_sessions.erase(found);
        return std::nullopt;
    }
    found->second.lastUsed = now;
    return found->second.key;
}

void BrokerSimulator::expireSessions()
{
    std::lock_guard lock(m_mutex);
    m_sessions.clear();
}

void BrokerSimulator::setSessionIdleLimit(double seconds)
{
    std::lock_guard lock(m_mutex);
    m_sessionIdleLimit = seconds;
}

size_t BrokerSimulator::sessionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

void BrokerSimulator::addFault(SimFault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void BrokerSimulator::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

void BrokerSimulator::releaseHeld()
{
    {
        std::scoped_lock lock(m_mutex, m_stopMutex);
        std::erase_if(m_faults, [](const SimFault& f) { return f.kind == SimFault::Kind::Hold; });
        ++m_releases;
    }
    m_stopSignal.notify_all();
}

std::vector<SimRequest> BrokerSimulator::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<SimRequest> BrokerSimulator::requestsOf(const SimFunction& function) const
{
    std::lock_guard lock(m_mutex);
    std::vector<SimRequest> found;
    for (auto& request : m_log) {
        if (request.function == function)
            found.push_back(request);
    }
    return found;
}

std::optional<SimRequest> BrokerSimulator::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    if (m_log.empty())
        return std::nullopt;
    return m_log.back();
}

size_t BrokerSimulator::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_log.size();
}

void BrokerSimulator::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

void BrokerSimulator::record(SimRequest request)
{
    std::lock_guard lock(m_mutex);
    // A long-running simulator forgets its oldest half rather than grow without end.
    if (m_log.size() >= maximumLoggedRequests)
        m_log.erase(m_log.begin(), m_log.begin() + m_log.size() / 2);
    m_log.push_back(std::move(request));
}

bool BrokerSimulator::noteConnection(std::optional<uint64_t> identity)
{
    if (!identity)
        return false;
    std::lock_guard lock(m_mutex);
    // Connections are not seen closing: a bound keeps the set small, at the price of taking a connection
    // for a fresh one once after the set was emptied.
    if (m_connections.size() >= 4096)
        m_connections.clear();
    return !m_connections.insert(*identity).second;
}

std::vector<SimFault> BrokerSimulator::takeFaults(const SimRequest& request, uint64_t& releases)
{
    std::lock_guard lock(m_mutex);
    releases = m_releases;
    std::vector<SimFault> taken;
    bool answerFaultTaken = false;
    for (auto& fault : m_faults) {
        if (fault.times == 0 || (fault.function && *fault.function != request.function))
            continue;
        if (fault.kind == SimFault::Kind::DropKeptAlive && !request.reusedConnection)
            continue;
        // One fault shapes the answer; a delay or a hold may come on top of it.
        bool isDelay = fault.kind == SimFault::Kind::Delay || fault.kind == SimFault::Kind::Hold;
        if (!isDelay && answerFaultTaken)
            continue;
        answerFaultTaken = answerFaultTaken || !isDelay;
        taken.push_back(fault);
        if (fault.times > 0)
            --fault.times;
    }
    std::erase_if(m_faults, [](const SimFault& f) { return f.times == 0; });
    return taken;
}

bool BrokerSimulator::pause(double seconds)
{
    std::unique_lock lock(m_stopMutex);
    return !m_stopSignal.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_stopping; });
}

bool BrokerSimulator::holdUntilReleased(uint64_t releasesBefore)
{
    std::unique_lock lock(m_stopMutex);
    m_stopSignal.wait(lock, [&] { return m_stopping || m_releases != releasesBefore; });
    return !m_stopping;
}

SimReply BrokerSimulator::dispatch(const SimRequest& request)
{
    using Problem = SimRequest::Problem;
    if (request.problem == Problem::NoFunction)
        return SimReply::error("请求格式错误");
    if (request.function != sessionLogin) {
        // Encrypted requests have had their key looked up already; plain ones are checked here.
        bool live = request.problem != Problem::UnknownSession && request.session
            && (request.encrypted || liveSessionKey(*request.session, request.receivedAt));
        if (!live) {
            SimReply expired = SimReply::error("会话已过期,请重新登录");
            expired.status = "100";
            return expired;
        }
    }
    if (request.problem == Problem::Undecryptable || request.problem == Problem::LengthMismatch)
        return SimReply::error("请求数据无法解密");

    Entry entry;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_handlers.find(request.function);
        if (found != m_handlers.end())
            entry = found->second;
    }
    if (!entry.handler)
        return SimReply::error("不支持的功能号" + std::to_string(request.function.mainFunction) + "/"
            + std::to_string(request.function.subFunction));
    // Whatever a trade function answers, the books first catch up with the clock (resting orders dealt,
    // confirmations and new-share payments made at their moments), with no book's lock held: a desk that
    // moves the purse itself must not act on cash a later moment's settlement should have seen first.
    if (request.function.mainFunction == 500 && request.function.subFunction != 1)
        m_tradeBook.checkCrossings();
    if (entry.serviceLock) {
        std::shared_lock shared(m_dispatchMutex);
        std::lock_guard service(*entry.serviceLock);
        return entry.handler(request);
    }
    std::lock_guard alone(m_dispatchMutex);
    return entry.handler(request);
}

BrokerSimulator::Answer BrokerSimulator::encode(const SimReply& reply, const SimRequest& request,
    const std::vector<SimFault>& faults)
{
    using Kind = SimFault::Kind;
    Answer answer;
    Bytes body = reply.body();
    bool compressed = false, encrypted = false;

    if (has(faults, Kind::DamagedZlib)) {
        auto packed = KAVCoder::compressData(body);
        Bytes stream = packed && packed->size() > 8 ? Bytes(packed->begin(), packed->begin() + packed->size() / 2)
                                                    : Bytes { 4, 0, 0, 0, 0x78, 0x9c };
        stream.push_back(0xff);
        body = std::move(stream);
        compressed = true;
    } else if (request.acceptsCompression && reply.status == "0") {
        // Data that zlib cannot shrink goes out plain, and the header says so.
        if (auto packed = KAVCoder::compressData(body)) {
            body = std::move(*packed);
            compressed = true;
        }
    }

    std::optional<std::string> key;
    if (request.encrypted && request.session && request.problem == SimRequest::Problem::None)
        key = sessionKey(*request.session);
    if (has(faults, Kind::UndecryptableBody)) {
        body = seal(key && *key != "simulatorOtherKey" ? "simulatorOtherKey" : "simulatorSpareKey", body);
        encrypted = true;
    } else if (key && reply.status == "0") {
        body = seal(*key, body);
        encrypted = true;
    }

    if (has(faults, Kind::CorruptBody))
        corruptBody(body, compressed, encrypted);

    std::string status = reply.status;
    for (const auto& fault : faults) {
        if (fault.kind == Kind::Status)
            status = fault.status;
    }
    if (!has(faults, Kind::NoEtag))
        answer.etag = status + ",0," + (compressed ? "18" : "0") + "," + (encrypted ? "36" : "0");
    answer.body = std::move(body);
    return answer;
}

void BrokerSimulator::corruptBody(Bytes& body, bool compressed, bool encrypted)
{
    if (encrypted) {
        // The envelope: length and checksum, then the cipher blocks. The last block may carry one byte of
        // data and seven of padding that the checksum does not cover, so a change there went unseen for one
        // session key in 256. A change to the first block garbles the whole first plain block and changes the
        // first byte of the next, all of them data once there are two blocks (unseen only if the checksums
        // collide). With one block (eight bytes of data at most) only the checksum itself is sure to be seen.
        if (body.size() >= 24)
            body[8] ^= 0x5a;
        else if (body.size() >= 8)
            body[4] ^= 0x5a;
    } else if (compressed) {
        // The last byte is part of the zlib checksum.
        if (!body.empty())
            body.back() ^= 0x5a;
    } else {
        // A field count no body can hold: the reply decodes to no record set at all.
        if (body.size() < 4)
            body.resize(4);
        body[0] = 0xff, body[1] = 0xff, body[2] = 0xff, body[3] = 0x7f;
    }
}

void BrokerSimulator::serve(const httplib::Request& httpRequest, httplib::Response& httpResponse)
{
    ++m_underWay;
    struct Done {
        std::atomic<int>& count;
        ~Done() { --count; }
    } done { m_underWay };
    double now = Clock::current().now();
    SimRequest request = SimRequest::decode(httpRequest.body, [&](const std::string& session) {
        return liveSessionKey(session, now);
    });
    request.receivedAt = now;
    request.userAgent = httpRequest.get_header_value("User-Agent");
    request.reusedConnection = noteConnection(connectionIdentity(httpRequest.local_port, httpRequest.remote_port));

    uint64_t releases = 0;
    std::vector<SimFault> faults = takeFaults(request, releases);
    for (const auto& fault : faults) {
        bool answered = fault.kind == SimFault::Kind::Delay ? pause(fault.delaySeconds)
            : fault.kind == SimFault::Kind::Hold            ? holdUntilReleased(releases)
                                                            : true;
        if (!answered) {
            record(std::move(request));
            httpResponse.status = 503;
            return;
        }
    }
    if (has(faults, SimFault::Kind::DropConnection) || has(faults, SimFault::Kind::DropKeptAlive)) {
        request.httpStatus = 0;
        // Logged first: the client may look at the log as soon as its connection fails.
        record(std::move(request));
        shutDownConnections(httpRequest.local_port, httpRequest.remote_port);
        httpResponse.status = 500;
        return;
    }
    if (has(faults, SimFault::Kind::Http500)) {
        request.httpStatus = 500;
        record(std::move(request));
        httpResponse.status = 500;
        return;
    }

    SimReply reply;
    if (auto fault = std::find_if(faults.begin(), faults.end(), [](const SimFault& f) { return f.kind == SimFault::Kind::ErrorSet; });
        fault != faults.end())
        reply = SimReply({ SimReply::errorSet(fault->errorText, fault->errInfo) });
    else if (has(faults, SimFault::Kind::EmptyReply))
        // A zero column count: a set that carries nothing, so the reply holds no record set.
        reply.rawBody = Bytes(4, 0);
    else
        reply = dispatch(request);
    Answer answer = encode(reply, request, faults);
    request.httpStatus = answer.httpStatus;
    request.replyEtag = answer.etag;
    httpResponse.status = answer.httpStatus;
    if (answer.etag)
        httpResponse.set_header("Etag", *answer.etag);
    httpResponse.set_content(std::string(answer.body.begin(), answer.body.end()), "application/octet-stream");
    record(std::move(request));
}
