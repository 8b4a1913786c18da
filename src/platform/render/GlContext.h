#pragma once
// Which GL context GPU objects belong to. The host bumps the generation whenever it makes
// a new context; anything caching GL names compares its saved generation and re-creates
// its objects (the old names died with the old context) instead of using stale ones.

namespace GlContext {

/// 0 while no context has been made.
unsigned int Generation();
/// Called by the host right after it makes a context current.
void BeginNewContext();
/// Called by the host when its context is destroyed.
void EndContext();
/// True while a context made by the host is current.
bool IsCurrent();

}  // namespace GlContext
