#include "info/XiaoXiMessageStore.h"

#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/SqliteDatabase.h"

#include <cstdio>

namespace {

void logLine(const char* line) { std::fprintf(stderr, "%s\n", line); }

} // namespace

const char* const XiaoXiMessageStore::kTextColumns[7] = { "msgid", "msgtype", "msgtime", "msgtitle", "contenttype", "msgcontent", "isread" };

const char* XiaoXiMessageStore::tableName(Table table)
{
    return table == Table::System ? "system_message" : "custom_message";
}

std::string XiaoXiMessageStore::path()
{
    return stringByAppendingPathComponent(KAVUserDefoult::getCachePath(), kFileName);
}

std::shared_ptr<SqliteDatabase> XiaoXiMessageStore::openDB()
{
    auto database = SqliteDatabase::open(path());
    if (!database)
        logLine("数据库打开失败");
    return database;
}

bool XiaoXiMessageStore::execSql(const std::string& sql, const ValueArray& parameters)
{
    auto database = openDB();
    bool done = database && KAVUserDefoult::execSql(*database, sql, parameters);
    if (database)
        database->close();
    // Messages marked read or received that were not kept come back at the next start: the user hears of it.
    if (!done)
        showWriteFailureOnce("数据库", path());
    return done;
}

void XiaoXiMessageStore::checkDB()
{
    // A store cut short or overwritten starts empty, as on a first start; nothing else is touched.
    if (NSFileManager::defaultManager().fileExistsAtPath(path())) {
        auto database = openDB();
        if (database && !database->isIntact()) {
            database->close();
            showDamagedFileOnce("数据库", path());
            NSFileManager::defaultManager().removeItemAtPath(path());
        }
    }
    for (Table table : { Table::System, Table::Custom })
        execSql(std::string("CREATE TABLE IF NOT EXISTS ") + tableName(table)
            + " (NO INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER , msgid TEXT, msgtype TEXT, msgtime TEXT, msgtitle TEXT,"
              " contenttype TEXT, msgcontent TEXT, isread TEXT)");
}

bool XiaoXiMessageStore::insertMessage(Table table, int64_t id, const ValueDictionary& record)
{
    ValueArray values { Value(id) };
    // The reply's texts go in as they are, quotes and all: they are bound, never spliced.
    for (int i = 0; i < 6; ++i)
        values.push_back(Value(record.get(kTextColumns[i]).toString()));
    return execSql(std::string("INSERT INTO ") + tableName(table)
            + "(id, msgid, msgtype, msgtime, msgtitle, contenttype, msgcontent, isread) VALUES (?, ?, ?, ?, ?, ?, ?, '1')",
        values);
}

ValueArray XiaoXiMessageStore::queryTable(Table table)
{
    ValueArray rows;
    auto database = openDB();
    if (!database)
        return rows;
    auto statement = database->prepare(std::string("SELECT * FROM ") + tableName(table) + " order by id desc limit 0, ?");
    if (!statement || !statement->bindInt64(1, kListLimit)) {
        logLine("数据库操作数据失败!");
        return rows;
    }
    SqliteStatement::Step step;
    while ((step = statement->step()) == SqliteStatement::Step::Row) {
        ValueDictionary row;
        row.set("id", Value(statement->columnInt64(1)));
        for (int i = 0; i < 7; ++i)
            row.set(kTextColumns[i], Value(statement->columnText(2 + i)));
        rows.push_back(Value(std::move(row)));
    }
    if (step == SqliteStatement::Step::Error)
        logLine("数据库操作数据失败!");
    return rows;
}

bool XiaoXiMessageStore::markRead(Table table, int64_t id)
{
    return execSql(std::string("UPDATE ") + tableName(table) + " SET isread=0 WHERE id=?", { Value(id) });
}
