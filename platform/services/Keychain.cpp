/*
 * Keeps byte values under a service and a key in one property list file in the home folder.
 * Nothing is cached: a read loads the whole file, and a change loads it, edits the dictionary and
 * writes it all back. One lock spans each of these sequences, so two threads cannot overwrite each
 * other's changes. The string methods only convert and leave the locking to the data methods,
 * since taking the lock twice would deadlock.
 */
#include "platform/services/Keychain.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PathUtilities.h"

#include <mutex>

namespace {
std::mutex gLock;

// {service: {key: data}}; a missing or damaged file reads as empty.
ValueDictionary load(const std::string& path)
{
    auto stored = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
    return stored && stored->dictionaryValue() ? *stored->dictionaryValue() : ValueDictionary {};
}

bool store(const std::string& path, const ValueDictionary& items)
{
    auto data = NSPropertyListSerialization::dataWithPropertyList(Value(items), NSPropertyListSerialization::Format::Binary);
    // Mode 0600 lets only the file's owner read and write it.
    return data && NSFileManager::defaultManager().createFileAtPath(path, *data, 0600);
}
}

Keychain& Keychain::shared()
{
    static Keychain keychain;
    return keychain;
}

std::string Keychain::filePath() const { return stringByAppendingPathComponent(AppHome::root(), "keychain.plist"); }

std::optional<Bytes> Keychain::dataForKey(const std::string& service, const std::string& key) const
{
    std::lock_guard lock(gLock);
    Value items(load(filePath()));
    const Value& item = items[service][key];
    // An entry of another type counts as absent, like a missing one.
    if (!item.isData())
        return std::nullopt;
    return *item.data();
}

std::optional<std::string> Keychain::stringForKey(const std::string& service, const std::string& key) const
{
    auto data = dataForKey(service, key);
    return data ? std::optional<std::string>(stringFromBytes(*data)) : std::nullopt;
}

bool Keychain::setData(const Bytes& value, const std::string& service, const std::string& key)
{
    std::lock_guard lock(gLock);
    ValueDictionary items = load(filePath());
    // A service entry that is not a dictionary is replaced by an empty one; other services are
    // carried over unchanged.
    Value serviceItems = items.get(service).isDictionary() ? items.get(service) : Value::dictionary();
    serviceItems.dictionaryValue()->set(key, value);
    items.set(service, std::move(serviceItems));
    return store(filePath(), items);
}

bool Keychain::setString(const std::string& value, const std::string& service, const std::string& key)
{
    return setData(bytesFromString(value), service, key);
}

bool Keychain::removeItem(const std::string& service, const std::string& key)
{
    std::lock_guard lock(gLock);
    ValueDictionary items = load(filePath());
    Value* serviceItems = items.find(service);
    // A missing service or key returns false without writing the file. Removing a service's last
    // key leaves its empty dictionary behind.
    if (!serviceItems || !serviceItems->dictionaryValue() || !serviceItems->dictionaryValue()->remove(key))
        return false;
    return store(filePath(), items);
}
