#pragma once
// The steering of a person, for the autopilot to play with: what the finger does on each frame of a
// run, with a person's limits. It reads the road only as far as the screen shows it (a special stretch
// or an obstacle once it is drawn near enough to read), acts on what it read after a reaction delay,
// starts a lean a little before the stretch as a player does, drags at finger speed, stops where it
// aims (with an aiming error and a drag that runs long or short), and looks again after another
// delay to correct a roll that plainly misses. It leans away from most obstacles but lets some go by,
// and it bridges an empty centre with the half it sees is longer, as a player does, whatever that
// half's length: a ring cut short at an obstacle then fails there.
//
// All its draws come from its own seeded stream, so the game's random numbers stay as they would be
// and a seed replays the same player.

#include <cstdint>
#include <random>
#include <vector>

class GameObject;

class HumanPilot {
public:
    /// What the finger does on a frame: lifted, or held and moved `dx` pixels sideways.
    struct Finger {
        bool held = false;
        float dx = 0.0f;
    };

    explicit HumanPilot(uint32_t seed);

    /// A new level is on: forget the road read so far.
    void BeginLevel();
    /// The finger on this frame of the run, at `now` seconds of game time.
    Finger Step(double now);

private:
    /// Something on the road the player has read: a special stretch or an obstacle's dodge zone.
    struct Seen {
        const GameObject* object;
        float from, to;
        /// The roll it asks for, or for an empty centre NAN (the side is chosen on entry).
        float roll;
        /// When the player acts on it, after reading it.
        double actAt;
        /// Seconds ahead of `from` the player starts the lean, before the end of a stretch just before
        /// it, and after `to` it relaxes.
        float lead, handover, relax;
        /// The player's misjudgement of the roll it asks for, in degrees.
        float misjudge;
        /// The player lets this obstacle by without leaning away.
        bool ignored;
    };

    void Read(double now);
    void ReadSections(double now);
    void ReadObstacles(double now);
    bool Known(const GameObject* object) const;
    bool Readable(const GameObject& object, float z) const;
    void Note(const GameObject* object, float from, float to, float roll, double now);
    /// The roll the player wants now, from what it has read and acted on.
    float Wanted(double now) const;
    /// Starts a drag toward `goal`, running long or short of it.
    void Aim(float goal, float roll, double now);
    Finger Drag(float roll, double now);
    float Share();
    float Normal(float mean, float spread, float low, float high);

    std::mt19937 draws_;
    std::vector<Seen> seen_;
    /// The roll the player wants, where its drag will stop, and its finger's speed in pixels a second.
    float goal_ = 0.0f;
    float aim_ = 0.0f;
    float speed_ = 0.0f;
    bool dragging_ = false;
    /// The drag's way: true while it rolls the ring right (positive roll).
    bool rightward_ = false;
    /// When the player looks at the ring again after a drag, to correct it.
    double lookAgainAt_ = 0.0;
};
