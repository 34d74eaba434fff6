#pragma once
// The books of a simulator (trade, credit, pledge, Hong Kong connect, fund desk, ...) kept in an SQLite file, so that a restart loses no order,
// deal, holding, transfer or vote: opened at start (the books are put back from it, or written into a new
// file), and written again after every answer that changed them, in one transaction. A file that cannot
// be read, is damaged or holds something else is refused with a message naming it, never replaced.
// Thread-safe: save() may be called from any handler thread.
#include "platform/foundation/SqliteDatabase.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

class SimStateFile {
public:
    // A book the file keeps, under its name in the file. A book the file does not hold yet (a file written
    // before the book was kept) stays as the simulator has it. Books are put back in the order given, so a
    // later one may add what an older file kept in it to an earlier one (the connect's own cash to the
    // trade book's purse).
    struct Book {
        std::string name;
        std::function<Value()> state;
        std::function<bool(const Value&)> setState;
    };
    // Any book with state() and setState(const Value&).
    template<typename B> static Book book(std::string name, B& kept)
    {
        return { std::move(name), [&kept] { return kept.state(); }, [&kept](const Value& v) { return kept.setState(v); } };
    }

    // The file's books put into the simulator's (or the simulator's written into a new file); the
    // refusal's message when it cannot be.
    static std::variant<std::unique_ptr<SimStateFile>, std::string> open(const std::string& path, std::vector<Book> books);

    // Writes the books when they differ from what the file holds; false when the write failed.
    bool save();

    SimStateFile(std::shared_ptr<SqliteDatabase> database, std::vector<Book> books) : m_database(std::move(database)), m_books(std::move(books)) { }

private:
    Value snapshot();
    bool write(const Value& books);

    std::shared_ptr<SqliteDatabase> m_database;
    std::vector<Book> m_books;
    std::mutex m_mutex;
    Value m_written;
};
