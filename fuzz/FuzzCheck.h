#pragma once
// A broken invariant found by a fuzz entry: reported, then the process aborts, so that libFuzzer keeps
// the input and the replaying test fails.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Check(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken invariant: %s\n", invariant);
    std::abort();
}

}  // namespace fuzz
