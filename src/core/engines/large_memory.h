// Memory for large results: huge pages for big arrays (a million concordance lines and more), and
// a heap that keeps what a search freed for the next one.
#pragma once

#include <cstddef>
#include <thread>
#include <vector>

// Asks the kernel to back the whole 2 MiB pages inside [data, data + bytes) with huge pages when the area is
// 64 MiB or more. Does nothing where that is not offered; never fails.
void advise_huge_pages(const void *data, std::size_t bytes);

// Has another thread make the pages of [data, data + bytes) present while the caller goes on, so that its
// first writes to them do not each wait for the system to clear a fresh page; the thread ends with the returned
// object (joined by its destructor). Does nothing for less than 4 MiB (there starting the thread costs more than
// the pages), where that is not offered, or on a single core.
std::jthread populate_pages(const void *data, std::size_t bytes);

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

// Lets the heap keep up to 64 MiB of freed memory instead of handing it back to the system at once. Every
// search opens a connection whose page cache is freed when it closes; given back, the next search faults the
// same amount in again page by page, which took more time than a search of a few hits itself. Call once at
// start-up, before other threads run; a no-op where the C library offers no such setting.
void keep_freed_heap_memory();
