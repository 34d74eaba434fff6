#pragma once
// The platform preference store: typed values by key, kept in
// Library/Preferences/<bundle identifier>.plist. Every change is written at once (atomically), so nothing is
// lost when the process ends; synchronize() writes what a failed write left. Absent keys answer 0, NO, 0.0
// or std::nullopt.
// Safe to use from any thread.
#include "platform/foundation/Value.h"

#include <mutex>
#include <optional>
#include <string>

class NSUserDefaults {
public:
    static NSUserDefaults& standardUserDefaults();
    // Forgets the loaded store, so the next use reads the file again as a new process would.
    static void resetForTesting();

    Value objectForKey(std::string_view key) const;
    // Texts, and numbers written as text.
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<ValueArray> arrayForKey(std::string_view key) const;
    std::optional<ValueDictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Bytes> dataForKey(std::string_view key) const;
    int64_t integerForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const { return static_cast<float>(doubleForKey(key)); }

    // A null value removes the key. A value with no property-list form (a null inside) is refused: false;
    // false too when the store could not be written (the value is kept for this run).
    bool setObject(Value value, std::string_view key);
    void setInteger(int64_t value, std::string_view key) { setObject(Value(value), key); }
    void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
    void setDouble(double value, std::string_view key) { setObject(Value(value), key); }
    void setFloat(float value, std::string_view key) { setObject(Value(value), key); }
    // False when the store could not be written.
    bool removeObjectForKey(std::string_view key);

    ValueDictionary dictionaryRepresentation() const;
    // Writes what is not on disk yet (a change whose write failed, a store read from a damaged file);
    // false when the file could not be written. A store with nothing unwritten costs no disk flush.
    bool synchronize();

    std::string filePath() const { return m_path; }
    // The file was there but held no store (cut short, overwritten): this run started from an empty store.
    bool startedFromDamagedFile() const { return m_damagedFile; }
    // There was no file: this run started from an empty store.
    bool startedWithoutFile() const { return m_missingFile; }

private:
    NSUserDefaults();
    bool save();

    mutable std::mutex m_lock;
    std::string m_path;
    ValueDictionary m_values;
    bool m_damagedFile { false };
    bool m_missingFile { false };
    // The file differs from m_values: a write failed, or the file was damaged.
    bool m_unwritten { false };
};
