// The start-up chain, the first-run set-up and the loading overlay, on the small game scene with the
// shipped manager templates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/PrefsStore.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "ring/CircleManager.h"
#include "services/AdsManager.h"
#include "services/AppStartActivityManager.h"
#include "services/AutoQualityDetect.h"
#include "services/FacebookManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/LanguageManager.h"
#include "services/SoundManager.h"
#include "ui/ScreenFixture.h"
#include "ui/UIGamePlay.h"
#include "ui/UILoading.h"
#include "ui/UIMainMenu.h"
#include "ui/UIManager.h"

namespace {

/// Whether each manager of the chain, in cloning order, holds its Instance.
std::array<bool, 9> Made() {
    // The position matters: the chain test uses the same index for kTemplates, so this order has
    // to match the template order or a failure would name the wrong manager.
    return {AppValueController::Instance != nullptr,
            LanguageManager::Instance != nullptr,
            UILoading::Instance != nullptr,
            SoundManager::Instance != nullptr,
            AutoQualityDetect::Instance != nullptr,
            AdsManager::Instance != nullptr,
            GameAnalyticsManager::Instance != nullptr,
            FacebookManager::Instance != nullptr,
            UIManager::Instance != nullptr};
}

}  // namespace

// The parameter is the index of the template that is withheld. There are nine, numbered 0 to 8, so
// 9 lies past the end and withholds nothing.
class AppStartChain : public AppStart, public ::testing::WithParamInterface<int> {};

TEST_P(AppStartChain, StopsAtTheFirstTemplateThatCannotBeCloned) {
    const int missing = GetParam();
    // Created before the boot, because the completion and error lines are counted over the whole
    // start.
    LogCapture log;
    // The success line is a debug progress line.
    spdlog::default_logger()->set_level(spdlog::level::debug);
    Boot(missing);
    StartGame();
    const std::array<bool, 9> made = Made();
    // With missing = 3 the first three managers must exist and the other six must not. This checks
    // both that the chain got as far as the gap and that it did not carry on beyond it.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(made[i], i < missing) << kTemplates[i];
    // Exactly one of the two closing lines may appear, and only once, so a chain that breaks off
    // cannot report success as well.
    EXPECT_EQ(log.Count("AppStartActivityManager Complete"), missing == 9 ? 1 : 0);
    EXPECT_EQ(log.Count("AppStartActivityManager ERROR"), missing == 9 ? 0 : 1);
}

// Each template missing in turn, and none (9).
INSTANTIATE_TEST_SUITE_P(EachTemplate, AppStartChain, ::testing::Range(0, 10));

// One device as the platform reports it, with the quality index that the first start should store
// for it.
struct FirstRunCase {
    int width, height, memoryMb;
    int quality;
};

class FirstRun : public AppStart, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, StoresTheStartingValuesAndTheScreenSize) {
    const FirstRunCase c = GetParam();
    // The device has to be described before the boot, since the start derives the stored quality
    // and screen size from these values.
    Screen::reportedWidth = c.width;
    Screen::reportedHeight = c.height;
    SystemInfo::systemMemorySize = c.memoryMb;
    Boot();
    StartGame();
    EXPECT_EQ(PrefsStore::GetInt("QualityIndex"), c.quality);
    EXPECT_EQ(PrefsStore::GetInt("MONEY"), 1000);
    // The sound and music settings are kept as strings, while the quality and the money are
    // integers, so each needs the getter of its own type.
    EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "1");
    EXPECT_EQ(PrefsStore::GetString("MusicIndex"), "1");
    EXPECT_EQ(AppValueController::Instance->ScreenWidth, c.width);
}

// The last two rows share a screen and differ in memory alone: 4000 gives index 1 and 2000 gives
// 0. The first row has the most memory and still gives 0, so the result does not follow from
// memory by itself.
INSTANTIATE_TEST_SUITE_P(Devices, FirstRun,
                         ::testing::Values(FirstRunCase{1080, 1920, 8000, 0},
                                           FirstRunCase{2160, 3840, 4000, 1},
                                           FirstRunCase{2160, 3840, 2000, 0}));

TEST_F(AppStart, SecondStartWritesNoFirstRunValueAgain) {
    // This entry marks the first run as done. The values below differ from what a first run would
    // store, so an overwrite would show: money 37 instead of 1000, sound "0" instead of "1", and a
    // stored width of 720 against a reported 1080.
    PrefsStore::SetString("FIRSTRUNAPP", "active");
    PrefsStore::SetInt("ScreenWidth", 720);
    PrefsStore::SetInt("ScreenHeight", 1280);
    PrefsStore::SetInt("MONEY", 37);
    PrefsStore::SetInt("QualityIndex", 1);
    PrefsStore::SetString("SoundIndex", "0");
    Screen::reportedWidth = 1080;
    Boot();
    StartGame();
    EXPECT_EQ(AppValueController::Instance->ScreenWidth, 720);
    EXPECT_EQ(AppValueController::Instance->MONEY, 37);
    EXPECT_EQ(PrefsStore::GetInt("QualityIndex"), 1);
    EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "0");
}

TEST_F(AppStart, LoadingBarGlidesTowardHalfAndTheOverlayClosesAfterOneSecond) {
    Boot();
    StartGame();
    UILoading* loading = UILoading::Instance;
    ASSERT_NE(loading, nullptr);
    const float afterStart = loading->LoadingSlider->value;
    // At 60 frames a second, closing 2.5 % of the gap each frame gives 0.5 × (1 − 0.975^60) ≈
    // 0.39. A bar moving at constant speed or jumping to its target would miss the tolerance.
    Frames(58);
    // About 2.5 % of the remaining distance per frame: ≈ 0.39 after one second, never 0.5.
    EXPECT_NEAR(loading->LoadingSlider->value, 0.39f, 0.01f);
    EXPECT_GT(loading->LoadingSlider->value, afterStart);
    EXPECT_TRUE(loading->UILoadingContainer->activeSelf());
    // The overlay was still open just before the one-second mark; these three frames cross it.
    // Together the two checks pin the closing time to within a few frames.
    Frames(3);
    EXPECT_FALSE(loading->UILoadingContainer->activeSelf());
    // Closing puts both the target and the value back to zero, so the next showing of the overlay
    // begins with an empty bar.
    EXPECT_EQ(loading->TargetSliderValue, 0.0f);
    EXPECT_EQ(static_cast<float>(loading->LoadingSlider->value), 0.0f);
    EXPECT_NE(Scene::Current()->FindObjectOfType<UIMainMenu>(), nullptr);
}

TEST_F(AppStart, TheCoverShowsTheOverlayAheadOfTheStartAndLeavesNothingBehind) {
    {
        // Lives only inside this block. The null checks that follow depend on the scene's
        // destruction releasing what BuildCover put into it.
        Scene cover;
        UILoading::BuildCover(cover);
        UILoading* loading = cover.FindObjectOfType<UILoading>();
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(loading->UILoadingContainer->activeInHierarchy());
        EXPECT_EQ(loading->LoadingText->text, "LOADING");
        EXPECT_EQ(static_cast<float>(loading->LoadingSlider->value), 0.0f);
    }
    // Instance is static and outlives the scene, so it must not go on pointing at an object that
    // the cover owned.
    EXPECT_EQ(UILoading::Instance, nullptr);
    EXPECT_EQ(LanguageManager::Instance, nullptr);
    EXPECT_EQ(PrefsStore::GetString("Language"), "") << "the cover stores nothing";

    // The start's own overlay and language manager take charge after it.
    Boot();
    StartGame();
    ASSERT_NE(UILoading::Instance, nullptr);
    // Comparing the owning scene shows that this overlay was cloned by the start and is not one
    // carried over from the cover.
    EXPECT_EQ(UILoading::Instance->gameObject()->scene(), &scene);
    EXPECT_EQ(UILoading::Instance->LoadingText->text, "LOADING");

    // The overlay the game's scene clones is the cover's.
    const auto game =
        nlohmann::json::parse(std::ifstream(std::string(RINGROLL_ASSETS_DIR) + "/scene/game.json"), nullptr,
                              true, /*ignore_comments=*/true);
    std::string cloned;
    for (const auto& object : game.at("objects")) {
        // Objects without components are passed over through the empty default. The at() calls
        // below throw instead, so a component without a type, or a start manager without this key,
        // fails the test.
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.at("type") == "AppStartActivityManager")
                cloned = component.at("UILoadingCanvasPrefab");
        }
    }
    EXPECT_EQ(cloned, UILoading::TemplateName);
}

TEST_F(AppStart, LoadingStandsStillAtTimeScaleZero) {
    Boot();
    StartGame();
    UILoading* loading = UILoading::Instance;
    Time::timeScale = 0.0f;
    const float before = loading->LoadingSlider->value;
    // Two seconds' worth of frames, twice the time after which the overlay closes at normal speed.
    Frames(120);
    EXPECT_EQ(static_cast<float>(loading->LoadingSlider->value), before);
    EXPECT_TRUE(loading->UILoadingContainer->activeSelf());
    // The time scale is shared static state, so it is put back before the test ends.
    Time::timeScale = 1.0f;
}

TEST_F(ScreenChange, TwoRequestsInOneFrameCarryOutOnlyTheFirst) {
    // No frame runs between the two requests, so the second arrives while the first is still
    // pending. It is dropped, not queued: thirty frames later the HUD is still up and no menu has
    // followed it.
    Request(UIPrefabNames::UIGamePlay);
    Request(UIPrefabNames::MainMenu);
    Frames(30);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(UIManager::Instance->UIAnimationActive);
}

TEST_F(ScreenChange, ARequestForTheShownScreenRebuildsIt) {
    // A Ref reads as null once its object is destroyed. A raw pointer could not prove the rebuild,
    // because the new menu might be given the old one's address.
    const Ref<UIMainMenu> before(Menu());
    Request(UIPrefabNames::MainMenu);
    Frames(30);
    EXPECT_EQ(before.Get(), nullptr);
    EXPECT_NE(Menu(), nullptr);
}

TEST_F(ScreenChange, TheHudCountsEachRingPartPickupAsItHappens) {
    Request(UIPrefabNames::UIGamePlay);
    Frames(30);
    UIGamePlay* hud = Scene::Current()->FindObjectOfType<UIGamePlay>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->CircleCountText.Get(), nullptr);
    // The HUD counts calls, not the argument: two calls with 2 must show "2", not "4". No frame
    // runs before the check, so the text has to change within the call itself.
    CircleManager::Instance->CollectObjects(2);
    CircleManager::Instance->CollectObjects(2);
    EXPECT_EQ(hud->CircleCountText->text, "2");
}

TEST_F(ScreenChange, TheOutroWaitStandsStillAtTimeScaleZero) {
    Time::timeScale = 0.0f;
    Request(UIPrefabNames::UIGamePlay);
    // Twice the thirty frames that complete a change at normal speed. The active flag stays set
    // throughout, which shows that the request is waiting and has not been lost.
    Frames(60);
    EXPECT_NE(Menu(), nullptr);
    EXPECT_TRUE(UIManager::Instance->UIAnimationActive);
    Time::timeScale = 1.0f;
    Frames(30);
    EXPECT_TRUE(HudShown());
}

TEST_F(ScreenChange, AnUnusableOrAbsentScreenLeavesTheShownOneAndFreesThePath) {
    // The store's row names a template that is not there.
    for (UIPrefabs& row : UIManager::Instance->UIPrefab) {
        // The rows are taken by reference, so this changes the live manager's table; a copy would
        // leave the shop's real template in use.
        if (row.UIPrefabNames == UIPrefabNames::UIShop) row.UIResourcesName = "NoSuchScreen";
    }
    for (const UIPrefabNames id : {UIPrefabNames::None, UIPrefabNames::UIShop}) {
        SCOPED_TRACE(static_cast<int>(id));
        LogCapture log;
        // The second attempt shows that the first one gave up its hold on the path. If the active
        // flag stayed set, later requests would be turned away.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Request(id);
            Frames(30);
            EXPECT_NE(Menu(), nullptr);
            EXPECT_FALSE(UIManager::Instance->UIAnimationActive);
        }
        // The count covers both attempts, so a missing template is reported once and not again on
        // each request. None produces no such line at all.
        EXPECT_EQ(log.Count("UIManager: screen template"), id == UIPrefabNames::UIShop ? 1 : 0);
    }
    Request(UIPrefabNames::UIGamePlay);
    Frames(30);
    EXPECT_TRUE(HudShown());
}

// Adds scene loading to the screen tests: it compares the managers' identity across a load and
// follows the loading bar while the load runs.
class SceneReload : public ScreenChange {
protected:
    /// The nine long-lived managers, in cloning order.
    static std::array<const void*, 9> Managers() {
        // Held as untyped addresses because the comparison asks only whether these are the same
        // objects, not what they contain.
        return {AppValueController::Instance,   LanguageManager::Instance,   UILoading::Instance,
                SoundManager::Instance,         AutoQualityDetect::Instance, AdsManager::Instance,
                GameAnalyticsManager::Instance, FacebookManager::Instance,   UIManager::Instance};
    }
    /// Lets the start-up's overlay close, then loads scene `index`, recording the loading bar's
    /// target on each frame the overlay shows until the load has ended (the scene's GameManager
    /// changed, or the overlay closed again).
    std::vector<float> LoadWatchingTheBar(int index) {
        // One and a half seconds, past the one-second overlay of the start-up, whose targets would
        // otherwise be recorded as part of the load.
        Frames(90);
        const GameManager* before = GameManager::Instance;
        AppStartActivityManager::LoadScene(index);
        std::vector<float> targets;
        // Fetched once and used throughout the load, which is valid because the overlay is among
        // the managers that survive a scene change.
        UILoading* loading = UILoading::Instance;
        // The limit of 300 frames, five seconds, ends the loop when a load neither replaces the
        // GameManager nor closes the overlay.
        for (int frame = 0; frame < 300 && GameManager::Instance == before; ++frame) {
            Frames(1);
            // The overlay comes up once the screens' outro has played.
            const bool shown = loading->UILoadingContainer->activeSelf();
            // A hidden overlay ends the loop only after it has been seen at least once. Before
            // that, it is hidden merely because the outro is still playing.
            if (!shown && !targets.empty()) break;
            if (shown) targets.push_back(loading->TargetSliderValue);
        }
        return targets;
    }
};

TEST_F(SceneReload, KeepsTheLongLivedManagersAndRebuildsTheSceneFromItsData) {
    const std::array<const void*, 9> managers = Managers();
    // These belong to the old scene and must be destroyed by the load, in contrast to the managers
    // recorded above.
    const Ref<GameObject> oldGame(GameManager::Instance->gameObject());
    const Ref<GameObject> oldRunner(CircleManager::Instance->gameObject());
    const std::vector<float> targets = LoadWatchingTheBar(0);

    // The bar heads for the load's progress ÷ 0.9 × 0.5: parsed (0.45), then ready (0.9).
    EXPECT_THAT(targets, ::testing::IsSupersetOf({0.25f, 0.5f}));
    // One target is recorded per frame, so values repeat; sorted here means that the bar's goal
    // never moves backwards.
    EXPECT_TRUE(std::is_sorted(targets.begin(), targets.end()));
    // Has to be an ASSERT, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(targets.empty());
    EXPECT_LE(targets.back(), 0.5f);
    EXPECT_EQ(oldGame.Get(), nullptr);
    EXPECT_EQ(oldRunner.Get(), nullptr);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->ForCount, 5) << "the game's scene data, not the small scene's 4";
    EXPECT_EQ(Managers(), managers);

    // The new scene's start-up finds the managers in place, shows the menu and closes the overlay.
    Frames(90);
    // Checked again because the new scene's own start-up has run by now and could have cloned a
    // second set of managers.
    EXPECT_EQ(Managers(), managers);
    EXPECT_NE(Menu(), nullptr);
    EXPECT_FALSE(UILoading::Instance->UILoadingContainer->activeSelf());
    EXPECT_FALSE(UIManager::Instance->UIAnimationActive);
}

TEST_F(SceneReload, AnIndexWithNoSceneIsOneErrorLineAndTheSceneAndItsScreensStay) {
    const Ref<GameObject> game(GameManager::Instance->gameObject());
    const Ref<UIMainMenu> menu(Menu());
    // The menu's top bar slides out with the outro and back with the intro.
    const auto* animation = menu->gameObject()->GetComponent<UIAnimation>();
    ASSERT_NE(animation, nullptr);
    RectTransform* topBar = animation->elements.at(0).target->GetComponent<RectTransform>();
    // Lets the intro finish, so that the position read next is the bar's resting place and not a
    // point on its way in.
    Frames(60);
    const Vector2 shown = topBar->anchoredPosition;
    LogCapture log;
    // No new GameManager appears for index 7, so the loop ends when the overlay closes again or at
    // its frame limit.
    LoadWatchingTheBar(7);
    // Must be read before the next frames run, since the returning intro brings the bar back to
    // its resting place.
    EXPECT_NE(topBar->anchoredPosition, shown) << "the outro played";
    Frames(60);
    EXPECT_EQ(log.Count("scene 7: the build has "), 1);
    EXPECT_NE(game.Get(), nullptr);
    // The very same menu object, so the failed load brought it back without rebuilding it.
    EXPECT_EQ(Menu(), menu.Get());
    EXPECT_EQ(topBar->anchoredPosition, shown) << "the menu came back";
    EXPECT_FALSE(UILoading::Instance->UILoadingContainer->activeSelf());
}
