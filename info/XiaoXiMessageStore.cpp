#include "info/XiaoXiMessageStore.h"

#include "network/KAVUserDefoult.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/SqliteDatabase.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

void logLine(const char* line) { std::fprintf(stderr, "%s\n", line); }

// The connection and what the file was when it was opened: another file at the path (replaced by an
// atomic write, removed, another home folder) or a change of the read-only state needs a new one.
struct KeptConnection {
    std::shared_ptr<SqliteDatabase> database;
    std::string path;
    dev_t device { 0 };
    ino_t inode { 0 };
    bool readOnly { false };
};

KeptConnection& kept()
{
    static KeptConnection connection;
    return connection;
}

bool fileIdentity(const std::string& path, dev_t& device, ino_t& inode)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

// Whether the system messages start over with the store: a file emptied on disk reads as a database
// without tables, and a table the cache clean-up emptied keeps its row counter at 0 (a clean-up whose
// settings were never saved left it behind the highest id of before).
bool startsOver(SqliteDatabase& database)
{
    auto table = database.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'system_message'");
    if (!table || table->step() != SqliteStatement::Step::Row || table->columnInt64(0) == 0)
        return true;
    auto emptied = database.prepare("SELECT count(*) FROM sqlite_sequence WHERE name = 'system_message' AND seq = 0"
                                    " AND NOT EXISTS (SELECT 1 FROM system_message)");
    return emptied && emptied->step() == SqliteStatement::Step::Row && emptied->columnInt64(0) > 0;
}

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
    KeptConnection& connection = kept();
    std::string file = path();
    bool readOnly = NSFileManager::isReadOnlyForTesting(file);
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = fileIdentity(file, device, inode);
    if (connection.database && exists && connection.path == file && connection.device == device && connection.inode == inode
        && connection.readOnly == readOnly)
        return connection.database;
    closeDB();
    auto database = SqliteDatabase::open(file);
    if (!database) {
        logLine("数据库打开失败");
        return nullptr;
    }
    // Opening creates a missing file: its identity is known only now.
    if (fileIdentity(file, device, inode))
        connection = { database, file, device, inode, readOnly };
    return database;
}

void XiaoXiMessageStore::closeDB()
{
    if (kept().database)
        kept().database->close();
    kept() = {};
}

bool XiaoXiMessageStore::execSql(const std::string& sql, const ValueArray& parameters)
{
    auto database = openDB();
    bool done = database && KAVUserDefoult::execSql(*database, sql, parameters);
    // Messages marked read or received that were not kept come back at the next start: the user hears of it.
    if (!done)
        showWriteFailureOnce("数据库", path());
    return done;
}

void XiaoXiMessageStore::checkDB()
{
    // A store cut short or overwritten starts empty, as on a first start; nothing else is touched.
    bool startsEmpty = !NSFileManager::defaultManager().fileExistsAtPath(path());
    if (!startsEmpty) {
        auto database = openDB();
        if (database && !database->isIntact()) {
            closeDB();
            showDamagedFileOnce("数据库", path());
            NSFileManager::defaultManager().removeItemAtPath(path());
            startsEmpty = true;
        } else if (database && startsOver(*database)) {
            startsEmpty = true;
        }
    }
    // The highest system-message id kept points into the store: with a new store the messages start over
    // from the first, or only newer ones would ever be asked for. Saved before the store is made, so a
    // stop in between cannot leave an empty store behind a high id.
    auto& settings = KAVUserDefoult::standerDefoult();
    if (startsEmpty && settings.getIntForKey("Msg_System_ID") > 0) {
        settings.setInt(0, "Msg_System_ID");
        settings.saveToFile();
    }
    for (Table table : { Table::System, Table::Custom })
        execSql(std::string("CREATE TABLE IF NOT EXISTS ") + tableName(table)
            + " (NO INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER , msgid TEXT, msgtype TEXT, msgtime TEXT, msgtitle TEXT,"
              " contenttype TEXT, msgcontent TEXT, isread TEXT)");
}

bool XiaoXiMessageStore::insertMessage(Table table, int64_t id, const ValueDictionary& record)
{
    return insertMessages(table, { Message { id, record } });
}

bool XiaoXiMessageStore::insertMessages(Table table, const std::vector<Message>& messages)
{
    if (messages.empty())
        return true;
    auto database = openDB();
    bool done = database && database->exec("BEGIN IMMEDIATE");
    if (done) {
        auto statement = database->prepare(std::string("INSERT INTO ") + tableName(table)
            + "(id, msgid, msgtype, msgtime, msgtitle, contenttype, msgcontent, isread) VALUES (?, ?, ?, ?, ?, ?, ?, '1')");
        done = statement.has_value();
        for (size_t m = 0; done && m < messages.size(); ++m) {
            done = statement->reset() && statement->bindInt64(1, messages[m].first);
            // The reply's texts go in as they are, quotes and all: they are bound, never spliced.
            for (int i = 0; done && i < 6; ++i)
                done = statement->bindText(2 + i, messages[m].second.get(kTextColumns[i]).toString());
            done = done && statement->step() == SqliteStatement::Step::Done;
        }
        statement.reset();
        done = done && database->exec("COMMIT");
        // A failed batch leaves nothing behind, and the kept connection outside any transaction.
        if (!done)
            database->exec("ROLLBACK");
    }
    if (!done) {
        logLine("数据库操作数据失败!");
        showWriteFailureOnce("数据库", path());
    }
    return done;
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

int64_t XiaoXiMessageStore::highestId(Table table)
{
    auto database = openDB();
    if (!database)
        return 0;
    auto statement = database->prepare(std::string("SELECT MAX(id) FROM ") + tableName(table));
    if (!statement || statement->step() != SqliteStatement::Step::Row) {
        logLine("数据库操作数据失败!");
        return 0;
    }
    return std::max<int64_t>(statement->columnInt64(0), 0);
}

bool XiaoXiMessageStore::markRead(Table table, int64_t id)
{
    return execSql(std::string("UPDATE ") + tableName(table) + " SET isread=0 WHERE id=?", { Value(id) });
}
