#pragma once
// Counts every heap allocation of the program (the engine's and the libraries' alike) by
// replacing the global operator new, for benchmarks that report allocations per frame.
// Include it from exactly one file of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace heap_counter {

inline std::atomic<long long> allocations{0};

inline void* CountedAlloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

inline void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

/// Allocations so far; the difference over a measured loop is its count.
inline long long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace heap_counter

void* operator new(std::size_t size) {
    return heap_counter::CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return heap_counter::CountedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return heap_counter::CountedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return heap_counter::CountedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
