/*
 * Answers the news and message requests of the simulated broker from vectors held in memory and
 * guarded by one mutex, and passes alert notices through to the market's alert book. The
 * constructor seeds articles and messages that have an age but no time; they get their times and
 * any day-naming text once m_datedFrom is set, by the first reader that calls dateOnceLocked or by
 * a day put back from kept state. install must come before addNotice and the notice handlers,
 * because it sets m_market. A handler reads its parameters, takes the lock where it touches this
 * class's own stores, and answers with one record set or with failure.
 */
#include "sim/SimInformation.h"
#include "sim/RecordSetWriter.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimCalendar.h"
#include "sim/SimMarket.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {


// Ids are digits; anything else names no message.
std::optional<int64_t> idOf(const std::string& text)
{
    // Eighteen digits stay below the int64_t limit of about 9.22e18, so stoll cannot throw here. A
    // sign is refused as well, so an id is never negative; "007" reads as 7.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

// The pointer leads into the vector, so it holds only while the caller keeps m_mutex and adds
// nothing. Of equal ids the first one stored is found.
const SimMessage* find(const std::vector<SimMessage>& messages, int64_t id)
{
    for (const auto& m : messages) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

SimReply failure(const std::string& text) { return SimReply({ SimReply::errorSet(text, text) }); }

namespace messageDays {

// "3月8日" of a Beijing civil day.
std::string monthDayOf(int64_t civilDay)
{
    // The date is a number such as 20260308: 20260308 / 100 % 100 gives 3 and 20260308 % 100 gives
    // 8, so neither part has a leading zero.
    const int32_t date = SimCalendar::dateOfCivilDay(civilDay);
    return std::to_string(date / 100 % 100) + "月" + std::to_string(date % 100) + "日";
}

std::string monthDay(double time) { return monthDayOf(SimCalendar::civilDayOfTime(time)); }

// The first Saturday after the day of a time (1970-01-01 was a Thursday).
int64_t saturdayAfter(double time)
{
    const int64_t day = SimCalendar::civilDayOfTime(time);
    // Counts from Monday as 0: day 0, a Thursday, gives (0 + 3) % 7 = 3. The second + 7 and % 7
    // keep the result in 0 to 6 for days before 1970, where % alone would be negative.
    const int64_t fromMonday = ((day + 3) % 7 + 7) % 7;
    // Saturday is 5 in this count. A Thursday gives 2 days ahead and a Sunday 6; a Saturday gives
    // 0, which the return turns into 7 so that the announced day lies after the message.
    const int64_t ahead = (5 - fromMonday + 7) % 7;
    return day + (ahead == 0 ? 7 : ahead);
}

// The day of a time when it trades, else the next trading day.
int64_t tradingDayFrom(double time)
{
    const int64_t day = SimCalendar::civilDayOfTime(time);
    return SimCalendar::isTradingDay(day) ? day : SimCalendar::nextTradingDay(day);
}

// The year of the first 1 January after the day of a time.
int nextNewYear(double time) { return SimCalendar::dateOfCivilDay(SimCalendar::civilDayOfTime(time)) / 10000 + 1; }

// The trading day a week after the day of a time (the next one when that day does not trade).
int64_t tradingDayAWeekAfter(double time)
{
    // Seven days on is the same weekday, so a message sent on a trading day moves further only
    // when that date is a holiday.
    const int64_t day = SimCalendar::civilDayOfTime(time) + 7;
    return SimCalendar::isTradingDay(day) ? day : SimCalendar::nextTradingDay(day);
}

}

} // namespace

// Nothing is dated here: m_datedFrom is still empty, so the date calls in the add methods return
// at once. The shared counter gives the three system messages the ids 1 to 3 and the two personal
// ones 4 and 5, so changing the order of these calls changes the ids.
SimInformation::SimInformation()
{
    // Dated once, back from the day of the first start: days before it at a time of day. What would say
    // "today" or "this week" names its day instead, so it reads true on any later day.
    constexpr double kHour = 3600, kDay = 86400;
    using messageDays::monthDay;
    // Leaves pubdate and body empty for date to fill. The arguments follow the field order of
    // SimArticle, so a field added in the middle of that struct shifts them.
    auto article = [this](std::string id, std::string title, std::string category, std::string source, double age,
                       std::function<std::string(double)> body) {
        SimArticle a { std::move(id), std::move(title), std::move(category), std::move(source), "", "", age, std::move(body) };
        m_articles.push_back(std::move(a));
    };
    // An age counts back from the start of the first day: 2 * kDay - 8.5 * kHour is 39.5 hours,
    // which lands on 08:30 two days earlier. The same pattern, whole days less a time of day, is
    // used for every seeded item.
    article("90001", "央行开展逆回购操作 市场流动性保持合理充裕", "1", "上海证券报", 2 * kDay - 8.5 * kHour, [](double time) {
        return "央行" + monthDay(time) + "以利率招标方式开展了300亿元7天期逆回购操作。\n分析人士认为，市场流动性总体保持合理充裕，短期利率有望保持平稳。";
    });
    // One day less 15:10 is 8 hours 50 minutes back, so this lands on 15:10 of the day before and
    // can speak of that day's close.
    article("90002", "两市成交温和放大 科技板块领涨", "1", "证券时报", 1 * kDay - (15 * kHour + 10 * 60), [](double time) {
        return monthDay(time) + "沪深两市小幅高开，午后科技板块走强，带动指数震荡上行。\n截至收盘，两市成交额较上一交易日温和放大。";
    });
    article("90003", "基金发行回暖 偏股型产品受追捧", "2", "中国证券报", 1 * kDay - 9 * kHour,
        [](double) { return std::string("近期新基金发行明显回暖，偏股型产品募集规模居前。"); });
    // The texts are passed as functions because the day they name is not known until the item is
    // dated.
    auto system = [this](std::string title, double age, std::function<std::string(double)> content, std::string type = "1") {
        SimMessage m;
        m.msgtitle = std::move(title);
        m.age = age;
        m.contentAt = std::move(content);
        m.contenttype = std::move(type);
        m.msgtype = "1";
        addSystemMessage(std::move(m));
    };
    system("系统升级公告", 3 * kDay - 9 * kHour, [](double time) {
        return "为提升服务质量，本公司将于" + messageDays::monthDayOf(messageDays::saturdayAfter(time)) + "（周六）凌晨进行系统升级，届时交易系统暂停服务。";
    });
    // When the message's own day trades, the text names that day; a message dated to a Saturday
    // names the next trading day instead.
    system("新股申购提示", 2 * kDay - (9 * kHour + 15 * 60), [](double time) {
        return messageDays::monthDayOf(messageDays::tradingDayFrom(time)) + "有两只新股可申购，请留意申购时间与额度。";
    });
    // The calendar closes 1 January (and weekends) only.
    system("节假日休市安排", 1 * kDay - 16 * kHour, [](double time) {
        return std::to_string(messageDays::nextNewYear(time)) + "年1月1日元旦休市，节后首个交易日正常开市。";
    }, "3");

    // One object serves for both messages. addPersonalMessage takes it by value, so the id and
    // msgid given to the first never reach this variable and the second gets its own.
    SimMessage personal;
    personal.msgtype = "2";
    personal.msgtitle = "您的账户资料即将到期";
    personal.age = 2 * kDay - 10 * kHour;
    personal.msgcontent = "您的身份证件有效期即将到期，请及时到营业部更新资料。";
    addPersonalMessage(kDemoCustomer, personal);
    personal.msgtitle = "理财产品到期提醒";
    personal.age = 1 * kDay - 10.5 * kHour;
    // The first message's fixed text would otherwise stay in the second until contentAt replaces
    // it at dating.
    personal.msgcontent.clear();
    personal.contentAt = [](double time) {
        return "您持有的理财产品将于" + messageDays::monthDayOf(messageDays::tradingDayAWeekAfter(time)) + "到期，到期资金将自动返还至资金账户。";
    };
    personal.withLink = true;
    addPersonalMessage(kDemoCustomer, personal);
}

// Before install there is no market and the wall time passes through unchanged, so a frozen market
// decides the seeded day only when install runs before the first dating.
double SimInformation::marketTime(double time) const
{
    return m_market ? m_market->universe().marketTime(time) : time;
}

void SimInformation::dateOnce()
{
    std::lock_guard lock(m_mutex);
    dateOnceLocked();
}

double SimInformation::datedFrom()
{
    std::lock_guard lock(m_mutex);
    return dateOnceLocked();
}

// Unlike dateOnce, this replaces a day that is already set and dates the items again.
void SimInformation::dateFrom(double dayStart)
{
    std::lock_guard lock(m_mutex);
    dateFromLocked(dayStart);
}

double SimInformation::dateOnceLocked()
{
    // The first call fixes the day and later ones return it unchanged. Reading the clock anew each
    // time would let a message's time move between a list and its detail.
    if (!m_datedFrom)
        dateFromLocked(SimMarketUniverse::beijingDayStart(marketTime(Clock::current().now())));
    return *m_datedFrom;
}

void SimInformation::dateFromLocked(double dayStart)
{
    // Must be set before the loops, because date works from m_datedFrom and does nothing while it
    // is empty.
    m_datedFrom = dayStart;
    for (auto& m : m_system)
        date(m);
    for (auto& [customer, messages] : m_personal) {
        for (auto& m : messages)
            date(m);
    }
    for (auto& a : m_articles)
        date(a);
}

void SimInformation::date(SimMessage& message) const
{
    // An item without an age keeps the time and text its sender gave it. One with an age waits
    // here until the day is known.
    if (!message.age || !m_datedFrom)
        return;
    // Worked out from the age, not from the earlier msgtime, so dating a message twice from the
    // same day gives the same result and dating from another day replaces it.
    const double time = *m_datedFrom - *message.age;
    message.msgtime = SimMarketUniverse::beijingTimeText(time);
    // Messages with a fixed text have no contentAt and keep their msgcontent.
    if (message.contentAt)
        message.msgcontent = message.contentAt(time);
}

void SimInformation::date(SimArticle& article) const
{
    if (!article.age || !m_datedFrom)
        return;
    const double time = *m_datedFrom - *article.age;
    // Articles carry milliseconds in their time and messages do not; the ages are not that fine,
    // so zeros are appended.
    article.pubdate = SimMarketUniverse::beijingTimeText(time) + ".000";
    if (article.bodyAt)
        article.body = article.bodyAt(time);
}

// The value is a table of one row and one column under "dating". Asking dateOnceLocked means a
// state saved before anyone read a message still holds a day, and saving it fixes that day.
Value SimInformation::state()
{
    std::lock_guard lock(m_mutex);
    ValueDictionary book;
    book.set("dating", Value(ValueArray { Value(ValueArray { Value(dateOnceLocked()) }) }));
    return Value(std::move(book));
}

bool SimInformation::setState(const Value& state)
{
    const Value& rows = state["dating"];
    // Everything is checked before the first change, so a refused value leaves the present day and
    // texts as they were.
    if (!rows.isArray() || rows.size() != 1 || !rows[0].isArray() || rows[0].size() != 1 || !rows[0][0].isNumber())
        return false;
    std::lock_guard lock(m_mutex);
    dateFromLocked(rows[0][0].toDouble());
    return true;
}

// The handlers keep a pointer to this object, so it must outlive the simulator's use of them.
void SimInformation::install(BrokerSimulator& simulator, std::function<std::string()> base)
{
    {
        std::lock_guard lock(m_mutex);
        m_base = std::move(base);
    }
    m_market = &simulator.market();
    simulator.addHandler(504, 80, [this](const SimRequest& r) { return article(r); });
    simulator.addHandler(505, 1, [this](const SimRequest& r) { return systemMessages(r); });
    simulator.addHandler(505, 2, [this](const SimRequest& r) { return messageDetail(r, false); });
    simulator.addHandler(505, 3, [this](const SimRequest& r) { return readMark(r, 3); });
    simulator.addHandler(505, 4, [this](const SimRequest& r) { return personalMessages(r); });
    simulator.addHandler(505, 5, [this](const SimRequest& r) { return messageDetail(r, true); });
    simulator.addHandler(505, 6, [this](const SimRequest& r) { return readMark(r, 6); });
    // The two notice calls are registered together so that both get the m_afterAnswer hook; the
    // other handlers here have none.
    simulator.addHandlers(505, { 7, 8 }, [this](const SimRequest& r, int sub) { return sub == 7 ? notices(r) : noticeDetail(r); }, m_afterAnswer);
}

void SimInformation::installPages(httplib::Server& server)
{
    server.Get(R"(/info/(\d{1,18})\.html)", [this](const httplib::Request& request, httplib::Response& response) {
        std::string title;
        std::string content;
        if (auto id = idOf(request.matches[1])) {
            // Title and text are copied under the lock, so the page is built after it is released.
            std::lock_guard lock(m_mutex);
            for (const auto& [customer, messages] : m_personal) {
                if (auto m = find(messages, *id)) {
                    title = m->msgtitle;
                    content = m->msgcontent;
                }
            }
        }
        // An empty title stands for "no such message", so a message stored without a title has no
        // page either.
        if (title.empty()) {
            response.status = 404;
            return;
        }
        response.set_content("<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1><p>" + content
                + "</p><p>详情请咨询客服热线。</p></body></html>",
            "text/html; charset=utf-8");
    });
}

int64_t SimInformation::addSystemMessage(SimMessage message)
{
    std::lock_guard lock(m_mutex);
    // An id set by the caller is overwritten. Ids therefore rise in the order of m_system, which
    // systemMessages needs to page by "newer than".
    message.id = m_nextId++;
    if (message.msgid.empty())
        message.msgid = "S" + std::to_string(message.id);
    date(message);
    m_system.push_back(std::move(message));
    // Read from the stored copy, because message has been moved from.
    return m_system.back().id;
}

int64_t SimInformation::addPersonalMessage(const std::string& customer, SimMessage message)
{
    std::lock_guard lock(m_mutex);
    // An id other than 0 is kept as given and leaves m_nextId where it is; 0 takes the next number
    // from the counter shared with the system messages.
    if (message.id == 0)
        message.id = m_nextId++;
    if (message.msgid.empty())
        message.msgid = "P" + std::to_string(message.id);
    date(message);
    // Must go to the end: m_personalFetched counts from the front, so an appended message is still
    // waiting while one inserted earlier could count as handed out.
    m_personal[customer].push_back(std::move(message));
    return m_personal[customer].back().id;
}

// Needs m_market, so install comes first. The message's id, age, contentAt and withLink are not
// carried over; the id answered is the alert book's.
int64_t SimInformation::addNotice(const std::string& token, SimMessage message)
{
    SimAlertNotice notice;
    notice.msgid = message.msgid;
    // An empty type leaves the one a new SimAlertNotice starts with.
    if (!message.msgtype.empty())
        notice.msgtype = message.msgtype;
    notice.contenttype = message.contenttype;
    notice.msgtime = message.msgtime;
    notice.msgtitle = message.msgtitle;
    notice.msgcontent = message.msgcontent;
    return m_market->alertBook().addNotice(token, std::move(notice));
}

void SimInformation::addArticle(SimArticle article)
{
    std::lock_guard lock(m_mutex);
    date(article);
    m_articles.push_back(std::move(article));
}

void SimInformation::clearMessages()
{
    std::lock_guard lock(m_mutex);
    m_system.clear();
    m_personal.clear();
    // The counts go with the messages they count. If a count of 2 stayed behind, the customer's
    // next two messages would be passed over as already fetched. m_nextId runs on, so a client's
    // last begin_id still works.
    m_personalFetched.clear();
    if (m_market)
        m_market->alertBook().clearNotices();
}

RecordSetWriter SimInformation::newsPageSet(const std::string& category)
{
    std::lock_guard lock(m_mutex);
    dateOnceLocked();
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "ID").addColumn(ColumnType::UnicodeText, "REPORTTITLE").addColumn(ColumnType::UnicodeText, "ABSTRACT").addColumn(ColumnType::UnicodeText, "PUBDATE")
        .addColumn(ColumnType::UnicodeText, "NEWSCATEGORY");
    for (const auto& a : m_articles) {
        // An empty category takes every article. ABSTRACT is the body up to its first line break;
        // without one, find gives npos and substr takes the whole body.
        if (category.empty() || a.category == category)
            set.addRecord({ Value(a.id), Value(a.title), Value(a.body.substr(0, a.body.find('\n'))), Value(a.pubdate), Value(a.category) });
    }
    return set;
}

std::vector<SimArticle> SimInformation::articles()
{
    std::lock_guard lock(m_mutex);
    dateOnceLocked();
    return m_articles;
}

std::vector<SimReadingEvent> SimInformation::readingEvents() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<SimReadMark> SimInformation::readMarks() const
{
    std::lock_guard lock(m_mutex);
    return m_readMarks;
}

// Takes no lock: messageDetail calls it with m_mutex held, and a std::mutex locked twice by one
// thread would hang or worse. Without a base the result is a bare path.
std::string SimInformation::linkOf(int64_t id) const
{
    return (m_base ? m_base() : std::string()) + "/info/" + std::to_string(id) + ".html";
}

size_t SimInformation::pageRows(const SimRequest& request)
{
    // A missing, zero or unreadable "pagerows" gives 100 rows, and "5000" is cut to 1000.
    auto rows = idOf(request.parameters.valueOr("pagerows"));
    return rows && *rows > 0 ? static_cast<size_t>(std::min<int64_t>(*rows, 1000)) : 100;
}

SimReply SimInformation::article(const SimRequest& request)
{
    const auto& p = request.parameters;
    std::lock_guard lock(m_mutex);
    dateOnceLocked();
    // Recorded before the article is looked up, so a request for an unknown article leaves its
    // reading event too.
    m_events.push_back({ p.valueOr("eventype"), p.valueOr("newsid"), p.valueOr("eventchdtype"), p.valueOr("usr_id"), p.valueOr("eventnote") });
    for (const auto& a : m_articles) {
        // Compared as text, so "090001" does not find the article "90001". Here ABSTRACT carries
        // the whole body, while newsPageSet sends its first line.
        if (a.id == p.valueOr("newsid")) {
            RecordSetWriter set;
            set.addColumn(ColumnType::UnicodeText, "ConstDesc").addColumn(ColumnType::UnicodeText, "PUBDATE").addColumn(ColumnType::UnicodeText, "ABSTRACT");
            set.addRecord({ Value(a.source), Value(a.pubdate), Value(a.body) });
            return SimReply({ set });
        }
    }
    return failure("该资讯不存在");
}

// Shared by the system and personal lists. The values must stay in the order of the columns.
RecordSetWriter SimInformation::listSet(const std::vector<SimMessage>& messages)
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Int64, "id").addColumn(ColumnType::UnicodeText, "msgid").addColumn(ColumnType::UnicodeText, "msgtype").addColumn(ColumnType::UnicodeText, "msgtime")
        .addColumn(ColumnType::UnicodeText, "msgtitle").addColumn(ColumnType::UnicodeText, "contenttype").addColumn(ColumnType::UnicodeText, "msgcontent");
    for (const auto& m : messages) {
        set.addRecord({ Value(m.id), Value(m.msgid), Value(m.msgtype), Value(m.msgtime), Value(m.msgtitle), Value(m.contenttype), Value(m.msgcontent) });
    }
    return set;
}

SimReply SimInformation::systemMessages(const SimRequest& request)
{
    // A missing or negative begin_id is refused, not read as the start. Ids begin at 1, so "0"
    // asks for everything.
    auto begin = idOf(request.parameters.valueOr("begin_id"));
    if (!begin)
        return failure("begin_id参数错误");
    std::lock_guard lock(m_mutex);
    dateOnceLocked();
    std::vector<SimMessage> newer;
    for (const auto& m : m_system) {
        // With ids 1 to 3 and begin_id 1 this gives 2 and 3, oldest first. When the page fills up,
        // the rest can be had by asking again with the last id received.
        if (m.id > *begin && newer.size() < pageRows(request))
            newer.push_back(m);
    }
    return SimReply({ listSet(newer) });
}

SimReply SimInformation::personalMessages(const SimRequest& request)
{
    std::string customer = request.parameters.valueOr("customno_no");
    std::lock_guard lock(m_mutex);
    dateOnceLocked();
    // Each personal message is handed out once: the client keeps what it received.
    std::vector<SimMessage> queued;
    auto found = m_personal.find(customer);
    if (found != m_personal.end()) {
        // Starts at 0 for a customer seen for the first time. With five messages and pagerows 2 it
        // goes 2, 4, 5, and the next answer is an empty list. The messages stay in m_personal, so
        // their details and pages can still be read.
        size_t& fetched = m_personalFetched[customer];
        while (fetched < found->second.size() && queued.size() < pageRows(request))
            queued.push_back(found->second[fetched++]);
    }
    return SimReply({ listSet(queued) });
}

SimReply SimInformation::notices(const SimRequest& request)
{
    // Notices are kept per push token, not per customer, and live in the alert book, so m_mutex is
    // not taken here.
    std::string token = request.parameters.valueOr("xgaccount");
    if (token.empty())
        return failure("推送账号不能为空");
    RecordSetWriter set;
    for (const char* name : { "id", "msgid", "msgtype", "apptype", "token", "msgtitle", "msgcontent", "contenttype", "msgtime", "exdata" })
        set.addColumn(ColumnType::UnicodeText, name);
    size_t rows = pageRows(request);
    // The newest first.
    for (const auto& m : m_market->alertBook().notices(token, m_market->universe(), request.receivedAt)) {
        // Tested before the row is added: with 2 rows the counter goes 2, 1, and the third notice
        // meets 0 and ends the loop.
        if (rows-- == 0)
            break;
        set.addRecord({ Value(std::to_string(m.id)), Value(m.msgid), Value(m.msgtype), Value(m.apptype), Value(token), Value(m.msgtitle),
            Value(m.msgcontent), Value(m.contenttype), Value(m.msgtime), Value(m.exdata) });
    }
    return SimReply({ set });
}

SimReply SimInformation::messageDetail(const SimRequest& request, bool personal)
{
    auto id = idOf(request.parameters.valueOr("view_id"));
    std::string customer = request.parameters.valueOr("customno_no");
    std::lock_guard lock(m_mutex);
    dateOnceLocked();
    const SimMessage* m = nullptr;
    if (id && personal) {
        // A personal message is looked for in the named customer's list alone; another customer's
        // id gets the same failure as an unknown one.
        auto found = m_personal.find(customer);
        if (found != m_personal.end())
            m = find(found->second, *id);
    } else if (id) {
        m = find(m_system, *id);
    }
    if (!m)
        return failure("该消息不存在");
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "msgtime").addColumn(ColumnType::UnicodeText, "msgtitle").addColumn(ColumnType::UnicodeText, "contenttype").addColumn(ColumnType::UnicodeText, "msgcontent");
    // This condition and the one at the value below must agree, or the record would not have as
    // many values as the set has columns. A message without a page sends an empty link.
    if (personal)
        set.addColumn(ColumnType::UnicodeText, "link");
    ValueArray record { Value(m->msgtime), Value(m->msgtitle), Value(m->contenttype), Value(m->msgcontent) };
    if (personal)
        record.push_back(Value(m->withLink ? linkOf(m->id) : std::string()));
    set.addRecord(std::move(record));
    return SimReply({ set });
}

SimReply SimInformation::noticeDetail(const SimRequest& request)
{
    // The parameter is "id" here, while the message details use "view_id". An unreadable id skips
    // the alert book and fails like an unknown one.
    auto id = idOf(request.parameters.valueOr("id"));
    auto notice = id ? m_market->alertBook().notice(*id, m_market->universe(), request.receivedAt) : std::nullopt;
    if (!notice)
        return failure("该通知不存在");
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "msgtime").addColumn(ColumnType::UnicodeText, "msgtitle").addColumn(ColumnType::UnicodeText, "msgcontent");
    set.addRecord({ Value(notice->msgtime), Value(notice->msgtitle), Value(notice->msgcontent) });
    return SimReply({ set });
}

// The mark is stored as sent, without looking for the message, and "1" is answered whatever
// view_id says. subFunction, 3 or 6, tells a system mark from a personal one.
SimReply SimInformation::readMark(const SimRequest& request, int subFunction)
{
    std::lock_guard lock(m_mutex);
    m_readMarks.push_back({ subFunction, request.parameters.valueOr("view_id"), request.parameters.valueOr("customno_no") });
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "flag");
    set.addRecord({ Value(std::string("1")) });
    return SimReply({ set });
}
