#include "shell/KAVServerChoice.h"

#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"

std::optional<std::string> KAVServerChoice::storedServerName()
{
    return KAVUserDefoult::standerDefoult().getStringForKey(kServerNameKey);
}

std::string KAVServerChoice::useServerNamed(const std::optional<std::string>& name)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    if (name)
        settings.setString(*name, kServerNameKey);
    std::optional<std::string> address;
    auto stored = settings.getStringForKey(kServerNameKey);
    auto servers = settings.getDictionaryForKey(kAllServerKey);
    if (stored && servers)
        if (auto text = servers->get(*stored).text(); text && !text->empty())
            address = *text;
    if (!address)
        address = KAVUserDefoult::builtInServerTable()[KAVUserDefoult::kDefaultServerName].toString();
    KAVNetwork::shareNetwork().setETCAddress(*address);
    return *address;
}
