#include "gameplay/HumanPilot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gameplay/CharacterController.h"
#include "gameplay/GameReadings.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "ring/CircleManager.h"
#include "ring/Obstacle.h"
#include "ring/RoadType.h"

using namespace GameReadings;

namespace {

// A person's limits. Each is a mean and a spread (one standard deviation) of a draw, clamped to
// what a person plausibly does.

/// Metres from the eye within which a section or an obstacle reads plainly: the fog starts at 30 m,
/// and at 40 m a stretch's shape (or a rail marker's tilt) is still clear on a phone. The camera rides
/// 12.6 m behind the runner, so this is about 3 s of road ahead at the run speed of 9 m/s.
constexpr float ReadDistance = 40.0f;
/// Seconds from reading something (or from leaving a stretch) to acting on it: simple visual reaction
/// times of adults are about a quarter of a second, a choice of lean a little more.
constexpr float ReactionMean = 0.30f, ReactionSpread = 0.06f, ReactionLow = 0.18f, ReactionHigh = 0.6f;
/// Seconds before a stretch (its first touch of the ring) a player starts its lean, to be leaned on
/// arrival: players lean early rather than late, with a scatter of a fifth of a second either way.
constexpr float LeadMean = 0.8f, LeadSpread = 0.2f, LeadLow = 0.3f, LeadHigh = 1.4f;
/// Seconds before the end of the stretch it is on that a player starts the lean of the next, when the
/// two follow closely: it times the change to the boundary it sees coming, a little early or late.
constexpr float HandoverMean = 0.0f, HandoverSpread = 0.08f, HandoverLow = -0.2f, HandoverHigh = 0.2f;
/// Degrees a player misjudges the roll a stretch asks for (a rail's tilt read off the screen).
constexpr float MisjudgeSpread = 5.0f;
/// A drag runs long or short of where the player aims by a share of its length: the scatter of a
/// quick, unwatched thumb movement.
constexpr float OvershootSpread = 0.15f;
/// Finger speed of a sideways drag, in screen widths a second: a quick thumb crossing the screen in
/// about two thirds of a second, a little faster or slower from drag to drag.
constexpr float FingerMean = 1.6f, FingerSpread = 0.25f, FingerLow = 1.0f, FingerHigh = 2.5f;
/// Degrees of miss a player notices when looking at the ring again, and corrects.
constexpr float NoticedMiss = 8.0f;
/// Degrees a drag may stop short of its aim and count as arrived (about a frame of finger travel).
constexpr float Arrived = 1.0f;
/// The lean a player takes for each kind of stretch: the middle of what it plainly asks for.
constexpr float HalfLean = 45.0f;
constexpr float QuarterLean = 58.0f;
/// Degrees a player tips the ring toward its longer half to bridge an empty centre.
constexpr float BridgeLean = 8.0f;
/// Metres before an obstacle a player leans away from its side, after it it stays leaned, and how far.
constexpr float DodgeAhead = 12.0f;
constexpr float DodgeBehind = 3.0f;
constexpr float DodgeLean = 35.0f;
/// Share of obstacles a player rides straight past: standing off the runner's line, one that only
/// threatens the ring's side is easy to take for scenery, or to think harmless.
constexpr float LetBy = 0.3f;

float Signed(float degrees) {
    const float a = CircleManager::NormalizeAngle(degrees);
    return a > 180.0f ? a - 360.0f : a;
}

float RunnerRoll() {
    const CharacterController* runner = Runner();
    return runner ? Signed(runner->transform()->eulerAngles().z) : 0.0f;
}

// Where the runner's trigger volume begins and ends along the road: a stretch holds the ring from
// when it touches the front until it leaves the back.
std::pair<float, float> RingSpan() {
    const CharacterController* runner = Runner();
    const Collider* body = runner ? runner->GetComponent<Collider>() : nullptr;
    if (!body) return {RunnerZ(), RunnerZ()};
    return {body->bounds().min().z, body->bounds().max().z};
}

float RunSpeed() {
    const CharacterController* runner = Runner();
    return runner ? std::max(1.0f, runner->MovementSpeed) : 9.0f;
}

// The roll a stretch kind plainly asks for; NAN for an empty centre, which depends on the ring.
float LeanFor(int kind, float stickAngle) {
    switch (kind) {
        case 2:
            return -HalfLean;
        case 3:
            return HalfLean;
        case 4:
            return stickAngle;
        case 6:
            return QuarterLean;
        case 7:
            return -QuarterLean;
    }
    return NAN;
}

}  // namespace

HumanPilot::HumanPilot(uint32_t seed) : draws_(seed) {}

void HumanPilot::BeginLevel() {
    seen_.clear();
    goal_ = aim_ = 0.0f;
    dragging_ = false;
    lookAgainAt_ = 0.0;
}

HumanPilot::Finger HumanPilot::Step(double now) {
    Read(now);
    const float roll = RunnerRoll();
    const float wanted = Wanted(now);
    if (std::fabs(Signed(wanted - goal_)) > Arrived) {
        goal_ = wanted;
        Aim(goal_, roll, now);
    } else if (!dragging_ && now >= lookAgainAt_ && std::fabs(Signed(goal_ - roll)) > NoticedMiss) {
        Aim(goal_, roll, now);
    }
    return Drag(roll, now);
}

void HumanPilot::Read(double now) {
    ReadSections(now);
    ReadObstacles(now);
    std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) { return a.from < b.from; });
}

void HumanPilot::ReadSections(double now) {
    for (const RoadType* section : Scene::Current()->FindObjectsOfType<RoadType>()) {
        const GameObject* object = section->gameObject();
        const Collider* volume = section->GetComponent<Collider>();
        if (!volume || section->Kind() == 1 || Known(object)) continue;
        const Bounds box = volume->bounds();
        if (!Readable(*object, box.min().z)) continue;
        const Transform* piece = section->transform()->parent();
        const float tilt = Signed(piece ? piece->eulerAngles().z : 0.0f);
        Note(object, box.min().z, box.max().z, LeanFor(section->Kind(), tilt), now);
    }
}

void HumanPilot::ReadObstacles(double now) {
    for (const Obstacle* obstacle : Scene::Current()->FindObjectsOfType<Obstacle>()) {
        const GameObject* object = obstacle->gameObject();
        const Vector3 at = obstacle->transform()->position();
        if (Known(object) || !Readable(*object, at.z)) continue;
        // Lean the ring away from the obstacle's side so that it chips as little as it can, unless the
        // player lets this one by.
        Note(object, at.z - DodgeAhead, at.z + DodgeBehind, at.x > 0.0f ? -DodgeLean : DodgeLean, now);
        seen_.back().ignored = Share() < LetBy;
    }
}

bool HumanPilot::Known(const GameObject* object) const {
    return std::any_of(seen_.begin(), seen_.end(), [object](const Seen& s) { return s.object == object; });
}

// On screen, in front of the eye and near enough to read.
bool HumanPilot::Readable(const GameObject& object, float z) const {
    const Camera* eye = Camera::main();
    if (!eye) return false;
    const Vector3 at = object.transform()->position();
    const Vector3 shown = eye->WorldToScreenPoint({at.x, at.y, z});
    return shown.z > 0.0f && shown.z < ReadDistance && shown.x >= 0.0f &&
           shown.x <= static_cast<float>(Screen::width) && shown.y >= 0.0f &&
           shown.y <= static_cast<float>(Screen::height);
}

void HumanPilot::Note(const GameObject* object, float from, float to, float roll, double now) {
    Seen seen{object, from, to, roll, 0.0, 0.0f, 0.0f, 0.0f, 0.0f, false};
    seen.actAt = now + Normal(ReactionMean, ReactionSpread, ReactionLow, ReactionHigh);
    seen.lead = Normal(LeadMean, LeadSpread, LeadLow, LeadHigh);
    seen.handover = Normal(HandoverMean, HandoverSpread, HandoverLow, HandoverHigh);
    seen.relax = Normal(ReactionMean, ReactionSpread, ReactionLow, ReactionHigh);
    seen.misjudge = Normal(0.0f, MisjudgeSpread, -3.0f * MisjudgeSpread, 3.0f * MisjudgeSpread);
    seen_.push_back(seen);
}

// The lean of the stretch the ring is on or about to reach: a stretch from its lead before it (or,
// right after another, from its handover before that one's end) until a reaction after it. Upright on
// plain road.
float HumanPilot::Wanted(double now) const {
    const float speed = RunSpeed();
    const auto [back, front] = RingSpan();
    const Seen* on = nullptr;
    float previousEnd = -1.0e9f;
    for (const Seen& s : seen_) {
        if (now < s.actAt) continue;
        // Fore of the next stretch the front counts; to leave the one before (even an obstacle let
        // by), the back.
        const bool started = front >= s.from - s.lead * speed && back >= previousEnd - s.handover * speed;
        if (started && !s.ignored && back <= s.to + s.relax * speed) on = &s;
        previousEnd = std::max(previousEnd, s.to);
    }
    if (!on) return 0.0f;
    if (!std::isnan(on->roll)) return on->roll + on->misjudge;
    const CircleManager* ring = CircleManager::Instance;
    const bool leftLonger = !ring || ring->LeftObjectsCount >= ring->RightObjectsCount;
    return leftLonger ? BridgeLean + on->misjudge * 0.5f : -BridgeLean + on->misjudge * 0.5f;
}

void HumanPilot::Aim(float goal, float roll, double now) {
    const float move = Signed(goal - roll);
    aim_ = roll + move * Normal(1.0f, OvershootSpread, 0.5f, 1.5f);
    speed_ = Normal(FingerMean, FingerSpread, FingerLow, FingerHigh) * static_cast<float>(Screen::width);
    rightward_ = !std::signbit(aim_ - roll);
    dragging_ = std::fabs(aim_ - roll) > Arrived;
    lookAgainAt_ = now;
}

// The finger moves at its speed until the ring reaches the aim or passes it, then lifts; the player
// looks again a reaction later.
HumanPilot::Finger HumanPilot::Drag(float roll, double now) {
    if (!dragging_) return {};
    const float left = Signed(aim_ - roll);
    if (std::fabs(left) <= Arrived || std::signbit(left) == rightward_) {
        dragging_ = false;
        lookAgainAt_ = now + Normal(ReactionMean, ReactionSpread, ReactionLow, ReactionHigh);
        return {};
    }
    return {true, std::copysign(speed_ * Time::deltaTime, left)};
}

// 24 bits of the stream's word as a share in (0, 1): the same draws on every platform.
float HumanPilot::Share() {
    return (static_cast<float>(draws_() >> 8) + 0.5f) * (1.0f / 16777216.0f);
}

// A normal draw by the Box-Muller transform, clamped to [low, high].
float HumanPilot::Normal(float mean, float spread, float low, float high) {
    const float u = Share();
    const float v = Share();
    const float z = std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * 3.14159265f * v);
    return std::clamp(mean + spread * z, low, high);
}
