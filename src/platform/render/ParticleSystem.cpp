/*
 * Simulates particles on the CPU and writes them out as quads facing the view. Update hands the
 * frame's time to Simulate, which first ages and moves the living particles and then emits new
 * ones, so a particle emitted there first moves on the next step. Bursts and steady emission both
 * go through Emit, which holds the limit, and EmitOne, which draws the random start values. Start
 * must mix the seed before an automatic Play, which is why OnEnable waits for it.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"

REGISTER_COMPONENT(
    ParticleSystem, Field("playOnAwake", &ParticleSystem::playOnAwake),
    Field("looping", &ParticleSystem::looping), Field("duration", &ParticleSystem::duration),
    Field("emissionRate", &ParticleSystem::emissionRate), Field("burstCount", &ParticleSystem::burstCount),
    Field("startLifetime", &ParticleSystem::startLifetime), Field("startSpeed", &ParticleSystem::startSpeed),
    Field("startSize", &ParticleSystem::startSize),
    Field("gravityModifier", &ParticleSystem::gravityModifier),
    Field("startColor", &ParticleSystem::startColor), Field("endColor", &ParticleSystem::endColor),
    Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime), Field("shape", &ParticleSystem::shape),
    Field("coneAngle", &ParticleSystem::coneAngle), Field("radius", &ParticleSystem::radius),
    Field("simulationSpace", &ParticleSystem::simulationSpace),
    Field("maxParticles", &ParticleSystem::maxParticles), Field("material", &ParticleSystem::material),
    Method("Play", &ParticleSystem::Play), Method("Stop", &ParticleSystem::Stop));

namespace {

constexpr float Gravity = 9.81f;

/// Numbers the particle systems of a scene in the order they start, so that each draws its own
/// sequence and a run draws the same particles every time it is played.
struct ParticleSeeds : SceneSystem {
    uint32_t started = 0;
};

// One material shared by each system that has none of its own, made on first use; a change to it
// shows in all of them.
Material& DefaultParticleMaterial() {
    static Material material = Material::Transparent("Particle", "Particle (built-in)");
    return material;
}

}  // namespace

float ParticleSystem::Uniform(float lo, float hi) {
    // xorshift32: cheap, and particles must not disturb the game's seeded Random.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so t runs from 0 to just below 1.
    float t = static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * t;
}

int ParticleSystem::particleLimit() const {
    // The fraction is cut off: 25 particles at half quality allow 12. A negative maxParticles
    // allows none.
    return std::max(0,
                    static_cast<int>(static_cast<float>(maxParticles) * QualitySettings::particleFraction()));
}

void ParticleSystem::Start() {
    const uint32_t order = ++gameObject()->scene()->System<ParticleSeeds>().started;
    random_ ^= order * 0x85EBCA6Bu;  // an odd multiplier spreads neighbouring numbers apart
    // Xorshift never leaves zero, so a zero state would make every draw return lo.
    if (random_ == 0) random_ = 1;
    started_ = true;
    // If Play was already called before Start, a second call here would send out the burst twice.
    if (playOnAwake && !playing_) Play();
}

// A pooled effect that is switched off and on again plays anew each time.
void ParticleSystem::OnEnable() {
    StreamRenderer::OnEnable();
    // Before Start has run the seed is not mixed yet, so an enable that early leaves the playing
    // to Start.
    if (playOnAwake && started_) Play();
}

// Living particles are kept, so calling this while playing restarts the cycle and adds another
// burst on top of them, up to the limit.
void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    emissionDebt_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const int limit = particleLimit();
    // Particles over the limit are dropped, not saved for later; a count of zero or less emits
    // nothing.
    for (int i = 0; i < count && particleCount() < limit; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    Vector3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
    if (shape == ParticleShape::Cone) {
        float around = Uniform(0.0f, 2.0f * Mathf::PI);
        float spread = std::sqrt(Uniform(0.0f, 1.0f));  // even over the disc and the cone's cap
        position = Vector3(std::cos(around), std::sin(around), 0.0f) * (radius * spread);
        // The same spread sets both place and tilt: a particle from the centre flies straight
        // along +Z, one from the rim leans out by the full coneAngle.
        float tilt = coneAngle * Mathf::Deg2Rad * spread;
        direction =
            Vector3(std::cos(around) * std::sin(tilt), std::sin(around) * std::sin(tilt), std::cos(tilt));
    } else {
        // An even z with an even angle around it gives directions spread evenly over the sphere,
        // without crowding at the poles.
        float z = Uniform(-1.0f, 1.0f), around = Uniform(0.0f, 2.0f * Mathf::PI);
        float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = Vector3(ring * std::cos(around), ring * std::sin(around), z);
        // The cube root fills the ball evenly: half the radius holds an eighth of the volume, and
        // a draw of 0.125 lands at 0.5.
        position = direction * (radius * std::cbrt(Uniform(0.0f, 1.0f)));
    }
    Particle p;
    // The floor keeps age / lifetime in BuildGeometry from dividing by zero.
    p.lifetime = std::max(Uniform(startLifetime.x, startLifetime.y), 1e-3f);
    p.size = Uniform(startSize.x, startSize.y);
    p.velocity = direction * Uniform(startSpeed.x, startSpeed.y);
    p.position = position;
    // Converted once at birth, so later movement of the transform does not drag these particles
    // along.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Gravity pulls down in the world; in local space that is the world's down seen locally.
    Vector3 gravity(0.0f, -Gravity * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which is cheap but does not keep the order. The
            // index stays put so that the moved particle is still aged and moved in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
    // Checked only after the movement above, so that living particles play out once emission has
    // stopped.
    if (!playing_) return;
    cycleTime_ += seconds;
    float emitting = seconds;
    if (cycleTime_ >= duration) {
        if (looping && duration > 0.0f) {
            // However many cycles a long step spans, it sends one burst: with a duration of 1, a
            // cycle time of 2.3 becomes 0.3.
            cycleTime_ = std::fmod(cycleTime_, duration);
            Emit(burstCount);
        } else {
            // Only the part of the step inside the cycle emits: with a duration of 1, a step of
            // 0.3 from 0.9 reaches 1.2 and emits for 0.1 seconds.
            emitting -= cycleTime_ - duration;
            playing_ = false;
        }
    }
    // The fraction is carried over, or low rates would never emit: 10 per second at steps of 0.016
    // adds 0.16 each time, and the seventh step releases one particle.
    emissionDebt_ += emissionRate * std::max(emitting, 0.0f);
    int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
}

Material* ParticleSystem::streamMaterial() {
    return material ? material : &DefaultParticleMaterial();
}

void ParticleSystem::BuildGeometry(const View& view, StreamGeometry& out) {
    if (particles_.empty()) return;
    const bool local = simulationSpace == SimulationSpace::Local;
    const Matrix4& toWorld = transform()->localToWorldMatrix();
    const Vector3 normal = -view.forward;
    for (const Particle& p : particles_) {
        // Stays below 1, because Simulate removes a particle as soon as its age reaches its
        // lifetime.
        float t = p.age / p.lifetime;
        float size = p.size * Mathf::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, t);
        Color c = glm::mix(startColor, endColor, t);
        // Only the centre goes through the matrix; the transform's scale moves local particles
        // apart but does not enlarge their quads.
        Vector3 centre = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        Vector3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
        out.AddQuad({centre - r - u, normal, {0.0f, 0.0f}, c}, {centre + r - u, normal, {1.0f, 0.0f}, c},
                    {centre + r + u, normal, {1.0f, 1.0f}, c}, {centre - r + u, normal, {0.0f, 1.0f}, c});
    }
}
