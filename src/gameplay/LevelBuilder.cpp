/*
 * Turns a layout's list of placements into scene objects, or builds none of them if a check finds
 * a problem. One table has a row per kind of placement, and naming, checking, counting and
 * building all go through it. Awake runs the checks and then builds in list order, Start moves the
 * scene's level end to the finish, and Update animates the spinner children that Place recorded.
 * The checks share one LayoutCheck, which gathers messages instead of stopping at the first.
 * Positions are local to the builder, with z running along the road.
 */
#include "gameplay/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/Template.h"
#include "ring/Obstacle.h"

namespace {

/// Metres of slack when stretches meet, so 0.1 + 0.2 style sums still join.
constexpr float Join = 0.01f;

}  // namespace

/// What the checks of one layout share while they run.
struct LevelBuilder::LayoutCheck {
    // Held by reference, so a LayoutCheck must not outlive the builder it checks.
    const LevelBuilder& builder;
    // Sorted by start, as RoadStretches returns it; CheckRoad relies on that order.
    std::vector<Stretch> road;
    float finish = 0.0f;
    // Counts the finishes whose position passed the bounds test in Problems; the finish row's
    // check raises it and complains from the second on.
    int finishes = 0;
    std::vector<std::string> problems;

    // Records the problem and lets the checks go on. Callers that can't use a bad value further
    // must return or skip by themselves.
    void Fail(const std::string& path, const std::string& message) {
        problems.push_back(DesignerCheck::Where(builder, path) + ": " + message);
    }
    // Both ends of a stretch count as road, widened by Join: with a stretch from 0 to 12, z 12.005
    // is on the road and 12.02 is not.
    bool OnRoad(float z) const {
        return std::any_of(road.begin(), road.end(),
                           [z](const Stretch& s) { return z >= s.from - Join && z <= s.to + Join; });
    }
};

/// One kind of placement: how a level file names it, what it clones, what it must hold, how many
/// objects it builds and how.
struct LevelBuilder::KindRule {
    // The key RuleFor searches by; the position of a row in the table has no meaning.
    Kind kind;
    const char* name;
    /// The builder's template field it clones, and that field's name.
    Template* LevelBuilder::*clones;
    // Used as the JSON path when the template is missing, so it has to match the name the field is
    // registered under. When clones is null the template comes from the placement or from
    // sectionPieces, and the row's own check must test it.
    const char* templateField;
    /// The problems of one entry of this kind at JSON path `at` ("/placements/3").
    void (*check)(const LevelBuilder&, const Placement&, const std::string& at, LayoutCheck&);
    /// Objects one entry builds; only asked of entries that passed their check.
    int (*objects)(const Placement&);
    // Called from Awake after the whole layout has passed, so it may rely on what the check
    // established, such as an amount of at least 1.
    void (*build)(LevelBuilder&, const Placement&);
};

// The table is built on the first call and then shared. Its lambdas capture nothing, which lets
// them convert to the plain function pointers of KindRule. A new kind needs a row here, and its
// name, check and building follow from that row.
const std::vector<LevelBuilder::KindRule>& LevelBuilder::Kinds() {
    static const std::vector<KindRule> kinds{
        {Kind::Road, "road", &LevelBuilder::roadPiece, "roadPiece",
         [](const LevelBuilder&, const Placement& p, const std::string& at, LayoutCheck& check) {
             // Longer than the limit for a section, because a road may begin up to RoadBeforeStart
             // ahead of the start line and still run the full level.
             constexpr float longest = Bounds::LevelLength + Bounds::RoadBeforeStart;
             if (p.length <= 0.0f || p.length > longest)
                 check.Fail(at + "/length",
                            fmt::format("{:g} is not between 0 and {:g} m", p.length, longest));
             if (std::abs(p.x) > Join) check.Fail(at + "/x", "a road stretch runs on the centre line (x 0)");
         },
         [](const Placement&) { return 1; },
         [](LevelBuilder& b, const Placement& p) {
             // The length becomes the z scale, so the template has to cover one metre forward from
             // its origin for the object to match the stretch from z to z + length that the checks
             // use.
             if (GameObject* road = b.Place(b.roadPiece, p.x, p.z))
                 road->transform()->SetLocalScale({1.0f, 1.0f, p.length});
         }},
        {Kind::Parts, "parts", &LevelBuilder::partPickup, "partPickup",
         [](const LevelBuilder& b, const Placement& p, const std::string& at, LayoutCheck& check) {
             b.CheckRow(p, at, check);
         },
         [](const Placement& p) { return p.amount; },
         [](LevelBuilder& b, const Placement& p) {
             // A row grows away from the start: z 10, amount 3 and spacing 2 give pickups at 10,
             // 12 and 14. CheckOnRoad computes the same positions, so the two formulas must change
             // together.
             for (int i = 0; i < p.amount; ++i)
                 b.Place(b.partPickup, p.x, p.z + p.spacing * static_cast<float>(i));
         }},
        {Kind::Key, "key", &LevelBuilder::keyPickup, "keyPickup",
         [](const LevelBuilder& b, const Placement& p, const std::string& at, LayoutCheck& check) {
             b.CheckPickup(p, 1, at, check);
         },
         [](const Placement&) { return 1; },
         [](LevelBuilder& b, const Placement& p) { b.Place(b.keyPickup, p.x, p.z); }},
        {Kind::Finish, "finish", &LevelBuilder::finishLine, "finishLine",
         [](const LevelBuilder&, const Placement& p, const std::string& at, LayoutCheck& check) {
             // The extra finish gets the message, since FinishZ uses the first one in the list.
             if (++check.finishes > 1) check.Fail(at, "a level has one finish");
             if (p.z <= 0.0f) check.Fail(at + "/z", fmt::format("{:g} is not past the start line", p.z));
             if (!check.OnRoad(p.z)) check.Fail(at + "/z", fmt::format("{:g} is off the road", p.z));
         },
         [](const Placement&) { return 1; },
         [](LevelBuilder& b, const Placement& p) { b.Place(b.finishLine, p.x, p.z); }},
        {Kind::Section, "section", nullptr, "sectionPieces",
         [](const LevelBuilder& b, const Placement& p, const std::string& at, LayoutCheck& check) {
             constexpr float longest = Bounds::LevelLength;
             if (p.length <= 0.0f || p.length > longest)
                 check.Fail(at + "/length",
                            fmt::format("{:g} is not between 0 and {:g} m", p.length, longest));
             if (std::abs(p.x) > Join) check.Fail(at + "/x", "a section runs on the centre line (x 0)");
             if (!b.SectionPiece(p.road))
                 check.Fail(at + "/road", "sectionPieces has no piece for this kind");
             // The angle counts for stick sections only; on other sections it is neither checked
             // nor applied.
             if (p.road == Section::Stick && std::abs(p.angle) > b.stickReach) {
                 check.Fail(at + "/angle", fmt::format("{:g} is steeper than {:g} degrees either way",
                                                       p.angle, b.stickReach));
             }
         },
         [](const Placement&) { return 1; },
         [](LevelBuilder& b, const Placement& p) {
             if (GameObject* piece = b.Place(b.SectionPiece(p.road), 0.0f, p.z)) {
                 piece->transform()->SetLocalScale({1.0f, 1.0f, p.length});
                 // Rails turn about the ring's centre, which is the piece's origin.
                 if (p.road == Section::Stick) piece->transform()->SetLocalEulerAngles({0.0f, 0.0f, p.angle});
             }
         }},
        {Kind::Obstacle, "obstacle", nullptr, "obstacle",
         [](const LevelBuilder& b, const Placement& p, const std::string& at, LayoutCheck& check) {
             if (!p.obstacle) {
                 // The null test has to come first, as the next branch looks inside the template.
                 check.Fail(at + "/obstacle", "names no template");
             } else if (!p.obstacle->root().GetComponent<Obstacle>()) {
                 // Any other template would play its own part there: a finish line wins the level.
                 check.Fail(at + "/obstacle", "\"" + p.obstacle->name() + "\" is not an obstacle template");
             }
             b.CheckOnRoad(p, 1, b.roadReach, at, check);
         },
         [](const Placement&) { return 1; },
         [](LevelBuilder& b, const Placement& p) { b.Place(p.obstacle, p.x, p.z); }},
        {Kind::Exit, "exit", &LevelBuilder::exitGate, "exitGate",
         [](const LevelBuilder& b, const Placement& p, const std::string& at, LayoutCheck& check) {
             // A reach of 0 leaves only the Join slack for x, and the build step then puts the
             // gate at exactly 0.
             b.CheckOnRoad(p, 1, 0.0f, at, check);
         },
         [](const Placement&) { return 1; },
         [](LevelBuilder& b, const Placement& p) { b.Place(b.exitGate, 0.0f, p.z); }},
        {Kind::Coins, "coins", &LevelBuilder::coinPickup, "coinPickup",
         [](const LevelBuilder& b, const Placement& p, const std::string& at, LayoutCheck& check) {
             b.CheckRow(p, at, check);
             // Tested even when CheckRow has already complained, so a bad amount and a bad arc
             // show up in the same pass.
             if (p.arc < 0.0f || p.arc > b.highestArc)
                 check.Fail(at + "/arc",
                            fmt::format("{:g} is not between 0 and {:g} m", p.arc, b.highestArc));
         },
         [](const Placement& p) { return p.amount; },
         [](LevelBuilder& b, const Placement& p) { b.BuildCoins(p); }},
    };
    return kinds;
}

// The search result is used without a test for the end of the table, so each Kind value that
// reaches this needs a row in Kinds.
const LevelBuilder::KindRule& LevelBuilder::RuleFor(Kind kind) {
    const auto& kinds = Kinds();
    return *std::find_if(kinds.begin(), kinds.end(),
                         [kind](const KindRule& rule) { return rule.kind == kind; });
}

// Derived from the rule table so that the names are written once. The string views stay valid
// because they point at the string literals in the rows.
const std::vector<std::pair<LevelBuilder::Kind, std::string_view>>& LevelBuilder::KindNames() {
    static const auto names = [] {
        std::vector<std::pair<Kind, std::string_view>> out;
        for (const KindRule& rule : Kinds())
            out.emplace_back(rule.kind, rule.name);
        return out;
    }();
    return names;
}

// Ties the kind names used for layout data to the rule table, in place of a second list like the
// one for Section below.
template <>
struct EnumNames<LevelBuilder::Kind> {
    static const std::vector<std::pair<LevelBuilder::Kind, std::string_view>>& Get() {
        return LevelBuilder::KindNames();
    }
};

ENUM_NAMES(LevelBuilder::Section, {LevelBuilder::Section::Left, "left"},
           {LevelBuilder::Section::Right, "right"}, {LevelBuilder::Section::Stick, "stick"},
           {LevelBuilder::Section::Hollow, "hollow"}, {LevelBuilder::Section::RightQuarter, "rightQuarter"},
           {LevelBuilder::Section::LeftQuarter, "leftQuarter"});

// Only kind and z must be given. Which of the other fields matter depends on the kind: its row
// reads the ones it needs and the rest have no effect.
DESIGNER_STRUCT(LevelBuilder::Placement, Required(Field("kind", &LevelBuilder::Placement::kind)),
                Required(Field("z", &LevelBuilder::Placement::z)), Field("x", &LevelBuilder::Placement::x),
                Field("amount", &LevelBuilder::Placement::amount),
                Field("spacing", &LevelBuilder::Placement::spacing),
                Field("length", &LevelBuilder::Placement::length),
                Field("road", &LevelBuilder::Placement::road),
                Field("angle", &LevelBuilder::Placement::angle),
                Field("obstacle", &LevelBuilder::Placement::obstacle),
                Field("arc", &LevelBuilder::Placement::arc));

// Problems builds paths such as "/coinPickup" from the templateField texts in the rule table, so
// renaming a template field here means renaming it there too.
REGISTER_COMPONENT(
    LevelBuilder, Field("roadPiece", &LevelBuilder::roadPiece),
    Field("partPickup", &LevelBuilder::partPickup), Field("keyPickup", &LevelBuilder::keyPickup),
    Field("finishLine", &LevelBuilder::finishLine), Field("runnerReach", &LevelBuilder::runnerReach),
    Field("levelEndName", &LevelBuilder::levelEndName), Field("spinnerName", &LevelBuilder::spinnerName),
    Field("spinSpeed", &LevelBuilder::spinSpeed), Field("floatHeight", &LevelBuilder::floatHeight),
    Field("floatRate", &LevelBuilder::floatRate), Field("levelName", &LevelBuilder::levelName),
    Field("sectionPieces", &LevelBuilder::sectionPieces), Field("exitGate", &LevelBuilder::exitGate),
    Field("coinPickup", &LevelBuilder::coinPickup), Field("roadReach", &LevelBuilder::roadReach),
    Field("stickReach", &LevelBuilder::stickReach), Field("highestArc", &LevelBuilder::highestArc),
    Field("placements", &LevelBuilder::placements));

// The checks cover the whole list before the first object is made, so a refused layout leaves
// nothing half built. Each problem is reported, not just the first.
void LevelBuilder::Awake() {
    const std::vector<std::string> problems = Problems();
    if (!problems.empty()) {
        // Refused: a half-sound layout would give a level that cannot end or cannot be lost.
        for (const std::string& problem : problems)
            DesignerCheck::Fail(problem);
        return;
    }
    for (const Placement& p : placements)
        RuleFor(p.kind).build(*this, p);
}

// Moves an object that already stands in the scene instead of creating one. If the name finds
// nothing, that is reported and the rest of the level stays as built.
void LevelBuilder::Start() {
    GameObject* levelEnd = Scene::Current()->Find(levelEndName);
    if (!levelEnd) {
        DesignerCheck::FailMissingObject(*this, levelEndName);
        return;
    }
    // The finish is a local distance, so it goes through the builder's transform: an unrotated,
    // unscaled builder at z 100 with its finish at 60 puts the level end at z 160.
    levelEnd->transform()->SetPositionAndRotation(transform()->TransformPoint({0.0f, 0.0f, FinishZ()}),
                                                  transform()->rotation());
}

// Each pose is worked out from the clock and the stored rest position, not added to the last pose,
// so frame rate differences can't build up into drift.
void LevelBuilder::Update() {
    const float t = static_cast<float>(Time::time);
    for (const Spinner& spinner : spinners_) {
        GameObject* object = spinner.object.Get();
        // The object may have been destroyed since it was placed; its entry stays in the list and
        // is passed over.
        if (!object) continue;
        const float local = t + spinner.lead;
        object->transform()->SetLocalRotation(Rotation::Euler(0.0f, spinSpeed * local, 0.0f));
        // floatRate is in cycles a second and floatHeight is the swing to either side of rest. At
        // a rate of 0.5 the child is at its highest when local is 0.5, and a cycle lasts 2
        // seconds.
        object->transform()->SetLocalPosition(
            spinner.rest + Vector3(0.0f, floatHeight * std::sin(local * floatRate * 2.0f * Mathf::PI), 0.0f));
    }
}

// Makes the clone a child of the builder and replaces its x and z but keeps the template's own
// height. Returns null without a template, so callers that go on to use the object test it. A
// child named spinnerName is recorded for Update with its position relative to its parent, so the
// clone itself can still be moved afterwards.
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

// Without a finish in the list, the furthest end of the road stands in, which gives the position
// checks a limit while the absence is reported separately.
float LevelBuilder::FinishZ() const {
    for (const Placement& p : placements) {
        if (p.kind == Kind::Finish) return p.z;
    }
    float end = 0.0f;
    for (const Stretch& s : RoadStretches())
        end = std::max(end, s.to);
    return end;
}

// Roads and sections both carry the runner, so they are treated alike here. Entries without a
// positive length are left out; their own check reports them.
std::vector<LevelBuilder::Stretch> LevelBuilder::RoadStretches() const {
    std::vector<Stretch> road;
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        const bool stretch = p.kind == Kind::Road || p.kind == Kind::Section;
        // Keeps the list index, because sorting loses the original order and messages must still
        // name the right entry.
        if (stretch && p.length > 0.0f) road.push_back({p.z, p.z + p.length, i});
    }
    std::sort(road.begin(), road.end(), [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    return road;
}

// Runs the checks from the single entry up to the whole layout: bounds, the kind's own rules, the
// object total, the presence of a finish, the road, and last the templates. An empty result means
// the layout may be built.
std::vector<std::string> LevelBuilder::Problems() const {
    LayoutCheck check{*this, RoadStretches(), FinishZ(), 0, {}};
    if (placements.size() > static_cast<size_t>(Bounds::Placements)) {
        check.Fail("/placements",
                   fmt::format("{} entries, more than {}", placements.size(), Bounds::Placements));
        // Stops here because the checks below do work, and may write messages, for each entry.
        return check.problems;
    }
    int64_t objects = 0;
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        const std::string at = "/placements/" + std::to_string(i);
        if (p.z < -Bounds::RoadBeforeStart || p.z > Bounds::LevelLength) {
            check.Fail(at + "/z", fmt::format("{:g} is not between {:g} and {:g} m", p.z,
                                              -Bounds::RoadBeforeStart, Bounds::LevelLength));
            // A position outside the bounds gets this one message; the kind's check would only add
            // others that follow from it.
            continue;
        }
        if (std::abs(p.x) > Bounds::Sideways) {
            check.Fail(at + "/x",
                       fmt::format("{:g} is more than {:g} m off the centre line", p.x, Bounds::Sideways));
            continue;
        }
        const KindRule& rule = RuleFor(p.kind);
        const size_t before = check.problems.size();
        rule.check(*this, p, at, check);
        // An unchanged problem count means this entry passed, so its amount is within limits and
        // can be added. A sound row of 5 coins adds 5, a faulty one nothing.
        if (check.problems.size() == before) objects += rule.objects(p);
    }
    if (objects > Bounds::Objects) {
        check.Fail("/placements", fmt::format("builds {} objects, more than {}", objects, Bounds::Objects));
    }
    // Looks at the list itself, not at check.finishes: a finish refused for its position never
    // reached its check, and shouldn't be reported as missing as well.
    const bool finished = std::any_of(placements.begin(), placements.end(),
                                      [](const Placement& p) { return p.kind == Kind::Finish; });
    if (!finished) check.Fail("/placements", "the layout has no finish");
    CheckRoad(check);
    // Asks for a template only if the layout uses the kind, and reports it once per kind however
    // many entries need it.
    for (const KindRule& rule : Kinds()) {
        const bool used = std::any_of(placements.begin(), placements.end(),
                                      [&rule](const Placement& p) { return p.kind == rule.kind; });
        if (used && rule.clones && !(this->*rule.clones))
            check.Fail(std::string("/") + rule.templateField, "names no template");
    }
    return check.problems;
}

// Walks the sorted stretches and compares each start with the furthest point covered so far. After
// a stretch from 0 to 20, a start at 20.005 joins, 25 leaves a gap from 20 to 25, and 15 overlaps.
// A road that ends short of the finish is left to the finish's own check.
void LevelBuilder::CheckRoad(LayoutCheck& check) const {
    const std::vector<Stretch>& road = check.road;
    if (road.empty()) {
        check.Fail("/placements", "the layout has no road");
        return;
    }
    const auto at = [](const Stretch& s) { return "/placements/" + std::to_string(s.index) + "/z"; };
    // The road may begin before the start line, but not more than Join after it.
    if (road.front().from > Join) {
        check.Fail(at(road.front()),
                   fmt::format("the road starts at z {:g}, after the start line", road.front().from));
    }
    float reached = road.front().to;
    // Stops once the finish is covered, so gaps and overlaps further on are allowed.
    for (size_t i = 1; i < road.size() && reached < check.finish - Join; ++i) {
        if (road[i].from > reached + Join) {
            check.Fail(at(road[i]),
                       fmt::format("the road has a gap from z {:g} to {:g}", reached, road[i].from));
        } else if (road[i].from < reached - Join) {
            check.Fail(at(road[i]), fmt::format("road stretches overlap from z {:g} to {:g}", road[i].from,
                                                std::min(reached, road[i].to)));
        }
        // The maximum matters when a short stretch lies inside a longer one: after 0 to 30 and
        // then 10 to 15, the road still reaches 30.
        reached = std::max(reached, road[i].to);
    }
}

// Checks the count and step first and returns if either is bad, since the positions worked out
// from them would only cause misleading messages.
void LevelBuilder::CheckRow(const Placement& p, const std::string& at, LayoutCheck& check) const {
    if (p.amount < 1 || p.amount > Bounds::RowAmount) {
        check.Fail(at + "/amount",
                   fmt::format("{} is not between 1 and {} pickups", p.amount, Bounds::RowAmount));
        return;
    }
    // A single pickup has no step, so its spacing isn't judged.
    if (p.amount > 1 && (p.spacing <= 0.0f || p.spacing > Bounds::RowSpacing)) {
        check.Fail(at + "/spacing",
                   fmt::format("{:g} is not between 0 and {:g} m", p.spacing, Bounds::RowSpacing));
        return;
    }
    // Parts have to be within the runner's own reach, while coins may lie anywhere within
    // roadReach.
    if (p.kind == Kind::Parts) {
        CheckPickup(p, p.amount, at, check);
    } else {
        CheckOnRoad(p, p.amount, roadReach, at, check);
    }
}

// The x test here is exact, without the Join slack. CheckOnRoad then gets the wide Sideways limit,
// which Problems has already enforced, so a pickup out of reach isn't reported twice for its x.
void LevelBuilder::CheckPickup(const Placement& p, int count, const std::string& at,
                               LayoutCheck& check) const {
    if (std::abs(p.x) > runnerReach) {
        check.Fail(at + "/x", fmt::format("{:g} is out of the runner's reach ({:g} m of the centre line)",
                                          p.x, runnerReach));
    }
    CheckOnRoad(p, count, Bounds::Sideways, at, check);
}

// The enum value is the index, so sectionPieces must be listed in the order of the Section values.
// A list that is too short and an empty entry both give null.
const Template* LevelBuilder::SectionPiece(Section road) const {
    const auto index = static_cast<size_t>(road);
    return index < sectionPieces.size() ? sectionPieces[index] : nullptr;
}

// Lifts the row along half a sine wave, with the first and last coin at the template's height.
// Five coins with an arc of 2 rise by 0, 1.41, 2, 1.41 and 0 metres.
void LevelBuilder::BuildCoins(const Placement& p) {
    for (int i = 0; i < p.amount; ++i) {
        GameObject* coin = Place(coinPickup, p.x, p.z + p.spacing * static_cast<float>(i));
        // A lone coin stays at its own height; the division below would otherwise be by zero.
        if (!coin || p.amount < 2) continue;
        const float t = static_cast<float>(i) / static_cast<float>(p.amount - 1);
        coin->transform()->SetLocalPosition(coin->transform()->localPosition() +
                                            Vector3(0.0f, p.arc * std::sin(t * Mathf::PI), 0.0f));
    }
}

// Checks a row of count objects; with a count of 1 the spacing drops out, so callers with single
// objects need not check it. The start line and the finish themselves are allowed: a row of 5 from
// z 10 with spacing 3 ends at 22, which passes with the finish at 22 and fails at 20.
void LevelBuilder::CheckOnRoad(const Placement& p, int count, float reach, const std::string& at,
                               LayoutCheck& check) const {
    if (std::abs(p.x) > reach + Join) {
        check.Fail(at + "/x", fmt::format("{:g} is more than {:g} m off the centre line", p.x, reach));
    }
    const float last = p.z + p.spacing * static_cast<float>(count - 1);
    if (p.z < 0.0f || last > check.finish) {
        check.Fail(at + "/z", fmt::format("{:g} to {:g} is not between the start line and the finish at {:g}",
                                          p.z, last, check.finish));
    }
    // Each position is tested, as a row can start and end on road and still cross a gap. The first
    // miss is enough for a message.
    for (int i = 0; i < count; ++i) {
        const float z = p.z + p.spacing * static_cast<float>(i);
        if (!check.OnRoad(z)) {
            check.Fail(at + "/z", fmt::format("{:g} is off the road", z));
            break;
        }
    }
}
