#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// A fixed array indexed from 1 to N, as the records count probes, shafts and photos.
template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> items{};

    T &operator[](std::size_t index)
    {
        assert(index >= 1 && index <= N);
        return items[index - 1];
    }
    const T &operator[](std::size_t index) const
    {
        assert(index >= 1 && index <= N);
        return items[index - 1];
    }
    static constexpr std::size_t size() { return N; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    void fill(const T &value) { items.fill(value); }
};
