#pragma once
// Plays the game the way a person would, through pointer events only: it taps the main menu's play
// zone, presses, drags and releases to hold the roll the road ahead needs, and taps its way through
// the result screens back to the menu. It reads the scene as a player reads the screen: the special
// stretches and their kinds (a stick way's rails by their turn), the obstacles and which side of the
// road they stand on, how long each half of the ring is, which screen is shown and where its buttons
// are. The levels' result lines are the ResultReporter's; the autopilot adds a line of its own when it
// stops short (a level that did not end, a screen it does not know) and, when shopping, one for each
// chest visit and each unlock; it ends the app when done.
//
// Its play is one timed sequence: on the menu tap to start, steer every frame until the level ends,
// answer the result screens (decline, or claim with the video), when shopping go through the store
// (the draw of a skin, a video for coins when the price is out of reach), and go on to the next level.
// A screen it does not know, or one that waits too long, ends the play with a line that says so.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

class Button;
class GameObject;

class Autopilot : public Component {
public:
    /// How a level the autopilot played ended.
    enum class Outcome { Won, Failed, Unfinished };
    struct Played {
        int level = 0;
        Outcome outcome = Outcome::Unfinished;
        /// Its result screens led through the chest screen.
        bool chest = false;
    };
    /// The screens it tells apart.
    enum class Shown { Changing, MainMenu, Run, LevelComplete, LevelFailed, Chest, Store, Unknown };

    /// Seconds of menu time before the start tap, and before each button tap, as a player would pause.
    float startDelay = 0.5f;
    /// Roll error in degrees the autopilot tolerates before it steers.
    float deadZone = 1.5f;
    /// Longest run it waits for before it gives up on a level, in seconds.
    float giveUpAfter = 240.0f;
    /// Seconds it waits on one screen for what it expects (a button, the next screen) before it stops.
    float screenPatience = 60.0f;
    /// Seconds after a video ends (or fails to start) that it waits for the screen to go before it
    /// takes the video's reward as not given.
    float videoAftermath = 2.0f;
    /// Metres ahead of the runner it looks to take up the next stretch's lean.
    float lookAhead = 5.0f;
    /// Metres before an obstacle it leans away, and after it it stays leaned.
    float obstacleAhead = 14.0f;
    float obstacleBehind = 3.0f;
    /// Degrees it leans away from an obstacle's side of the road.
    float dodgeRoll = 40.0f;
    /// Screen widths a second its finger moves at most while it steers.
    float dragSpeed = 3.0f;
    /// Metres past a stretch's end that the runner's body must be before it lets the lean go: the
    /// physics keeps a volume touching a little beyond its box.
    float leaveMargin = 0.2f;
    /// Tap to start and never steer: the run a player who never touches the screen gets.
    bool idle = false;
    /// On the result screens, watch the video (claim the larger reward, skip a failed level) instead
    /// of declining.
    bool claim = false;
    /// Back on the main menu after each level, open the store, unlock a skin whenever the unlock
    /// button can be paid (watching the store's video once a visit when it cannot), wear it, go back;
    /// print a line for each unlock and for each chest visit.
    bool shop = false;
    /// Play as a mixed player: before each level draw `idle`, `claim` and `shop` afresh from the
    /// autopilot's own stream (seeded by `mixSeed`, so the game's random numbers stay as they would
    /// be), and after the level print a line of what it chose: "mix: level 12 steer claim shop"
    /// (" chest" when the result led through the chest screen).
    bool mix = false;
    uint32_t mixSeed = 5489;
    /// In a mixed play, the share of levels it steers (the others it idles through), of result
    /// screens it claims on and of levels after which it goes through the store.
    float mixSteerShare = 0.8f;
    float mixClaimShare = 0.5f;
    float mixShopShare = 0.3f;
    /// Levels to play in a row.
    int levels = 1;
    /// What it played, in order.
    std::vector<Played> played;

    void Start() override;

    /// The roll the road under and ahead of the runner needs, degrees in (-180, 180].
    float TargetRoll() const;
    /// The runner's roll, degrees in (-180, 180].
    float CurrentRoll() const;
    /// The back of the runner's body along the road, metres.
    static float RunnerBack();
    /// The screen shown now, and its object (null while screens change).
    static Shown ShownScreen(GameObject** screen = nullptr);
    /// The main menu shows a level ready to start.
    static bool MenuReady();

private:
    /// A special stretch as the autopilot sees it.
    struct Stretch {
        float from, to;
        int kind;
        float stickAngle;
    };
    struct Hazard {
        float z, x;
    };

    Sequence Play();
    /// Waits for the main menu with a level ready to start; stops on anything else.
    Sequence ReachMenu();
    /// Plays the level on screen to its end and waits for its result screen.
    Sequence PlayLevel();
    /// Answers the result screens until the main menu shows again.
    Sequence LeaveResult();
    /// Taps the shown button of `screen` bound to `operation` and waits for the screen to go (after a
    /// `video`, only as long as the video and its aftermath last).
    Sequence PressThrough(GameObject* screen, std::string_view operation, bool video);
    /// Opens the chest's boxes by tapping them, one a key.
    Sequence OpenBoxes(GameObject* screen);
    /// Waits until the shown button of `screen` bound to `operation` would take a tap, pauses as a
    /// player does and taps it; `tapped_` says whether it did (the screen may go or the button turn
    /// unusable meanwhile).
    Sequence TapButton(GameObject* screen, std::string_view operation);
    /// From the main menu into the store, its purchases, and back to the menu.
    Sequence VisitStore();
    /// Unlocks skins in the shown store while it can pay for them, a category at a time.
    Sequence Shop(GameObject* screen);
    /// Taps the store's unlock, waits for the draw to land and wears the skin it unlocked.
    Sequence UnlockSkin(GameObject* screen);
    /// Taps the store's tab of category `index`.
    Sequence ShowCategory(GameObject* screen, int index);
    /// Waits until the store takes taps again: no draw, video or coin flight under way.
    Sequence WaitForStore(GameObject* screen);
    /// Draws the next level's choices of a mixed play.
    void ChooseMix();
    /// The line of what the mixed player chose for the level just played.
    std::string MixLine() const;
    /// Ends the play; its last line names `why`.
    void Stop(const std::string& why);
    void ReadRoad();
    float RollFor(const Stretch& stretch) const;
    void Steer();
    void Press(float dx);
    void Release();
    void PressAt(Vector2 at);
    /// Presses at `at`, holds for one frame and lifts: a tap.
    Sequence Tap(Vector2 at);
    void Report(const std::string& line) const;

    std::vector<Stretch> stretches_;
    std::vector<Hazard> hazards_;
    bool holding_ = false;
    bool stopped_ = false;
    bool tapped_ = false;
    std::string stopReason_;
    /// Where the finger is, in pixels.
    Vector2 pointer_{0.0f};
    /// The level being played, and the coins before its result screen.
    int level_ = 0;
    /// What the chest screen after the level paid, reported in the store after the level's line.
    std::string chestLine_;
    int moneyBefore_ = 0;
    /// The mixed player's choices.
    std::mt19937 choices_;
};
