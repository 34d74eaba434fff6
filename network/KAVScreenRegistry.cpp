/*
 * Maps class names to factories in one table that lives as long as the process. Registering stores
 * or replaces a factory, and makeScreen looks it up and runs it, so a subsystem must register
 * before others open its screens by name.
 */
#include "network/KAVScreenRegistry.h"

#include "network/KAVMenu.h"
#include "platform/ui/UIViewController.h"

#include <map>

namespace {
std::map<std::string, KAVScreenRegistry::Factory>& factories()
{
    static std::map<std::string, KAVScreenRegistry::Factory> table;
    return table;
}
}

void KAVScreenRegistry::registerScreen(const std::string& className, Factory factory)
{
    // An empty factory unregisters the name, so makeScreen never calls an empty std::function,
    // which would throw.
    if (factory)
        factories()[className] = std::move(factory);
    else
        factories().erase(className);
}

bool KAVScreenRegistry::isRegistered(const std::string& className)
{
    return factories().contains(className);
}

std::shared_ptr<UIViewController> KAVScreenRegistry::makeScreen(const std::string& className, const std::shared_ptr<KAVMenu>& menu)
{
    auto it = factories().find(className);
    if (it == factories().end())
        return nullptr;
    // Copied, so a factory that registers screens itself cannot pull the table from under the call.
    Factory factory = it->second;
    return factory(menu);
}

std::vector<std::string> KAVScreenRegistry::registeredNames()
{
    std::vector<std::string> names;
    // The map's order makes the names come out sorted.
    for (auto& [name, factory] : factories())
        names.push_back(name);
    return names;
}

void KAVScreenRegistry::resetForTesting()
{
    factories().clear();
}
