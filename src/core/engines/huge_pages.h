// Large result arrays (a million concordance lines and their sort keys) backed by huge pages where the
// system offers them: first touching hundreds of megabytes page by page costs more than filling them.
#pragma once

#include <cstddef>
#include <vector>

// Asks the kernel to back the whole 2 MiB pages inside [data, data + bytes) with huge pages. Does nothing
// where that is not offered; never fails.
void advise_huge_pages(const void *data, std::size_t bytes);

// Room for `capacity` elements, advised before anything touches it.
template<class T>
void reserve_large(std::vector<T> &v, std::size_t capacity)
{
    v.reserve(capacity);
    advise_huge_pages(v.data(), v.capacity() * sizeof(T));
}

// `size` value-initialised elements in advised memory.
template<class T>
std::vector<T> large_vector(std::size_t size)
{
    std::vector<T> v;
    reserve_large(v, size);
    v.resize(size);
    return v;
}
