#pragma once
// Writes record sets in the reply format that KAVTCRS and RMQTTCRS decode: typed columns laid out one
// after another in each row, the names block (info text, column names, descriptions) and the string pool.
// Used by the server simulator to answer requests and by tests to build replies.
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <string>
#include <vector>

// The column type codes the writers use most (see addColumn for the rest).
namespace ColumnType {
inline constexpr int64_t Int32 = 4;
inline constexpr int64_t Int64 = 5;
inline constexpr int64_t Text = 9;          // single-byte text: codes, links, names of pictures
inline constexpr int64_t UnicodeText = 101; // UTF-16 text in the string pool: anything a person reads
inline constexpr int64_t Fixed = 102;       // fixed-point number carried as its wire integer
}

class RecordSetWriter {
public:
    // How a text of the names block is written: single-byte (mark "0") or UTF-16LE (mark 0x01).
    enum class TextMark : uint8_t { SingleByte = '0', UTF16 = 0x01 };

    explicit RecordSetWriter(std::string info = {}, TextMark infoMark = TextMark::SingleByte);

    // Adds a column; its cell width follows from the type code. Returns *this for chaining.
    RecordSetWriter& addColumn(int64_t type, std::string name, std::string desc = {}, TextMark descMark = TextMark::UTF16);
    // Adds a record, one cell per column: integers for types 1-5, 102 and 103 (fixed-point columns take
    // the wire integer), numbers for 6 and 7, texts for 9 and 101, data for 14. A missing or mismatched
    // cell is written as zero bytes (an empty text for pool columns).
    RecordSetWriter& addRecord(ValueArray cells);
    // Adds a column after the records were written: record i gets cells[i] (missing cells as above).
    RecordSetWriter& appendColumn(int64_t type, std::string name, std::string desc, const ValueArray& cells);

    // The set's bytes.
    Bytes bytes() const;
    // A reply body: the sets back to back.
    static Bytes body(const std::vector<RecordSetWriter>& sets);

    // UTF-8 to the single-byte text of the format (ISO 8859-1); characters beyond it become "?".
    static Bytes singleByteText(const std::string& utf8);
    static void appendSingleByteText(Bytes& out, const std::string& utf8);

private:
    struct Column {
        int64_t type { 0 };
        std::string name;
        std::string desc;
        TextMark descMark { TextMark::UTF16 };
    };

    Bytes namesBlock() const;

    std::string m_info;
    TextMark m_infoMark { TextMark::SingleByte };
    std::vector<Column> m_columns;
    std::vector<ValueArray> m_records;
};
