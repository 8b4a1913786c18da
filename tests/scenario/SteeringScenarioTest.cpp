// How far a finger rolls the runner in the shipped game, played through --input scripts on the real
// scene: a drag across the same share of the screen rolls as far on every screen, with the feel of the
// 720-wide screen kept, and the press that starts the run on the main menu steers it from then on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "gameplay/Autopilot.h"
#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameReadings.h"
#include "platform/app/CommandLine.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/ScriptedInput.h"
#include "platform/core/Core.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/MouseDownZone.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
/// The share of the screen's width every drag here crosses.
constexpr float DragShare = 0.15f;
/// What that drag rolled on the 720-wide screen before steering measured the reference width:
/// 108 pixels at 12 degrees a pixel per second of the 0.02-second physics step.
constexpr float KeptFeelRoll = DragShare * 720.0f * 12.0f * 0.02f;

Vector2 PlayArea();
bool MenuTakesTap();

/// The shipped game on a screen of `size`, at `level`, run frame by frame as the game runs it.
class ShippedGame {
public:
    ShippedGame(Size2 size, int level) {
        PrefsStore::FlushNow();
        std::filesystem::remove_all(prefs_);
        PrefsStore::Open(prefs_);
        PrefsStore::SetInt("CurrentLevelIndex", level);
        Screen::width = size.width;
        Screen::height = size.height;
        Random::InitState(1);
        Renderer::InstallAssetLoaders();
        loop_.physicsStep = [this](float dt) { physics_.Step(dt); };
        loop_.routeInput = [] { UIEventSystem::Route(); };
        loop_.endOfFrame = [] { Resources::Tick(); };
        LoadScene("game", scene_);
    }
    ~ShippedGame() {
        PrefsStore::FlushNow();
        std::filesystem::remove_all(prefs_);
    }

    /// Runs frames until the main menu takes the start tap: the loading overlay has gone from its
    /// play area.
    void ReachMenu() {
        for (int frame = 0; frame < 600 && !MenuTakesTap(); ++frame)
            loop_.Frame(Frame);
        ASSERT_TRUE(MenuTakesTap());
    }
    /// Plays `script` (the --input format, times from now) for `seconds`, as the game feeds it.
    void Play(const std::string& script, double seconds) {
        ScriptedInput input;
        std::string error;
        ASSERT_TRUE(input.Parse(Shifted(script), "script", error)) << error;
        const double end = Time::unscaledTime + seconds;
        while (Time::unscaledTime < end) {
            input.FeedUntil(Time::unscaledTime + Frame);
            loop_.Frame(Frame);
        }
    }
    float Roll() const {
        const CharacterController* runner = GameReadings::Runner();
        const float z = runner ? runner->transform()->eulerAngles().z : 0.0f;
        return z > 180.0f ? z - 360.0f : z;
    }

private:
    // The script's times count from now.
    std::string Shifted(std::string script) const {
        const std::string mark = "\"t\": ";
        for (size_t at = script.find(mark); at != std::string::npos; at = script.find(mark, at + 1)) {
            const size_t from = at + mark.size();
            const size_t to = script.find(',', from);
            const double t = std::stod(script.substr(from, to - from)) + Time::unscaledTime;
            script.replace(from, to - from, std::to_string(t));
        }
        return script;
    }

    FreshEngine engine_;
    // Of this process alone: other checkouts may run the suite on the same machine.
    std::filesystem::path prefs_ =
        std::filesystem::temp_directory_path() / ("ringroll-steering-" + std::to_string(::getpid()));
    Scene scene_;
    PhysicsWorld physics_;
    FrameLoop loop_{scene_};
};

std::string Event(double t, const char* type, Vector2 at) {
    char text[96];
    std::snprintf(text, sizeof text, R"({"t": %.4f, "type": "%s", "x": %.2f, "y": %.2f})", t, type, at.x,
                  at.y);
    return text;
}

// Moves from `from` by `dx` pixels right in 6 steps over 0.3 s from time `t`.
std::string Moves(double t, Vector2 from, float dx) {
    std::string events;
    for (int i = 1; i <= 6; ++i)
        events += ", " + Event(t + 0.05 * i, "move", {from.x + dx * static_cast<float>(i) / 6.0f, from.y});
    return events;
}

// A press at `from` at time `t` that moves `dx` pixels right over 0.3 s and lifts `hold` s later.
std::string Drag(double t, Vector2 from, float dx, double hold) {
    return Event(t, "down", from) + Moves(t, from, dx) + ", " +
           Event(t + 0.3 + hold, "up", {from.x + dx, from.y});
}

// The middle of the main menu's play area, where a player taps to start.
Vector2 PlayArea() {
    const MouseDownZone* zone = Scene::Current()->FindObjectOfType<MouseDownZone>();
    return zone ? RectTransform::ScreenRectOf(*zone->gameObject()).center() : Vector2(-1.0f);
}

bool MenuTakesTap() {
    const Graphic* hit = UIEventSystem::Raycast(PlayArea());
    return Autopilot::MenuReady() && hit && hit->GetComponent<MouseDownZone>();
}

// Where a finger goes down on the road during the run, as the autopilot's does.
Vector2 RoadPoint() {
    return {0.5f * static_cast<float>(Screen::width), 0.3f * static_cast<float>(Screen::height)};
}

// A tap on the play area, then a separate drag across DragShare of the screen; or, `oneTouch`, the
// press on the play area goes straight on into that drag.
std::string StartAndDrag(bool oneTouch) {
    const float dx = DragShare * static_cast<float>(Screen::width);
    if (oneTouch) return "[" + Drag(0.0, PlayArea(), dx, 0.1) + "]";
    return "[" + Event(0.0, "down", PlayArea()) + ", " + Event(0.05, "up", PlayArea()) + ", " +
           Drag(1.0, RoadPoint(), dx, 0.1) + "]";
}

float RollAfterStartAndDrag(Size2 screen, bool oneTouch) {
    ShippedGame game(screen, 1);
    game.ReachMenu();
    game.Play(StartAndDrag(oneTouch), 2.0);
    return game.Roll();
}

}  // namespace

TEST(SteeringScenario, TheSameShareOfTheScreenRollsAsFarOnEveryScreenAndFromThePlayPress) {
    // The feel of the 720-wide screen is kept exactly.
    ASSERT_NEAR(RollAfterStartAndDrag({720, 1280}, false), KeptFeelRoll, 1e-3f);
    const struct {
        const char* name;
        Size2 screen;
        bool oneTouch;
    } cases[] = {
        {"a small phone", {390, 844}, false},
        {"a phone at three device pixels a point", {1170, 2532}, false},
        {"the press that starts the run drags on in one touch", {720, 1280}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RollAfterStartAndDrag(c.screen, c.oneTouch), KeptFeelRoll, 1.0f);
    }
}

TEST(SteeringScenario, APressOnTheMenuDraggedOnInOneTouchSteersThroughLevel6) {
    // Level 6 asks for the ring leaned 36 degrees right or more on its quarter pipes (from 45 m and
    // from 160 m, at 9 m/s) and has a slider on the right at 108 m. One touch, from the press on the
    // menu to the finish: 220 pixels right (52.8 degrees), 386 back left past the slider (-40), and
    // 386 right again for the second pipe.
    ShippedGame game({720, 1280}, 6);
    game.ReachMenu();
    const Vector2 press = PlayArea();
    const Vector2 leaned{press.x + 220.0f, press.y};
    const Vector2 dodged{leaned.x - 386.0f, press.y};
    game.Play("[" + Event(0.0, "down", press) + Moves(0.0, press, 220.0f) + Moves(8.0, leaned, -386.0f) +
                  Moves(13.0, dodged, 386.0f) + ", " + Event(24.0, "up", leaned) + "]",
              40.0);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_TRUE(GameManager::Instance->IsLevelSuccess) << "the run ended at z=" << GameReadings::RunnerZ();
}
