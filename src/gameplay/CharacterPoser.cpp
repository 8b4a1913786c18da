/*
 * Animates a character procedurally by computing joint angles in code and writing them to the
 * joint transforms. Update first derives the state (flying, dancing, walking, dismounted) from the
 * Animator's parameters and from the character's own movement, then cross-fades the looping base
 * pose whenever that state changes. A kick is blended over the base and a damage flinch is added
 * on top, and only the final result reaches the joints. The base pose is kept apart from these
 * overlays, so a later fade never starts from a kick or flinch. The loops and both timed moves
 * share one time step scaled by the Animator's speed.
 */
#include "gameplay/CharacterPoser.h"

#include <cmath>
#include <initializer_list>

#include <spdlog/spdlog.h>

#include "platform/anim/Animator.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

REGISTER_COMPONENT(CharacterPoser, Field("hips", &CharacterPoser::hips),
                   Field("spine", &CharacterPoser::spine), Field("head", &CharacterPoser::head),
                   Field("upperArmLeft", &CharacterPoser::upperArmLeft),
                   Field("lowerArmLeft", &CharacterPoser::lowerArmLeft),
                   Field("upperArmRight", &CharacterPoser::upperArmRight),
                   Field("lowerArmRight", &CharacterPoser::lowerArmRight),
                   Field("upperLegLeft", &CharacterPoser::upperLegLeft),
                   Field("lowerLegLeft", &CharacterPoser::lowerLegLeft),
                   Field("upperLegRight", &CharacterPoser::upperLegRight),
                   Field("lowerLegRight", &CharacterPoser::lowerLegRight),
                   Field("blendTime", &CharacterPoser::blendTime),
                   Field("bobHeight", &CharacterPoser::bobHeight), Field("bobRate", &CharacterPoser::bobRate),
                   Field("danceRate", &CharacterPoser::danceRate),
                   Field("walkRate", &CharacterPoser::walkRate),
                   Field("kickDuration", &CharacterPoser::kickDuration),
                   Field("damageDuration", &CharacterPoser::damageDuration),
                   Field("walkSpeedThreshold", &CharacterPoser::walkSpeedThreshold));

namespace {

using Joint = CharacterPoser::Joint;
using Pose = CharacterPoser::Pose;

constexpr float TwoPi = 2.0f * Mathf::PI;

// A curve point: `at` is progress through the move, `value` the angle or offset there. Keys must
// be listed in rising order of `at`.
struct Key {
    float at;
    float value;
};

/// The value of a key curve at `s`, eased between keys; held flat before the first and after the last.
float Curve(std::initializer_list<Key> keys, float s) {
    // The list must not be empty, since its first key is read unconditionally.
    const Key* previous = keys.begin();
    if (s <= previous->at) return previous->value;
    for (const Key* key = keys.begin() + 1; key != keys.end(); ++key) {
        if (s <= key->at) {
            // Here s lies above previous->at and at or below key->at, so the divisor is positive.
            // With keys {0.3, 40} and {0.5, -105}, s = 0.4 gives t = 0.5, eased 0.5, and a value
            // of -32.5.
            const float t = (s - previous->at) / (key->at - previous->at);
            const float eased = t * t * (3.0f - 2.0f * t);
            return Mathf::LerpUnclamped(previous->value, key->value, eased);
        }
        previous = key;
    }
    return previous->value;
}

// Clamps first, so callers may pass values outside 0 to 1: a negative t gives 0 and anything past
// 1 gives 1.
float Smooth01(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

/// Sets a left/right pair: the right side as given, the left mirrored across the body's middle.
void Mirror(Pose& pose, Joint left, Joint right, const Vector3& rightAngles) {
    pose.angles[right] = rightAngles;
    pose.angles[left] = {rightAngles.x, -rightAngles.y, -rightAngles.z};
}

// Blends Euler angles as plain numbers, not along the shortest rotation: an arm going from 10 to
// 145 degrees is at 77.5 halfway.
Pose Lerp(const Pose& a, const Pose& b, float t) {
    Pose out;
    for (int j = 0; j < Joint::JointCount; ++j)
        out.angles[j] = glm::mix(a.angles[j], b.angles[j], t);
    out.hipsOffset = glm::mix(a.hipsOffset, b.hipsOffset, t);
    return out;
}

}  // namespace

Transform* CharacterPoser::JointTransform(Joint joint) const {
    // The order must match the Joint enum, because the joint's value is the index into this table.
    static constexpr Ref<Transform> CharacterPoser::*fields[JointCount] = {
        &CharacterPoser::hips,          &CharacterPoser::spine,         &CharacterPoser::head,
        &CharacterPoser::upperArmLeft,  &CharacterPoser::lowerArmLeft,  &CharacterPoser::upperArmRight,
        &CharacterPoser::lowerArmRight, &CharacterPoser::upperLegLeft,  &CharacterPoser::lowerLegLeft,
        &CharacterPoser::upperLegRight, &CharacterPoser::lowerLegRight,
    };
    return joint >= 0 && joint < JointCount ? this->*fields[joint] : nullptr;
}

// Records the rest values that later frames measure against. Seeding lastLocalPosition_ keeps the
// spawn position from counting as a walk, and state_ has to be set before BasePose, which reads
// it.
void CharacterPoser::Start() {
    animator_.Reset(gameObject()->GetComponentInParent<Animator>());
    if (hips) restHips_ = hips->localPosition();
    lastLocalPosition_ = transform()->localPosition();
    state_ = CurrentState();
    base_ = BasePose();
    Apply(base_);
}

// Needs a non-null animator_, which Update checks beforehand. The floor at zero means a negative
// speed freezes the poses instead of running them backwards.
float CharacterPoser::AnimationDelta() const {
    const float rate = animator_->speed * animator_->GetFloat("SpeedMultiplier", 1.0f);
    return std::max(0.0f, Time::deltaTime * rate);
}

// Tolerates a missing Animator because Start calls it before any check; flying and dancing are
// then false.
CharacterPoser::State CharacterPoser::CurrentState() const {
    State state;
    state.flying = animator_ && animator_->GetBool("Flying");
    state.dancing = animator_ && animator_->GetBool("Dance");
    state.walking = walking_;
    state.dismounted = dismounted_;
    return state;
}

void CharacterPoser::Update() {
    if (!animator_) {
        if (!warnedNoAnimator_) {
            spdlog::warn("CharacterPoser on \"{}\": no Animator on the object or a parent; the pose stays",
                         gameObject()->name);
            warnedNoAnimator_ = true;
        }
        return;
    }
    // Both calls come before CurrentState because they update walking_ and dismounted_, so a walk
    // or kick changes the base pose in the same frame.
    TrackSeat();
    StartTriggeredMoves();
    const float dt = AnimationDelta();
    clock_ += dt;

    // A new base pose cross-fades from the pose shown when it changed; loops keep their full swing.
    if (const State state = CurrentState(); state != state_) {
        state_ = state;
        // Starting from base_, which may itself be partway through a fade, avoids a jump when the
        // state changes again mid-blend.
        from_ = base_;
        fade_ = 0.0f;
    }
    // With blendTime 0.2 and dt 0.02 the fade advances 0.1 a frame and ends after ten; a blendTime
    // of zero or less switches at once.
    fade_ = blendTime > 0.0f ? std::min(1.0f, fade_ + dt / blendTime) : 1.0f;
    base_ = Lerp(from_, BasePose(), Smooth01(fade_));
    Pose shown = base_;

    // A negative time means no kick is running. A zero duration makes s = 1, so the kick ends
    // without being shown.
    if (kickTime_ >= 0.0f) {
        kickTime_ += dt;
        const float s = kickDuration > 0.0f ? kickTime_ / kickDuration : 1.0f;
        if (s >= 1.0f) {
            kickTime_ = -1.0f;
        } else {
            // Fades in over the first 12% and out over the last 25%: the weight is 0.5 at s =
            // 0.06, 1 from 0.12 to 0.75, and 0.5 again at 0.875.
            const float weight = Smooth01(s / 0.12f) * Smooth01((1.0f - s) / 0.25f);
            shown = Lerp(shown, KickPose(s), weight);
        }
    }
    if (damageTime_ >= 0.0f) {
        damageTime_ += dt;
        const float s = damageDuration > 0.0f ? damageTime_ / damageDuration : 1.0f;
        if (s >= 1.0f) {
            damageTime_ = -1.0f;
        } else {
            // Added rather than blended, so the flinch works over whatever pose is showing,
            // including a kick.
            const Pose flinch = DamageOffset(s);
            for (int j = 0; j < JointCount; ++j)
                shown.angles[j] += flinch.angles[j];
            shown.hipsOffset += flinch.hipsOffset;
        }
    }
    Apply(shown);
}

void CharacterPoser::TrackSeat() {
    // The ride never moves the character inside its parent; only the walk to the kick point does.
    const Vector3 local = transform()->localPosition();
    const float moved = Vec3::Distance(local, lastLocalPosition_);
    lastLocalPosition_ = local;
    // Compares distance with speed times frame time, so the test does not depend on frame rate: a
    // threshold of 0.5 at 0.02 s needs more than 0.01 units. A paused frame never counts as
    // walking.
    walking_ = Time::deltaTime > 0.0f && moved > walkSpeedThreshold * Time::deltaTime;
    // Acts as a latch: when the walk stops, the character stands instead of sitting down again.
    if (walking_) dismounted_ = true;
}

// A trigger that arrives while its move is running restarts that move from the beginning. A kick
// also marks the character dismounted, so it blends over a standing pose even if no walk was seen.
void CharacterPoser::StartTriggeredMoves() {
    if (animator_->ConsumeTrigger("Kick")) {
        kickTime_ = 0.0f;
        dismounted_ = true;
    }
    if (animator_->ConsumeTrigger("Damage")) damageTime_ = 0.0f;
}

CharacterPoser::Pose CharacterPoser::BasePose() const {
    // The lower body must come first, because the dance adds to the hip offset and shin angles it
    // has set.
    Pose pose = LowerBody();
    AddUpperBody(pose);
    return pose;
}

// The first matching state wins: flying, walking, standing, then seated. Dancing has no legs of
// its own here; AddUpperBody adds the foot taps.
CharacterPoser::Pose CharacterPoser::LowerBody() const {
    Pose pose;
    if (state_.flying) {
        // Legs stretched out ahead along the seat, as if blown back in the wind.
        const float flutter = std::sin(clock_ * TwoPi * 3.0f);
        Mirror(pose, UpperLegL, UpperLegR, {-55.0f + 4.0f * flutter, 0.0f, 8.0f});
        Mirror(pose, LowerLegL, LowerLegR, {35.0f - 4.0f * flutter, 0.0f, 0.0f});
        pose.hipsOffset.y = 0.02f * flutter;
        return pose;
    }
    if (state_.walking) {
        // One sine cycle holds two steps, hence the half: a walkRate of 2 gives one full leg cycle
        // per second of clock_.
        const float phase = clock_ * TwoPi * walkRate * 0.5f;
        const float swing = std::sin(phase);
        pose.angles[UpperLegR] = {-30.0f * swing, 0.0f, 0.0f};
        pose.angles[UpperLegL] = {30.0f * swing, 0.0f, 0.0f};
        // The clamp in Smooth01 bends a knee only while its own thigh swings forward; for the
        // other half of the cycle that leg stays straight.
        pose.angles[LowerLegR] = {35.0f * Smooth01(swing), 0.0f, 0.0f};
        pose.angles[LowerLegL] = {35.0f * Smooth01(-swing), 0.0f, 0.0f};
        // Highest when the legs pass each other (swing 0) and lowest at full stride, so the body
        // rises once a step.
        pose.hipsOffset.y = 0.04f * std::abs(std::cos(phase));
        return pose;
    }
    if (state_.dismounted) {
        Mirror(pose, UpperLegL, UpperLegR, {0.0f, 0.0f, 4.0f});
        Mirror(pose, LowerLegL, LowerLegR, {4.0f, 0.0f, 0.0f});
        return pose;
    }
    // Seated: thighs forward along the seat, shins down to the footrest.
    Mirror(pose, UpperLegL, UpperLegR, {-82.0f, 0.0f, 7.0f});
    Mirror(pose, LowerLegL, LowerLegR, {78.0f, 0.0f, 0.0f});
    pose.hipsOffset.y = bobHeight * std::sin(clock_ * TwoPi * bobRate);
    return pose;
}

void CharacterPoser::AddUpperBody(Pose& pose) const {
    if (state_.flying) {
        // Arms spread like wings, leaning into the wind, looking ahead.
        const float flutter = std::sin(clock_ * TwoPi * 2.5f);
        pose.angles[Spine] = {26.0f, 0.0f, 0.0f};
        pose.angles[Head] = {-24.0f, 0.0f, 0.0f};
        Mirror(pose, UpperArmL, UpperArmR, {-10.0f, 0.0f, 86.0f + 6.0f * flutter});
        Mirror(pose, LowerArmL, LowerArmR, {0.0f, 0.0f, 6.0f * flutter});
        return;
    }
    if (state_.dancing) {
        // A happy seated dance: sway on the beat, hands up waving, feet tapping.
        const float beat = clock_ * TwoPi * danceRate;
        const float sway = std::sin(beat * 0.5f);
        pose.angles[Spine] = {4.0f, 0.0f, 12.0f * sway};
        pose.angles[Head] = {8.0f * std::sin(beat), 0.0f, -10.0f * sway};
        // Both arms get the same signed wave instead of a mirrored one, so they swing to one side
        // together: at the peak the right is at 165 and the left at -125.
        pose.angles[UpperArmR] = {-10.0f, 0.0f, 145.0f + 20.0f * std::sin(beat)};
        pose.angles[UpperArmL] = {-10.0f, 0.0f, -145.0f + 20.0f * std::sin(beat)};
        pose.angles[LowerArmR] = {0.0f, 0.0f, 25.0f + 20.0f * std::sin(beat + 1.0f)};
        pose.angles[LowerArmL] = {0.0f, 0.0f, -25.0f + 20.0f * std::sin(beat + 1.0f)};
        pose.hipsOffset.y += 0.05f * std::abs(std::sin(beat * 0.5f));
        // Taps the feet alternately, only while seated; once dismounted the legs keep the standing
        // or walking pose.
        if (!state_.dismounted) {
            pose.angles[LowerLegL].x += 14.0f * std::sin(beat);
            pose.angles[LowerLegR].x -= 14.0f * std::sin(beat);
        }
        return;
    }
    const float breath = std::sin(clock_ * TwoPi * bobRate);
    if (state_.dismounted) {
        // Uses the same phase as the legs in LowerBody, with opposite signs, so each arm swings
        // against the leg on its side. Change both together.
        const float swing = state_.walking ? std::sin(clock_ * TwoPi * walkRate * 0.5f) : 0.0f;
        pose.angles[Spine] = {2.0f + 1.5f * breath, 0.0f, 0.0f};
        pose.angles[UpperArmR] = {25.0f * swing, 0.0f, 8.0f};
        pose.angles[UpperArmL] = {-25.0f * swing, 0.0f, -8.0f};
        Mirror(pose, LowerArmL, LowerArmR, {-15.0f, 0.0f, 0.0f});
        return;
    }
    // Riding: leaning a little into the ride, hands forward on the car's handlebar.
    pose.angles[Spine] = {8.0f + 2.0f * breath, 0.0f, 0.0f};
    pose.angles[Head] = {-6.0f + 2.0f * std::sin(clock_ * TwoPi * bobRate + 0.6f), 0.0f, 0.0f};
    Mirror(pose, UpperArmL, UpperArmR, {-55.0f, 0.0f, 10.0f});
    Mirror(pose, LowerArmL, LowerArmR, {-30.0f, 0.0f, -8.0f});
}

CharacterPoser::Pose CharacterPoser::KickPose(float s) const {
    // Wind up with the right leg back, whip it forward and high, recover; the body leans against it.
    Pose pose;
    // The thigh goes from 40 degrees back to -105 within a fifth of the move, and the knee's curve
    // below straightens at the same key, 0.5.
    pose.angles[UpperLegR] = {Curve({{0.0f, 0.0f}, {0.3f, 40.0f}, {0.5f, -105.0f}, {1.0f, 0.0f}}, s), 0.0f,
                              0.0f};
    pose.angles[LowerLegR] = {Curve({{0.0f, 0.0f}, {0.3f, 75.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}}, s), 0.0f,
                              0.0f};
    pose.angles[UpperLegL] = {0.0f, 0.0f, -4.0f};
    pose.angles[LowerLegL] = {Curve({{0.0f, 0.0f}, {0.3f, 12.0f}, {0.6f, 4.0f}, {1.0f, 0.0f}}, s), 0.0f,
                              0.0f};
    pose.angles[Spine] = {Curve({{0.0f, 0.0f}, {0.3f, 10.0f}, {0.5f, -18.0f}, {1.0f, 0.0f}}, s), 0.0f, 0.0f};
    pose.angles[Head] = {Curve({{0.0f, 0.0f}, {0.5f, 12.0f}, {1.0f, 0.0f}}, s), 0.0f, 0.0f};
    // Shared by both arms with opposite signs, spreading them widest at 0.4, just before the leg
    // reaches its peak.
    const float balance = Curve({{0.0f, 10.0f}, {0.4f, 70.0f}, {1.0f, 10.0f}}, s);
    pose.angles[UpperArmR] = {Curve({{0.0f, 0.0f}, {0.3f, -40.0f}, {0.5f, 30.0f}, {1.0f, 0.0f}}, s), 0.0f,
                              balance};
    pose.angles[UpperArmL] = {Curve({{0.0f, 0.0f}, {0.3f, 30.0f}, {0.5f, -40.0f}, {1.0f, 0.0f}}, s), 0.0f,
                              -balance};
    Mirror(pose, LowerArmL, LowerArmR, {-25.0f, 0.0f, 0.0f});
    pose.hipsOffset.y = Curve({{0.0f, 0.0f}, {0.3f, -0.04f}, {0.5f, 0.05f}, {1.0f, 0.0f}}, s);
    return pose;
}

CharacterPoser::Pose CharacterPoser::DamageOffset(float s) const {
    // Jolt back with the arms up before the face, then settle: strongest early, gone at the end.
    const float e = std::sin(Mathf::PI * std::sqrt(s));
    Pose pose;
    pose.angles[Spine] = {-20.0f * e, 0.0f, 0.0f};
    pose.angles[Head] = {-22.0f * e, 0.0f, 10.0f * e};
    Mirror(pose, UpperArmL, UpperArmR, {-70.0f * e, 0.0f, 20.0f * e});
    Mirror(pose, LowerArmL, LowerArmR, {-65.0f * e, 0.0f, 0.0f});
    pose.hipsOffset.y = -0.04f * e;
    return pose;
}

// Joints without a transform are skipped, so a partly assigned rig still poses the rest.
void CharacterPoser::Apply(const Pose& pose) {
    for (int j = 0; j < JointCount; ++j) {
        if (Transform* joint = JointTransform(static_cast<Joint>(j))) {
            joint->SetLocalRotation(Rotation::Euler(pose.angles[j]));
        }
    }
    // Always set from the rest position, so offsets do not pile up from frame to frame.
    if (hips) hips->SetLocalPosition(restHips_ + pose.hipsOffset);
}
