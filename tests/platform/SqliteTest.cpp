/*
 * Runs the database wrapper on files in a temporary home: bound values, errors, a read-only folder
 * and damaged files. A statement goes through prepare, bind, step and reset, and step tells a row
 * from the end of the results. Failures come back as empty or false results, with the reason of a
 * failed exec in lastError, so the tests assert a database or statement before they use it.
 */
#include "platform/foundation/Bytes.h"
#include "platform/foundation/SqliteDatabase.h"
#include "TempHome.h"

#include <gtest/gtest.h>

TEST(SqliteDatabase, BoundValuesStayData)
{
    TempHome home;
    auto db = SqliteDatabase::open(AppHome::caches() + "/msginfo.sqlite");
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("create table if not exists system_message (id integer primary key autoincrement, "
                         "msgid integer, title text, readed integer)"));

    // Pasted into the SQL this text would end the string and drop the table; bound as a value it
    // is stored and found again as written.
    const char* hostile = "x'); drop table system_message; --";
    auto insert = db->prepare("insert into system_message (msgid, title, readed) values (?, ?, ?)");
    ASSERT_TRUE(insert);
    // 5000000000 needs more than 32 bits, so a value cut on its way in or out would show.
    for (int64_t msgid : { int64_t(1), int64_t(5000000000) }) {
        ASSERT_TRUE(insert->bindInt64(1, msgid));
        ASSERT_TRUE(insert->bindText(2, msgid == 1 ? hostile : "通知 \"quoted\""));
        ASSERT_TRUE(insert->bindNull(3));
        ASSERT_EQ(insert->step(), SqliteStatement::Step::Done);
        // Needed before the statement can be bound and stepped for the next row.
        ASSERT_TRUE(insert->reset());
    }
    EXPECT_EQ(db->lastInsertRowId(), 2);

    // The first row matches by title alone, as its msgid 1 is not above 100; the second matches by
    // msgid 5000000000.
    auto select = db->prepare("select msgid, title, readed from system_message where title = ? or msgid > ? order by id");
    ASSERT_TRUE(select);
    // Parameters count from 1, result columns from 0.
    select->bindText(1, hostile);
    select->bindInt(2, 100);
    ASSERT_EQ(select->step(), SqliteStatement::Step::Row);
    EXPECT_EQ(select->columnInt(0), 1);
    EXPECT_EQ(select->columnText(1), hostile);
    EXPECT_TRUE(select->columnIsNull(2));
    EXPECT_EQ(select->columnText(2), "");
    ASSERT_EQ(select->step(), SqliteStatement::Step::Row);
    EXPECT_EQ(select->columnInt64(0), 5000000000);
    EXPECT_EQ(select->columnText(1), "通知 \"quoted\"");
    EXPECT_EQ(select->columnName(1), "title");
    EXPECT_EQ(select->step(), SqliteStatement::Step::Done);

    EXPECT_TRUE(db->exec("delete from system_message"));
    // SQLite keeps the autoincrement counter in this table, and deleting the rows leaves it, so
    // exactly one row changes here.
    EXPECT_TRUE(db->exec("update sqlite_sequence SET seq = 0 where name ='system_message'"));
    EXPECT_EQ(db->changes(), 1);
}

TEST(SqliteDatabase, ErrorsAreValues)
{
    TempHome home;
    EXPECT_FALSE(SqliteDatabase::open(home.path() + "/missing/dir/db.sqlite"));
    auto db = SqliteDatabase::open(home.path() + "/db.sqlite");
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->prepare("selec nothing"));
    EXPECT_FALSE(db->prepare("select 1; select 2"));  // one statement only
    EXPECT_TRUE(db->prepare("select 1;"));
    EXPECT_FALSE(db->exec("delete from custom_message"));
    EXPECT_NE(db->lastError().find("no such table"), std::string::npos);

    auto statement = db->prepare("select ?");
    ASSERT_TRUE(statement);
    EXPECT_FALSE(statement->bindInt(2, 1));  // no such parameter
    // Closing stops new statements, while the one prepared earlier still runs.
    db->close();
    EXPECT_FALSE(db->prepare("select 1"));
    statement->bindInt(1, 42);  // the statement keeps its connection
    ASSERT_EQ(statement->step(), SqliteStatement::Step::Row);
    EXPECT_EQ(statement->columnInt(0), 42);
}

TEST(SqliteDatabase, AReadOnlyFolderKeepsTheStoreReadableAndFailsEveryWrite)
{
    TempHome home;
    const std::string path = home.path() + "/db.sqlite";
    {
        // Closed at the end of this block, before the folder turns read-only.
        auto db = SqliteDatabase::open(path);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("create table t (v text)"));
        ASSERT_TRUE(db->exec("insert into t values ('kept')"));
        EXPECT_TRUE(db->isIntact());
    }
    NSFileManager::setReadOnlyFolderForTesting(home.path());
    auto db = SqliteDatabase::open(path);
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->exec("insert into t values ('lost')"));
    auto select = db->prepare("select count(*) from t");
    ASSERT_TRUE(select);
    ASSERT_EQ(select->step(), SqliteStatement::Step::Row);
    EXPECT_EQ(select->columnInt(0), 1);
    // A store that is not there cannot be made.
    EXPECT_FALSE(SqliteDatabase::open(home.path() + "/new.sqlite"));
    // The setting is not tied to this test's objects, so it is cleared for the tests that follow.
    NSFileManager::setReadOnlyFolderForTesting("");
}

TEST(SqliteDatabase, AFileCutShortIsNotIntact)
{
    TempHome home;
    const std::string path = home.path() + "/db.sqlite";
    {
        auto db = SqliteDatabase::open(path);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("create table t (v text)"));
        // 200 texts of 56 characters make 11200 bytes, enough to pass the 8192 checked below.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(db->exec("insert into t values ('a row long enough to fill more than one page of the file')"));
    }
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    ASSERT_TRUE(bytes && bytes->size() > 8192);
    struct Case {
        const char* what;
        Bytes contents;
    };
    // SQLite's file header is 100 bytes long, so the cut at 50 leaves half of it.
    const Case cases[] = {
        { "cut mid-page", Bytes(bytes->begin(), bytes->begin() + 5000) },
        { "cut to its header", Bytes(bytes->begin(), bytes->begin() + 50) },
        { "not a database", bytesFromString("not a database at all, just text") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, c.contents));
        auto db = SqliteDatabase::open(path);
        // Opening still succeeds; the damage shows only once isIntact looks.
        ASSERT_TRUE(db);
        EXPECT_FALSE(db->isIntact());
    }
}
