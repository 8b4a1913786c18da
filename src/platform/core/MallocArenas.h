#pragma once
// How many heaps the C library keeps for the program's threads.

/// Keeps the threads' allocations in two heaps: the main thread's, and one that every other thread
/// shares. glibc otherwise gives each thread that allocates a heap of its own (the software
/// renderer alone starts one thread per core), and memory freed in one heap is not reused by
/// another. Call it first in main, before any thread starts. Elsewhere it does nothing.
void LimitMallocArenas();
