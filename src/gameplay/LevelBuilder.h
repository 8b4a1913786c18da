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
//   section a special stretch of road from z, `length` metres long, of the kind in `road`:
//           "left" or "right" (only that half of the road), "leftQuarter" or "rightQuarter" (a
//           quarter pipe on that side), "hollow" (two edges around an empty centre) or "stick"
//           (two rails, turned `angle` degrees about the road, with a marker turned the same at
//           their entrance); it counts as road
//   obstacle the obstacle template named in `obstacle` at (x, z)
//   exit    an exit gate at z, after an obstacle stretch: marked ring parts break off there
//   coins   a row of `amount` coins from z, `spacing` metres apart, at x, rising in an arc
//           `arc` metres high over the row (0: flat)
// Each kind is one row of the kind table in LevelBuilder.cpp: its name, the template it clones,
// its own checks, how many objects it builds and how it builds them; a new kind is a new row.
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
    enum class Kind { Road, Parts, Key, Finish, Section, Obstacle, Exit, Coins };
    /// The special stretches; each has its own road piece.
    enum class Section { Left, Right, Stick, Hollow, RightQuarter, LeftQuarter };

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
        /// A section's kind.
        Section road = Section::Left;
        /// Degrees a stick section's rails are turned about the road, + turning them right.
        float angle = 0.0f;
        /// An obstacle's template.
        Template* obstacle = nullptr;
        /// Metres a row of coins rises in the middle.
        float arc = 0.0f;
    };

    /// The templates each kind clones: a 1 m road piece (stretched to a stretch's length), a ring-part
    /// pickup, a key and the finish with its end area.
    Template* roadPiece = nullptr;
    Template* partPickup = nullptr;
    Template* keyPickup = nullptr;
    Template* finishLine = nullptr;
    /// One road piece per section kind, in Section order: 1 m long, stretched like the road.
    std::vector<Template*> sectionPieces;
    Template* exitGate = nullptr;
    /// Stands at a stick section's entrance, turned by its angle, to show the tilt it asks for.
    Template* railMarker = nullptr;
    Template* coinPickup = nullptr;
    /// How far off the centre line (metres) coins and obstacles may stand: the road's half width.
    float roadReach = 4.2f;
    /// Degrees a stick section may be turned either way.
    float stickReach = 60.0f;
    /// Metres a row of coins may rise.
    float highestArc = 6.0f;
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
    /// Checks that a row of `count` things from p.z stands on the road within `reach` of the centre line.
    void CheckOnRoad(const Placement& p, int count, float reach, const std::string& at,
                     LayoutCheck& check) const;
    void CheckRow(const Placement& p, const std::string& at, LayoutCheck& check) const;
    const Template* SectionPiece(Section road) const;
    void BuildCoins(const Placement& p);
    /// Clones `tmpl` into the layout at (x, 0, z); null when the template is missing.
    GameObject* Place(const Template* tmpl, float x, float z);

    std::vector<Spinner> spinners_;
};
