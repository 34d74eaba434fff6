#pragma once
// The engine's growable array. It owns its element array; the fields are public because engine code
// indexes `m_pData` directly after checking against `m_iCur`. New slots are value-initialised, so
// element types give their own default fill through member defaults.
#include <algorithm>
#include <cstdint>
#include <utility>

template<typename T>
class phvector {
public:
    phvector() = default;
    phvector(const phvector& other) { Assign(other); }
    phvector(phvector&& other) noexcept { swap(other); }
    phvector& operator=(const phvector& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    phvector& operator=(phvector&& other) noexcept
    {
        if (this != &other) {
            SetCapacity(0);
            swap(other);
        }
        return *this;
    }
    ~phvector() { delete[] m_pData; }

    // Makes the count n, growing the allocation in steps of 8 slots when n outgrows it.
    void SetSize(int32_t n)
    {
        n = std::max(n, 0);
        if (n > m_iCur && n > m_iMaxCount)
            SetCapacity(static_cast<int32_t>(std::min<int64_t>((int64_t(n) + 7) / 8 * 8, INT32_MAX)));
        m_iCur = n;
    }

    // n <= 0 frees everything; otherwise grows to exactly n slots (never shrinks).
    void SetCapacity(int32_t n)
    {
        if (n <= 0) {
            delete[] m_pData;
            m_pData = nullptr;
            m_iCur = 0;
            m_iMaxCount = 0;
            return;
        }
        if (n <= m_iMaxCount)
            return;
        T* slots = new T[n]();
        int32_t keep = std::min(m_iCur, n);
        for (int32_t i = 0; i < keep; ++i)
            slots[i] = std::move(m_pData[i]);
        delete[] m_pData;
        m_pData = slots;
        m_iMaxCount = n;
    }

    void Add(const T& element)
    {
        T copy = element; // the element may live in this vector's own slots
        SetSize(m_iCur + 1);
        m_pData[m_iCur - 1] = std::move(copy);
    }

    // Nothing for an index below 0 or above the count; otherwise the elements from the index on move
    // up one slot and the element takes the index.
    void InsertAt(int32_t index, T element)
    {
        if (index < 0 || index > m_iCur)
            return;
        SetSize(m_iCur + 1);
        for (int32_t i = m_iCur - 1; i > index; --i)
            m_pData[i] = std::move(m_pData[i - 1]);
        m_pData[index] = std::move(element);
    }

    // Nothing for an empty vector, an index outside it or count <= 0; a run that reaches the end cuts
    // the vector at the index.
    void RemoveAt(int32_t index, int32_t count = 1)
    {
        if (m_iCur == 0 || index < 0 || index >= m_iCur || count <= 0)
            return;
        if (int64_t(index) + count >= m_iCur) {
            m_iCur = index;
            return;
        }
        for (int32_t i = index; i + count < m_iCur; ++i)
            m_pData[i] = std::move(m_pData[i + count]);
        m_iCur -= count;
    }

    void Assign(const phvector& other)
    {
        if (this == &other)
            return;
        SetSize(other.m_iCur);
        for (int32_t i = 0; i < other.m_iCur; ++i)
            m_pData[i] = other.m_pData[i];
    }

    void swap(phvector& other) noexcept
    {
        std::swap(m_iCur, other.m_iCur);
        std::swap(m_iMaxCount, other.m_iMaxCount);
        std::swap(m_pData, other.m_pData);
    }

    int32_t m_iCur { 0 };
    int32_t m_iMaxCount { 0 };
    T* m_pData { nullptr };
};
