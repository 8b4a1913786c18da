/*
 * Records where a transform has been and draws the path as a ribbon turned towards the eye, its
 * width and colour changing with age. LateUpdate() drops old points and adds new ones at the back,
 * so points_ runs from oldest to newest, which expiry relies on. BuildGeometry() extends a copy
 * with the current position, so drawing never changes the record.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(TrailRenderer, Field("time", &TrailRenderer::time),
                   Field("startWidth", &TrailRenderer::startWidth),
                   Field("endWidth", &TrailRenderer::endWidth),
                   Field("startColor", &TrailRenderer::startColor),
                   Field("endColor", &TrailRenderer::endColor),
                   Field("minVertexDistance", &TrailRenderer::minVertexDistance),
                   Field("emitting", &TrailRenderer::emitting), Field("material", &TrailRenderer::material),
                   Method("Clear", &TrailRenderer::Clear));

namespace {

// One material shared by the trails that have none of their own, so a change to it shows on all of
// them.
Material& DefaultTrailMaterial() {
    static Material material = Material::Transparent("Unlit", "Trail (built-in)");
    return material;
}

}  // namespace

void TrailRenderer::Clear() {
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time;
    size_t expired = 0;
    // The oldest points come first, so the scan can stop at the first one still young enough.
    while (expired < points_.size() && now - points_[expired].time > time)
        ++expired;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
    // Comes after the expiry, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    Vector3 here = transform()->position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

Material* TrailRenderer::streamMaterial() {
    return material ? material : &DefaultTrailMaterial();
}

void TrailRenderer::BuildGeometry(const View& view, StreamGeometry& out) {
    // The kept points, then the head where the transform is now (while emitting).
    std::vector<Point> strip = points_;
    Vector3 here = transform()->position();
    if (emitting && (strip.empty() || glm::distance(strip.back().position, here) > 1e-4f))
        strip.push_back({here, Time::time});
    // A ribbon needs two points, and a lifetime of zero would divide by zero in the age below.
    if (strip.size() < 2 || time <= 0.0f) return;
    const double now = Time::time;
    const Vector3 normal = -view.forward;
    StreamVertex previousLeft{}, previousRight{};
    for (size_t i = 0; i < strip.size(); ++i) {
        const Vector3& p = strip[i].position;
        // Takes the direction from both neighbours, clamped at the ends: of three points, the
        // first uses 1 - 0, the middle 2 - 0, the last 2 - 1.
        Vector3 along = strip[std::min(i + 1, strip.size() - 1)].position - strip[i > 0 ? i - 1 : 0].position;
        // Perpendicular to both the path and the line of sight, so the ribbon shows its full width
        // to the eye.
        Vector3 side = glm::cross(along, view.position - p);
        float length = glm::length(side);
        // The cross product vanishes when the path points at the eye or neighbours coincide; the
        // view's right axis then stands in.
        side = length > 1e-6f ? side / length : view.right;
        // 0 at the head, 1 where points fall off.
        float age = Mathf::Clamp01(static_cast<float>((now - strip[i].time) / time));
        // With a time of 2, a point 0.5 s old has age 0.25; widths 1 to 0 then give a half width
        // of 0.375.
        float halfWidth = 0.5f * Mathf::Lerp(startWidth, endWidth, age);
        Color c = glm::mix(startColor, endColor, age);
        StreamVertex left{p - side * halfWidth, normal, {age, 0.0f}, c};
        StreamVertex right{p + side * halfWidth, normal, {age, 1.0f}, c};
        // Each point after the first closes one quad with the edge before it, corners in order
        // around it as AddQuad() expects.
        if (i > 0) out.AddQuad(previousLeft, previousRight, right, left);
        previousLeft = left;
        previousRight = right;
    }
}
