#pragma once
// A prepared SQLite statement: bind parameters (numbered from 1), step through rows, read columns
// (numbered from 0). Move-only; finalised when it goes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    enum class Step { Row, Done, Error };

    SqliteStatement(std::shared_ptr<sqlite3> database, sqlite3_stmt* statement);
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool bindInt(int index, int value);
    bool bindInt64(int index, int64_t value);
    bool bindDouble(int index, double value);
    bool bindText(int index, std::string_view text);
    bool bindNull(int index);

    Step step();
    // Back to before the first row, keeping the bindings.
    bool reset();

    int columnCount() const;
    std::string columnName(int column) const;
    bool columnIsNull(int column) const;
    int columnInt(int column) const;
    int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    // Empty for NULL.
    std::string columnText(int column) const;

private:
    std::shared_ptr<sqlite3> m_database;
    sqlite3_stmt* m_statement { nullptr };
};
