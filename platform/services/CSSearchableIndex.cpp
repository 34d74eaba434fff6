/*
 * Keeps the indexed items in one vector, in the order they were first added, with one mutex
 * guarding both the vector and the continue handler. Completions and the handler run on the
 * caller's thread after the lock is released, so a callback may call back into the index; under
 * this non-recursive mutex that would otherwise deadlock.
 */
#include "platform/services/CSSearchableIndex.h"

#include <algorithm>

CSSearchableIndex& CSSearchableIndex::defaultSearchableIndex()
{
    static CSSearchableIndex index;
    return index;
}

void CSSearchableIndex::resetForTesting()
{
    auto& index = defaultSearchableIndex();
    std::lock_guard lock(index.m_lock);
    index.m_items.clear();
    index.m_continue = nullptr;
}

void CSSearchableIndex::indexSearchableItems(const std::vector<CSSearchableItem>& items, const Completion& completion)
{
    {
        std::lock_guard lock(m_lock);
        for (const auto& item : items) {
            // The search covers items pushed earlier in the same call, so a batch of a, b, a
            // leaves two entries, with the last a in the first place.
            auto same = std::find_if(m_items.begin(), m_items.end(),
                [&](const CSSearchableItem& i) { return i.uniqueIdentifier == item.uniqueIdentifier; });
            if (same != m_items.end())
                *same = item;
            else
                m_items.push_back(item);
        }
    }
    if (completion)
        completion(true);
}

void CSSearchableIndex::deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domains, const Completion& completion)
{
    {
        std::lock_guard lock(m_lock);
        // An empty domain list removes nothing and still completes with success.
        std::erase_if(m_items, [&](const CSSearchableItem& i) {
            return std::find(domains.begin(), domains.end(), i.domainIdentifier) != domains.end();
        });
    }
    if (completion)
        completion(true);
}

void CSSearchableIndex::deleteAllSearchableItems(const Completion& completion)
{
    {
        std::lock_guard lock(m_lock);
        m_items.clear();
    }
    if (completion)
        completion(true);
}

std::vector<CSSearchableItem> CSSearchableIndex::items() const
{
    std::lock_guard lock(m_lock);
    return m_items;
}

void CSSearchableIndex::setContinueHandler(ContinueHandler handler)
{
    std::lock_guard lock(m_lock);
    m_continue = std::move(handler);
}

bool CSSearchableIndex::continueActivityForItem(const std::string& uniqueIdentifier)
{
    // Copied out under the lock and called after it, so the handler may replace itself or change
    // the index while it runs.
    ContinueHandler handler;
    {
        std::lock_guard lock(m_lock);
        bool indexed = std::any_of(m_items.begin(), m_items.end(),
            [&](const CSSearchableItem& i) { return i.uniqueIdentifier == uniqueIdentifier; });
        if (!indexed || !m_continue)
            return false;
        handler = m_continue;
    }
    NSUserActivity activity { kSearchableItemActionType, { { kSearchableItemActivityIdentifier, uniqueIdentifier } } };
    return handler(activity);
}
