#include "market/AdvertPictureRecord.h"

#include "network/KAVUIFactory.h"

#include <algorithm>
#include <iterator>

namespace {

// The pictures the adverts an "AdsPicturesInfo" keeps name: the start-up and stock adverts by type (one
// the latest list left out stays), the news-list adverts by space.
std::set<std::string> namedIn(const ValueDictionary& info)
{
    std::set<std::string> names;
    for (const char* list : { "Ads_Info", "News_Info" }) {
        const ValueDictionary* adverts = info.dictionaryForKey(list);
        if (!adverts)
            continue;
        for (const auto& [key, advert] : *adverts) {
            std::string name = KAVUIFactory::pictureFileNameForAdvert(advert);
            if (!name.empty())
                names.insert(std::move(name));
        }
    }
    return names;
}

void storeNames(ValueDictionary& info, const std::set<std::string>& names)
{
    ValueArray array;
    for (const auto& name : names)
        array.push_back(Value(name));
    info.set(AdvertPictureRecord::kKey, Value(std::move(array)));
}

std::set<std::string> without(const std::set<std::string>& names, const std::set<std::string>& others)
{
    std::set<std::string> left;
    std::set_difference(names.begin(), names.end(), others.begin(), others.end(), std::inserter(left, left.end()));
    return left;
}

}

AdvertPictureRecord::AdvertPictureRecord(const ValueDictionary& info)
{
    if (const ValueArray* names = info.arrayForKey(kKey)) {
        for (const Value& name : *names)
            if (name.text() && !name.text()->empty())
                m_names.insert(*name.text());
    }
}

void AdvertPictureRecord::storeIn(ValueDictionary& info) const
{
    std::set<std::string> named = namedIn(info);
    named.insert(m_listed.begin(), m_listed.end());
    std::set<std::string> kept;
    std::set_intersection(m_names.begin(), m_names.end(), named.begin(), named.end(), std::inserter(kept, kept.end()));
    storeNames(info, kept);
}

std::vector<std::string> AdvertPictureRecord::replace(ValueDictionary& info, const ValueDictionary& previous, const ValueDictionary& stored)
{
    const AdvertPictureRecord before(previous);
    AdvertPictureRecord record(info);
    const std::set<std::string> unnamed = without(before.m_names, record.m_names);
    // Pictures another download wrote while this one ran: recorded, so a later list that no longer
    // names them removes them.
    const std::set<std::string> meanwhile = without(AdvertPictureRecord(stored).m_names, before.m_names);
    record.m_names.insert(meanwhile.begin(), meanwhile.end());
    storeNames(info, record.m_names);
    return { unnamed.begin(), unnamed.end() };
}
