#pragma once
// The quote fields of the simulated quote server: for each field id the reply field name, its title
// (the column description) and how its cell is written. Prices, changes and ratios travel as fixed-point
// wire integers; volumes and amounts as wire integers whose decimals also pick the magnitude (万, 亿, 万亿).
#include "platform/foundation/Value.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimMarketUniverse.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a volume figure is written for; each reader expects its own unit.
enum class SimVolumeField {
    Labelled, // "cjsl", "wp" and "np" of quotes, lists, trend points and K-line bars, shown as 手 or 股
    Tick,     // "cjsl" of a tick, which the tick list turns into 手 itself
    Level,    // the five-level volumes, which the panes turn into 手 themselves
};

class SimQuoteFields {
public:
    struct Column {
        int id { 0 };
        std::string name;
        std::string title;
        int64_t type { 0 };
    };

    // The field of an id; unknown ids get a column of their own that holds no number.
    static Column column(int id);
    // The ids of a "field" parameter ("1|2|3|16|"): empty pieces are skipped; nothing when a piece is not
    // a number.
    static std::optional<std::vector<int>> parseList(std::string_view text);
    // The cell of the field for a quote; the five-level fields (50-59, 70-79) are the universe's book.
    static Value cell(int id, const SimMarketUniverse& universe, const SimQuote& quote);
    // The value a ranking sorts the field by: the number its cell carries.
    static double sortValue(int id, const SimInstrument& instrument, const SimQuote& quote);
    static bool sortsAsText(int id) { return id == 3 || id == 4; }

    // Adds the columns of the ids to a set, then one record per quote; with `precision`, a last column
    // "precision" holds the decimals of each price.
    static void write(RecordSetWriter& set, const std::vector<int>& ids, const SimMarketUniverse& universe,
        const std::vector<SimQuote>& quotes, bool precision = false);

    // Shares in one unit of a volume field of an instrument. Every volume the screens label counts 手
    // (100 shares), but a Hong Kong quote's, labelled 股; ticks and levels travel in shares everywhere.
    static double sharesPerUnit(SimVolumeField field, const SimInstrument& instrument);
    // A volume in shares as the field carries it.
    static double volumeIn(SimVolumeField field, const SimInstrument& instrument, double shares)
    {
        return shares / sharesPerUnit(field, instrument);
    }

    // Wire integers of a number with `decimals` decimals, and of a volume or amount.
    static int64_t fixedWire(double number, int decimals);
    static int64_t magnitudeWire(double amount);
    // The wire integer that carries no number.
    static constexpr int64_t kNoNumber = 999999999;
    // The cell of a book level's price in units of 10^-decimals: no number for an empty level (0), so every
    // reply shows an empty level alike.
    static Value levelPrice(int64_t units, int decimals);

private:
    // Every field but the book's, which needs the universe.
    static Value cell(int id, const SimInstrument& instrument, const SimQuote& quote);
};
