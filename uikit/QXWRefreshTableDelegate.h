#pragma once
// The screen behind the page-turning strips: it starts loading the previous or next page, says whether a
// load is under way, and may give the time of the last refresh. Every operation is optional.
#include "platform/foundation/NSDate.h"

#include <optional>

class UIView;

class QXWRefreshTableDelegate {
public:
    virtual ~QXWRefreshTableDelegate() = default;
    // Position 0: the header asks for the previous page; 1: the footer asks for the next one.
    virtual void qxwRefreshTableDidTriggerRefresh(int position) { }
    // A load under way keeps both strips from changing state or triggering.
    virtual bool qxwRefreshTableDataSourceIsLoading(UIView& strip) { return false; }
    // No date leaves the strip's last-refresh line empty.
    virtual std::optional<NSDate> qxwRefreshTableDataSourceLastUpdated(UIView& strip) { return std::nullopt; }
};
