/*
 * Reads and changes the chosen server; useServerNamed is the one method here that writes, and it
 * finds the address through the same lookup that readers use.
 */
#include "shell/KAVServerChoice.h"

#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "shell/AppDelegate.h"

std::optional<std::string> KAVServerChoice::storedServerName()
{
    return KAVUserDefoult::standerDefoult().getStringForKey(kServerNameKey);
}

std::string KAVServerChoice::entryOfName(const std::optional<std::string>& name)
{
    // The built-in table decides here, not the settings' table, so a name found only in the latter
    // maps to the fallback entry.
    if (name && KAVUserDefoult::builtInServerTable().contains(*name))
        return *name;
    return kOtherNamesEntry;
}

std::string KAVServerChoice::addressOfStoredServer()
{
    auto& settings = KAVUserDefoult::standerDefoult();
    auto stored = settings.getStringForKey(kServerNameKey);
    if (auto app = AppDelegate::shared())
        if (auto given = app->givenAddressForServer(stored))
            return *given;
    auto servers = settings.getDictionaryForKey(kAllServerKey);
    // An empty address counts as missing and falls through to the default.
    if (stored && servers)
        if (auto text = servers->get(*stored).text(); text && !text->empty())
            return *text;
    return KAVUserDefoult::builtInServerTable()[KAVUserDefoult::kDefaultServerName].toString();
}

std::string KAVServerChoice::useServerNamed(const std::optional<std::string>& name)
{
    // Storing comes first because addressOfStoredServer reads the name back from the settings.
    if (name)
        KAVUserDefoult::standerDefoult().setString(*name, kServerNameKey);
    std::string address = addressOfStoredServer();
    KAVNetwork::shareNetwork().setETCAddress(address);
    return address;
}
