#include "sim/SimPriceAlerts.h"

#include "sim/SimCalendar.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimParameters.h"
#include "sim/SimStateFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// A level as the user typed it: empty, or digits with at most one point (no sign, no letters).
bool isAlertNumber(const std::string& text)
{
    if (text.empty())
        return true;
    bool point = false, digit = false;
    for (char c : text) {
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return false;
    }
    return digit && text.size() <= 15;
}

// A level's value; 0 when it is not set (the editor writes an unset price as 0.000).
double levelOf(const std::string& text) { return text.empty() ? 0 : std::strtod(text.c_str(), nullptr); }

std::optional<int> marketOf(const std::string& markid)
{
    auto market = SimParameters::wholeNumber(markid);
    if (!market || *market < 0 || *market > 1000)
        return std::nullopt;
    return int(*market);
}

bool sameStock(const SimPriceAlert& alert, const std::string& markid, const std::string& code)
{
    return marketOf(alert.markid) == marketOf(markid) && alert.code == code;
}

// Prices are compared in the stock's own units, so a level typed with more decimals still meets it.
constexpr double kNear = 1e-9;
// The hours a stock's price can move on a trading day (Beijing), Hong Kong's later close included.
constexpr double kFirstMove = 9 * 3600 + 15 * 60;
constexpr double kLastMove = 16 * 3600 + 60;

} // namespace

template <typename V> void watchedFields(V& v, SimPriceAlerts::Watched& w)
{
    v(w.token), v(w.alert.markid), v(w.alert.code), v(w.alert.high), v(w.alert.low), v(w.alert.percent);
    v(w.walked), v(w.highHeld), v(w.lowHeld), v(w.percentHeld);
}

template <typename V> void storedFields(V& v, SimPriceAlerts::Stored& s)
{
    SimAlertNotice& n = s.notice;
    v(s.token), v(n.id), v(n.msgid), v(n.msgtype), v(n.apptype), v(n.contenttype), v(n.msgtime), v(n.msgtitle), v(n.msgcontent), v(n.exdata);
}

std::vector<SimPriceAlert> SimPriceAlerts::alerts(const std::string& token) const
{
    std::lock_guard lock(m_mutex);
    std::vector<SimPriceAlert> found;
    for (const auto& w : m_alerts) {
        if (w.token == token)
            found.push_back(w.alert);
    }
    return found;
}

void SimPriceAlerts::setAlerts(const std::string& token, std::vector<SimPriceAlert> alerts, const SimMarketUniverse& universe, double now)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_alerts, [&](const Watched& w) { return w.token == token; });
    for (auto& alert : alerts) {
        Watched watched { token, std::move(alert) };
        startWatching(watched, universe, now);
        m_alerts.push_back(std::move(watched));
    }
}

std::optional<std::string> SimPriceAlerts::keep(const std::string& token, const SimPriceAlert& alert, const SimMarketUniverse& universe, double now)
{
    if (!isAlertNumber(alert.high) || !isAlertNumber(alert.low) || !isAlertNumber(alert.percent))
        return std::string("预警价格格式错误");
    if (alert.high.empty() && alert.low.empty() && alert.percent.empty())
        return std::string("预警条件不能为空");
    const double high = levelOf(alert.high), low = levelOf(alert.low);
    if (high > 0 && low > high)
        return std::string(kLowAboveHigh);

    std::lock_guard lock(m_mutex);
    // What the old levels crossed up to now is noticed before they change.
    catchUp(universe, now);
    auto existing = std::find_if(m_alerts.begin(), m_alerts.end(),
        [&](const Watched& w) { return w.token == token && sameStock(w.alert, alert.markid, alert.code); });
    // An add for a stock that has an alert, or a change of one that has none, still leaves the user's
    // condition in place: the app decides between the two from a list that may be out of date.
    if (existing == m_alerts.end()) {
        if (std::count_if(m_alerts.begin(), m_alerts.end(), [&](const Watched& w) { return w.token == token; }) >= long(kMaximumAlerts))
            return std::string("预警数量已达上限");
        existing = m_alerts.insert(m_alerts.end(), Watched { token, alert });
    }
    existing->alert = alert;
    startWatching(*existing, universe, now);
    return std::nullopt;
}

void SimPriceAlerts::remove(const std::string& token, const std::string& markid, const std::string& code, const SimMarketUniverse& universe, double now)
{
    std::lock_guard lock(m_mutex);
    catchUp(universe, now);
    std::erase_if(m_alerts, [&](const Watched& w) { return w.token == token && sameStock(w.alert, markid, code); });
}

std::vector<SimAlertNotice> SimPriceAlerts::notices(const std::string& token, const SimMarketUniverse& universe, double now)
{
    std::lock_guard lock(m_mutex);
    catchUp(universe, now);
    std::vector<SimAlertNotice> found;
    for (auto it = m_notices.rbegin(); it != m_notices.rend(); ++it) {
        if (it->token == token)
            found.push_back(it->notice);
    }
    return found;
}

std::optional<SimAlertNotice> SimPriceAlerts::notice(int64_t id, const SimMarketUniverse& universe, double now)
{
    std::lock_guard lock(m_mutex);
    catchUp(universe, now);
    for (const auto& stored : m_notices) {
        if (stored.notice.id == id)
            return stored.notice;
    }
    return std::nullopt;
}

int64_t SimPriceAlerts::addNotice(const std::string& token, SimAlertNotice notice)
{
    std::lock_guard lock(m_mutex);
    return store(token, std::move(notice));
}

void SimPriceAlerts::clearNotices()
{
    std::lock_guard lock(m_mutex);
    m_notices.clear();
}

int64_t SimPriceAlerts::store(const std::string& token, SimAlertNotice notice)
{
    notice.id = m_nextNotice++;
    if (notice.msgid.empty())
        notice.msgid = "N" + std::to_string(notice.id);
    m_notices.push_back({ token, std::move(notice) });
    return m_notices.back().notice.id;
}

void SimPriceAlerts::catchUp(const SimMarketUniverse& universe, double now)
{
    const size_t before = m_notices.size();
    for (auto& watched : m_alerts)
        walk(watched, universe, now);
    // Each alert is walked in turn, so the notices of one catch-up come alert by alert; the list reads
    // newest first by number, so they are put in the order of their moments before anyone has seen them.
    if (m_notices.size() - before < 2)
        return;
    const auto first = m_notices.begin() + long(before);
    int64_t id = first->notice.id;
    std::stable_sort(first, m_notices.end(), [](const Stored& a, const Stored& b) { return a.notice.msgtime < b.notice.msgtime; });
    for (auto it = first; it != m_notices.end(); ++it, ++id) {
        const bool ownMsgid = it->notice.msgid == "N" + std::to_string(it->notice.id);
        it->notice.id = id;
        if (ownMsgid)
            it->notice.msgid = "N" + std::to_string(id);
    }
}

void SimPriceAlerts::startWatching(Watched& watched, const SimMarketUniverse& universe, double now)
{
    // An alert set where its condition already holds waits for the price to cross its level afresh.
    watched.highHeld = watched.lowHeld = watched.percentHeld = false;
    watched.walked = now;
    if (auto market = marketOf(watched.alert.markid))
        if (auto instrument = universe.find(watched.alert.code, *market))
            look(watched, universe, *instrument, now, false);
}

void SimPriceAlerts::walk(Watched& watched, const SimMarketUniverse& universe, double now)
{
    if (now <= watched.walked)
        return;
    const double from = watched.walked;
    watched.walked = now;
    auto market = marketOf(watched.alert.markid);
    auto instrument = market ? universe.find(watched.alert.code, *market) : std::nullopt;
    // A frozen market shows one price: nothing crosses.
    if (!instrument || universe.frozen())
        return;
    const size_t n = *instrument;
    const double divisor = std::pow(10.0, universe.instruments()[n].decimals);
    const double high = levelOf(watched.alert.high), low = levelOf(watched.alert.low), percent = levelOf(watched.alert.percent);
    // Whether the day's range up to a moment leaves room for a condition to change.
    auto mayChange = [&](const SimQuote& q) {
        const double top = double(q.high) / divisor, bottom = double(q.low) / divisor, previous = double(q.previousClose) / divisor;
        if (q.low <= 0 || q.high <= 0)
            return true;
        if (high > 0 && (watched.highHeld ? bottom < high - kNear : top >= high - kNear))
            return true;
        if (low > 0 && (watched.lowHeld ? top > low + kNear : bottom <= low + kNear))
            return true;
        if (percent > 0 && previous > 0) {
            const double reach = std::max(std::fabs(top - previous), std::fabs(bottom - previous)) / previous * 100;
            if (watched.percentHeld || reach >= percent - kNear)
                return true;
        }
        return false;
    };
    const double step = SimMarketUniverse::kStepSeconds;
    for (double dayStart = SimMarketUniverse::beijingDayStart(from); dayStart <= now; dayStart += 86400) {
        if (!SimCalendar::isTradingDay(SimCalendar::civilDayOfTime(dayStart + 3600)))
            continue;
        const double start = std::max(from, dayStart + kFirstMove), end = std::min(now, dayStart + kLastMove);
        if (start >= end || !mayChange(universe.quote(n, end)))
            continue;
        // Prices move once a step: each step's price is looked at once, at the step's start.
        for (double t = (std::floor(start / step) + 1) * step; t <= end; t += step)
            look(watched, universe, n, t, true);
    }
}

void SimPriceAlerts::look(Watched& watched, const SimMarketUniverse& universe, size_t instrument, double time, bool notify)
{
    const SimInstrument& stock = universe.instruments()[instrument];
    const SimQuote q = universe.quote(instrument, time);
    const double divisor = std::pow(10.0, stock.decimals);
    const double price = double(q.latest) / divisor, previous = double(q.previousClose) / divisor;
    const double high = levelOf(watched.alert.high), low = levelOf(watched.alert.low), percent = levelOf(watched.alert.percent);
    const double change = previous > 0 && price > 0 ? (price - previous) / previous * 100 : 0;
    const bool highHolds = high > 0 && price >= high - kNear;
    const bool lowHolds = low > 0 && price > 0 && price <= low + kNear;
    const bool percentHolds = percent > 0 && price > 0 && std::fabs(change) >= percent - kNear;
    auto make = [&](const std::string& content) {
        SimAlertNotice notice;
        notice.msgtime = SimMarketUniverse::beijingTimeText(time);
        notice.msgtitle = stock.name + "(" + stock.code + ")价格提醒";
        notice.msgcontent = content;
        notice.exdata = stock.code;
        store(watched.token, std::move(notice));
    };
    if (notify && highHolds && !watched.highHeld)
        make(priceNoticeContent(stock.name, stock.decimals, price, high, true));
    if (notify && lowHolds && !watched.lowHeld)
        make(priceNoticeContent(stock.name, stock.decimals, price, low, false));
    if (notify && percentHolds && !watched.percentHeld) {
        char text[512];
        std::snprintf(text, sizeof text, "%s涨跌幅%+.2f%%，已达到您设置的预警涨跌幅%s%%。", stock.name.c_str(), change, watched.alert.percent.c_str());
        make(text);
    }
    watched.highHeld = highHolds;
    watched.lowHeld = lowHolds;
    watched.percentHeld = percentHolds;
}

std::string SimPriceAlerts::priceNoticeContent(const std::string& name, int decimals, double price, double level, bool rising)
{
    char priceText[64], levelText[64];
    std::snprintf(priceText, sizeof priceText, "%.*f", decimals, price);
    std::snprintf(levelText, sizeof levelText, "%.*f", decimals, level);
    // Compared as the notice shows them, so it never says a price passed a level that reads the same.
    const char* how = std::string_view(priceText) == levelText ? "已达到" : rising ? "已高于" : "已低于";
    return name + "最新价" + priceText + "元，" + how + "您设置的预警价" + levelText + "元。";
}

Value SimPriceAlerts::state() const
{
    std::lock_guard lock(m_mutex);
    ValueDictionary book;
    book.set("alert", SimStateFields::write(m_alerts, watchedFields<SimFieldWriter>));
    book.set("notice", SimStateFields::write(m_notices, storedFields<SimFieldWriter>));
    return Value(std::move(book));
}

bool SimPriceAlerts::setState(const Value& state)
{
    std::vector<Watched> alerts;
    std::vector<Stored> notices;
    if (!state.isDictionary() || !SimStateFields::read(state["alert"], alerts, watchedFields<SimFieldReader>)
        || !SimStateFields::read(state["notice"], notices, storedFields<SimFieldReader>))
        return false;
    std::lock_guard lock(m_mutex);
    m_alerts = std::move(alerts);
    m_notices = std::move(notices);
    for (const auto& stored : m_notices)
        m_nextNotice = std::max(m_nextNotice, stored.notice.id + 1);
    return true;
}
