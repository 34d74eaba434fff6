#pragma once
// The trade and credit books and the fund desk of a simulator kept in an SQLite file, so that a restart
// loses no order, deal, holding, transfer, vote, TA account or signature: opened at start (the books are put back from it, or written into a new
// file), and written again after every answer that changed them, in one transaction. A file that cannot
// be read, is damaged or holds something else is refused with a message naming it, never replaced.
// Thread-safe: save() may be called from any handler thread.
#include "platform/foundation/SqliteDatabase.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <mutex>
#include <string>
#include <variant>

class SimCreditBook;
class SimFundDesk;
class SimTradeBook;

class SimStateFile {
public:
    // The file's books put into the simulator's (or the simulator's written into a new file); the
    // refusal's message when it cannot be.
    // A file written before the desk was kept holds no desk: the desk stays as it is.
    static std::variant<std::unique_ptr<SimStateFile>, std::string> open(const std::string& path, SimTradeBook& trade, SimCreditBook& credit,
        SimFundDesk& fund);

    // Writes the books when they differ from what the file holds; false when the write failed.
    bool save();

    SimStateFile(std::shared_ptr<SqliteDatabase> database, SimTradeBook& trade, SimCreditBook& credit, SimFundDesk& fund)
        : m_database(std::move(database)), m_trade(trade), m_credit(credit), m_fund(fund) { }

private:
    Value snapshot();
    bool write(const Value& books);

    std::shared_ptr<SqliteDatabase> m_database;
    SimTradeBook& m_trade;
    SimCreditBook& m_credit;
    SimFundDesk& m_fund;
    std::mutex m_mutex;
    Value m_written;
};
