#include "sim/SimInformation.h"
#include "sim/RecordSetWriter.h"

#include "platform/foundation/Clock.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {


// Ids are digits; anything else names no message.
std::optional<int64_t> idOf(const std::string& text)
{
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

const SimMessage* find(const std::vector<SimMessage>& messages, int64_t id)
{
    for (const auto& m : messages) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

SimReply failure(const std::string& text) { return SimReply({ SimReply::errorSet(text, text) }); }

} // namespace

SimInformation::SimInformation()
{
    // Dated back from the clock's day when shown: days before it at a time of day.
    constexpr double kHour = 3600, kDay = 86400;
    auto article = [this](std::string id, std::string title, std::string category, std::string source, double age, std::string body) {
        SimArticle a { std::move(id), std::move(title), std::move(category), std::move(source), "", std::move(body), age };
        m_articles.push_back(std::move(a));
    };
    article("90001", "央行开展逆回购操作 市场流动性保持合理充裕", "1", "上海证券报", 2 * kDay - 8.5 * kHour,
        "央行今日以利率招标方式开展了300亿元7天期逆回购操作。\n分析人士认为，市场流动性总体保持合理充裕，短期利率有望保持平稳。");
    article("90002", "两市成交温和放大 科技板块领涨", "1", "证券时报", 1 * kDay - (15 * kHour + 10 * 60),
        "今日沪深两市小幅高开，午后科技板块走强，带动指数震荡上行。\n截至收盘，两市成交额较上一交易日温和放大。");
    article("90003", "基金发行回暖 偏股型产品受追捧", "2", "中国证券报", 1 * kDay - 9 * kHour, "近期新基金发行明显回暖，偏股型产品募集规模居前。");
    auto system = [this](std::string title, double age, std::string content, std::string type = "1") {
        SimMessage m;
        m.msgtitle = std::move(title);
        m.age = age;
        m.msgcontent = std::move(content);
        m.contenttype = std::move(type);
        m.msgtype = "1";
        addSystemMessage(std::move(m));
    };
    system("系统升级公告", 3 * kDay - 9 * kHour, "为提升服务质量，本公司将于本周六凌晨进行系统升级，届时交易系统暂停服务。");
    system("新股申购提示", 2 * kDay - (9 * kHour + 15 * 60), "今日有两只新股可申购，请留意申购时间与额度。");
    system("节假日休市安排", 1 * kDay - 16 * kHour, "端午节期间休市三天，节后首个交易日正常开市。", "3");

    SimMessage personal;
    personal.msgtype = "2";
    personal.msgtitle = "您的账户资料即将到期";
    personal.age = 2 * kDay - 10 * kHour;
    personal.msgcontent = "您的身份证件有效期即将到期，请及时到营业部更新资料。";
    addPersonalMessage(kDemoCustomer, personal);
    personal.msgtitle = "理财产品到期提醒";
    personal.age = 1 * kDay - 10.5 * kHour;
    personal.msgcontent = "您持有的理财产品将于下周到期，到期资金将自动返还至资金账户。";
    personal.withLink = true;
    addPersonalMessage(kDemoCustomer, personal);
}

double SimInformation::marketTime(double time) const
{
    return m_market ? m_market->universe().marketTime(time) : time;
}

double SimInformation::datedAt(double age, double now)
{
    return std::min(now, SimMarketUniverse::beijingDayStart(now) - age);
}

SimMessage SimInformation::shown(const SimMessage& message, double now) const
{
    SimMessage m = message;
    if (m.age)
        m.msgtime = SimMarketUniverse::beijingTimeText(datedAt(*m.age, now));
    return m;
}

SimArticle SimInformation::shown(const SimArticle& article, double now) const
{
    SimArticle a = article;
    if (a.age)
        a.pubdate = SimMarketUniverse::beijingTimeText(datedAt(*a.age, now)) + ".000";
    return a;
}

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
    simulator.addHandlers(505, { 7, 8 }, [this](const SimRequest& r, int sub) { return sub == 7 ? notices(r) : noticeDetail(r); }, m_afterAnswer);
}

void SimInformation::installPages(httplib::Server& server)
{
    server.Get(R"(/info/(\d{1,18})\.html)", [this](const httplib::Request& request, httplib::Response& response) {
        std::string title;
        std::string content;
        if (auto id = idOf(request.matches[1])) {
            std::lock_guard lock(m_mutex);
            for (const auto& [customer, messages] : m_personal) {
                if (auto m = find(messages, *id)) {
                    title = m->msgtitle;
                    content = m->msgcontent;
                }
            }
        }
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
    message.id = m_nextId++;
    if (message.msgid.empty())
        message.msgid = "S" + std::to_string(message.id);
    m_system.push_back(std::move(message));
    return m_system.back().id;
}

int64_t SimInformation::addPersonalMessage(const std::string& customer, SimMessage message)
{
    std::lock_guard lock(m_mutex);
    if (message.id == 0)
        message.id = m_nextId++;
    if (message.msgid.empty())
        message.msgid = "P" + std::to_string(message.id);
    m_personal[customer].push_back(std::move(message));
    return m_personal[customer].back().id;
}

int64_t SimInformation::addNotice(const std::string& token, SimMessage message)
{
    SimAlertNotice notice;
    notice.msgid = message.msgid;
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
    m_articles.push_back(std::move(article));
}

void SimInformation::clearMessages()
{
    std::lock_guard lock(m_mutex);
    m_system.clear();
    m_personal.clear();
    m_personalFetched.clear();
    if (m_market)
        m_market->alertBook().clearNotices();
}

RecordSetWriter SimInformation::newsPageSet(const std::string& category) const
{
    std::lock_guard lock(m_mutex);
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "ID").addColumn(ColumnType::UnicodeText, "REPORTTITLE").addColumn(ColumnType::UnicodeText, "ABSTRACT").addColumn(ColumnType::UnicodeText, "PUBDATE")
        .addColumn(ColumnType::UnicodeText, "NEWSCATEGORY");
    double now = marketTime(Clock::current().now());
    for (const auto& article : m_articles) {
        SimArticle a = shown(article, now);
        if (category.empty() || a.category == category)
            set.addRecord({ Value(a.id), Value(a.title), Value(a.body.substr(0, a.body.find('\n'))), Value(a.pubdate), Value(a.category) });
    }
    return set;
}

std::vector<SimArticle> SimInformation::articles() const
{
    std::lock_guard lock(m_mutex);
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

std::string SimInformation::linkOf(int64_t id) const
{
    return (m_base ? m_base() : std::string()) + "/info/" + std::to_string(id) + ".html";
}

size_t SimInformation::pageRows(const SimRequest& request)
{
    auto rows = idOf(request.parameters.valueOr("pagerows"));
    return rows && *rows > 0 ? static_cast<size_t>(std::min<int64_t>(*rows, 1000)) : 100;
}

SimReply SimInformation::article(const SimRequest& request)
{
    const auto& p = request.parameters;
    std::lock_guard lock(m_mutex);
    m_events.push_back({ p.valueOr("eventype"), p.valueOr("newsid"), p.valueOr("eventchdtype"), p.valueOr("usr_id"), p.valueOr("eventnote") });
    for (const auto& article : m_articles) {
        if (article.id == p.valueOr("newsid")) {
            SimArticle a = shown(article, marketTime(request.receivedAt));
            RecordSetWriter set;
            set.addColumn(ColumnType::UnicodeText, "ConstDesc").addColumn(ColumnType::UnicodeText, "PUBDATE").addColumn(ColumnType::UnicodeText, "ABSTRACT");
            set.addRecord({ Value(a.source), Value(a.pubdate), Value(a.body) });
            return SimReply({ set });
        }
    }
    return failure("该资讯不存在");
}

RecordSetWriter SimInformation::listSet(const std::vector<SimMessage>& messages, double now) const
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Int64, "id").addColumn(ColumnType::UnicodeText, "msgid").addColumn(ColumnType::UnicodeText, "msgtype").addColumn(ColumnType::UnicodeText, "msgtime")
        .addColumn(ColumnType::UnicodeText, "msgtitle").addColumn(ColumnType::UnicodeText, "contenttype").addColumn(ColumnType::UnicodeText, "msgcontent");
    for (const auto& message : messages) {
        SimMessage m = shown(message, now);
        set.addRecord({ Value(m.id), Value(m.msgid), Value(m.msgtype), Value(m.msgtime), Value(m.msgtitle), Value(m.contenttype), Value(m.msgcontent) });
    }
    return set;
}

SimReply SimInformation::systemMessages(const SimRequest& request)
{
    auto begin = idOf(request.parameters.valueOr("begin_id"));
    if (!begin)
        return failure("begin_id参数错误");
    std::lock_guard lock(m_mutex);
    std::vector<SimMessage> newer;
    for (const auto& m : m_system) {
        if (m.id > *begin && newer.size() < pageRows(request))
            newer.push_back(m);
    }
    return SimReply({ listSet(newer, marketTime(request.receivedAt)) });
}

SimReply SimInformation::personalMessages(const SimRequest& request)
{
    std::string customer = request.parameters.valueOr("customno_no");
    std::lock_guard lock(m_mutex);
    // Each personal message is handed out once: the client keeps what it received.
    std::vector<SimMessage> queued;
    auto found = m_personal.find(customer);
    if (found != m_personal.end()) {
        size_t& fetched = m_personalFetched[customer];
        while (fetched < found->second.size() && queued.size() < pageRows(request))
            queued.push_back(found->second[fetched++]);
    }
    return SimReply({ listSet(queued, marketTime(request.receivedAt)) });
}

SimReply SimInformation::notices(const SimRequest& request)
{
    std::string token = request.parameters.valueOr("xgaccount");
    if (token.empty())
        return failure("推送账号不能为空");
    RecordSetWriter set;
    for (const char* name : { "id", "msgid", "msgtype", "apptype", "token", "msgtitle", "msgcontent", "contenttype", "msgtime", "exdata" })
        set.addColumn(ColumnType::UnicodeText, name);
    size_t rows = pageRows(request);
    // The newest first.
    for (const auto& m : m_market->alertBook().notices(token, m_market->universe(), request.receivedAt)) {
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
    const SimMessage* m = nullptr;
    if (id && personal) {
        auto found = m_personal.find(customer);
        if (found != m_personal.end())
            m = find(found->second, *id);
    } else if (id) {
        m = find(m_system, *id);
    }
    if (!m)
        return failure("该消息不存在");
    SimMessage message = shown(*m, marketTime(request.receivedAt));
    m = &message;
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "msgtime").addColumn(ColumnType::UnicodeText, "msgtitle").addColumn(ColumnType::UnicodeText, "contenttype").addColumn(ColumnType::UnicodeText, "msgcontent");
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
    auto id = idOf(request.parameters.valueOr("id"));
    auto notice = id ? m_market->alertBook().notice(*id, m_market->universe(), request.receivedAt) : std::nullopt;
    if (!notice)
        return failure("该通知不存在");
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "msgtime").addColumn(ColumnType::UnicodeText, "msgtitle").addColumn(ColumnType::UnicodeText, "msgcontent");
    set.addRecord({ Value(notice->msgtime), Value(notice->msgtitle), Value(notice->msgcontent) });
    return SimReply({ set });
}

SimReply SimInformation::readMark(const SimRequest& request, int subFunction)
{
    std::lock_guard lock(m_mutex);
    m_readMarks.push_back({ subFunction, request.parameters.valueOr("view_id"), request.parameters.valueOr("customno_no") });
    RecordSetWriter set;
    set.addColumn(ColumnType::UnicodeText, "flag");
    set.addRecord({ Value(std::string("1")) });
    return SimReply({ set });
}
