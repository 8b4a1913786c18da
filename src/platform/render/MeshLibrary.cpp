/*
 * Builds meshes from text names and keeps them for later lookups. Get first looks in the store,
 * then ParseName picks a row of the shape table and lays the name's values over its defaults. The
 * row's check must accept the parameters before its build function runs, since the geometry code
 * divides by sizes and counts without testing them. Build functions add vertices and triangles
 * through Builder, mostly as grids. The finished mesh is marked changed and stored under its full
 * name.
 */
#include "platform/render/MeshLibrary.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/FloatText.h"
#include "platform/core/Mesh.h"
#include "platform/data/AssetDatabase.h"

namespace {

using Params = std::map<std::string, float, std::less<>>;

/// Appends vertices and triangles; each triangle is wound to face along its vertices' normals,
/// so the shape code never has to think about winding, and zero-area triangles are dropped.
class Builder {
public:
    explicit Builder(Mesh& mesh) : m_(mesh) {}

    // Adds one entry to each of the three arrays so that they stay equally long, and returns the
    // index for Triangle. The normal need not be unit length but must not be zero. Colours are
    // left empty.
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        m_.positions.push_back(p);
        m_.normals.push_back(glm::normalize(n));
        m_.uvs.push_back(uv);
        return static_cast<uint32_t>(m_.positions.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = m_.positions;
        Vector3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        // The cross product's length is twice the area, so this drops triangles below about 5e-8
        // square metres. Shape code relies on it: poles, sharp corners and coinciding rings all
        // produce collapsed triangles.
        if (glm::dot(face, face) < 1e-14f) return;
        Vector3 outward = m_.normals[a] + m_.normals[b] + m_.normals[c];
        // Swapping two corners reverses the winding. The test needs vertex normals that point out
        // of the solid, so a wrong normal also turns the triangle round.
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }

    /// a, b, c, d in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// A (rows x cols) grid of vertices made by `vertex(i, j)`, joined into quads.
    template <class MakeVertex>
    void Grid(int rows, int cols, MakeVertex vertex) {
        // Indices are worked out from this starting point, so `vertex` must add exactly one vertex
        // per call. With 3 columns, the cell at row 1, column 0 joins first+3, first+4, first+7
        // and first+6.
        uint32_t first = static_cast<uint32_t>(m_.positions.size());
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                vertex(i, j);
        for (int i = 0; i + 1 < rows; ++i) {
            for (int j = 0; j + 1 < cols; ++j) {
                uint32_t a = first + static_cast<uint32_t>(i * cols + j);
                Quad(a, a + 1, a + 1 + static_cast<uint32_t>(cols), a + static_cast<uint32_t>(cols));
            }
        }
    }

private:
    Mesh& m_;
};

// The six faces of an axis-aligned box: outward axis and the two axes spanning the face.
struct Face {
    // Axis indices into a vector: 0 is x, 1 is y, 2 is z.
    int normal, u, v;
    float sign;
};
constexpr Face BoxFaces[] = {{0, 1, 2, 1.0f},  {0, 1, 2, -1.0f}, {1, 0, 2, 1.0f},
                             {1, 0, 2, -1.0f}, {2, 0, 1, 1.0f},  {2, 0, 1, -1.0f}};

/// Coordinates along one box axis from -half to +half; with a corner radius, extra steps in
/// each rounded band are spaced so that the normals turn by even angles.
std::vector<float> AxisSteps(float half, float radius, int segments) {
    if (radius <= 0.0f) return {-half, half};
    std::vector<float> band;
    // The tangent runs from 0 to 1 over 45 degrees, so the band goes from the start of the
    // rounding to the box's side. Half 0.5, radius 0.12 and 3 segments give 0.38, 0.412, 0.449 and
    // 0.5.
    for (int k = 0; k <= segments; ++k) {
        float angle = (Mathf::PI / 4.0f) * static_cast<float>(k) / static_cast<float>(segments);
        band.push_back(half - radius + radius * std::tan(angle));
    }
    std::vector<float> steps;
    // The band is mirrored in reverse to keep the steps ascending. At a radius of half the side
    // both halves meet at 0, and the empty strip between them is dropped by Triangle.
    for (auto it = band.rbegin(); it != band.rend(); ++it)
        steps.push_back(-*it);
    steps.insert(steps.end(), band.begin(), band.end());
    return steps;
}

/// A box of size `size` whose edges are rounded with `radius` (0: sharp, flat-shaded faces).
void AddRoundedBox(Builder& b, const Vector3& size, float radius, int segments, const Vector3& offset) {
    Vector3 half = size * 0.5f;
    // The box left after taking the radius off each side. CheckRounded keeps it from going
    // negative, which the clamp below depends on.
    Vector3 inner = half - Vector3(radius);
    for (const Face& face : BoxFaces) {
        std::vector<float> us = AxisSteps(half[face.u], radius, segments);
        std::vector<float> vs = AxisSteps(half[face.v], radius, segments);
        b.Grid(static_cast<int>(us.size()), static_cast<int>(vs.size()), [&](int i, int j) {
            Vector3 p(0.0f);
            p[face.normal] = face.sign * half[face.normal];
            p[face.u] = us[static_cast<size_t>(i)];
            p[face.v] = vs[static_cast<size_t>(j)];
            Vector3 n(0.0f);
            n[face.normal] = face.sign;
            if (radius > 0.0f) {
                // Push the cube point onto the rounded shell around the inner box.
                Vector3 core = glm::clamp(p, -inner, inner);
                // On a face, p lies a full radius beyond the inner box along the face's axis, so
                // this difference is never zero. In the flat middle the point stays where it was.
                // Neighbouring faces compute the same position and normal along their shared edge,
                // so the rounding looks continuous although they share no vertices.
                n = glm::normalize(p - core);
                p = core + n * radius;
            }
            // Uses the rounded position, so a face's uv stops short of 0 and 1. For side 1 and
            // radius 0.12, the middle of an edge lies at 0.38 + 0.12 * 0.707 = 0.465, which gives
            // 0.965.
            Vector2 uv((p[face.u] / size[face.u]) + 0.5f, (p[face.v] / size[face.v]) + 0.5f);
            b.Vertex(p + offset, n, uv);
        });
    }
}

/// Rings of latitude from the top pole to the bottom one; the upper half is lifted and the
/// lower half dropped by `halfStraight`, which makes a capsule (0 makes a sphere).
void AddCapsule(Builder& b, float radius, float halfStraight, int segments) {
    // Bands from a pole to the equator, at least 2 even for 3 segments. The usual 32 segments give
    // 8 bands, hence 18 rings of 33 vertices.
    int half = std::max(segments / 4, 2);
    struct Ring {
        float latitude, offset;
    };
    std::vector<Ring> rings;
    for (int k = 0; k <= half; ++k)
        rings.push_back({Mathf::PI / 2.0f * (1.0f - static_cast<float>(k) / half), halfStraight});
    // The equator appears twice, once lifted and once dropped, and the quads between the two rings
    // form the straight side. In a sphere the rings coincide and those quads vanish.
    for (int k = 0; k <= half; ++k)
        rings.push_back({-Mathf::PI / 2.0f * static_cast<float>(k) / half, -halfStraight});
    float height = 2.0f * (radius + halfStraight);
    b.Grid(static_cast<int>(rings.size()), segments + 1, [&](int i, int j) {
        const Ring& ring = rings[static_cast<size_t>(i)];
        // The last column returns to the first one's place with u = 1 instead of 0, so the texture
        // does not run backwards across the seam.
        float longitude = 2.0f * Mathf::PI * static_cast<float>(j) / segments;
        Vector3 n(std::cos(ring.latitude) * std::cos(longitude), std::sin(ring.latitude),
                  std::cos(ring.latitude) * std::sin(longitude));
        Vector3 p = n * radius + Vector3(0.0f, ring.offset, 0.0f);
        b.Vertex(p, n, Vector2(static_cast<float>(j) / segments, p.y / height + 0.5f));
    });
}

// The side and the two caps have separate rim vertices, because the side needs radial normals and
// the caps vertical ones; sharing them would smooth the hard edge.
void AddCylinder(Builder& b, float radius, float height, int segments) {
    float h = height * 0.5f;
    b.Grid(2, segments + 1, [&](int i, int j) {
        float a = 2.0f * Mathf::PI * static_cast<float>(j) / segments;
        Vector3 n(std::cos(a), 0.0f, std::sin(a));
        b.Vertex(n * radius + Vector3(0.0f, i == 0 ? -h : h, 0.0f), n,
                 Vector2(static_cast<float>(j) / segments, static_cast<float>(i)));
    });
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n(0.0f, side, 0.0f);
        uint32_t centre = b.Vertex(Vector3(0.0f, side * h, 0.0f), n, Vector2(0.5f));
        uint32_t first = 0;
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * Mathf::PI * static_cast<float>(j) / segments;
            uint32_t v = b.Vertex(Vector3(std::cos(a) * radius, side * h, std::sin(a) * radius), n,
                                  Vector2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
            // Rim vertices are added one after another, so the previous one is first + j - 1. Both
            // caps use the same order, and Triangle turns the winding where needed.
            if (j > 0) b.Triangle(centre, first + static_cast<uint32_t>(j) - 1, v);
            if (j == 0) first = v;
        }
    }
}

/// Ring segment swept around the Z axis: a rounded-rectangle cross-section (radial span inner..outer,
/// depth along Z) turned through `degrees` centred on -Y, with flat end caps unless it closes.
void AddRingArc(Builder& b, float inner, float outer, float depth, float degrees, float bevel, float step) {
    struct ProfilePoint {
        Vector2 p, n;  // (radial, z) position and normal
    };
    std::vector<ProfilePoint> profile;
    // Without a bevel each corner still gets two points, at the same place but with the normals of
    // the two sides that meet there, which keeps the edge sharp.
    const int cornerSteps = bevel > 0.0f ? 3 : 1;
    const float hz = depth * 0.5f;
    // Corner centres in order around the section, with the normal angle each corner starts at.
    const Vector2 corners[] = {{outer - bevel, -hz + bevel},
                               {outer - bevel, hz - bevel},
                               {inner + bevel, hz - bevel},
                               {inner + bevel, -hz + bevel}};
    for (int c = 0; c < 4; ++c) {
        // Corners start at -90, 0, 90 and 180 degrees and each turns a quarter. One corner's last
        // normal equals the next one's first, so the sides between them shade flat.
        float start = -Mathf::PI / 2.0f + c * Mathf::PI / 2.0f;
        for (int k = 0; k <= cornerSteps; ++k) {
            float a = start + (Mathf::PI / 2.0f) * static_cast<float>(k) / cornerSteps;
            Vector2 n(std::cos(a), std::sin(a));
            profile.push_back({corners[c] + n * bevel, n});
        }
    }
    profile.push_back(profile.front());  // close the loop

    const float span = degrees * Mathf::Deg2Rad;
    // `step` is the largest angle in degrees that one section may cover: 30 degrees at step 3
    // makes 10 sections, and 31 makes 11.
    const int steps = std::max(1, static_cast<int>(std::ceil(degrees / step)));
    // Angle 0 points to -Y and positive angles turn towards +X, so a span from -half to +half is
    // centred on the bottom.
    auto direction = [](float a) { return Vector3(std::sin(a), -std::cos(a), 0.0f); };
    b.Grid(steps + 1, static_cast<int>(profile.size()), [&](int i, int j) {
        float a = -span / 2.0f + span * static_cast<float>(i) / steps;
        const ProfilePoint& pp = profile[static_cast<size_t>(j)];
        Vector3 d = direction(a);
        b.Vertex(d * pp.p.x + Vector3(0.0f, 0.0f, pp.p.y), d * pp.n.x + Vector3(0.0f, 0.0f, pp.n.y),
                 Vector2(static_cast<float>(i) / steps, static_cast<float>(j) / (profile.size() - 1)));
    });
    // A full ring's last section meets its first, so there is no open end to cap.
    if (degrees >= 360.0f) return;
    for (float end : {-1.0f, 1.0f}) {
        float a = end * span / 2.0f;
        Vector3 d = direction(a);
        Vector3 n = Vector3(std::cos(a), std::sin(a), 0.0f) * end;  // along the sweep, away from the part
        Vector2 mid((inner + outer) * 0.5f, 0.0f);
        // Each cap is a fan around the middle of the section, which works because the section is
        // convex. The profile repeats its first point at the end, so the fan closes by itself.
        uint32_t centre = b.Vertex(d * mid.x, n, Vector2(0.5f));
        uint32_t previous = 0;
        for (size_t j = 0; j < profile.size(); ++j) {
            const Vector2& p = profile[j].p;
            uint32_t v = b.Vertex(d * p.x + Vector3(0.0f, 0.0f, p.y), n,
                                  Vector2((p.x - inner) / (outer - inner), p.y / depth + 0.5f));
            if (j > 0) b.Triangle(centre, previous, v);
            previous = v;
        }
    }
}

// ---- names and parameters ----

struct Shape {
    const char* name;
    // These are also the complete list of keys a name may set. Any key that check or build reads
    // with at() has to be here, or at() throws.
    Params defaults;
    std::function<std::string(const Params&)> check;  // "" when the parameters are usable
    std::function<void(Builder&, const Params&)> build;
};

std::string Positive(const Params& p, std::initializer_list<const char*> keys) {
    // The negated comparison refuses NaN as well as zero and negative values.
    for (const char* key : keys)
        if (!(p.at(key) > 0.0f)) return std::string(key) + " must be above 0";
    return "";
}

std::string CheckRounded(const Params& p) {
    std::string e = Positive(p, {"x", "y", "z"});
    if (!e.empty()) return e;
    // Checked after defaults are filled in, so an untouched default can be what fails:
    // "RoadStick:y=0.1" allows a radius of 0.05 at most and is refused for its default 0.08.
    float r = p.at("radius");
    if (r < 0.0f || r > 0.5f * std::min({p.at("x"), p.at("y"), p.at("z")}))
        return "radius must be between 0 and half the smallest side";
    return "";
}

std::string CheckArc(const Params& p) {
    std::string e = Positive(p, {"outer", "depth", "step"});
    if (!e.empty()) return e;
    if (p.at("inner") < 0.0f || p.at("inner") >= p.at("outer")) return "inner must be in [0, outer)";
    // The road shapes have no "degrees" parameter because their angle is fixed, hence the count()
    // test.
    if (p.count("degrees") && (p.at("degrees") <= 0.0f || p.at("degrees") > 360.0f))
        return "degrees must be in (0, 360]";
    // A larger bevel would make the corner centres cross. The negative "pick one" value passes
    // here and is replaced in ArcBevel.
    if (p.at("bevel") > 0.5f * std::min(p.at("outer") - p.at("inner"), p.at("depth")))
        return "bevel must be at most half the thickness and half the depth";
    return "";
}

int Segments(const Params& p) {
    // The cast loses nothing, because CheckSegments has accepted whole numbers only.
    return static_cast<int>(p.at("segments"));
}

std::string CheckSegments(const Params& p) {
    float s = p.at("segments");
    return s >= 3.0f && s <= 256.0f && s == std::floor(s) ? "" : "segments must be a whole number 3..256";
}

/// Bevel -1 means "pick one": a soft edge a fifth of the smaller section side.
float ArcBevel(const Params& p) {
    // Any negative value counts as unset. The default arc is 0.6 thick and 0.6 deep, so its bevel
    // becomes 0.12.
    float bevel = p.at("bevel");
    return bevel >= 0.0f ? bevel : 0.2f * std::min(p.at("outer") - p.at("inner"), p.at("depth"));
}

// The table is built on the first call and never changes afterwards, so pointers to its rows stay
// valid. The helper lambdas are captured by copy because they are locals of the initialiser, while
// the stored functions outlive it.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = [] {
        // Zero means that the angle comes from the parameters; CheckArc refuses 0 degrees there,
        // so the two cannot be confused.
        auto arc = [](float fixedDegrees) {
            return [fixedDegrees](Builder& b, const Params& p) {
                AddRingArc(b, p.at("inner"), p.at("outer"), p.at("depth"),
                           fixedDegrees > 0.0f ? fixedDegrees : p.at("degrees"), ArcBevel(p), p.at("step"));
            };
        };
        auto sized = [](const Params& p) { return Vector3(p.at("x"), p.at("y"), p.at("z")); };
        const Params arcDefaults{
            {"inner", 2.5f}, {"outer", 3.1f}, {"depth", 0.6f}, {"bevel", -1.0f}, {"step", 3.0f}};
        Params ringDefaults = arcDefaults;
        ringDefaults["degrees"] = 30.0f;
        return std::vector<Shape>{
            {"Box",
             {{"x", 1.0f}, {"y", 1.0f}, {"z", 1.0f}},
             [](const Params& p) {
                 return Positive(p, {"x", "y", "z"});
             },
             [sized](Builder& b, const Params& p) { AddRoundedBox(b, sized(p), 0.0f, 1, Vec3::Zero); }},
            {"RoundedBox",
             {{"x", 1.0f}, {"y", 1.0f}, {"z", 1.0f}, {"radius", 0.12f}},
             CheckRounded,
             [sized](Builder& b, const Params& p) {
                 AddRoundedBox(b, sized(p), p.at("radius"), 3, Vec3::Zero);
             }},
            {"RoadStick",
             {{"x", 1.2f}, {"y", 0.3f}, {"z", 4.0f}, {"radius", 0.08f}},
             CheckRounded,
             [sized](Builder& b, const Params& p) {
                 // Lowering the slab by half its height puts its top at y = 0; at height 0.3 it
                 // reaches from -0.3 to 0.
                 AddRoundedBox(b, sized(p), p.at("radius"), 3, Vector3(0.0f, -0.5f * p.at("y"), 0.0f));
             }},
            {"Cylinder",
             {{"radius", 0.5f}, {"height", 1.0f}, {"segments", 32.0f}},
             [](const Params& p) {
                 std::string e = Positive(p, {"radius", "height"});
                 return e.empty() ? CheckSegments(p) : e;
             },
             [](Builder& b, const Params& p) {
                 AddCylinder(b, p.at("radius"), p.at("height"), Segments(p));
             }},
            {"Sphere",
             {{"radius", 0.5f}, {"segments", 32.0f}},
             [](const Params& p) {
                 std::string e = Positive(p, {"radius"});
                 return e.empty() ? CheckSegments(p) : e;
             },
             [](Builder& b, const Params& p) { AddCapsule(b, p.at("radius"), 0.0f, Segments(p)); }},
            {"Capsule",
             {{"radius", 0.5f}, {"height", 2.0f}, {"segments", 32.0f}},
             [](const Params& p) {
                 std::string e = Positive(p, {"radius", "height"});
                 if (!e.empty()) return e;
                 // Keeps the straight part from being negative. At exactly twice the radius the
                 // capsule is a sphere.
                 if (p.at("height") < 2.0f * p.at("radius"))
                     return std::string("height must be at least 2 * radius");
                 return CheckSegments(p);
             },
             [](Builder& b, const Params& p) {
                 AddCapsule(b, p.at("radius"), 0.5f * p.at("height") - p.at("radius"), Segments(p));
             }},
            {"Quad",
             {{"x", 1.0f}, {"y", 1.0f}},
             [](const Params& p) {
                 return Positive(p, {"x", "y"});
             },
             [](Builder& b, const Params& p) {
                 b.Grid(2, 2, [&](int i, int j) {
                     b.Vertex(Vector3((j - 0.5f) * p.at("x"), (i - 0.5f) * p.at("y"), 0.0f), Vec3::Back,
                              Vector2(static_cast<float>(j), static_cast<float>(i)));
                 });
             }},
            {"Plane",
             {{"x", 10.0f}, {"z", 10.0f}},
             [](const Params& p) {
                 return Positive(p, {"x", "z"});
             },
             [](Builder& b, const Params& p) {
                 // Eleven points a side make 10 x 10 cells, each 1 m wide at the default size.
                 b.Grid(11, 11, [&](int i, int j) {
                     b.Vertex(Vector3((j / 10.0f - 0.5f) * p.at("x"), 0.0f, (i / 10.0f - 0.5f) * p.at("z")),
                              Vec3::Up, Vector2(j / 10.0f, i / 10.0f));
                 });
             }},
            {"RingArc", ringDefaults, CheckArc, arc(0.0f)},
            {"RoadHalf", arcDefaults, CheckArc, arc(180.0f)},
            {"RoadQuarter", arcDefaults, CheckArc, arc(90.0f)},
        };
    }();
    return shapes;
}

/// Splits "Name:key=value,..." and fills the shape's parameters; "" on success, else the reason.
std::string ParseName(const std::string& full, const Shape*& shape, Params& params) {
    size_t colon = full.find(':');
    std::string base = full.substr(0, colon);
    shape = nullptr;
    for (const Shape& s : Shapes())
        if (base == s.name) shape = &s;
    if (!shape) return "unknown mesh \"" + base + "\"";
    params = shape->defaults;
    if (colon == std::string::npos) return "";
    std::string_view rest = std::string_view(full).substr(colon + 1);
    // Takes one pair per turn: "x=2,z=3" yields "x=2" and leaves "z=3". A trailing comma is
    // accepted, but an empty pair before another is an error. When a key is repeated, the last
    // value wins.
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return "expected key=value, got \"" + std::string(pair) + "\"";
        std::string key(pair.substr(0, eq));
        std::string_view text = pair.substr(eq + 1);
        auto slot = params.find(key);
        if (slot == params.end()) return "unknown parameter \"" + key + "\"";
        const std::optional<float> value = ParseFloat(text);
        if (!value || !std::isfinite(*value))
            return "parameter " + key + ": \"" + std::string(text) + "\" is not a number";
        slot->second = *value;
    }
    return "";
}

struct Store {
    // The key is the full text, so "Box" and "Box:x=1" are two separate meshes. Holding them by
    // pointer keeps their addresses fixed as the map grows.
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes;
    std::map<std::string, std::string, std::less<>> failures;
};

Store& Meshes() {
    static Store store;
    return store;
}

}  // namespace

// `error` is written only on failure. The store owns the returned mesh, so callers must not delete
// it.
Mesh* MeshLibrary::Get(const std::string& name, std::string& error) {
    Store& store = Meshes();
    auto it = store.meshes.find(name);
    if (it != store.meshes.end()) return it->second.get();
    const Shape* shape = nullptr;
    Params params;
    std::string problem = ParseName(name, shape, params);
    if (problem.empty()) problem = shape->check(params);
    if (!problem.empty()) {
        error = "mesh \"" + name + "\": " + problem;
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->name = name;
    Builder builder(*mesh);
    shape->build(builder, params);
    // Needed before the mesh can be drawn: it sets the bounds and moves the version off 0, which
    // GpuMeshCache::Get refuses.
    mesh->MarkChanged();
    Mesh* raw = mesh.get();
    store.meshes.emplace(name, std::move(mesh));
    return raw;
}

Mesh* MeshLibrary::Get(const std::string& name) {
    std::string error;
    Mesh* mesh = Get(name, error);
    if (!mesh) {
        Store& store = Meshes();
        // A failed name is parsed again on each lookup but logged just the first time, so asking
        // every frame does not flood the log.
        if (!store.failures.count(name)) spdlog::error("{}", error);
        store.failures[name] = error;
    }
    return mesh;
}

// Returns base names in table order, without parameters; each is a valid name for Get and gives
// the default shape.
std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> names;
    for (const Shape& s : Shapes())
        names.emplace_back(s.name);
    return names;
}

void MeshLibrary::Install() {
    // Uses the overload that logs, so a bad name looked up through AssetDatabase is still
    // reported.
    AssetDatabase::SetLoader<Mesh>([](const std::string& name) { return Get(name); });
}
