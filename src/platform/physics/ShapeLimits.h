#pragma once
// Sizes shared by the collider shapes.

namespace ShapeLimits {

/// Bullet's collision margin, metres: shapes keep it inside their surface.
inline constexpr float Margin = 0.04f;
/// The smallest half extent or radius a shape is given, metres, so that a flat or
/// zero-sized collider still has a valid shape.
inline constexpr float MinExtent = 0.0005f;

}  // namespace ShapeLimits
