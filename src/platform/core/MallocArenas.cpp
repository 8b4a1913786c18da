#include "platform/core/MallocArenas.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void LimitMallocArenas() {
#ifdef __GLIBC__
    // The worker threads allocate little and seldom at once, so sharing a heap costs them no waiting.
    mallopt(M_ARENA_MAX, 2);
#endif
}
