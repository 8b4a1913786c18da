#pragma once
// How error lines name the pixels a scripted or recorded pointer event may lie within.

#include <string>

/// "-100000..100000": PointerEvent::kMaxCoordinate either way.
std::string PointerRangeText();
