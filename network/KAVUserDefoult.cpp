#include "network/KAVUserDefoult.h"

#include "network/DocumentsPath.h"
#include "network/KAVCoder.h"
#include "network/ServerAddress.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSOperationQueue.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PathUtilities.h"
#include "platform/foundation/SqliteDatabase.h"
#include "platform/net/HTTPClient.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {
std::mutex gClassLock;
std::unique_ptr<KAVUserDefoult>& defaultsStore()
{
    static std::unique_ptr<KAVUserDefoult> store;
    return store;
}
std::atomic<double> gProbeTimeout { 5.0 };

constexpr const char* kServerNameKey = "the server you are using";
constexpr const char* kAllServerKey = "all server";
constexpr const char* kLegacyMark = "KAVConfig.plist";
constexpr const char* kFundFilters[] = { "mold", "statusjijin", "leveljijin" };
constexpr const char* kAnyFund = "不限";
constexpr const char* kMessageTables[] = { "system_message", "custom_message" };

void logLine(const char* line)
{
    std::fprintf(stderr, "%s\n", line);
}

// The six servers in the order the settings screen lists them. The hosts are all loopback, so nothing
// leaves the machine unless the configuration says otherwise; the broker's default is 127.0.0.1.
const std::pair<const char*, const char*> kServers[] = {
    { "Ostrel电信服务器", "127.0.0.2" },
    { "Ostrel移动服务器一", "127.0.0.3" },
    { "Ostrel移动服务器二", "127.0.0.4" },
    { "Ostrel联通服务器", "127.0.0.5" },
    { KAVUserDefoult::kDefaultServerName, "127.0.0.1" },
    { "电信服务器深圳二", "127.0.0.6" },
};

// The resource is read-only, so it is read once per resource folder (the version goes with every request).
std::optional<ValueDictionary> cachedResourceConfig()
{
    static std::mutex lock;
    static std::optional<std::pair<std::string, std::optional<ValueDictionary>>> cached;
    auto path = NSBundle::mainBundle().pathForResource(KAVUserDefoult::kConfigFile, "");
    if (!path)
        return std::nullopt;
    std::lock_guard guard(lock);
    if (!cached || cached->first != *path)
        cached.emplace(*path, NSPropertyListSerialization::dictionaryWithContentsOfFile(*path));
    return cached->second;
}

// A key of the Documents copy of the configuration, else of the resource.
Value configValue(std::string_view key)
{
    if (auto copy = NSPropertyListSerialization::dictionaryWithContentsOfFile(KAVUserDefoult::getPath()); copy && copy->contains(key))
        return copy->get(key);
    if (auto resource = cachedResourceConfig())
        return resource->get(key);
    return {};
}
}

KAVUserDefoult::KAVUserDefoult() = default;

KAVUserDefoult& KAVUserDefoult::standerDefoult()
{
    std::lock_guard lock(gClassLock);
    auto& store = defaultsStore();
    if (!store) {
        store.reset(new KAVUserDefoult());
        store->load();
    }
    return *store;
}

void KAVUserDefoult::resetForTesting()
{
    std::lock_guard lock(gClassLock);
    defaultsStore().reset();
}

void KAVUserDefoult::writePendingSave(WriteFailure onFailure)
{
    std::optional<std::string> failedPath;
    {
        std::lock_guard lock(gClassLock);
        auto& store = defaultsStore();
        if (store && store->hasPendingSave() && !store->writeArchive())
            failedPath = store->archivePath();
    }
    // Told once the class lock is let go, so nothing the alert sets off can wait on the store.
    if (failedPath && onFailure == WriteFailure::Tell)
        showWriteFailureOnce("设置文件", *failedPath);
}

void KAVUserDefoult::setProbeTimeoutForTesting(double seconds)
{
    gProbeTimeout = seconds;
}

void KAVUserDefoult::load()
{
    // Fixed here, so a save still pending when the store is forgotten goes where the store came from.
    m_archivePath = stringByAppendingPathComponent(applicationDataFolder(), kArchiveFile);
    m_ServerAddress = builtInServerTable();
    auto data = NSFileManager::defaultManager().contentsAtPath(archivePath());
    auto settings = data ? KAVCoder::decodeData(*data) : std::nullopt;
    if (settings && settings->isDictionary()) {
        _dictionary = *settings->dictionaryValue();
        checkServer();
    } else {
        // An archive cut short or overwritten starts over as on a first start, and only the archive does.
        if (data)
            showDamagedFileOnce("设置文件", archivePath());
        defoultSetting();
    }
    checkfunds();
}

// Settings

void KAVUserDefoult::setString(std::optional<std::string> value, std::string_view key)
{
    setValue(value ? Value(std::move(*value)) : Value(), key);
}

void KAVUserDefoult::setValue(Value value, std::string_view key)
{
    std::lock_guard lock(m_lock);
    // The dictionary holds no nil: storing nothing means forgetting the key.
    if (value.isNull())
        _dictionary.remove(key);
    else
        _dictionary.set(key, std::move(value));
}

int64_t KAVUserDefoult::getIntForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    return _dictionary.intForKey(key);
}

double KAVUserDefoult::getFloatForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    return _dictionary.floatForKey(key);
}

bool KAVUserDefoult::getBoolForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    return _dictionary.boolForKey(key);
}

std::optional<std::string> KAVUserDefoult::getStringForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    auto text = _dictionary.stringForKey(key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

Value KAVUserDefoult::getValueForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    return _dictionary.get(key);
}

std::optional<ValueArray> KAVUserDefoult::getArrayForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    auto array = _dictionary.arrayForKey(key);
    return array ? std::optional<ValueArray>(*array) : std::nullopt;
}

std::optional<ValueDictionary> KAVUserDefoult::getDictionaryForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    auto dictionary = _dictionary.dictionaryForKey(key);
    return dictionary ? std::optional<ValueDictionary>(*dictionary) : std::nullopt;
}

void KAVUserDefoult::removeValueForKey(std::string_view key)
{
    std::lock_guard lock(m_lock);
    _dictionary.remove(key);
}

ValueDictionary KAVUserDefoult::allSettings() const
{
    std::lock_guard lock(m_lock);
    return _dictionary;
}

std::string KAVUserDefoult::archivePath() const
{
    return m_archivePath;
}

bool KAVUserDefoult::saveToFile()
{
    if (writeArchive())
        return true;
    // Every later change of this run would be lost at the next start: the user hears of it.
    showWriteFailureOnce("设置文件", archivePath());
    return false;
}

void KAVUserDefoult::setNeedsSave()
{
    {
        std::lock_guard lock(m_lock);
        m_savePending = true;
    }
    // One post per call rather than one per turn: a post the loop dropped never leaves a change unwritten,
    // and every post after the first finds nothing pending.
    NSRunLoop::main().post(&KAVUserDefoult::savePendingChanges);
}

bool KAVUserDefoult::hasPendingSave() const
{
    std::lock_guard lock(m_lock);
    return m_savePending;
}

void KAVUserDefoult::savePendingChanges()
{
    KAVUserDefoult* store = nullptr;
    {
        std::lock_guard lock(gClassLock);
        store = defaultsStore().get();
    }
    if (store && store->hasPendingSave())
        store->writeArchiveInBackground();
}

std::optional<Bytes> KAVUserDefoult::takeArchiveData()
{
    ValueDictionary settings;
    {
        std::lock_guard lock(m_lock);
        settings = _dictionary;
        m_savePending = false;
    }
    return KAVCoder::encodeObject(Value(std::move(settings)));
}

// The archive names the customer's accounts: readable by its owner only. A write that failed is told and
// not tried again behind the user's back: the change serves this run only.
bool KAVUserDefoult::writeArchive()
{
    auto data = takeArchiveData();
    return data && NSFileManager::defaultManager().createFileAtPath(archivePath(), *data, 0600);
}

void KAVUserDefoult::writeArchiveInBackground()
{
    writeInBackgroundOrTell("设置文件", archivePath(), takeArchiveData(), 0600);
}

// First run, migration and reset

void KAVUserDefoult::defoultSetting()
{
    setDictionary(m_ServerAddress, kAllServerKey);
    setString(kDefaultServerName, kServerNameKey);
    if (serverProbeOn())
        checkServerConnect();
    setBool(true, "save your trade account");
    if (NSUserDefaults::standardUserDefaults().integerForKey(kLegacyMark) >= 1)
        migrateFromPreferences(false);
    else
        setFirstRunValues();
    setNeedsSave();
}

void KAVUserDefoult::setFirstRunValues()
{
    setInt(-1, "Version_Second");
    setInt(-1, "InitCore_Second");
    setInt(0, "net mode");
    setBool(true, "fschart dj set");
    setString("", "kx dj type");
    setInt(60, "auto refresh wait time 2g/3g/4g");
    setInt(5, "auto refresh wait time wifi");
    setInt(17, "defoult font size");
    setString("Arial", "defoult font name");
    setInt(500, "StepForBS");
    for (const char* group : { "your stocks1", "your stocks2", "your stocks3", "your stocks4" })
        setArray({ "NONE" }, group);
    setString("your stocks", "your selected");
    setArray({ "" }, "you readed");
    setArray({ "" }, "xiaoxireaded");
}

void KAVUserDefoult::migrateFromPreferences(bool clientIdAsText)
{
    auto& preferences = NSUserDefaults::standardUserDefaults();
    // Numbers and switches of the old store always arrive; an absent one reads as 0 or NO there.
    for (const char* key : { "Msg_System_ID", "Version_Second", "InitCore_Second", "net mode",
             "auto refresh wait time 2g/3g/4g", "auto refresh wait time wifi", "defoult font size" })
        setInt(preferences.integerForKey(key), key);
    if (clientIdAsText) {
        if (auto clientId = preferences.stringForKey("Client_ID"))
            setString(*clientId, "Client_ID");
    } else {
        setInt(preferences.integerForKey("Client_ID"), "Client_ID");
    }
    setBool(preferences.boolForKey("fschart dj set"), "fschart dj set");
    for (const char* key : { "kx dj type", "defoult font name", "your phone number" })
        if (auto text = preferences.stringForKey(key))
            setString(*text, key);
    for (const char* key : { "your stocks", "fund you care" })
        if (auto array = preferences.arrayForKey(key); array && !array->empty())
            setArray(*array, key);
}

void KAVUserDefoult::changeDefoultSetting()
{
    if (NSUserDefaults::standardUserDefaults().integerForKey(kLegacyMark) >= 1) {
        migrateFromPreferences(true);
        return;
    }
    setFirstRunValues();
    setString("", "your trade account");
    setString("", "your rzrq account");
    removePicturesAndSQLLite();
}

void KAVUserDefoult::checkfunds()
{
    bool changed = false;
    for (const char* key : kFundFilters) {
        if (getValueForKey(key).isNull()) {
            setString(kAnyFund, key);
            changed = true;
        }
    }
    if (changed)
        setNeedsSave();
}

void KAVUserDefoult::updateDefoult()
{
    setInt(kCurrentLayout, "KAVDefaultCheck");
    setDictionary(m_ServerAddress, kAllServerKey);
    setString(kDefaultServerName, kServerNameKey);
}

// Cached pictures and the message database

void KAVUserDefoult::removePicturesAndSQLLite()
{
    removePictures();
    deleteSQLLite();
}

void KAVUserDefoult::removePictures()
{
    auto& files = NSFileManager::defaultManager();
    std::string documents = getCachePath();
    for (auto& relative : files.subpathsAtPath(documents)) {
        std::string path = stringByAppendingPathComponent(documents, relative);
        bool isDirectory = false;
        if (relative.ends_with(".png") && files.fileExistsAtPath(path, &isDirectory) && !isDirectory)
            files.removeItemAtPath(path);
    }
}

void KAVUserDefoult::deleteSQLLite()
{
    std::string path = appendToDocumentsPath("msginfo.sqlite");
    // The highest system-message id points into the store: emptied (or gone), the messages start over
    // from the first, so the next visit of the message centre fills the list again from the server.
    auto startSystemMessagesOver = [] { standerDefoult().setInt(0, "Msg_System_ID"); };
    const bool exists = NSFileManager::defaultManager().fileExistsAtPath(path);
    // Opening would create the file; the message centre creates its own store.
    auto database = exists ? SqliteDatabase::open(path) : nullptr;
    if (!database) {
        logLine("数据库打开失败");
        if (!exists)
            startSystemMessagesOver();
        return;
    }
    bool done = true;
    for (const char* table : kMessageTables) {
        bool emptied = execSql(*database, std::string("delete from ") + table);
        if (emptied && table == kMessageTables[0])
            startSystemMessagesOver();
        done = emptied && done;
        done = execSql(*database, "update sqlite_sequence SET seq = 0 where name = ?", std::string(table)) && done;
    }
    database->close();
    // Messages the user cleared would come back at the next start.
    if (!done)
        showWriteFailureOnce("数据库", path);
}

bool KAVUserDefoult::execSql(SqliteDatabase& database, const std::string& sql, const std::optional<std::string>& parameter)
{
    return execSql(database, sql, parameter ? ValueArray { Value(*parameter) } : ValueArray {});
}

bool KAVUserDefoult::execSql(SqliteDatabase& database, const std::string& sql, const ValueArray& parameters)
{
    auto statement = database.prepare(sql);
    bool done = statement.has_value();
    for (size_t i = 0; done && i < parameters.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        done = parameters[i].isInteger() ? statement->bindInt64(index, parameters[i].toInt())
                                         : statement->bindText(index, parameters[i].toString());
    }
    done = done && statement->step() == SqliteStatement::Step::Done;
    if (!done)
        logLine("数据库操作数据失败!");
    return done;
}

// The configuration resource and its copy

std::string KAVUserDefoult::getConstantVersion()
{
    auto config = cachedResourceConfig();
    auto version = config ? config->stringForKey("Version") : nullptr;
    return version ? *version : std::string();
}

bool KAVUserDefoult::getLocalPlistDefoult(std::string_view key)
{
    auto config = cachedResourceConfig();
    return config && config->boolForKey(key);
}

std::string KAVUserDefoult::getCachePath()
{
    return AppHome::documents();
}

std::string KAVUserDefoult::getPath()
{
    return appendToDocumentsPath(kConfigFile);
}

bool KAVUserDefoult::saveConfig(const ValueDictionary& config)
{
    return NSPropertyListSerialization::writePropertyList(Value(config), getPath());
}

bool KAVUserDefoult::setInfo(Value value, std::string_view key)
{
    // Before the writable copy exists it starts from the resource, so the other keys are not lost.
    ValueDictionary config = NSPropertyListSerialization::dictionaryWithContentsOfFile(getPath())
                                 .value_or(cachedResourceConfig().value_or(ValueDictionary {}));
    if (value.isNull())
        config.remove(key);
    else
        config.set(key, std::move(value));
    return saveConfig(config);
}

bool KAVUserDefoult::serverProbeOn()
{
    // Until the writable copy holds the key, the resource's value is the one in force.
    Value stored = getDefaultcfgValue("bOpenServer");
    if (stored.isNull())
        if (auto resource = cachedResourceConfig())
            stored = resource->get("bOpenServer");
    return stored.toBool();
}

Value KAVUserDefoult::getDefaultcfgValue(std::string_view key)
{
    auto config = NSPropertyListSerialization::dictionaryWithContentsOfFile(getPath());
    return config ? config->get(key) : Value();
}

void KAVUserDefoult::everyInstallTheCover()
{
    auto resource = NSBundle::mainBundle().pathForResource(kConfigFile, "");
    if (!resource)
        return;
    if (!NSFileManager::defaultManager().fileExistsAtPath(getPath()))
        NSFileManager::defaultManager().copyItemAtPath(*resource, getPath());
    else
        bInstallTheCover();
}

void KAVUserDefoult::bInstallTheCover()
{
    auto resource = cachedResourceConfig();
    auto copy = NSPropertyListSerialization::dictionaryWithContentsOfFile(getPath());
    if (!resource || !copy)
        return;
    // A new build brings its own version; the user's own settings in the copy stay.
    if (resource->get("Version") != copy->get("Version")) {
        copy->set("Version", resource->get("Version"));
        saveConfig(*copy);
    }
}

// Servers

ValueDictionary KAVUserDefoult::builtInServerTable()
{
    const Value overrides = configValue("ServerAddresses");
    ValueDictionary table;
    for (auto& [name, host] : kServers) {
        std::string address = std::string(host) + ":" + std::to_string(kServerPort);
        if (auto configured = overrides[name].text())
            if (auto plain = plainServerAddress(*configured))
                address = *plain;
        table.set(name, address);
    }
    return table;
}

void KAVUserDefoult::updateServer()
{
    setDictionary(m_ServerAddress, kAllServerKey);
    everyInstallTheCover();
    setNeedsSave();
}

void KAVUserDefoult::checkServer()
{
    updateServer();
    auto chosen = getStringForKey(kServerNameKey);
    if (!chosen || !m_ServerAddress.contains(*chosen)) {
        setString(m_ServerAddress.begin()->first, kServerNameKey);
        setNeedsSave();
    }
    if (serverProbeOn())
        checkServerConnect();
}

void KAVUserDefoult::checkServerConnect()
{
    struct Decision {
        std::mutex lock;
        std::optional<int> winner; // index of the winning server, -1 when the probe failed
    };
    auto decision = std::make_shared<Decision>();
    const std::vector<std::string> names = m_ServerAddress.keys();
    if (names.empty())
        return;
    auto queue = std::make_unique<NSOperationQueue>(names.size());
    NSOperationQueue* queuePointer = queue.get();
    const double timeout = gProbeTimeout;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string url = "http://" + m_ServerAddress.get(names[i]).toString();
        queue->addOperationWithBlock([decision, url, i, timeout, queuePointer]() {
            HTTPResponse response = HTTPClient::synchronousGet(url, timeout);
            std::lock_guard lock(decision->lock);
            if (decision->winner)
                return;
            // Any answer counts, whatever its status; an error of the first to finish fails the probe.
            decision->winner = response.succeeded() ? static_cast<int>(i) : -1;
            queuePointer->cancelAllOperations();
        });
    }
    std::optional<int> winner;
    while (!winner) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard lock(decision->lock);
        winner = decision->winner;
    }
    // The slower probes finish on their own; their answers change nothing, so nobody waits for them.
    std::thread([queue = std::move(queue)]() mutable { queue.reset(); }).detach();

    setString(*winner >= 0 ? names[static_cast<size_t>(*winner)] : std::string(kDefaultServerName), kServerNameKey);
    setNeedsSave();
}

bool KAVUserDefoult::checkServerAdd(const std::string& address, const std::string& name) const
{
    auto mapped = m_ServerAddress.stringForKey(name);
    return mapped && *mapped == address;
}
