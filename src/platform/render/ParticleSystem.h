#pragma once
// CPU particles drawn as camera-facing soft quads. Each particle gets a lifetime, speed and
// size drawn from the start ranges, falls with gravity * gravityModifier, and blends from
// startColor to endColor and from sizeOverLifetime.x to .y times its start size over its life.
// Emission: burstCount at the start of every cycle of `duration` seconds, plus emissionRate
// per second while playing. The cone shape emits along the transform's +Z.

#include <cstdint>
#include <vector>

#include "platform/core/FieldTraits.h"
#include "platform/render/Material.h"
#include "platform/render/StreamRenderer.h"

enum class ParticleShape { Cone, Sphere };
ENUM_NAMES(ParticleShape, {ParticleShape::Cone, "Cone"}, {ParticleShape::Sphere, "Sphere"});

/// Local: particles move with the transform; World: once emitted they stay where they are.
enum class SimulationSpace { Local, World };
ENUM_NAMES(SimulationSpace, {SimulationSpace::Local, "Local"}, {SimulationSpace::World, "World"});

class ParticleSystem : public StreamRenderer {
public:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // metres per second, simulation space
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;  // start size, metres
    };

    /// Plays when the object wakes and again each time it is enabled. Default true.
    bool playOnAwake = true;
    /// Emission restarts every `duration` seconds; otherwise it stops after one cycle.
    bool looping = true;
    /// Seconds of one emission cycle.
    float duration = 1.0f;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    /// Particles emitted at once at the start of each cycle.
    int burstCount = 0;
    /// [min, max] seconds a particle lives.
    Vector2 startLifetime{1.0f, 1.0f};
    /// [min, max] metres per second.
    Vector2 startSpeed{2.0f, 2.0f};
    /// [min, max] metres.
    Vector2 startSize{0.2f, 0.2f};
    /// Multiplies gravity (9.81 m/s² down); 0 floats.
    float gravityModifier = 0.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Size multiplier at birth (x) and at death (y).
    Vector2 sizeOverLifetime{1.0f, 1.0f};
    ParticleShape shape = ParticleShape::Cone;
    /// Half-angle of the cone, degrees.
    float coneAngle = 25.0f;
    /// Radius of the emitting disc (cone) or ball (sphere), metres.
    float radius = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::World;
    /// Most particles alive at once at high quality; low quality keeps half.
    int maxParticles = 200;
    /// Null uses the built-in soft alpha-blended particle material.
    Material* material = nullptr;

    /// Starts (or restarts) emitting; the first burst goes out now.
    void Play();
    /// Stops emitting; living particles play out.
    void Stop();
    /// Removes every living particle.
    void Clear();
    /// Emits `count` particles now (up to the limit).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// maxParticles after the quality level's share.
    int particleLimit() const;
    /// Advances the simulation by `seconds` (Update does this with Time::deltaTime).
    void Simulate(float seconds);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    Material* streamMaterial() override;
    void BuildGeometry(const View& view, StreamGeometry& out) override;

private:
    float Uniform(float lo, float hi);
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool started_ = false;
    float cycleTime_ = 0.0f;
    float emissionDebt_ = 0.0f;
    uint32_t random_ = 0x9E3779B9u;
};
