#include "platform/foundation/NSAutoreleasePool.h"

#include <utility>
#include <vector>

namespace {

using Frame = std::vector<std::shared_ptr<const void>>;

std::vector<Frame>& frames()
{
    thread_local std::vector<Frame> open;
    return open;
}

}

NSAutoreleasePool::NSAutoreleasePool()
{
    frames().emplace_back();
}

NSAutoreleasePool::~NSAutoreleasePool()
{
    // What a release destroys may hand over more (a screen's views leaving as it goes): they go into this
    // pool too and are released before it ends. Pools opened meanwhile close before this loop looks again.
    auto& open = frames();
    const size_t mine = open.size() - 1;
    while (!open[mine].empty()) {
        std::shared_ptr<const void> last = std::move(open[mine].back());
        open[mine].pop_back();
        last.reset();
    }
    open.pop_back();
}

void NSAutoreleasePool::autorelease(std::shared_ptr<const void> object)
{
    if (!object)
        return;
    auto& open = frames();
    if (open.empty())
        return;
    open.back().push_back(std::move(object));
}

size_t NSAutoreleasePool::pendingCount()
{
    size_t count = 0;
    for (auto& frame : frames())
        count += frame.size();
    return count;
}
