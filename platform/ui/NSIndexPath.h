#pragma once
// A row's place in a table: its section and its row within the section. Ordered section first.
#include <compare>

struct NSIndexPath {
    int section { 0 };
    int row { 0 };

    static NSIndexPath indexPathForRow(int row, int section) { return { section, row }; }
    auto operator<=>(const NSIndexPath&) const = default;
};
