#pragma once
// One level layout, written compactly by the level designer and built into scene
// objects when the layout is cloned. A level file (see LevelLoader.h) is a template whose
// root carries this component; its "placements" list what stands along the road.
//
// Every entry gives its "kind" and its "z"; z is metres along the road from the start
// line, x metres sideways from the centre line (+ is right). Each kind reads these fields:
//   road    a plain road stretch from z, `length` metres long, on the centre line
//   parts   a row of `amount` ring-part pickups from z, `spacing` metres apart, at x
//   key     one key pickup at (x, z)
//   finish  the finish line at z (exactly one); the finish template carries the end area beyond it
// Each kind is one row of the kind table in LevelBuilder.cpp: its name, the template it clones,
// its own checks, how many objects it builds and how it builds them; a new kind is a new row.
// Planned kinds use the same record: the road sections "half", "quarter", "stick" and
// "hollow" (z, length; a stick also its tilt in `angle`), "obstacle" (z, x, and the
// obstacle's template in `name`), "exit" (a gate at z) and "coins" (a row like parts).
// A kind the build does not know is a load error that names the file and the entry.
//
// Problems() checks a layout without building it: the road must run unbroken from the start
// line to the finish, pickups sit on it within the runner's reach, and every number stays within
// the bounds of a sane level (Bounds below). Each problem is one line naming the file and the
// JSON path. The level loader checks every level at start-up; Awake refuses a layout with
// problems (it records them and builds nothing) and otherwise builds the objects as children of
// the layout (in layout space, so the level record may place the layout anywhere). Start moves
// the scene's level-end anchor (the object named levelEndName, parent of the finish-area markers)
// onto the finish line. While the level is on, Update spins and floats the pickups' "Spinner"
// children (the objects named spinnerName), a row rippling along the road.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;
class Template;

class LevelBuilder : public Component {
public:
    enum class Kind { Road, Parts, Key, Finish };

    /// Beyond these a number in a layout is a slip of the keyboard, not a design.
    struct Bounds {
        /// Metres from the start line to the finish at most (about 110 s at run speed).
        static constexpr float LevelLength = 1000.0f;
        /// Metres of road a layout may lay before the start line.
        static constexpr float RoadBeforeStart = 100.0f;
        /// Metres any entry may stand off the centre line.
        static constexpr float Sideways = 20.0f;
        /// Pickups in one row, and metres between two of them.
        static constexpr int RowAmount = 200;
        static constexpr float RowSpacing = 100.0f;
        /// Entries of one layout, and objects the whole layout builds.
        static constexpr int Placements = 500;
        static constexpr int Objects = 2000;
    };

    /// One entry of the layout.
    struct Placement {
        /// What the entry is; a level file must give it.
        Kind kind = Kind::Parts;
        /// Metres along the road from the start line: where it stands, or where a stretch or row begins;
        /// a level file must give it.
        float z = 0.0f;
        /// Metres sideways from the road's centre line, + to the right.
        float x = 0.0f;
        /// Pickups in a row; default 1.
        int amount = 1;
        /// Metres between the pickups of a row; default 4.
        float spacing = 4.0f;
        /// Metres a stretch runs along the road.
        float length = 0.0f;
    };

    /// The templates each kind clones: a 1 m road piece (stretched to a stretch's length), a ring-part
    /// pickup, a key and the finish with its end area.
    Template* roadPiece = nullptr;
    Template* partPickup = nullptr;
    Template* keyPickup = nullptr;
    Template* finishLine = nullptr;
    /// How far off the centre line (metres) pickups may sit and still meet the runner, which rides the
    /// centre.
    float runnerReach = 0.5f;
    /// The scene object moved onto the finish line when the level starts.
    std::string levelEndName = "LevelEnd";
    /// Children of that name in the placed pickups turn and float while the level is on.
    std::string spinnerName = "Spinner";
    /// Degrees per second a spinner turns about its up axis.
    float spinSpeed = 120.0f;
    /// Metres a spinner floats up and down from its place, and floats per second.
    float floatHeight = 0.15f;
    float floatRate = 0.8f;
    /// The level's title for the designer; the game does not read it.
    std::string levelName;
    std::vector<Placement> placements;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// One line per problem of the layout ("assets/levels/Level07.json: /overrides/LevelBuilder/
    /// placements/2/z: ..."); empty when the layout is sound.
    std::vector<std::string> Problems() const;
    /// z of the finish line, or the end of the road when there is none.
    float FinishZ() const;
    /// The placement kinds' names as level files write them, from the kind table.
    static const std::vector<std::pair<Kind, std::string_view>>& KindNames();

private:
    struct Spinner {
        Ref<GameObject> object;
        Vector3 rest;
        /// Seconds this spinner runs ahead of the first, from its place along the road.
        float lead;
    };

    struct KindRule;
    struct LayoutCheck;
    /// A stretch the runner can ride on, and the entry that lays it.
    struct Stretch {
        float from;
        float to;
        size_t index;
    };

    /// The kind table: one row per kind.
    static const std::vector<KindRule>& Kinds();
    static const KindRule& RuleFor(Kind kind);
    std::vector<Stretch> RoadStretches() const;
    void CheckRoad(LayoutCheck& check) const;
    void CheckPickup(const Placement& p, int count, const std::string& at, LayoutCheck& check) const;
    /// Clones `tmpl` into the layout at (x, 0, z); null when the template is missing.
    GameObject* Place(const Template* tmpl, float x, float z);

    std::vector<Spinner> spinners_;
};
