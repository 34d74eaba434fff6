/*
 * Opens a connection and hands out statements that share its ownership. Each prepared statement
 * holds its own reference to the handle, so the connection closes when the last holder lets go,
 * whether that is the database or a statement. After close() the calls here answer with failure,
 * zero or a fixed error text and do not reach SQLite.
 */
#include "platform/foundation/SqliteDatabase.h"

#include "platform/foundation/NSFileManager.h"

#include <sqlite3.h>

std::shared_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path)
{
    sqlite3* raw = nullptr;
    // On a read-only disk a store that exists can still be read, and every write to it fails.
    int flags = NSFileManager::isReadOnlyForTesting(path) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Wrapped before `rc` is looked at, because SQLite may return a handle even when opening
    // fails, and that handle must be closed too.
    std::shared_ptr<sqlite3> handle(raw, [](sqlite3* db) { sqlite3_close_v2(db); });
    if (rc != SQLITE_OK)
        return nullptr;
    return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(std::move(handle)));
}

std::optional<SqliteStatement> SqliteDatabase::prepare(std::string_view sql)
{
    if (!m_handle)
        return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_handle.get(), sql.data(), static_cast<int>(sql.size()), &statement, &tail);
    // Takes ownership at once, so each early return below finalises the statement. Text holding
    // only blanks or a comment gives SQLITE_OK but no statement.
    SqliteStatement owned(m_handle, statement);
    if (rc != SQLITE_OK || !statement)
        return std::nullopt;
    // A second statement after the first is refused rather than silently dropped.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p)
        if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';')
            return std::nullopt;
    return owned;
}

bool SqliteDatabase::exec(std::string_view sql)
{
    if (!m_handle)
        return false;
    // The copy supplies the terminating zero that sqlite3_exec needs.
    return sqlite3_exec(m_handle.get(), std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDatabase::isIntact()
{
    auto check = prepare("PRAGMA quick_check");
    // A sound file gives the single row "ok"; otherwise the rows describe problems, or the step
    // itself fails.
    return check && check->step() == SqliteStatement::Step::Row && check->columnText(0) == "ok";
}

std::string SqliteDatabase::lastError() const
{
    return m_handle ? sqlite3_errmsg(m_handle.get()) : m_closedError;
}

int64_t SqliteDatabase::lastInsertRowId() const { return m_handle ? sqlite3_last_insert_rowid(m_handle.get()) : 0; }
int SqliteDatabase::changes() const { return m_handle ? sqlite3_changes(m_handle.get()) : 0; }
