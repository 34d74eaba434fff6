/*
 * Owns one prepared statement together with a share of the connection it was made on, so the
 * connection cannot go first. The usual order is bind, step until Done, read columns while step()
 * gives Row, then reset before binding again. Texts are copied on the way in and out, so neither
 * side depends on the other's buffers.
 */
#include "platform/foundation/SqliteStatement.h"

#include <sqlite3.h>
#include <utility>

SqliteStatement::SqliteStatement(std::shared_ptr<sqlite3> database, sqlite3_stmt* statement)
    : m_database(std::move(database))
    , m_statement(statement)
{
}

// The source is left with a null statement, which sqlite3_finalize accepts as a no-op in its
// destructor.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_database(std::move(other.m_database))
    , m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Without this check a self-move would finalise the statement it is meant to keep.
    if (this != &other) {
        // The old statement goes before the old connection share is released below.
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_database = std::move(other.m_database);
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);  // before the connection it belongs to may close
}

// SQLite refuses a bind on a statement that has been stepped and not reset, and an index outside
// its parameters; both give false.
bool SqliteStatement::bindInt(int index, int value) { return sqlite3_bind_int(m_statement, index, value) == SQLITE_OK; }
bool SqliteStatement::bindInt64(int index, int64_t value) { return sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK; }
bool SqliteStatement::bindDouble(int index, double value) { return sqlite3_bind_double(m_statement, index, value) == SQLITE_OK; }
bool SqliteStatement::bindNull(int index) { return sqlite3_bind_null(m_statement, index) == SQLITE_OK; }

bool SqliteStatement::bindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, since the view may be gone by the time of
    // step().
    return sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!m_statement)
        return Step::Error;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default: return Step::Error;
    }
}

// sqlite3_reset repeats the error of the last step, so false can mean that the earlier step
// failed.
bool SqliteStatement::reset() { return m_statement && sqlite3_reset(m_statement) == SQLITE_OK; }

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_statement); }

std::string SqliteStatement::columnName(int column) const
{
    const char* name = sqlite3_column_name(m_statement, column);
    return name ? name : "";
}

bool SqliteStatement::columnIsNull(int column) const
{
    // Ask this before reading the column as another type: SQLite leaves the type undefined after a
    // conversion.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// SQLite converts on reading, so NULL comes back as 0 from the numeric readers.
int SqliteStatement::columnInt(int column) const { return sqlite3_column_int(m_statement, column); }
int64_t SqliteStatement::columnInt64(int column) const { return sqlite3_column_int64(m_statement, column); }
double SqliteStatement::columnDouble(int column) const { return sqlite3_column_double(m_statement, column); }

std::string SqliteStatement::columnText(int column) const
{
    // Text first, then size: the first call may convert the value to UTF-8, and the byte count
    // must be that of the converted text.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    int size = sqlite3_column_bytes(m_statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}
