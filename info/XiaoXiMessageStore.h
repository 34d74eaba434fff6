#pragma once
// The message centre's local store "msginfo.sqlite" in the documents folder: two tables of one layout,
// system_message (system messages) and custom_message (personal messages). One connection is kept
// while the file stays the same (it is opened again when the file was replaced, removed or the home
// folder changed), and a reply's records go in as one transaction. Values reach SQL only as bound parameters; table names come from the
// fixed pair. Failures are logged ("数据库打开失败", "数据库操作数据失败!"); a write that failed is told
// by the once-per-run write-failure notice, a damaged store found by checkDB is started anew, and a new
// store starts the system messages over ("Msg_System_ID" 0). Main thread only.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class SqliteDatabase;

class XiaoXiMessageStore {
public:
    enum class Table { System, Custom };
    static constexpr const char* kFileName = "msginfo.sqlite";
    // The newest rows a list shows.
    static constexpr int64_t kListLimit = 100;

    static const char* tableName(Table table);
    static std::string path();

    // A message of a reply: its id and its record.
    using Message = std::pair<int64_t, ValueDictionary>;

    // The store file's kept connection, opened (and created when missing) when there is none for the
    // file as it is now; nullptr, logged, when it cannot be opened.
    static std::shared_ptr<SqliteDatabase> openDB();
    // Lets go of the kept connection (before the file is removed, and between tests).
    static void closeDB();
    // Makes sure both tables exist; a store missing or damaged starts empty, its system messages over.
    static void checkDB();
    // One statement with its parameters bound in order; false, logged, on failure.
    static bool execSql(const std::string& sql, const ValueArray& parameters = {});
    // Inserts a reply record (id as an integer, the other fields as texts) as unread.
    static bool insertMessage(Table table, int64_t id, const ValueDictionary& record);
    // Inserts the messages as unread in one transaction: all of them, or none when any fails.
    static bool insertMessages(Table table, const std::vector<Message>& messages);
    // The 100 rows with the highest id, highest first, as message dictionaries (id an integer, the other
    // fields texts, isread "1" unread or "0" read); empty when the store cannot be read.
    static ValueArray queryTable(Table table);
    // The highest message id the table holds; 0 when it holds none or cannot be read.
    static int64_t highestId(Table table);
    // Marks every row of the id read.
    static bool markRead(Table table, int64_t id);

    // The text fields of a stored message, in column order after id.
    static const char* const kTextColumns[7];
};
