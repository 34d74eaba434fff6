/*
 * Answers quote, search, ranking, watch-list, board and price-alert requests from a simulated
 * market universe. A setup call binds the handlers to the simulator's function numbers; a handler
 * checks its parameters, returns an error reply at the first bad one, then reads the universe and
 * fills a record set. Quotes are taken at the request's arrival time, so the rows of one reply
 * show the same moment. Instruments are passed around as indices into the universe's list, which
 * ties them to the universe they came from. Watch lists live in a map behind a mutex, while alerts
 * are kept by a separate store that is handed the universe and a time on each change.
 */
#include "sim/SimMarket.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimParameters.h"

#include "network/chineseStrCompare.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringUtilities.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimQuoteFields.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <tuple>
#include <variant>

namespace {


// What a list asks for when its request names no fields.
const std::vector<int> kDefaultFields = { 4, 16, 21, 20, 11, 13, 14, 15, 17, 18, 3, 1, 2 };
// Counted on the pieces after splitting, so a code that is repeated counts once for each time it
// appears.
constexpr size_t kMaximumCodes = 1000;

// The pieces are owned strings, so callers may pass a temporary parameter text and keep the
// result.
std::vector<std::string> split(std::string_view text, char separator)
{
    // The view covers the by-value separator, which lives just long enough for this call.
    return componentsSeparatedByString(text, std::string_view(&separator, 1));
}

std::optional<int64_t> wholeNumberOf(std::string_view text) { return SimParameters::wholeNumber(text); }

// A whole-number parameter; `fallback` when absent or empty, nothing when it is not a number in range.
std::optional<int64_t> numberParameter(const SimRequest& request, std::string_view name, int64_t fallback,
    int64_t lowest, int64_t highest)
{
    auto text = request.parameters.value(name);
    // The fallback is returned before the range check, so it may lie outside the range. boardList
    // uses this: it passes -1 with a lowest value of 0 and can then tell a missing category from a
    // real one.
    if (!text || text->empty())
        return fallback;
    auto value = wholeNumberOf(*text);
    // Both bounds are inclusive, and a number outside them is refused, not clamped.
    if (!value || *value < lowest || *value > highest)
        return std::nullopt;
    return value;
}

SimReply badParameter(std::string_view name)
{
    return SimReply::error("参数" + std::string(name) + "无效");
}

struct Page {
    int64_t offset { 0 };
    int64_t count { 0 };
};

// The rows a list asks for: "offset" (default 0) and "count" (default `count`, at most the maximum).
std::variant<Page, SimReply> requestedPage(const SimRequest& request, int64_t count)
{
    // The upper bound of 1048576 keeps offset plus count far from overflow when the callers add
    // them.
    auto offset = numberParameter(request, "offset", 0, 0, 1 << 20);
    if (!offset)
        return badParameter("offset");
    // The lowest count is 1, so an explicit 0 is refused, while an empty text takes the caller's
    // default.
    auto rows = numberParameter(request, "count", count, 1, SimMarket::kMaximumCount);
    if (!rows)
        return badParameter("count");
    return Page { *offset, *rows };
}

// The fields a quote request names, or the default list.
std::optional<std::vector<int>> requestedFields(const SimRequest& request)
{
    auto text = request.parameters.value("field");
    if (!text)
        return kDefaultFields;
    // Three outcomes: a list with ids is used as it stands, an empty list becomes the default, and
    // a failed parse is passed on as nothing, which callers turn into an error about "field".
    auto ids = SimQuoteFields::parseList(*text);
    if (ids && ids->empty())
        return kDefaultFields;
    return ids;
}

// The reply for commands that return no data: one record whose "isok" is 1. Uploading a watch list
// and keeping or deleting an alert share it.
RecordSetWriter acknowledgement()
{
    RecordSetWriter set;
    set.addColumn(ColumnType::Int32, "isok");
    set.addRecord({ Value(int64_t(1)) });
    return set;
}

}

// Builds a default universe at once, so handlers have one to read even if reset is not called.
SimMarket::SimMarket()
    : m_universe(std::make_unique<SimMarketUniverse>())
{
}

void SimMarket::install(BrokerSimulator& simulator)
{
    // The handlers capture this object by address, so it must stay alive and in place for as long
    // as the simulator may call them.
    simulator.addHandler(31000, 4, [this](const SimRequest& r) { return quotes(r); });
    simulator.addHandler(31000, 10, [this](const SimRequest& r) { return search(r); });
    simulator.addHandler(31000, 12, [this](const SimRequest& r) { return ranking(r); });
    simulator.addHandler(501, 24, [this](const SimRequest& r) { return uploadWatchList(r); });
    simulator.addHandler(501, 25, [this](const SimRequest& r) { return downloadWatchList(r); });
    simulator.addHandler(501, 26, [this](const SimRequest& r) { return boardList(r); });
    simulator.addHandler(501, 27, [this](const SimRequest& r) { return boardMembers(r); });
    // One handler serves three functions: 4 deletes an alert, while 3 and 6 both store one.
    simulator.addHandlers(800, { 3, 4, 6 }, [this](const SimRequest& r, int sub) { return sub == 4 ? deletePriceAlert(r) : keepPriceAlert(r); },
        m_afterAnswer);
}

void SimMarket::reset(uint64_t seed, bool frozen)
{
    // The old universe is destroyed here, so references to its instruments or boards, and indices
    // found in it, must not be kept across this call. Watch lists and alerts are not touched.
    m_universe = std::make_unique<SimMarketUniverse>(seed, frozen);
}

std::optional<size_t> SimMarket::findEntry(std::string_view entry) const
{
    if (entry.empty())
        return std::nullopt;
    // For "600000.1.2" the code is "600000" and the market is 1; the third part is not read. A
    // bare "600000" leaves the market unset, and the universe's lookup decides.
    auto parts = split(entry, '.');
    std::optional<int> market;
    if (parts.size() > 1) {
        auto number = wholeNumberOf(parts[1]);
        // The range check comes before the narrowing to int below, so the conversion cannot lose
        // digits.
        if (!number || *number < 0 || *number > 1000)
            return std::nullopt;
        market = int(*number);
    }
    return m_universe->find(parts[0], market);
}

SimReply SimMarket::quotes(const SimRequest& request) const
{
    auto fields = requestedFields(request);
    if (!fields)
        return badParameter("field");
    auto codes = split(request.parameters.valueOr("code"), '|');
    if (codes.size() > kMaximumCodes)
        return SimReply::error("代码数量过多");
    // Each entry is "code.market", "code.market.type" or a bare code; codes the server does not know
    // are left out, the others answered in the order asked.
    std::vector<SimQuote> found;
    // A code asked for twice is answered twice, and a request without codes gives no quotes
    // instead of an error.
    for (const auto& entry : codes) {
        if (auto instrument = findEntry(entry))
            found.push_back(m_universe->quote(*instrument, request.receivedAt));
    }
    RecordSetWriter set;
    SimQuoteFields::write(set, *fields, *m_universe, found);
    return SimReply({ set });
}

SimReply SimMarket::search(const SimRequest& request) const
{
    auto type = numberParameter(request, "type", 1, 1, 2);
    if (!type)
        return badParameter("type");
    auto paging = requestedPage(request, 20);
    if (auto* failed = std::get_if<SimReply>(&paging))
        return *failed;
    Page page = std::get<Page>(paging);
    // Typed lower-case letters match because the pattern is raised to capitals. The initials are
    // compared as stored, so they have to be in capitals already.
    std::string pattern = uppercaseString(request.parameters.valueOr("pattern"));
    // An empty pattern is a prefix of every code and would match the whole universe.
    if (pattern.empty())
        return SimReply::error("请输入代码");

    // Codes match from their start; with type 2 the pinyin initials of the name match as well.
    std::vector<size_t> matches;
    const auto& instruments = m_universe->instruments();
    for (size_t n = 0; n < instruments.size(); ++n) {
        const auto& i = instruments[n];
        if (uppercaseString(i.code).starts_with(pattern) || (*type == 2 && i.pycode.starts_with(pattern)))
            matches.push_back(n);
    }
    // Sorting comes before paging, so that consecutive offsets walk through one fixed order.
    std::stable_sort(matches.begin(), matches.end(), [&](size_t a, size_t b) {
        return std::tie(instruments[a].code, instruments[a].market) < std::tie(instruments[b].code, instruments[b].market);
    });

    RecordSetWriter set;
    // These ids give the code, name, market and class columns. Their order must match the values
    // added to the records below, with the initials as the fifth.
    for (int id : { 3, 4, 1, 2 }) {
        auto column = SimQuoteFields::column(id);
        set.addColumn(column.type, column.name, column.title);
    }
    set.addColumn(ColumnType::Text, "pycode", "拼音");
    // With offset 20 and count 20 this writes matches 20 to 39. An offset past the end leaves the
    // columns without records.
    for (size_t k = size_t(page.offset); k < matches.size() && k < size_t(page.offset + page.count); ++k) {
        const auto& i = instruments[matches[k]];
        set.addRecord({ Value(i.code), Value(i.name), Value(int64_t(i.market)), Value(int64_t(i.classid)), Value(i.pycode) });
    }
    return SimReply({ set });
}

SimReply SimMarket::ranking(const SimRequest& request) const
{
    auto fields = requestedFields(request);
    if (!fields)
        return badParameter("field");
    std::set<int> markets;
    for (const auto& piece : split(request.parameters.valueOr("market"), '|')) {
        // Empty pieces are skipped, so a missing or empty parameter leaves the set empty, which
        // the filter below reads as no market restriction.
        if (piece.empty())
            continue;
        auto number = wholeNumberOf(piece);
        if (!number)
            return badParameter("market");
        markets.insert(int(*number));
    }
    auto classFilter = numberParameter(request, "class", 0, 0, 1000);
    if (!classFilter)
        return badParameter("class");
    auto region = numberParameter(request, "region", 0, 0, 100);
    if (!region)
        return badParameter("region");
    auto paging = requestedPage(request, kMaximumCount);
    if (auto* failed = std::get_if<SimReply>(&paging))
        return *failed;
    Page rows = std::get<Page>(paging);
    auto direct = numberParameter(request, "direct", 1, 0, 1);
    if (!direct)
        return badParameter("direct");
    std::optional<int64_t> sortField;
    // Presence matters here, not just the value: a "type" that is sent but empty sorts by field
    // 21, while one that is not sent selects the four lists at the end.
    if (request.parameters.contains("type")) {
        sortField = numberParameter(request, "type", 21, 0, 1000);
        if (!sortField)
            return badParameter("type");
    }

    auto classMatches = [&](int classid) {
        // Class 0 lets everything through, and the A-share class also takes in the
        // small-and-medium and ChiNext classes. Other codes must match exactly.
        switch (*classFilter) {
        case 0: return true;
        case 1: return classid == SimClassId::Index;
        case SimClassId::AShare:
            return classid == SimClassId::AShare || classid == SimClassId::SmallMedium || classid == SimClassId::ChiNext;
        default: return classid == *classFilter;
        }
    };
    const auto& instruments = m_universe->instruments();
    std::vector<SimQuote> chosen;
    for (size_t n = 0; n < instruments.size(); ++n) {
        const auto& i = instruments[n];
        // Quotes are computed just for instruments that pass the filters. Positions in the chosen
        // list therefore differ from universe indices, and the quote's own instrument index leads
        // back.
        if ((markets.empty() || markets.count(i.market)) && classMatches(i.classid) && (!*region || i.region == *region))
            chosen.push_back(m_universe->quote(n, request.receivedAt));
    }

    // One ordered page: ties go by code, then market, so pages never overlap.
    auto page = [&](int field, bool highestFirst) {
        // The final tie-break. The sort used here is not stable, so without it rows with equal
        // keys could change places between two requests and appear on both pages or on neither.
        auto byCode = [&](size_t a, size_t b) {
            const auto& x = instruments[chosen[a].instrument];
            const auto& y = instruments[chosen[b].instrument];
            return std::tie(x.code, x.market) < std::tie(y.code, y.market);
        };
        // Positions are sorted in place of the quotes, so the keys stay aligned with the chosen
        // list and that list can be reused for the next ordering.
        std::vector<size_t> order(chosen.size());
        std::vector<double> keys(chosen.size());
        for (size_t k = 0; k < chosen.size(); ++k) {
            order[k] = k;
            // Computed once per row up front, because the comparison below runs many times for a
            // row.
            keys[k] = SimQuoteFields::sortValue(field, instruments[chosen[k].instrument], chosen[k]);
        }
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (SimQuoteFields::sortsAsText(field)) {
                const auto& x = instruments[chosen[a].instrument];
                const auto& y = instruments[chosen[b].instrument];
                // Field 3 compares codes; the other text fields compare names in Chinese collation
                // order.
                int sign = field == 3 ? x.code.compare(y.code) : chineseStrCompare::ChStrCompare(x.name, y.name);
                if (sign != 0)
                    return highestFirst ? sign > 0 : sign < 0;
            } else if (keys[a] != keys[b]) {
                // The direction applies to the key alone. Rows with equal keys still go by
                // ascending code in both directions.
                return highestFirst ? keys[a] > keys[b] : keys[a] < keys[b];
            }
            return byCode(a, b);
        });
        std::vector<SimQuote> shown;
        for (size_t k = size_t(rows.offset); k < order.size() && k < size_t(rows.offset + rows.count); ++k)
            shown.push_back(chosen[order[k]]);
        RecordSetWriter set;
        SimQuoteFields::write(set, *fields, *m_universe, shown, true);
        return set;
    };
    // The lists are moved into the reply: a braced list would copy every row of up to 500.
    std::vector<RecordSetWriter> lists;
    // "direct" takes effect in this branch alone; the four lists below have fixed directions,
    // though the same offset and count cut each of them.
    if (sortField) {
        lists.push_back(page(int(*sortField), *direct == 1));
        return SimReply(std::move(lists));
    }
    // Without a sort field the market pages get their four short lists at once: the rise, fall,
    // turnover-rate and amplitude lists.
    lists.reserve(4);
    lists.push_back(page(21, true));
    lists.push_back(page(21, false));
    lists.push_back(page(27, true));
    lists.push_back(page(22, true));
    return SimReply(std::move(lists));
}

SimReply SimMarket::uploadWatchList(const SimRequest& request)
{
    std::string user = request.parameters.valueOr("Usr_id");
    if (user.empty())
        return SimReply::error("缺少用户标识");
    std::string list = request.parameters.valueOr("Usr_optional");
    if (list.size() > kMaximumWatchListLength)
        return SimReply::error("自选股过多");
    // Taken after the checks, so refused uploads do not touch the lock. The new text replaces the
    // user's whole list, and an empty upload is stored as an empty list.
    std::lock_guard lock(m_mutex);
    m_watchLists[user] = list;
    return SimReply({ acknowledgement() });
}

SimReply SimMarket::downloadWatchList(const SimRequest& request) const
{
    std::string user = request.parameters.valueOr("Usr_id");
    if (user.empty())
        return SimReply::error("缺少用户标识");
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "Usr_optional");
    // A user without a stored list gets no record, while a stored empty list gives one record with
    // empty text, so the client can tell them apart.
    if (auto list = watchList(user))
        set.addRecord({ Value(*list) });
    return SimReply({ set });
}

std::optional<std::string> SimMarket::watchList(const std::string& user) const
{
    // The list is copied out under the lock, so the caller holds no reference into the map while
    // another thread changes it.
    std::lock_guard lock(m_mutex);
    auto found = m_watchLists.find(user);
    return found == m_watchLists.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void SimMarket::setWatchList(const std::string& user, std::optional<std::string> list)
{
    std::lock_guard lock(m_mutex);
    // Passing nothing removes the user's entry, which differs from storing an empty text.
    if (list)
        m_watchLists[user] = *list;
    else
        m_watchLists.erase(user);
}

SimReply SimMarket::boardList(const SimRequest& request) const
{
    auto category = numberParameter(request, "bklb", -1, 0, 1 << 20);
    // Catches both a malformed category and the -1 that stands for a missing one, so this
    // parameter is required.
    if (!category || *category < 0)
        return badParameter("bklb");
    // Pairs of board id and name, one pair a record.
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "bkid", "板块代码").addColumn(ColumnType::UnicodeText, "bkname", "板块名称");
    for (const auto& board : m_universe->boards()) {
        if (board.category == *category)
            set.addRecord({ Value(board.id), Value(board.name) });
    }
    return SimReply({ set });
}

SimReply SimMarket::boardMembers(const SimRequest& request) const
{
    // Here "bklb" carries a board id as text, whereas boardList reads a numeric category under the
    // same name.
    std::string id = request.parameters.valueOr("bklb");
    if (id.empty())
        return badParameter("bklb");
    RecordSetWriter set;
    set.addColumn(ColumnType::Text, "bkid").addColumn(ColumnType::Text, "code", "代码").addColumn(ColumnType::Int32, "exchid", "市场").addColumn(ColumnType::UnicodeText, "name", "名称");
    // An unknown board gives the columns without records, not an error.
    if (const SimBoard* board = m_universe->board(id)) {
        for (size_t member : board->members) {
            const auto& i = m_universe->instruments()[member];
            set.addRecord({ Value(board->id), Value(i.code), Value(int64_t(i.market)), Value(i.name) });
        }
    }
    return SimReply({ set });
}

std::vector<SimPriceAlert> SimMarket::priceAlerts(const std::string& token) const
{
    return m_priceAlerts.alerts(token);
}

void SimMarket::setPriceAlerts(const std::string& token, std::vector<SimPriceAlert> alerts)
{
    // No request supplies a time here, so the current clock time is used.
    m_priceAlerts.setAlerts(token, std::move(alerts), *m_universe, Clock::current().now());
}

RecordSetWriter SimMarket::priceAlertSet(const std::string& token) const
{
    RecordSetWriter set;
    // The column names say nothing about their content, so the order is the contract: market id,
    // code, high, low, percent.
    for (const char* name : { "field1", "field2", "field3", "field4", "field5" })
        set.addColumn(ColumnType::Text, name);
    for (const auto& alert : priceAlerts(token))
        set.addRecord({ Value(alert.markid), Value(alert.code), Value(alert.high), Value(alert.low), Value(alert.percent) });
    return set;
}

namespace {

// The alert command: push token, market id, code, rise-to, fall-to, percent twice, two constants.
struct AlertCommand {
    std::string token;
    SimPriceAlert alert;
};

std::variant<AlertCommand, SimReply> readAlertCommand(const SimRequest& request, const SimMarketUniverse& universe)
{
    auto fields = split(request.parameters.valueOr("cmdstr"), ',');
    if (fields.size() != 9)
        return SimReply::error("预警指令格式错误");
    // The first six of the nine fields are used; the last three count towards the length check and
    // are then dropped.
    AlertCommand command { fields[0], { fields[1], fields[2], fields[3], fields[4], fields[5] } };
    if (command.token.empty())
        return SimReply::error("推送账号为空");
    // The market id is parsed just to check that the instrument exists; the alert keeps it as the
    // text that was sent. Deleting goes through the same check.
    auto market = wholeNumberOf(command.alert.markid);
    if (!market || *market < 0 || *market > 1000 || !universe.find(command.alert.code, int(*market)))
        return SimReply::error("股票代码不存在");
    return command;
}

}

SimReply SimMarket::keepPriceAlert(const SimRequest& request)
{
    auto read = readAlertCommand(request, *m_universe);
    if (auto* failed = std::get_if<SimReply>(&read))
        return *failed;
    auto& command = std::get<AlertCommand>(read);
    // The store answers with a refusal text or with nothing, and nothing means that the alert was
    // accepted.
    if (auto refused = m_priceAlerts.keep(command.token, command.alert, *m_universe, request.receivedAt))
        return SimReply::error(*refused);
    return SimReply({ acknowledgement() });
}

SimReply SimMarket::deletePriceAlert(const SimRequest& request)
{
    auto read = readAlertCommand(request, *m_universe);
    if (auto* failed = std::get_if<SimReply>(&read))
        return *failed;
    auto& command = std::get<AlertCommand>(read);
    // The alert is identified by token, market id and code. The high, low and percent of the
    // command play no part in a removal.
    m_priceAlerts.remove(command.token, command.alert.markid, command.alert.code, *m_universe, request.receivedAt);
    return SimReply({ acknowledgement() });
}
