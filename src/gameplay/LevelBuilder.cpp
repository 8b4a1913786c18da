#include "gameplay/LevelBuilder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Template.h"

ENUM_NAMES(LevelBuilder::Kind, {LevelBuilder::Kind::Road, "road"}, {LevelBuilder::Kind::Parts, "parts"},
           {LevelBuilder::Kind::Key, "key"}, {LevelBuilder::Kind::Finish, "finish"});

DESIGNER_STRUCT(LevelBuilder::Placement, Field("kind", &LevelBuilder::Placement::kind),
                Field("z", &LevelBuilder::Placement::z), Field("x", &LevelBuilder::Placement::x),
                Field("amount", &LevelBuilder::Placement::amount),
                Field("spacing", &LevelBuilder::Placement::spacing),
                Field("length", &LevelBuilder::Placement::length));

REGISTER_COMPONENT(
    LevelBuilder, Field("roadPiece", &LevelBuilder::roadPiece),
    Field("partPickup", &LevelBuilder::partPickup), Field("keyPickup", &LevelBuilder::keyPickup),
    Field("finishLine", &LevelBuilder::finishLine), Field("runnerReach", &LevelBuilder::runnerReach),
    Field("levelEndName", &LevelBuilder::levelEndName), Field("spinnerName", &LevelBuilder::spinnerName),
    Field("spinSpeed", &LevelBuilder::spinSpeed), Field("floatHeight", &LevelBuilder::floatHeight),
    Field("floatRate", &LevelBuilder::floatRate), Field("levelName", &LevelBuilder::levelName),
    Field("placements", &LevelBuilder::placements));

namespace {

/// Metres of slack when stretches meet, so 0.1 + 0.2 style sums still join.
constexpr float Join = 0.01f;

}  // namespace

const char* LevelBuilder::KindName(Kind kind) {
    for (const auto& [value, name] : EnumNames<Kind>::Get()) {
        if (value == kind) return name.data();
    }
    return "?";
}

void LevelBuilder::Awake() {
    for (const std::string& problem : Problems())
        spdlog::error("{}", problem);
    for (const Placement& p : placements)
        Build(p);
}

void LevelBuilder::Start() {
    GameObject* levelEnd = Scene::Current()->Find(levelEndName);
    if (!levelEnd) {
        spdlog::error("{}: LevelBuilder: no scene object \"{}\" to move onto the finish line",
                      gameObject()->name, levelEndName);
        return;
    }
    levelEnd->transform()->SetPositionAndRotation(transform()->TransformPoint({0.0f, 0.0f, FinishZ()}),
                                                  transform()->rotation());
}

void LevelBuilder::Update() {
    const float t = static_cast<float>(Time::time);
    for (const Spinner& spinner : spinners_) {
        GameObject* object = spinner.object.Get();
        if (!object) continue;
        const float local = t + spinner.lead;
        object->transform()->SetLocalRotation(Rotation::Euler(0.0f, spinSpeed * local, 0.0f));
        object->transform()->SetLocalPosition(
            spinner.rest + Vector3(0.0f, floatHeight * std::sin(local * floatRate * 2.0f * Mathf::PI), 0.0f));
    }
}

void LevelBuilder::Build(const Placement& p) {
    switch (p.kind) {
        case Kind::Road:
            if (GameObject* road = Place(roadPiece, p.x, p.z))
                road->transform()->SetLocalScale({1.0f, 1.0f, p.length});
            break;
        case Kind::Parts:
            for (int i = 0; i < p.amount; ++i)
                Place(partPickup, p.x, p.z + p.spacing * static_cast<float>(i));
            break;
        case Kind::Key:
            Place(keyPickup, p.x, p.z);
            break;
        case Kind::Finish:
            Place(finishLine, p.x, p.z);
            break;
    }
}

GameObject* LevelBuilder::Place(const Template* tmpl, float x, float z) {
    if (!tmpl) return nullptr;
    GameObject* object = Instantiate(*tmpl, transform());
    object->transform()->SetLocalPosition({x, object->transform()->localPosition().y, z});
    if (Transform* spinner = object->transform()->Find(spinnerName)) {
        // A quarter second per 4 m: a row ripples toward the runner.
        spinners_.push_back({Ref<GameObject>(spinner->gameObject()), spinner->localPosition(), -z / 16.0f});
    }
    return object;
}

float LevelBuilder::FinishZ() const {
    for (const Placement& p : placements) {
        if (p.kind == Kind::Finish) return p.z;
    }
    float end = 0.0f;
    for (const Stretch& s : RoadStretches())
        end = std::max(end, s.to);
    return end;
}

std::vector<LevelBuilder::Stretch> LevelBuilder::RoadStretches() const {
    std::vector<Stretch> road;
    for (const Placement& p : placements) {
        if (p.kind == Kind::Road && p.length > 0.0f) road.push_back({p.z, p.z + p.length});
    }
    std::sort(road.begin(), road.end(), [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    return road;
}

bool LevelBuilder::OnRoad(float z, const std::vector<Stretch>& road) const {
    return std::any_of(road.begin(), road.end(),
                       [z](const Stretch& s) { return z >= s.from - Join && z <= s.to + Join; });
}

std::string LevelBuilder::Where(size_t index) const {
    return fmt::format("{}: LevelBuilder /placements/{} ({})", gameObject()->name, index,
                       KindName(placements[index].kind));
}

std::vector<std::string> LevelBuilder::Problems() const {
    std::vector<std::string> problems;
    const std::string level = gameObject()->name + ": LevelBuilder";
    const std::vector<Stretch> road = RoadStretches();
    const float finish = FinishZ();

    int finishes = 0;
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        switch (p.kind) {
            case Kind::Road:
                if (p.length <= 0.0f) problems.push_back(Where(i) + ": length must be above 0");
                if (std::abs(p.x) > Join)
                    problems.push_back(Where(i) + ": a road stretch runs on the centre line (x 0)");
                break;
            case Kind::Parts:
                if (p.amount < 1) problems.push_back(Where(i) + ": amount must be at least 1");
                if (p.amount > 1 && p.spacing <= 0.0f)
                    problems.push_back(Where(i) + ": spacing must be above 0");
                CheckPickup(p, i, road, problems);
                break;
            case Kind::Key:
                CheckPickup(p, i, road, problems);
                break;
            case Kind::Finish:
                if (++finishes > 1) problems.push_back(Where(i) + ": a level has one finish");
                if (!OnRoad(p.z, road))
                    problems.push_back(Where(i) + fmt::format(": z {:g} is off the road", p.z));
                break;
        }
    }
    if (finishes == 0) problems.push_back(level + ": the layout has no finish");

    if (road.empty()) {
        problems.push_back(level + ": the layout has no road");
    } else {
        if (road.front().from > Join) {
            problems.push_back(
                level + fmt::format(": the road starts at z {:g}, after the start line", road.front().from));
        }
        float reached = road.front().to;
        for (size_t i = 1; i < road.size() && reached < finish - Join; ++i) {
            if (road[i].from > reached + Join) {
                problems.push_back(
                    level + fmt::format(": the road has a gap from z {:g} to {:g}", reached, road[i].from));
            } else if (road[i].from < reached - Join) {
                problems.push_back(level + fmt::format(": road stretches overlap from z {:g} to {:g}",
                                                       road[i].from, std::min(reached, road[i].to)));
            }
            reached = std::max(reached, road[i].to);
        }
    }

    const auto require = [&](const Template* tmpl, const char* field, Kind kind) {
        const bool used = std::any_of(placements.begin(), placements.end(),
                                      [kind](const Placement& p) { return p.kind == kind; });
        if (used && !tmpl) problems.push_back(level + ": " + field + " names no template");
    };
    require(roadPiece, "roadPiece", Kind::Road);
    require(partPickup, "partPickup", Kind::Parts);
    require(keyPickup, "keyPickup", Kind::Key);
    require(finishLine, "finishLine", Kind::Finish);
    return problems;
}

void LevelBuilder::CheckPickup(const Placement& p, size_t index, const std::vector<Stretch>& road,
                               std::vector<std::string>& problems) const {
    if (std::abs(p.x) > runnerReach) {
        problems.push_back(Where(index) +
                           fmt::format(": x {:g} is out of the runner's reach ({:g} m of the centre line)",
                                       p.x, runnerReach));
    }
    const int count = p.kind == Kind::Parts ? std::max(p.amount, 1) : 1;
    const float last = p.z + p.spacing * static_cast<float>(count - 1);
    const float finish = FinishZ();
    if (p.z < 0.0f || last > finish) {
        problems.push_back(Where(index) +
                           fmt::format(": z {:g} to {:g} is not between the start line and the "
                                       "finish at {:g}",
                                       p.z, last, finish));
    }
    for (int i = 0; i < count; ++i) {
        const float z = p.z + p.spacing * static_cast<float>(i);
        if (!OnRoad(z, road)) {
            problems.push_back(Where(index) + fmt::format(": z {:g} is off the road", z));
            break;
        }
    }
}
