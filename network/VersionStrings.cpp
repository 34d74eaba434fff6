/*
 * Splits both texts at their dots and walks the parts from the left; within the first five, the
 * first pair that differs decides the answer. Different counts of parts end the comparison before
 * any part is read.
 */
#include "network/VersionStrings.h"

#include "platform/foundation/Value.h"

#include <string_view>
#include <vector>

namespace {
// Never returns an empty list: "" gives one empty part, and "4.1." gives "4", "1" and "".
std::vector<std::string> splitAtDots(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}
}

int compareVersionStrings(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    constexpr int notNewer = 5;
    if (!a || !b)
        return notNewer;
    auto partsA = splitAtDots(*a);
    auto partsB = splitAtDots(*b);
    if (partsA.size() != partsB.size())
        return notNewer;
    // "4.2.0" against "4.1.9" ties at index 0 and returns 1 at index 1; the last parts are not
    // looked at.
    for (size_t i = 0; i < partsA.size(); ++i) {
        // Parts read as the platform's intValue does: the leading number, 0 when there is none.
        int64_t left = Value(partsA[i]).toInt();
        int64_t right = Value(partsB[i]).toInt();
        if (left < right)
            return notNewer;
        if (left > right && i < 5)
            return static_cast<int>(i);
    }
    return notNewer;
}
