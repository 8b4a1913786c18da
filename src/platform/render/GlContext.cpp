/*
 * Holds a context counter and a current flag as file-level state; ending a context leaves the
 * counter as it was.
 */
#include "platform/render/GlContext.h"

namespace {

unsigned int generation = 0;
bool current = false;

}  // namespace

unsigned int GlContext::Generation() {
    return generation;
}

void GlContext::BeginNewContext() {
    ++generation;
    current = true;
}

void GlContext::EndContext() {
    current = false;
}

bool GlContext::IsCurrent() {
    return current;
}
