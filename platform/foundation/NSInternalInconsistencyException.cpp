/*
 * Reports a broken invariant to stderr and then to one process-wide handler. The handler lives in
 * a function-local static, so it is constructed on first use, even when another static's
 * constructor raises first.
 */
#include "platform/foundation/NSInternalInconsistencyException.h"

#include <cstdio>
#include <utility>

namespace {
NSInternalInconsistencyException::Handler& handler()
{
    static NSInternalInconsistencyException::Handler installed;
    return installed;
}
}

void NSInternalInconsistencyException::raise(const std::string& reason)
{
    std::fprintf(stderr, "*** Internal inconsistency: %s\n", reason.c_str());
    if (auto& h = handler())
        h(reason);
}

NSInternalInconsistencyException::Handler NSInternalInconsistencyException::setHandler(Handler replacement)
{
    return std::exchange(handler(), std::move(replacement));
}
