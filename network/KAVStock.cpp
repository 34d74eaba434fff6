/*
 * Holds one stock as three texts and two ids, and turns it into the forms it is stored in: a
 * dictionary, a coder archive and a dotted text entry. The texts are optional and both writers
 * skip a missing one, so absence survives a round trip, while the accessors show it as an empty
 * string. The history list is read from its file on first use and then shared in memory; history()
 * writes a list out.
 */
#include "network/KAVStock.h"

#include "network/DocumentsPath.h"
#include "network/KAVCoder.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/StringFormat.h"

namespace {
constexpr const char* kHistoryFile = "KAVStocksDB.plist";

std::optional<std::string> optionalText(const Value& value)
{
    return value.isText() ? std::optional<std::string>(*value.text()) : std::nullopt;
}

const std::string& textOrEmpty(const std::optional<std::string>& text)
{
    // Static because the accessors return references, which must outlive the call.
    static const std::string empty;
    return text ? *text : empty;
}

std::optional<KAVStock::StockList>& historyHolder()
{
    static std::optional<KAVStock::StockList> history;
    return history;
}
}

KAVStock::KAVStock(std::string code, std::string name, int64_t marketID, int64_t typeID)
    : m_code(std::move(code))
    , m_name(std::move(name))
    , m_marketID(marketID)
    , m_typeID(typeID)
{
}

KAVStock::KAVStock(const ValueDictionary& dictionary)
    : m_code(optionalText(dictionary["code"]))
    , m_name(optionalText(dictionary["name"]))
    , m_pycode(optionalText(dictionary["pycode"]))
    , m_marketID(dictionary["marketid"].toInt())
    , m_typeID(dictionary["typeid"].toInt())
{
}

ValueDictionary KAVStock::toDictionary() const
{
    ValueDictionary dictionary;
    dictionary.set("typeid", m_typeID);
    dictionary.set("marketid", m_marketID);
    if (m_pycode)
        dictionary.set("pycode", *m_pycode);
    if (m_name)
        dictionary.set("name", *m_name);
    if (m_code)
        dictionary.set("code", *m_code);
    return dictionary;
}

bool KAVStock::isSameAsStock(const KAVStock& other) const
{
    // A stock without a code matches nothing, itself included; names are not compared.
    return m_code && other.m_code && *m_code == *other.m_code && m_marketID == other.m_marketID
        && m_typeID == other.m_typeID;
}

std::string KAVStock::watchListEntry() const
{
    // Code "600000" with market 1 and type 2 gives "600000.1.2"; a missing code gives ".1.2".
    return stringWithFormat("%@.%zd.%zd", code(), m_marketID, m_typeID);
}

const std::string& KAVStock::code() const { return textOrEmpty(m_code); }
const std::string& KAVStock::name() const { return textOrEmpty(m_name); }
const std::string& KAVStock::pycode() const { return textOrEmpty(m_pycode); }

void KAVStock::encodeWithCoder(NSCoder& coder) const
{
    // Ids must fit 32 bits to survive the archive; toDictionary() keeps all 64.
    coder.encodeInteger(static_cast<int32_t>(m_typeID), "typeid");
    coder.encodeInteger(static_cast<int32_t>(m_marketID), "marketid");
    if (m_pycode)
        coder.encodeObject(Value(*m_pycode), "pycode");
    if (m_name)
        coder.encodeObject(Value(*m_name), "name");
    if (m_code)
        coder.encodeObject(Value(*m_code), "code");
}

// Overwrites all five fields and accepts every entry: a text key that yields no text leaves that
// field unset.
bool KAVStock::initWithCoder(const NSCoder& coder)
{
    m_typeID = static_cast<int32_t>(coder.decodeIntegerForKey("typeid"));
    m_marketID = static_cast<int32_t>(coder.decodeIntegerForKey("marketid"));
    m_pycode = optionalText(coder.decodeObjectForKey("pycode"));
    m_name = optionalText(coder.decodeObjectForKey("name"));
    m_code = optionalText(coder.decodeObjectForKey("code"));
    return true;
}

KAVStock::StockList& KAVStock::historyStocks()
{
    auto& history = historyHolder();
    if (!history) {
        // Set before the read, so a missing or damaged file leaves an empty list and is not tried
        // again on the next call.
        history.emplace();
        // The file is written whenever the app saves its state, so a new run picks up where the last ended.
        auto path = historyPath();
        if (auto data = NSFileManager::defaultManager().contentsAtPath(path)) {
            if (auto stocks = KAVCoder::decodeDataArray<KAVStock>(*data))
                *history = std::move(*stocks);
            else
                showDamagedFileOnce("历史记录文件", path);
        }
    }
    return *history;
}

std::string KAVStock::historyPath()
{
    return stringByAppendingPathComponent(applicationDataFolder(), kHistoryFile);
}

bool KAVStock::history(const StockList& stocks, const std::string& fileName)
{
    // Encoded first, so a failure here returns false with the old file untouched.
    auto data = KAVCoder::encodeObject(stocks);
    if (!data)
        return false;
    auto path = stringByAppendingPathComponent(applicationDataFolder(), safePathComponent(fileName));
    return NSFileManager::defaultManager().createFileAtPath(path, *data);
}

void KAVStock::resetForTesting()
{
    // The next historyStocks() reads the file again; references to the old list dangle from here
    // on.
    historyHolder().reset();
}
