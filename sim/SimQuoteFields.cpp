/*
 * Turns simulated instruments and quotes into the columns and cells of a quote reply. write asks
 * column for a heading per field id, then builds one row per quote in the same id order, so cells
 * stay under their headings. Book ids go through simBookCell and the others through cell, which
 * takes many of its figures from sortValue, so a ranking and the shown number agree. Prices are
 * held as integer ticks, scaled down and packed by fixedWire; large totals go through
 * magnitudeWire. No state is kept between calls.
 */
#include "sim/SimQuoteFields.h"
#include "sim/RecordSetWriter.h"

#include "network/FixedPointNumber.h"
#include "network/QuoteFieldTable.h"
#include "platform/foundation/StringUtilities.h"

#include <charconv>
#include <cmath>

namespace {


// Fields the client's title table leaves out but the quote replies carry.
const QuoteField kServerFields[] = {
    { 1, "exchid", "市场" },
    { 2, "classid", "类别" },
    { 27, "hsl", "换手率" },
    { 33, "lastupd", "更新时间" },
    { 6, "precision", "精度" },
    { 24, "zt", "涨停" },
    { 25, "dt", "跌停" },
    { 50, "sj1", "卖一价" }, { 51, "sl1", "卖一量" }, { 52, "sj2", "卖二价" }, { 53, "sl2", "卖二量" }, { 54, "sj3", "卖三价" },
    { 55, "sl3", "卖三量" }, { 56, "sj4", "卖四价" }, { 57, "sl4", "卖四量" }, { 58, "sj5", "卖五价" }, { 59, "sl5", "卖五量" },
    { 70, "bj1", "买一价" }, { 71, "bl1", "买一量" }, { 72, "bj2", "买二价" }, { 73, "bl2", "买二量" }, { 74, "bj3", "买三价" },
    { 75, "bl3", "买三量" }, { 76, "bj4", "买四价" }, { 77, "bl4", "买四量" }, { 78, "bj5", "买五价" }, { 79, "bl5", "买五量" },
};

// Ticks count units of 10^-decimals: 1234 ticks with 2 decimals give 1234 / 100 = 12.34.
double scaled(int64_t ticks, int decimals)
{
    double divisor = 1;
    for (int n = 0; n < decimals; ++n)
        divisor *= 10;
    return double(ticks) / divisor;
}

// Ids 60-69 belong to neither half. simBookCell derives an array index from the id, so callers
// must test it here first: id 60 would give level 5, past the five levels 0-4.
bool isBookField(int id) { return (id >= 50 && id <= 59) || (id >= 70 && id <= 79); }

// A level of the five-level book: its price, or its volume in shares. The book is the universe's, so a
// list, the detail and the order forms show the same levels, each on its market's price steps; a level
// past a daily limit is empty.
Value simBookCell(int id, const SimInstrument& instrument, const SimBook& book)
{
    // The NEEQ quote server sends the bid levels in 50-59 and the ask levels in 70-79; the others the reverse.
    const bool ask = instrument.market == SimMarketId::NEEQ ? id >= 70 : id < 70;
    // Even offsets are prices and odd ones volumes, so id 53 gives offset 3: the volume of level
    // 1, the second level.
    const int offset = id < 70 ? id - 50 : id - 70;
    const auto level = size_t(offset / 2);
    const int64_t price = ask ? book.ask[level] : book.bid[level];
    // An empty level leaves here for its volume id too, because levelPrice turns a price of 0 or
    // less into kNoNumber. Price and volume of such a level thus both show no number.
    if (price <= 0 || offset % 2 == 0)
        return SimQuoteFields::levelPrice(price, instrument.decimals);
    const auto shares = double(ask ? book.askVolume[level] : book.bidVolume[level]);
    return Value(int64_t(SimQuoteFields::fixedWire(SimQuoteFields::volumeIn(SimVolumeField::Level, instrument, shares), 0)));
}

}

double SimQuoteFields::sharesPerUnit(SimVolumeField field, const SimInstrument& instrument)
{
    // 12300 shares become 123 in a labelled field outside Hong Kong and stay 12300 in the other
    // cases.
    if (field != SimVolumeField::Labelled || instrument.market == SimMarketId::HongKong)
        return 1;
    return 100;
}

int64_t SimQuoteFields::fixedWire(double number, int decimals)
{
    double factor = std::pow(10.0, decimals);
    // The product can land just beside a whole number in binary floating point. Rounding restores
    // it, where a plain cast would lose one unit whenever it fell short. A number wireInteger
    // gives no value for is sent as kNoNumber.
    auto wire = FixedPointNumber::wireInteger(std::llround(number * factor), decimals);
    return wire.value_or(kNoNumber);
}

Value SimQuoteFields::levelPrice(int64_t units, int decimals)
{
    return Value(int64_t(units > 0 ? fixedWire(scaled(units, decimals), decimals) : kNoNumber));
}

int64_t SimQuoteFields::magnitudeWire(double amount)
{
    // The decimals of a volume or amount name its magnitude: none, 万 with one decimal, 亿 with two,
    // 万亿 with three.
    double magnitude = std::fabs(amount);
    // The branch is picked by absolute size, but the signed amount is packed, so negative totals
    // keep their sign and get the same magnitude as positive ones.
    if (magnitude < 1e4)
        return fixedWire(amount, 0);
    // Each divisor is the magnitude divided by 10 per decimal kept: 123456 / 1e3 rounds to 123,
    // which with one decimal reads 12.3 万. Likewise 250000000 / 1e6 is 250, or 2.50 亿.
    if (magnitude < 1e8)
        return FixedPointNumber::wireInteger(std::llround(amount / 1e3), 1).value_or(kNoNumber);
    if (magnitude < 1e12)
        return FixedPointNumber::wireInteger(std::llround(amount / 1e6), 2).value_or(kNoNumber);
    return FixedPointNumber::wireInteger(std::llround(amount / 1e9), 3).value_or(kNoNumber);
}

SimQuoteFields::Column SimQuoteFields::column(int id)
{
    // The server table is searched second and overrides the client's, so an id found in both takes
    // its key and title from kServerFields.
    const QuoteField* field = quoteFieldWithId(id);
    for (const auto& extra : kServerFields) {
        if (extra.id == id)
            field = &extra;
    }
    if (!field)
        return { id, "field" + std::to_string(id), "", ColumnType::Fixed };
    // The type must suit what cell returns for the same id: plain integers for 1, 2 and 6, text
    // for 3, 4 and 33, packed numbers for the rest. A change in one place needs the other changed
    // too.
    int64_t type = id == 1 || id == 2 || id == 6 ? ColumnType::Int32 : id == 3 || id == 33 ? ColumnType::Text : id == 4 ? ColumnType::UnicodeText : ColumnType::Fixed;
    return { id, field->key, field->title, type };
}

std::optional<std::vector<int>> SimQuoteFields::parseList(std::string_view text)
{
    std::vector<int> ids;
    for (const auto& piece : componentsSeparatedByString(text, "|")) {
        if (piece.empty())
            continue;
        int id = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // from_chars stops at the first character that is not part of a number, so the end check
        // is what refuses "12a". "-5" parses completely and is refused by the sign check. One bad
        // piece discards the whole list.
        if (error != std::errc() || end != piece.data() + piece.size() || id < 0)
            return std::nullopt;
        ids.push_back(id);
    }
    return ids;
}

double SimQuoteFields::sortValue(int id, const SimInstrument& instrument, const SimQuote& q)
{
    double previous = double(q.previousClose);
    auto labelled = [&](double shares) { return volumeIn(SimVolumeField::Labelled, instrument, shares); };
    switch (id) {
    case 11: return previous;
    case 13: return double(q.open);
    case 14: return double(q.high);
    case 15: return double(q.low);
    case 16: return double(q.latest);
    case 17: return labelled(q.volume);
    case 18: return q.amount;
    case 20: return double(q.latest - q.previousClose);
    // A change percentage supplied with the quote wins over the computed one. Otherwise latest
    // 1050 against previous 1000 gives 50 / 1000 * 100 = 5. Rounding to two decimals makes quotes
    // whose cells look equal also rank as equal.
    case 21: return std::round(q.changePercent.value_or(double(q.latest - q.previousClose) / previous * 100) * 100) / 100;
    case 22: return std::round(double(q.high - q.low) / previous * 10000) / 100;
    case 27: return std::round(q.turnoverRate * 100) / 100;
    case 29: return std::round(q.orderRatio * 100) / 100;
    case 30: return std::round(q.volumeRatio * 100) / 100;
    case 31: return std::round(double(q.latest - q.fiveMinutesAgo) / previous * 10000) / 100;
    // Amount per share is already a price in currency, not ticks, which is why cell packs field 32
    // without calling scaled. The test avoids dividing by zero before the first trade.
    case 32: return q.volume > 0 ? q.amount / q.volume : 0;
    case 35: return labelled(q.innerVolume);
    case 36: return labelled(q.volume - q.innerVolume);
    default: return 0;
    }
}

Value SimQuoteFields::cell(int id, const SimMarketUniverse& universe, const SimQuote& q)
{
    // q.instrument is an index into this universe's list, so the quote must belong to the same
    // universe.
    const SimInstrument& instrument = universe.instruments()[q.instrument];
    return isBookField(id) ? simBookCell(id, instrument, universe.book(q)) : cell(id, instrument, q);
}

Value SimQuoteFields::cell(int id, const SimInstrument& instrument, const SimQuote& q)
{
    int decimals = instrument.decimals;
    switch (id) {
    case 1: return Value(int64_t(instrument.market));
    case 2: return Value(int64_t(instrument.classid));
    case 6: return Value(int64_t(instrument.decimals));
    case 24: return Value(int64_t(fixedWire(scaled(q.limitUp, decimals), decimals)));
    case 25: return Value(int64_t(fixedWire(scaled(q.limitDown, decimals), decimals)));
    case 3: return Value(instrument.code);
    case 4: return Value(instrument.name);
    case 33: return Value(SimMarketUniverse::lastUpdateText(q));
    case 11: case 13: case 14: case 15: case 16: case 20:
        // For these ids sortValue returns whole ticks as a double, so the cast back loses nothing
        // before scaling.
        return Value(int64_t(fixedWire(scaled(int64_t(sortValue(id, instrument, q)), decimals), decimals)));
    case 32: return Value(int64_t(fixedWire(sortValue(id, instrument, q), decimals)));
    case 17: case 18: case 35: case 36:
        return Value(int64_t(magnitudeWire(sortValue(id, instrument, q))));
    case 21: case 22: case 27: case 29: case 30: case 31:
        return Value(int64_t(fixedWire(sortValue(id, instrument, q), 2)));
    default:
        return Value(int64_t(kNoNumber));
    }
}

void SimQuoteFields::write(RecordSetWriter& set, const std::vector<int>& ids, const SimMarketUniverse& universe,
    const std::vector<SimQuote>& quotes, bool precision)
{
    for (int id : ids) {
        Column c = column(id);
        set.addColumn(c.type, c.name, c.title);
    }
    // The precision column is added last, and each row appends its cell last as well; the two must
    // stay in step.
    if (precision)
        set.addColumn(ColumnType::Int32, "precision");
    for (const auto& q : quotes) {
        const SimInstrument& instrument = universe.instruments()[q.instrument];
        // The book is drawn once a row, and only for a list that shows it.
        std::optional<SimBook> book;
        ValueArray cells;
        cells.reserve(ids.size() + (precision ? 1 : 0));
        for (int id : ids) {
            if (!isBookField(id)) {
                cells.push_back(cell(id, instrument, q));
                continue;
            }
            if (!book)
                book = universe.book(q);
            cells.push_back(simBookCell(id, instrument, *book));
        }
        if (precision)
            cells.push_back(Value(int64_t(instrument.decimals)));
        set.addRecord(std::move(cells));
    }
}
