/*
 * Enlarges whichever of the store's two arrays is full, at least doubling it so that repeated adds
 * seldom copy.
 */
#include "uikit/GridTextStore.h"

#include <algorithm>

void GridTextStore::grow(size_t bytes)
{
    if (m_size + bytes > m_capacity) {
        // With 4096 bytes stored and 5000 more to come, doubling gives 8192, too few, so the
        // capacity becomes 9096.
        size_t capacity = std::max({ m_capacity * 2, m_size + bytes, size_t(4096) });
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size)
            std::memcpy(grown.get(), m_bytes.get(), m_size);
        m_bytes = std::move(grown);
        m_capacity = capacity;
    }
    if (m_count == m_endsCapacity) {
        uint32_t capacity = std::max<uint32_t>(m_endsCapacity * 2, 1024);
        auto grown = std::make_unique_for_overwrite<uint32_t[]>(capacity);
        if (m_count)
            std::memcpy(grown.get(), m_ends.get(), m_count * sizeof(uint32_t));
        m_ends = std::move(grown);
        m_endsCapacity = capacity;
    }
}
