#pragma once
// The texts of one load of the report grid, end to end in one buffer: a load of thousands of rows keeps
// its texts in two growing arrays rather than a string per cell, so filling and emptying it allocates
// next to nothing. Texts are found by the index add answers.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

class GridTextStore {
public:
    void clear()
    {
        m_size = 0;
        m_count = 0;
    }
    // Stores the text; answers its index.
    uint32_t add(std::string_view text)
    {
        char* out = room(text.size());
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        return close(text.size());
    }
    // Stores the text as add does, and answers the sum of its bytes' weights (one pass over its bytes).
    int64_t addWeighing(std::string_view text, const std::array<int64_t, 256>& weights)
    {
        char* out = room(text.size());
        int64_t weight = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            out[i] = text[i];
            weight += weights[static_cast<unsigned char>(text[i])];
        }
        close(text.size());
        return weight;
    }
    std::string_view text(uint32_t index) const
    {
        uint32_t start = index == 0 ? 0 : m_ends[index - 1];
        return { m_bytes.get() + start, m_ends[index] - start };
    }
    uint32_t count() const { return m_count; }

private:
    // Where the next text's bytes go, with room for `bytes` of them and for its end.
    char* room(size_t bytes)
    {
        if (m_size + bytes > m_capacity || m_count == m_endsCapacity)
            grow(bytes);
        return m_bytes.get() + m_size;
    }
    uint32_t close(size_t bytes)
    {
        m_size += bytes;
        m_ends[m_count] = static_cast<uint32_t>(m_size);
        return m_count++;
    }
    void grow(size_t bytes);

    std::unique_ptr<char[]> m_bytes;
    size_t m_size { 0 };
    size_t m_capacity { 0 };
    // Where each text ends.
    std::unique_ptr<uint32_t[]> m_ends;
    uint32_t m_count { 0 };
    uint32_t m_endsCapacity { 0 };
};
