/*
 * Keeps preferences in memory and mirrors them to a binary property list. The file is read once,
 * when the store is first asked for; getters then work on copies from memory, while a change
 * updates the dictionary and rewrites the file through save(). gInstanceLock guards the creation
 * and dropping of the shared store, m_lock its contents.
 */
#include "platform/foundation/NSUserDefaults.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PathUtilities.h"

#include <memory>

namespace {
std::mutex gInstanceLock;
std::unique_ptr<NSUserDefaults>& instance()
{
    static std::unique_ptr<NSUserDefaults> defaults;
    return defaults;
}
}

NSUserDefaults& NSUserDefaults::standardUserDefaults()
{
    std::lock_guard lock(gInstanceLock);
    if (!instance())
        instance().reset(new NSUserDefaults());
    return *instance();
}

void NSUserDefaults::resetForTesting()
{
    std::lock_guard lock(gInstanceLock);
    // Destroys the store, so references obtained earlier from standardUserDefaults() must not be
    // used afterwards.
    instance().reset();
}

NSUserDefaults::NSUserDefaults()
    : m_path(stringByAppendingPathComponent(AppHome::preferences(), std::string(NSBundle::kBundleIdentifier) + ".plist"))
{
    // An unreadable file starts an empty store rather than failing the app.
    auto stored = NSPropertyListSerialization::propertyListWithContentsOfFile(m_path);
    // Nothing is written here: a damaged file stays on disk until the next save() or
    // synchronize().
    if (stored && stored->dictionaryValue())
        m_values = *stored->dictionaryValue();
    else if (NSFileManager::defaultManager().fileExistsAtPath(m_path))
        m_damagedFile = true;
    else
        m_missingFile = true;
    // No file holds what an empty store holds; a damaged one must be replaced.
    m_unwritten = m_damagedFile;
}

Value NSUserDefaults::objectForKey(std::string_view key) const
{
    std::lock_guard lock(m_lock);
    return m_values.get(key);
}

std::optional<std::string> NSUserDefaults::stringForKey(std::string_view key) const
{
    // objectForKey() takes and releases m_lock itself; the typed getters must not hold it, since
    // the mutex is not recursive.
    Value v = objectForKey(key);
    if (v.isText() || v.isNumber())
        return v.toString();
    return std::nullopt;
}

std::optional<ValueArray> NSUserDefaults::arrayForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    return v.isArray() ? std::optional<ValueArray>(*v.arrayValue()) : std::nullopt;
}

std::optional<ValueDictionary> NSUserDefaults::dictionaryForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    return v.isDictionary() ? std::optional<ValueDictionary>(*v.dictionaryValue()) : std::nullopt;
}

std::optional<Bytes> NSUserDefaults::dataForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    return v.isData() ? std::optional<Bytes>(*v.data()) : std::nullopt;
}

int64_t NSUserDefaults::integerForKey(std::string_view key) const { return objectForKey(key).toInt(); }
bool NSUserDefaults::boolForKey(std::string_view key) const { return objectForKey(key).toBool(); }
double NSUserDefaults::doubleForKey(std::string_view key) const
{
    Value v = objectForKey(key);
    // A stored date answers 0.0 instead of being converted to a number.
    return v.isDate() ? 0.0 : v.toDouble();
}

bool NSUserDefaults::setObject(Value value, std::string_view key)
{
    // Checked before the store is touched, so a refused value leaves the old one in place.
    if (!value.isNull() && !NSPropertyListSerialization::propertyList(value))
        return false;
    std::lock_guard lock(m_lock);
    if (value.isNull())
        m_values.remove(key);
    else
        m_values.set(key, std::move(value));
    return save();
}

bool NSUserDefaults::removeObjectForKey(std::string_view key)
{
    std::lock_guard lock(m_lock);
    // When there was nothing to remove, this answers true without writing, even if an earlier
    // failed write is still pending.
    return !m_values.remove(key) || save();
}

ValueDictionary NSUserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_lock);
    return m_values;
}

bool NSUserDefaults::synchronize()
{
    std::lock_guard lock(m_lock);
    return !m_unwritten || save();
}

// Call with m_lock held. The whole dictionary is written each time, so one success also puts
// earlier failed changes on disk.
bool NSUserDefaults::save()
{
    m_unwritten = !NSPropertyListSerialization::writePropertyList(Value(m_values), m_path, NSPropertyListSerialization::Format::Binary);
    return !m_unwritten;
}
