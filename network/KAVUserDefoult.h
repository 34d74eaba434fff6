#pragma once
// The persistent settings: one dictionary of typed values by key, kept as the keyed archive
// Documents/<bundle identifier>/kavdb2.plist. Fills first-run defaults, carries settings over from the
// preference store of older versions, resets, keeps the writable copy Documents/defaultcfg.plist of the
// configuration resource, cleans cached pictures and the message database, and chooses the server
// (the built-in table, the start-up check and the probe in which the first server to answer decides).
// Created once under a class lock; every access to the dictionary takes the store's lock.
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class SqliteDatabase;

class KAVUserDefoult {
public:
    static constexpr const char* kArchiveFile = "kavdb2.plist";
    static constexpr const char* kConfigFile = "defaultcfg.plist";
    static constexpr const char* kDefaultServerName = "电信服务器深圳一";
    static constexpr int kServerPort = 8002;
    static constexpr int kCurrentLayout = 103;

    static KAVUserDefoult& standerDefoult();
    // Forgets the store, so the next standerDefoult() loads the archive again as a new process would; a
    // change setNeedsSave still holds is dropped with it (writePendingSave first keeps it).
    static void resetForTesting();
    // Whether a failed write is told to the user (once per run) or left unsaid.
    enum class WriteFailure { Quiet, Tell };
    // Writes a change setNeedsSave holds at once, when the store is loaded and one waits: the app goes to
    // the background or ends (and tells a failure), or stops right after a step before the loop's turn
    // could write it (a test harness's end, which has nobody left to tell).
    static void writePendingSave(WriteFailure onFailure = WriteFailure::Quiet);
    // The probe's per-server time-out (5 seconds unless a test shortens it).
    static void setProbeTimeoutForTesting(double seconds);

    void setInt(int64_t value, std::string_view key) { setValue(Value(value), key); }
    void setFloat(double value, std::string_view key) { setValue(Value(value), key); }
    void setBool(bool value, std::string_view key) { setValue(Value(value), key); }
    // Storing nil (a null value, an absent text) removes the key.
    void setString(std::optional<std::string> value, std::string_view key);
    void setArray(ValueArray value, std::string_view key) { setValue(Value(std::move(value)), key); }
    void setDictionary(ValueDictionary value, std::string_view key) { setValue(Value(std::move(value)), key); }
    void setValue(Value value, std::string_view key);

    // -1, -1.0, NO and nil for an absent key.
    int64_t getIntForKey(std::string_view key) const;
    double getFloatForKey(std::string_view key) const;
    bool getBoolForKey(std::string_view key) const;
    // The text under the key; nil when absent or not a text.
    std::optional<std::string> getStringForKey(std::string_view key) const;
    // The value under the key; null when absent.
    Value getValueForKey(std::string_view key) const;
    std::optional<ValueArray> getArrayForKey(std::string_view key) const;
    std::optional<ValueDictionary> getDictionaryForKey(std::string_view key) const;
    void removeValueForKey(std::string_view key);
    // A copy of the whole dictionary.
    ValueDictionary allSettings() const;

    // Writes the archive whole, atomically and synced, now (with any change setNeedsSave holds); false
    // when it could not be written. For a change the user makes: it is on disk before its success shows.
    bool saveToFile();
    // The archive changed by a step that nothing shows success for (start-up's defaults, a screen's
    // flags): it is handed to the file writer once when the main loop's current turn ends, so the steps of
    // one turn cost one synced write, made off the main thread. saveToFile and writePendingSave (the
    // app's background and end) write it sooner.
    void setNeedsSave();
    // A change setNeedsSave holds is still to be written.
    bool hasPendingSave() const;
    std::string archivePath() const;

    // The configuration resource and its copy in Documents.
    // "Version" of the resource "defaultcfg.plist".
    static std::string getConstantVersion();
    static bool getLocalPlistDefoult(std::string_view key);
    // The Documents folder.
    static std::string getCachePath();
    // Documents/defaultcfg.plist.
    static std::string getPath();
    static bool saveConfig(const ValueDictionary& config);
    static bool setInfo(Value value, std::string_view key);
    static bool setBOOLInfo(bool value, std::string_view key) { return setInfo(Value(value), key); }
    static Value getDefaultcfgValue(std::string_view key);
    // The start-up server probe's switch "bOpenServer": the copy's value, else the resource's, else off.
    static bool serverProbeOn();
    static void everyInstallTheCover();
    static void bInstallTheCover();

    void checkfunds();
    // The reset offered by the settings screen; not saved until the next saveToFile.
    void changeDefoultSetting();
    void removePicturesAndSQLLite();
    static void removePictures();
    // Empties the message tables of "msginfo.sqlite"; the system messages start over ("Msg_System_ID" 0).
    static void deleteSQLLite();
    // Runs one statement, with its one text parameter bound when given; logs and answers false on failure.
    static bool execSql(SqliteDatabase& database, const std::string& sql, const std::optional<std::string>& parameter = std::nullopt);
    // The same with parameters bound in order: integers as integers, everything else as its text.
    static bool execSql(SqliteDatabase& database, const std::string& sql, const ValueArray& parameters);
    bool checkVer() const { return getIntForKey("KAVDefaultCheck") == kCurrentLayout; }
    void updateDefoult();

    // Servers: name -> "host:port" in a fixed order. The hosts are loopback addresses unless the
    // configuration's "ServerAddresses" dictionary names others (plain host:port texts only).
    const ValueDictionary& serverTable() const { return m_ServerAddress; }
    static ValueDictionary builtInServerTable();
    void updateServer();
    void checkServer();
    // Asks every server at once; the first to finish decides (its server on success, the default on failure).
    void checkServerConnect();
    bool checkServerAdd(const std::string& address, const std::string& name) const;

private:
    KAVUserDefoult();
    void load();
    void defoultSetting();
    void setFirstRunValues();
    void migrateFromPreferences(bool clientIdAsText);
    // The write setNeedsSave posted; nothing when saveToFile has written the change already.
    static void savePendingChanges();
    // The archive's bytes, taking any change setNeedsSave holds.
    std::optional<Bytes> takeArchiveData();
    bool writeArchive();
    // The write of a change nothing shows success for: by the file writer, a failure told when it lands.
    void writeArchiveInBackground();

    mutable std::mutex m_lock;
    ValueDictionary _dictionary;
    ValueDictionary m_ServerAddress;
    std::string m_archivePath;
    bool m_savePending { false };
};
