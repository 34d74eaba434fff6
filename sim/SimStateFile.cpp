#include "sim/SimStateFile.h"

#include "platform/foundation/NSJSONSerialization.h"

#include <set>
#include <sys/stat.h>
#include <cstdio>

namespace {

constexpr const char* kTable = "talvex_sim_books";

std::string refusal(const std::string& path, const char* why) { return "the state file " + path + " " + why + "; it is left as it is"; }

}

std::variant<std::unique_ptr<SimStateFile>, std::string> SimStateFile::open(const std::string& path, std::vector<Book> kept)
{
    struct stat info {};
    const bool existed = ::stat(path.c_str(), &info) == 0;
    if (existed && !S_ISREG(info.st_mode))
        return refusal(path, "is not a file");
    if (existed) {
        // Opening would create nothing here, but a file we may not read or write must not pass as empty.
        if (FILE* probe = std::fopen(path.c_str(), "r+b"))
            std::fclose(probe);
        else
            return refusal(path, "cannot be read and written");
    }
    auto database = SqliteDatabase::open(path);
    if (!database)
        return refusal(path, "cannot be opened");
    if (!database->isIntact())
        return refusal(path, "is damaged or is no SQLite database");
    // Which tables it holds: none (a new file), ours, or something else.
    auto tables = database->prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables)
        return refusal(path, "is damaged or is no SQLite database");
    bool ours = false, others = false;
    while (tables->step() == SqliteStatement::Step::Row)
        (tables->columnText(0) == kTable ? ours : others) = true;
    if (others && !ours)
        return refusal(path, "holds another program's data");
    auto file = std::make_unique<SimStateFile>(database, std::move(kept));
    if (!ours) {
        if (!database->exec("CREATE TABLE talvex_sim_books (book TEXT NOT NULL, kind TEXT NOT NULL, position INTEGER NOT NULL, "
                            "fields TEXT NOT NULL, PRIMARY KEY (book, kind, position))"))
            return refusal(path, "cannot be written");
        if (!file->save())
            return refusal(path, "cannot be written");
        return file;
    }
    // Read the books back: book -> kind -> rows in order.
    auto rows = database->prepare("SELECT book, kind, fields FROM talvex_sim_books ORDER BY book, kind, position");
    if (!rows)
        return refusal(path, "is damaged or is no SQLite database");
    ValueDictionary books;
    for (auto step = rows->step(); step != SqliteStatement::Step::Done; step = rows->step()) {
        if (step == SqliteStatement::Step::Error)
            return refusal(path, "is damaged or is no SQLite database");
        auto fields = NSJSONSerialization::JSONObjectWithData(rows->columnText(2));
        if (!fields || !fields->isArray())
            return refusal(path, "holds a record that does not read");
        Value& book = books[rows->columnText(0)];
        if (!book.isDictionary())
            book = Value::dictionary();
        Value& kind = (*book.dictionaryValue())[rows->columnText(1)];
        if (!kind.isArray())
            kind = Value::array();
        kind.arrayValue()->push_back(std::move(*fields));
    }
    // A book the file does not hold (written before the book was kept) stays as the simulator has it.
    std::set<std::string> held;
    for (auto& [bookName, kinds] : books)
        held.insert(bookName);
    // Lists with no records are kept as no rows: give every kind the books know an empty list first.
    Value snapshot = file->snapshot();
    for (auto& [bookName, kinds] : *snapshot.dictionaryValue()) {
        Value& book = books[bookName];
        if (!book.isDictionary())
            book = Value::dictionary();
        for (auto& [kindName, rows] : *kinds.dictionaryValue()) {
            Value& kind = (*book.dictionaryValue())[kindName];
            if (!kind.isArray())
                kind = Value::array();
        }
    }
    const Value loaded(std::move(books));
    for (const Book& book : file->m_books)
        if (held.count(book.name) && !book.setState(loaded[book.name]))
            return refusal(path, "holds books that do not read");
    // What the file holds, not what the books made of it: a book that read an older layout (and dated or
    // seeded what that layout lacked) is written in its own at the first save, so a restart reads it as
    // it stands instead of converting it again on another day.
    file->m_written = loaded;
    return file;
}

Value SimStateFile::snapshot()
{
    ValueDictionary books;
    for (const Book& book : m_books)
        books.set(book.name, book.state());
    return Value(std::move(books));
}

bool SimStateFile::save()
{
    std::lock_guard lock(m_mutex);
    Value books = snapshot();
    if (books == m_written)
        return true;
    if (!write(books))
        return false;
    m_written = std::move(books);
    return true;
}

bool SimStateFile::write(const Value& books)
{
    // The whole books in one transaction: a crash leaves the file as after the change before.
    if (!m_database->exec("BEGIN IMMEDIATE"))
        return false;
    auto clear = m_database->prepare("DELETE FROM talvex_sim_books");
    auto insert = m_database->prepare("INSERT INTO talvex_sim_books (book, kind, position, fields) VALUES (?1, ?2, ?3, ?4)");
    bool ok = clear && insert && clear->step() == SqliteStatement::Step::Done;
    for (auto& [bookName, kinds] : *books.dictionaryValue()) {
        for (auto& [kindName, rows] : *kinds.dictionaryValue()) {
            for (size_t i = 0; ok && i < rows.size(); ++i) {
                auto text = NSJSONSerialization::stringWithJSONObject(rows[i]);
                ok = text && insert->reset() && insert->bindText(1, bookName) && insert->bindText(2, kindName)
                    && insert->bindInt64(3, static_cast<int64_t>(i)) && insert->bindText(4, *text)
                    && insert->step() == SqliteStatement::Step::Done;
            }
        }
    }
    if (!ok) {
        m_database->exec("ROLLBACK");
        return false;
    }
    return m_database->exec("COMMIT");
}
