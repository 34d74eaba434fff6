#pragma once
// A thin SQLite wrapper. Values reach SQL only as bound parameters of prepared statements; exec() runs a
// fixed statement text that contains no outside value. A database stays open while any statement of it lives.
#include "platform/foundation/SqliteStatement.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class SqliteDatabase {
public:
    // Opens (creating when missing) the file; nullptr when it cannot be opened.
    static std::shared_ptr<SqliteDatabase> open(const std::string& path);

    // One statement; std::nullopt on a syntax error or when text follows the statement.
    std::optional<SqliteStatement> prepare(std::string_view sql);
    // Runs fixed statement text (one or more statements, no parameters); false on failure.
    bool exec(std::string_view sql);

    // Whether the file is a database whose pages all read back (SQLite's quick check); a file cut short
    // or overwritten is not.
    bool isIntact();

    std::string lastError() const;
    int64_t lastInsertRowId() const;
    int changes() const;
    // Closes now; statements still alive keep the connection until they go.
    void close() { m_handle.reset(); }
    bool isOpen() const { return m_handle != nullptr; }

private:
    explicit SqliteDatabase(std::shared_ptr<sqlite3> handle) : m_handle(std::move(handle)) { }
    std::shared_ptr<sqlite3> m_handle;
    std::string m_closedError { "database is closed" };
};
