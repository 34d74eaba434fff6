#pragma once
// The advert pictures the watch list's download has written to Documents, recorded in "AdsPicturesInfo"
// beside the lists that name them. A picture's file is named after its address, and addresses move (the
// built-in simulator takes another port when its last one is taken, a server moves its pictures), so the
// recorded pictures that a newly stored list no longer names are removed rather than left to pile up. Only
// recorded names are ever removed: never another file of Documents, never a picture the new list names.
// A download fills its own record on its thread; replace runs on the main thread, where lists are stored.
#include "platform/foundation/Value.h"

#include <set>
#include <string>
#include <vector>

class AdvertPictureRecord {
public:
    static constexpr const char* kKey = "Saved_Pictures";

    // The pictures recorded in an "AdsPicturesInfo"; none for one an older build stored.
    explicit AdvertPictureRecord(const ValueDictionary& info);

    // While a download reads a list: a picture one of its adverts names (open or closed, shown or
    // overtaken by a later advert of its space), and one it has written.
    void listed(const std::string& name) { m_listed.insert(name); }
    void written(const std::string& name)
    {
        m_names.insert(name);
        m_listed.insert(name);
    }
    // Records in the new "AdsPicturesInfo" the pictures recorded or written that the list or the info's
    // own adverts still name.
    void storeIn(ValueDictionary& info) const;

    // When `info`, made from `previous`, is stored over `stored`: adds to its record what another download
    // recorded meanwhile, and answers the pictures `previous` recorded that `info` does not, to be removed.
    static std::vector<std::string> replace(ValueDictionary& info, const ValueDictionary& previous, const ValueDictionary& stored);

private:
    // Recorded, or written by this download.
    std::set<std::string> m_names;
    std::set<std::string> m_listed;
};
