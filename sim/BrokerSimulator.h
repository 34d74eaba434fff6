#pragma once
// The broker's application server on loopback (127.0.0.1 only): reads the request framing, decrypts
// the encrypted part with the session's key, keeps sessions, dispatches by function number to the
// handler table, and answers with record sets, the "Etag" header and, as asked, zlib and the envelope.
// Tests run it in-process: start() on a free port, point the client at address(), read requests().
// Handlers run on the server's threads: the market's data functions beside each other (one at a time per
// service), every other function alone, so that no reply sees a book half changed. Every public operation
// is thread-safe.
// Time (request stamps, session idle limit) comes from Clock::current().
#include "sim/SimSessionKey.h"
#include "sim/SimCompanyData.h"
#include "sim/SimCreditBook.h"
#include "sim/SimPledge.h"
#include "sim/SimHKBook.h"
#include "sim/SimIncomeCertificates.h"
#include "sim/SimNEEQBook.h"
#include "sim/SimNewShareDesk.h"
#include "sim/SimContentServer.h"
#include "sim/SimFault.h"
#include "sim/SimFundDesk.h"
#include "sim/SimFundInformation.h"
#include "sim/SimKLines.h"
#include "sim/SimInformation.h"
#include "sim/SimNews.h"
#include "sim/SimMarket.h"
#include "sim/SimTrend.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"
#include "sim/SimStartupConversation.h"
#include "sim/SimServices.h"
#include "sim/SimStateFile.h"
#include "sim/SimCustomerDesk.h"
#include "sim/SimOnlineService.h"
#include "sim/SimTradeAccounts.h"
#include "sim/SimTradeBook.h"

#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <map>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

class BrokerSimulator {
public:
    using Handler = std::function<SimReply(const SimRequest&)>;

    // Loads the private key and installs the standard handlers.
    BrokerSimulator();
    ~BrokerSimulator();
    BrokerSimulator(const BrokerSimulator&) = delete;
    BrokerSimulator& operator=(const BrokerSimulator&) = delete;

    // Listens on 127.0.0.1:port (0: a free port); false when the port cannot be bound.
    bool start(int port = 0);
    // Starts as the app's own simulator on a home folder: on the port of the folder's last start when it is
    // free (another one otherwise), and with its own messages and articles dated from the day they were
    // dated from then, so a home used on later days keeps their times; both are kept in `folder`, the
    // books otherwise stay in memory. False when no port can be bound.
    bool startInFolder(const std::string& folder);
    void stop();
    bool isRunning() const;
    int port() const { return m_port; }
    // "127.0.0.1:<port>", the form the client's server address takes.
    std::string address() const;

    // Registers the one handler of a function. A second registration of a function is a fault of the
    // simulator's own set-up: it is refused with a std::logic_error that names the function.
    void addHandler(int mainFunction, int subFunction, Handler handler);
    // Registers `answer` for each sub-function of the main function; after each answer `after` runs
    // when it is set at that moment (a book's after-answer hook, which tests set later).
    void addHandlers(int mainFunction, std::initializer_list<int> subFunctions, std::function<SimReply(const SimRequest&, int)> answer,
        const std::function<void()>& after);
    // Puts another answer in place of a function's handler (tests that script a reply). It runs alone,
    // unless `asBefore` lets it run as the function's standard handler did (beside the market's readers).
    void setHandler(int mainFunction, int subFunction, Handler handler, bool asBefore = false);
    // Puts the standard handler table back in one step (after tests replaced some): a request meets the
    // table before or the standard one, never one half refilled.
    void restoreStandardHandlers();
    bool hasHandler(int mainFunction, int subFunction) const;

    // Sessions: session text -> session key. Every function but the session login needs a live one.
    std::string openSession(const std::string& key);
    std::optional<std::string> sessionKey(const std::string& session) const;
    // Forgets every session, so the next request is answered with status "100".
    void expireSessions();
    // A session unused for this many seconds expires (0, the default: never).
    void setSessionIdleLimit(double seconds);
    size_t sessionCount() const;
    // The private half of the session-key pair; nullptr when its file could not be read.
    const SimPrivateKey* privateKey() const { return m_privateKey ? &*m_privateKey : nullptr; }

    // Fault switches, applied in the order added.
    void addFault(SimFault fault);
    void clearFaults();
    // Lets every answer a hold fault keeps go out, and drops the hold faults not yet used (a request that
    // had not arrived yet is not held after this).
    void releaseHeld();

    // Every request received, oldest first (the most recent few thousand).
    std::vector<SimRequest> requests() const;
    // The requests of one function received since the log was last cleared, oldest first.
    std::vector<SimRequest> requestsOf(const SimFunction& function) const;
    std::optional<SimRequest> lastRequest() const;
    size_t requestCount() const;
    void clearRequests();
    // Requests received and not yet answered (one held by a delay fault among them); a request is logged
    // only when its answer is decided, so a test that shares the simulator waits for none before its own.
    int requestsUnderWay() const { return m_underWay.load(); }

    // Settings and state of the start-up conversation (login, push account, menu).
    SimStartupConversation& startup() { return m_startup; }
    // The demo customer's trade accounts and the trade login.
    SimTradeAccounts& tradeAccounts() { return m_tradeAccounts; }
    // The demo customer's cash, holdings, orders, deals and fund flow.
    SimTradeBook& tradeBook() { return m_tradeBook; }
    // The day's new shares, the subscriptions and their course: numbers, draw, payment, give-up.
    SimNewShareDesk& newShareDesk() { return m_newShareDesk; }
    // The credit account's debts and securities owed, and the order functions of both sides.
    SimCreditBook& creditBook() { return m_creditBook; }
    // The stock-pledge rights, funders and contracts.
    SimPledge& pledge() { return m_pledge; }
    // The Hong Kong connect cash, holdings and orders.
    SimHKBook& hkBook() { return m_hkBook; }
    // The NEEQ holdings and orders, and the market's fixed-price reports.
    SimNEEQBook& neeqBook() { return m_neeqBook; }
    // The income certificates held, on offer and ordered, and their payments at their end.
    SimIncomeCertificates& incomeCertificates() { return m_incomeCertificates; }
    // The open-end fund desk: fund companies, TA accounts, the customer's details and the signing state.
    SimFundDesk& fundDesk() { return m_fundDesk; }
    const SimFundInformation& fundInformation() const { return m_fundInformation; }
    // Keeps the trade, credit, pledge, Hong Kong connect, NEEQ and income-certificate books, the new-share
    // desk, the fund desk, the cash product's desk, the changed passwords (as salted hashes) and the day the
    // simulator's own messages are dated from in an SQLite file from now on: puts its books in place
    // (or writes these into a new file) and writes every change; the refusal's message when the file cannot
    // serve. Before start().
    std::optional<std::string> keepStateIn(const std::string& path);
    // The market universe with the quote, board, watch-list and price-alert functions.
    SimMarket& market() { return m_market; }
    // The company data (F10, per-stock news) of the universe's stocks.
    const SimCompanyData& companyData() const { return m_companyData; }
    // The advert/content server on the same port.
    SimContentServer& content() { return m_content; }
    // News articles, messages and alert notices.
    SimInformation& information() { return m_information; }
    SimNews& news() { return m_news; }
    // Information services per customer (802) and the branches (511/1, 504/13, 504/32).
    SimServices& services() { return m_services; }
    // Feedback (501/23) and the account-opening appointment (100/5, 801/2).
    SimCustomerDesk& customerDesk() { return m_customerDesk; }
    // The on-line leave-word service on the same port.
    SimOnlineService& onlineService() { return m_onlineService; }

    // What the CorruptBody fault does to a reply body so packed: damage that the client always sees.
    static void corruptBody(Bytes& body, bool compressed, bool encrypted);

    static constexpr SimFunction sessionLogin { 100, 1 };
    static constexpr size_t maximumSessions = 1024;
    static constexpr size_t maximumLoggedRequests = 8192;

private:
    // Where the pages and pictures this server hands out are fetched from: "http://" and the address.
    std::string documentBase() const;
    struct Session {
        std::string key;
        double lastUsed { 0 };
    };
    struct Entry {
        Handler handler;
        // Set for the handlers of a service that only reads the market: they run beside the other such
        // services' handlers, one at a time under their service's lock. Unset: the handler runs alone.
        std::shared_ptr<std::mutex> serviceLock;
    };
    struct Answer {
        int httpStatus { 200 };
        Bytes body;
        std::optional<std::string> etag;
    };

    void installStandardHandlers();
    void serve(const httplib::Request& httpRequest, httplib::Response& httpResponse);
    std::optional<std::string> liveSessionKey(const std::string& session, double now);
    // `releases` answers how many releases had happened when the faults were taken.
    std::vector<SimFault> takeFaults(const SimRequest& request, uint64_t& releases);
    SimReply dispatch(const SimRequest& request);
    Answer encode(const SimReply& reply, const SimRequest& request, const std::vector<SimFault>& faults);
    void record(SimRequest request);
    // Notes a request on the connection of this identity; answers whether it carried one before.
    bool noteConnection(std::optional<uint64_t> identity);
    // Waits up to `seconds` of real time; false when the server is stopping.
    bool pause(double seconds);
    // Waits until a release after the given count; false when the server is stopping.
    bool holdUntilReleased(uint64_t releasesBefore);

    mutable std::mutex m_mutex; // sessions, handlers, faults, log
    std::map<SimFunction, Entry> m_handlers;
    // The table as set up by the constructor, which restoreStandardHandlers() puts back.
    std::map<SimFunction, Entry> m_standardHandlers;
    // The service lock addHandler gives the handlers being installed (null: they run alone).
    std::shared_ptr<std::mutex> m_installingLock;
    std::map<std::string, Session> m_sessions;
    double m_sessionIdleLimit { 0 };
    std::vector<SimFault> m_faults;
    std::vector<SimRequest> m_log;
    // The connections that have carried a request, by socket identity.
    std::set<uint64_t> m_connections;

    // Shared by the handlers that run beside others, taken alone by every other handler.
    std::shared_mutex m_dispatchMutex;
    std::optional<SimPrivateKey> m_privateKey;
    SimStartupConversation m_startup;
    SimTradeAccounts m_tradeAccounts;
    SimMarket m_market;
    SimCompanyData m_companyData { m_market };
    SimTradeBook m_tradeBook { m_tradeAccounts, m_market };
    SimCreditBook m_creditBook { m_tradeAccounts, m_tradeBook };
    SimNewShareDesk m_newShareDesk { m_tradeAccounts, m_tradeBook, m_market };
    SimPledge m_pledge { m_tradeAccounts, m_tradeBook };
    SimHKBook m_hkBook { m_tradeAccounts, m_market, m_tradeBook };
    SimNEEQBook m_neeqBook { m_tradeAccounts, m_market, m_tradeBook };
    SimIncomeCertificates m_incomeCertificates { m_tradeAccounts, m_tradeBook };
    SimFundDesk m_fundDesk { m_tradeAccounts, m_tradeBook, m_market };
    SimFundInformation m_fundInformation { m_market };
    SimContentServer m_content;
    SimKLines m_kLines;
    SimInformation m_information;
    SimTrend m_trend { m_market };
    SimNews m_news { m_information, m_market };
    SimServices m_services { m_tradeAccounts };
    SimCustomerDesk m_customerDesk;
    SimOnlineService m_onlineService;
    std::unique_ptr<SimStateFile> m_stateFile;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port { 0 };
    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping { false };
    // Changed with both m_mutex and m_stopMutex held.
    uint64_t m_releases { 0 };
    std::atomic<int> m_underWay { 0 };
};
