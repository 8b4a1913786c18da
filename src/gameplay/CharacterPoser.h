#pragma once
// Poses a character built from primitive limbs, without keyframe assets: every
// frame it reads the Animator on its object (or a parent) and writes each joint's
// local rotation and the hips' bob.
//
// The pose is built in layers:
//  - a lower body: seated on the car, or, once the character has been moved off
//    its seat (its local position changes, as the walk to the kick point does),
//    standing or walking;
//  - an upper body: idle, the "Dance" loop, or the "Flying" spread (which also
//    stretches the legs);
//  - one-shot moves on top: the "Kick" trigger swings the right leg (kickDuration
//    seconds), the "Damage" trigger adds a flinch (damageDuration seconds); each
//    has its own fade in and out and consumes its trigger when it starts.
// A change of base pose cross-fades over blendTime. "SpeedMultiplier" (and the
// Animator's speed) scale the clock of all of it: 0 freezes the character.
//
// Joint convention: every limb transform is a pivot whose identity rotation is
// the rest pose (arms and legs hanging straight down, head and spine upright).

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Animator;
class Transform;

class CharacterPoser : public Component {
public:
    enum Joint {
        Hips,
        Spine,
        Head,
        UpperArmL,
        LowerArmL,
        UpperArmR,
        LowerArmR,
        UpperLegL,
        LowerLegL,
        UpperLegR,
        LowerLegR,
        JointCount
    };

    /// A full-body pose: Euler angles in degrees per joint, and the hips' offset from rest in metres.
    struct Pose {
        std::array<Vector3, JointCount> angles{};
        Vector3 hipsOffset{0.0f};
    };

    /// The limb pivots, paths inside the character template; a missing limb is left alone.
    Ref<Transform> hips;
    Ref<Transform> spine;
    Ref<Transform> head;
    Ref<Transform> upperArmLeft;
    Ref<Transform> lowerArmLeft;
    Ref<Transform> upperArmRight;
    Ref<Transform> lowerArmRight;
    Ref<Transform> upperLegLeft;
    Ref<Transform> lowerLegLeft;
    Ref<Transform> upperLegRight;
    Ref<Transform> lowerLegRight;
    /// Seconds of animation time a change of base pose takes to cross-fade.
    float blendTime = 0.25f;
    /// Height of the riding bob, metres, and its rate in bobs per second.
    float bobHeight = 0.025f;
    float bobRate = 1.6f;
    /// Beats per second of the dance.
    float danceRate = 2.0f;
    /// Steps per second of the walk.
    float walkRate = 1.8f;
    /// Length of the kick and of the flinch, seconds of animation time.
    float kickDuration = 0.6f;
    float damageDuration = 0.4f;
    /// Local speed (metres per second) above which the character counts as walked off its seat.
    float walkSpeedThreshold = 0.5f;

    void Start() override;
    void Update() override;

    /// True once the character has been moved off its seat; it then stands instead of riding.
    bool dismounted() const { return dismounted_; }
    /// True while a kick plays.
    bool kicking() const { return kickTime_ >= 0.0f; }
    /// The pivot of `joint`, or null.
    Transform* JointTransform(Joint joint) const;

private:
    /// What the base pose is made of; a change starts a cross-fade.
    struct State {
        bool flying = false;
        bool dancing = false;
        bool walking = false;
        bool dismounted = false;
        bool operator==(const State&) const = default;
    };

    State CurrentState() const;
    /// Seconds of animation time this frame: scaled frame time times the playback speed.
    float AnimationDelta() const;
    void TrackSeat();
    void StartTriggeredMoves();
    Pose BasePose() const;
    Pose LowerBody() const;
    void AddUpperBody(Pose& pose) const;
    Pose KickPose(float s) const;
    Pose DamageOffset(float s) const;
    void Apply(const Pose& pose);

    Ref<Animator> animator_;
    bool warnedNoAnimator_ = false;
    State state_;
    /// The base pose shown last frame, and the one a running cross-fade starts from.
    Pose base_;
    Pose from_;
    /// Progress of the cross-fade, 0..1.
    float fade_ = 1.0f;
    Vector3 restHips_{0.0f};
    Vector3 lastLocalPosition_{0.0f};
    /// Loop clock, seconds of animation time.
    float clock_ = 0.0f;
    /// Time into the running kick and flinch; negative when none runs.
    float kickTime_ = -1.0f;
    float damageTime_ = -1.0f;
    bool walking_ = false;
    bool dismounted_ = false;
};
