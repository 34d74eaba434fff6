/*
 * The callback lives in a function-local static, so it exists before its first use; a later plugIn
 * replaces it.
 */
#include "network/TransientNotice.h"

namespace {

TransientNotice::Shower& plugged()
{
    static TransientNotice::Shower shower;
    return shower;
}

} // namespace

void TransientNotice::plugIn(Shower shower) { plugged() = std::move(shower); }

void TransientNotice::show(const std::string& text)
{
    if (plugged())
        plugged()(text);
}
