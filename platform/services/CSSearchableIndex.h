#pragma once
// The system-search stand-in: keeps the items the app indexes (by domain) and plays the system's part when
// the user picks a result, handing the app a user activity that names the item. Thread-safe for indexing
// (the app indexes from a worker thread); the activity is handed over on the calling thread.
#include "platform/foundation/Value.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct CSSearchableItem {
    std::string uniqueIdentifier;
    std::string domainIdentifier;
    std::string contentType { "public.item" };
    std::string title;
    std::string contentDescription;
    std::vector<std::string> keywords;
};

// What the system hands the app to continue: its type and user information.
struct NSUserActivity {
    std::string activityType;
    ValueDictionary userInfo;
};

class CSSearchableIndex {
public:
    // The activity type of a picked search result, and the user-information key of the item's identifier.
    static constexpr const char* kSearchableItemActionType = "com.apple.corespotlightitem";
    static constexpr const char* kSearchableItemActivityIdentifier = "kCSSearchableItemActivityIdentifier";

    using Completion = std::function<void(bool succeeded)>;
    using ContinueHandler = std::function<bool(const NSUserActivity&)>;

    static CSSearchableIndex& defaultSearchableIndex();
    static void resetForTesting();

    // Adds or replaces items by identifier; the completion runs at once with success.
    void indexSearchableItems(const std::vector<CSSearchableItem>& items, const Completion& completion = {});
    void deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domains, const Completion& completion = {});
    void deleteAllSearchableItems(const Completion& completion = {});
    std::vector<CSSearchableItem> items() const;

    // Where picked results go (the app's continueUserActivity).
    void setContinueHandler(ContinueHandler handler);
    // The user picks the indexed item with this identifier: the handler gets the activity and its answer is
    // returned; false when no such item is indexed or no handler is set.
    bool continueActivityForItem(const std::string& uniqueIdentifier);

private:
    mutable std::mutex m_lock;
    std::vector<CSSearchableItem> m_items;
    ContinueHandler m_continue;
};
