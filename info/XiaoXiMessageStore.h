#pragma once
// The message centre's local store "msginfo.sqlite" in the documents folder: two tables of one layout,
// system_message (system messages) and custom_message (personal messages). Every statement opens the
// file, runs and closes it again. Values reach SQL only as bound parameters; table names come from the
// fixed pair. Failures are logged ("数据库打开失败", "数据库操作数据失败!"); a write that failed is told
// by the once-per-run write-failure notice, a damaged store found by checkDB is started anew. Main
// thread only.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>

class SqliteDatabase;

class XiaoXiMessageStore {
public:
    enum class Table { System, Custom };
    static constexpr const char* kFileName = "msginfo.sqlite";
    // The newest rows a list shows.
    static constexpr int64_t kListLimit = 100;

    static const char* tableName(Table table);
    static std::string path();

    // The store file, opened (and created when missing); nullptr, logged, when it cannot be opened.
    static std::shared_ptr<SqliteDatabase> openDB();
    // Makes sure both tables exist.
    static void checkDB();
    // One statement with its parameters bound in order; false, logged, on failure.
    static bool execSql(const std::string& sql, const ValueArray& parameters = {});
    // Inserts a reply record (id as an integer, the other fields as texts) as unread.
    static bool insertMessage(Table table, int64_t id, const ValueDictionary& record);
    // The 100 rows with the highest id, highest first, as message dictionaries (id an integer, the other
    // fields texts, isread "1" unread or "0" read); empty when the store cannot be read.
    static ValueArray queryTable(Table table);
    // Marks every row of the id read.
    static bool markRead(Table table, int64_t id);

    // The text fields of a stored message, in column order after id.
    static const char* const kTextColumns[7];
};
