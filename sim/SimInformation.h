#pragma once
// The information side of the simulated broker server: news articles by id (504/80, which also records
// the reading event it carries), the broker's system messages fetched by id (505/1) and read one by one
// (505/2, read mark 505/3), personal messages queued per customer number (505/4, detail 505/5, read
// mark 505/6) and the alert notices the market's price alerts made per push token (505/7, detail 505/8).
// Personal messages may carry a link to a page the simulator serves ("/info/<id>.html"). The simulator's own
// messages and articles are dated once, back from the day of its first start, and keep that time on every
// later day (the state file keeps the day), so a list and a detail always agree. Handlers run one at a
// time; the stores may be read and changed from tests at any time.
#include "platform/foundation/Value.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;

namespace httplib {
class Server;
}

struct SimArticle {
    std::string id;
    std::string title;
    std::string category;
    std::string source;
    std::string pubdate; // "yyyy-MM-dd HH:mm:ss.SSS"
    std::string body;
    // The simulator's own articles: published this many seconds before the start of the day it first
    // started, and the body as of that moment (it names its own day).
    std::optional<double> age;
    std::function<std::string(double time)> bodyAt;
};

// What a 504/80 request told about the reading.
struct SimReadingEvent {
    std::string eventype;
    std::string newsid;
    std::string eventchdtype;
    std::string usrId;
    std::string eventnote; // as sent: Base64 of GB 18030 with "|" for "+"
};

struct SimMessage {
    int64_t id { 0 };
    std::string msgid;
    std::string msgtype;
    std::string msgtime;
    std::string msgtitle;
    std::string contenttype { "1" };
    std::string msgcontent;
    // Personal messages: a page the simulator serves, written as a full address in replies.
    bool withLink { false };
    // The simulator's own messages: sent this many seconds before the start of the day it first started,
    // and the text as of that moment (it names its own day, never "today").
    std::optional<double> age;
    std::function<std::string(double time)> contentAt;
};

// A read mark a client sent: 505/3 (system) or 505/6 (personal).
struct SimReadMark {
    int subFunction { 0 };
    std::string viewId;
    std::string customer;
};

class SimInformation {
public:
    // Seeds articles, system messages and the demo customer's personal messages; alert notices come only
    // from the alerts a device set.
    SimInformation();
    // Registers 504/80 and 505/1-8; `base` answers "http://127.0.0.1:<port>" for the links. The simulator's
    // market keeps the alert notices and gives the moment (frozen or not) the seeded items are dated from.
    void install(BrokerSimulator& simulator, std::function<std::string()> base);
    // Serves the pages the personal messages link to.
    void installPages(httplib::Server& server);

    // The demo customer whose personal messages are seeded.
    static constexpr const char* kDemoCustomer = "880001";

    // Adding messages (what the broker's back office does); answers the new message's id.
    int64_t addSystemMessage(SimMessage message);
    int64_t addPersonalMessage(const std::string& customer, SimMessage message);
    // A notice the back office sends to a push token, kept with the alerts' own (its title, time, text).
    int64_t addNotice(const std::string& token, SimMessage message);
    void addArticle(SimArticle article);
    // Forgets every message and notice (articles and alerts stay).
    void clearMessages();

    // Dates the simulator's own messages and articles from the clock's day (the market's when frozen)
    // unless they are dated already; the simulator does it at its first start.
    void dateOnce();
    // The Beijing day start they are dated back from (dating them now unless dated), and dating them from a
    // kept one: the app's own simulator keeps only that day in its home.
    double datedFrom();
    void dateFrom(double dayStart);
    // The day they are dated from as the state file keeps it, and put back from it (the items dated
    // again from it); false (nothing changed) when it does not read.
    Value state();
    bool setState(const Value& state);

    // A news page record set (ID, REPORTTITLE, ABSTRACT, PUBDATE, NEWSCATEGORY) of the articles of a column.
    RecordSetWriter newsPageSet(const std::string& category);
    std::vector<SimArticle> articles();
    std::vector<SimReadingEvent> readingEvents() const;
    std::vector<SimReadMark> readMarks() const;
    // The address of a personal message's page.
    std::string linkOf(int64_t id) const;
    // Runs after every notice answer: looking may have made notices (the state file's save).
    void setAfterAnswer(std::function<void()> after) { m_afterAnswer = std::move(after); }

private:
    SimReply article(const SimRequest& request);
    SimReply systemMessages(const SimRequest& request);
    SimReply personalMessages(const SimRequest& request);
    SimReply notices(const SimRequest& request);
    SimReply messageDetail(const SimRequest& request, bool personal);
    SimReply noticeDetail(const SimRequest& request);
    SimReply readMark(const SimRequest& request, int subFunction);
    static RecordSetWriter listSet(const std::vector<SimMessage>& messages);
    // The market's time of a wall time (the frozen moment when frozen).
    double marketTime(double time) const;
    // Dates the items once (lock held); the start of the Beijing day they are dated back from.
    double dateOnceLocked();
    // Gives every item with an age its time and text from the day start (lock held).
    void dateFromLocked(double dayStart);
    void date(SimMessage& message) const;
    void date(SimArticle& article) const;
    static size_t pageRows(const SimRequest& request);

    mutable std::mutex m_mutex;
    std::function<std::string()> m_base;
    SimMarket* m_market { nullptr };
    std::function<void()> m_afterAnswer;
    std::vector<SimArticle> m_articles;
    std::vector<SimReadingEvent> m_events;
    std::vector<SimMessage> m_system;
    // Personal messages per customer number, and how many of them were handed out already.
    std::map<std::string, std::vector<SimMessage>> m_personal;
    std::map<std::string, size_t> m_personalFetched;
    std::vector<SimReadMark> m_readMarks;
    int64_t m_nextId { 1 };
    // The Beijing day start the simulator's own items are dated back from, once dated.
    std::optional<double> m_datedFrom;
};
