#pragma once
// A stock's identity as screens pass it along: code, name, pinyin initials, market id, type id and a price
// carried by the screen that built it. Also the process-wide viewed-stock history and its file
// "KAVStocksDB.plist" in the data folder. Main thread only.
#include "platform/foundation/NSCoder.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KAVStock : public NSCoding {
public:
    using StockList = std::vector<std::shared_ptr<KAVStock>>;

    // The type id of an open-end fund: a fund sold at its net value, not an exchange listing.
    static constexpr int64_t kOpenEndFundType = 100;

    KAVStock() = default;
    KAVStock(std::string code, std::string name, int64_t marketID, int64_t typeID);
    // "code", "name", "pycode" (texts) and "typeid", "marketid" (integers); missing keys give 0 or nothing.
    explicit KAVStock(const ValueDictionary& dictionary);
    static std::shared_ptr<KAVStock> initWithDictionary(const ValueDictionary& dictionary)
    {
        return std::make_shared<KAVStock>(dictionary);
    }

    // "typeid" and "marketid" as numbers, and the texts that are present.
    ValueDictionary toDictionary() const;
    // Same code, market id and type id; a stock without code is the same as none.
    bool isSameAsStock(const KAVStock& other) const;
    // The watch-list entry "code.market.type", e.g. "399001.1.2".
    std::string watchListEntry() const;

    // An absent text reads as "".
    const std::string& code() const;
    const std::string& name() const;
    const std::string& pycode() const;
    bool hasCode() const { return m_code.has_value(); }
    bool hasName() const { return m_name.has_value(); }
    bool hasPycode() const { return m_pycode.has_value(); }
    void setCode(std::optional<std::string> code) { m_code = std::move(code); }
    void setName(std::optional<std::string> name) { m_name = std::move(name); }
    void setPycode(std::optional<std::string> pycode) { m_pycode = std::move(pycode); }
    int64_t marketID() const { return m_marketID; }
    void setMarketID(int64_t marketID) { m_marketID = marketID; }
    int64_t typeID() const { return m_typeID; }
    void setTypeID(int64_t typeID) { m_typeID = typeID; }
    bool isOpenEndFund() const { return m_typeID == kOpenEndFundType; }
    float price() const { return m_price; }
    void setPrice(float price) { m_price = price; }

    // "typeid" and "marketid" as 32-bit integers; "pycode", "name" and "code" when present. No price.
    std::string classForCoder() const override { return "KAVStock"; }
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(const NSCoder& coder) override;

    // The viewed-stock history: the same list for the whole process, read back from its file on first use.
    static StockList& historyStocks();
    // Documents/<bundle identifier>/KAVStocksDB.plist, where the history is kept.
    static std::string historyPath();
    // Archives the list and writes it atomically to the file of that name in the data folder.
    static bool history(const StockList& stocks, const std::string& fileName);
    // Forgets the history, so the next use reads the file again as a new process would.
    static void resetForTesting();

private:
    std::optional<std::string> m_code;
    std::optional<std::string> m_name;
    std::optional<std::string> m_pycode;
    int64_t m_marketID { 0 };
    int64_t m_typeID { 0 };
    float m_price { 0 };
};
