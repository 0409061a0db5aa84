// Asks for huge pages and sets the heap's trim threshold on Linux with glibc; elsewhere no-ops.
#include "engines/large_memory.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

void advise_huge_pages(const void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Smaller areas are left to ordinary pages: there a huge page, cleared whole on its first touch, cost more
    // system time than the faults it saved (a wildcard's 16 MiB cell blocks and sort arrays of a few MiB took
    // the search's system time from 0.45 to 0.9 s), while an array of a gigabyte gains from it.
    constexpr std::size_t kLargeFrom = std::size_t(64) << 20;
    if (bytes < kLargeFrom)
        return;
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (data && end > begin)
        (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::jthread populate_pages(const void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
    constexpr std::size_t kWorthAThread = std::size_t(4) << 20;
    if (!data || bytes < kWorthAThread || end <= begin || std::thread::hardware_concurrency() < 2)
        return {};
    // (An older kernel refuses the advice: the caller's writes then fault the pages in as before.)
    return std::jthread(
        [begin, end] { (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE); });
#else
    (void)data;
    (void)bytes;
    return {};
#endif
}

void keep_freed_heap_memory()
{
#ifdef __GLIBC__
    // Fixing the trim threshold also fixes the size from which blocks are mapped on their own (128 KiB by
    // default); larger blocks keep coming from the heap up to 32 MiB, as they would once glibc's own
    // adjustment had seen such a block freed.
    (void)mallopt(M_TRIM_THRESHOLD, 64 << 20);
    (void)mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
