// The settings popup: the pause while it is open, the sound and vibration switches with their icons,
// the privacy link and the close button, all pressed through the pointer like a finger.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/data/GameFolders.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/Browser.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/MouseDownZone.h"
#include "ui/ScreenFixture.h"
#include "ui/SwitchLook.h"
#include "ui/UIPopupSettings.h"

class SettingsPopup : public ScreenChange {
protected:
    /// Taps the menu's settings button and waits for the popup.
    UIPopupSettings* Open() {
        FramesUntilLoadingCloses();
        Tap(Named("SettingsButton"));
        UIPopupSettings* popup = FramesUntilShown<UIPopupSettings>();
        // Its start steps.
        Frames(1);
        return popup;
    }
    /// The object called `name` among the shown screen's and popup's objects.
    static GameObject& Named(const std::string& name) {
        GameObject* found = Scene::Current()->Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static float Alpha(const Ref<Image>& icon) { return icon->alpha(); }
};

TEST_F(SettingsPopup, PausesWhileOpenAndClosingResumesAtExactlyOne) {
    // Whatever the speed before, the popup leaves the game at normal speed.
    Time::timeScale = 0.5f;
    UIPopupSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(game->IsGamePaused);
    EXPECT_EQ(Time::timeScale, 0.0f);

    // The dimmed backdrop takes the finger, and the menu's tap area refuses to start a paused game.
    Tap(Vector2(Screen::width * 0.5f, Screen::height * 0.2f));
    Menu()->gameObject()->GetComponentInChildren<MouseDownZone>()->OnPointerDown(Vector2(0.0f));
    Frames(30);
    EXPECT_FALSE(game->IsLevelStart);
    EXPECT_NE(Menu(), nullptr);

    Tap(Named("CloseButton"));
    EXPECT_EQ(Shown<UIPopupSettings>(), nullptr);
    EXPECT_FALSE(game->IsGamePaused);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(SettingsPopup, OkayClosesItToo) {
    ASSERT_NE(Open(), nullptr);
    Tap(Named("OkayButton"));
    EXPECT_EQ(Shown<UIPopupSettings>(), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

struct SoundCase {
    std::optional<std::string> stored;
    bool on;
};

class SoundSwitch : public SettingsPopup, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSwitch, StoresTheOtherStateAndFadesTheIconWithIt) {
    const SoundCase c = GetParam();
    const std::string& key = AppValueController::Instance->SoundIndexText;
    if (c.stored) {
        PrefsStore::SetString(key, *c.stored);
    } else {
        PrefsStore::DeleteKey(key);
    }
    UIPopupSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto icon = [popup] { return Alpha(popup->SoundIcon); };
    EXPECT_EQ(icon(), c.on ? UIPopupSettings::OnAlpha : UIPopupSettings::OffAlpha);

    Tap(Named("SoundButton"));
    EXPECT_EQ(PrefsStore::GetString(key), c.on ? "0" : "1");
    EXPECT_EQ(icon(), c.on ? UIPopupSettings::OffAlpha : UIPopupSettings::OnAlpha);
    Tap(Named("SoundButton"));
    EXPECT_EQ(PrefsStore::GetString(key), c.on ? "1" : "0");
    EXPECT_EQ(icon(), c.on ? UIPopupSettings::OnAlpha : UIPopupSettings::OffAlpha);
    // The icon keeps its colour; only its alpha tells the state.
    EXPECT_EQ(Vector3(popup->SoundIcon->color), Vector3(1.0f));
}

// Off reads without colour: the badge greys, a slash crosses the icon and the word says OFF; on
// brings back the badge's own colour.
TEST_F(SettingsPopup, ASwitchThatIsOffIsGreyedCrossedAndSaysSo) {
    PrefsStore::SetString(AppValueController::Instance->SoundIndexText, "1");
    UIPopupSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    for (const auto& [button, look] : {std::pair{"SoundButton", popup->SoundLook.Get()},
                                       std::pair{"VibrateButton", popup->VibrateLook.Get()}}) {
        SCOPED_TRACE(button);
        ASSERT_NE(look, nullptr);
        const Color onColor = look->Badge->color;
        EXPECT_FALSE(look->Slash->activeSelf());
        EXPECT_EQ(look->State->text, "ON");
        Tap(Named(button));
        EXPECT_TRUE(look->Slash->activeSelf());
        EXPECT_EQ(look->State->text, "OFF");
        EXPECT_EQ(look->Badge->color, look->OffColor);
        const Color off = look->OffColor;
        EXPECT_LT(std::max({off.x, off.y, off.z}) - std::min({off.x, off.y, off.z}), 0.15f) << "grey";
        Tap(Named(button));
        EXPECT_FALSE(look->Slash->activeSelf());
        EXPECT_EQ(look->State->text, "ON");
        EXPECT_EQ(look->Badge->color, onColor);
    }
}

// "contains 1" is on; a missing or empty switch reads as off.
INSTANTIATE_TEST_SUITE_P(Stored, SoundSwitch,
                         ::testing::Values(SoundCase{"1", true}, SoundCase{"0", false}, SoundCase{"", false},
                                           SoundCase{std::nullopt, false}, SoundCase{"01", true}));

TEST_F(SettingsPopup, VibrationSwitchTurnsItOffAndOnAndStoresIt) {
    ASSERT_TRUE(game->IsVibrateActive);
    UIPopupSettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Alpha(popup->VibrateIcon), UIPopupSettings::OnAlpha);
    const std::string& key = game->VibratePlayerPrefString;
    Tap(Named("VibrateButton"));
    EXPECT_FALSE(game->IsVibrateActive);
    EXPECT_EQ(PrefsStore::GetInt(key), 0);
    EXPECT_EQ(Alpha(popup->VibrateIcon), UIPopupSettings::OffAlpha);
    Tap(Named("VibrateButton"));
    EXPECT_TRUE(game->IsVibrateActive);
    EXPECT_EQ(PrefsStore::GetInt(key), 1);
    EXPECT_EQ(Alpha(popup->VibrateIcon), UIPopupSettings::OnAlpha);
}

// The policy is the page shipped in the game's data, opened from there, and it says what the game
// keeps and that it sends nothing.
TEST_F(SettingsPopup, PrivacyButtonOpensThePolicyShippedWithTheGame) {
    ASSERT_NE(Open(), nullptr);
    Browser::ClearOpened();
    Tap(Named("PrivacyButton"));
    ASSERT_EQ(Browser::opened().size(), 1u);
    const std::filesystem::path page = GameFolders::Assets() / AppValueController::Instance->PrivacyLink;
    EXPECT_EQ(Browser::opened().front(), Browser::FileLink(std::filesystem::absolute(page)));
    std::ifstream file(page);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* says :
         {"sends nothing anywhere", "prefs.json", "analytics.jsonl", "device_id", "programs"})
        EXPECT_NE(text.find(says), std::string::npos) << says;
}

TEST_F(SettingsPopup, OpenedDuringAScreenChangeShowsAtOnceAndHoldsTheChangeUntilClosed) {
    FramesUntilLoadingCloses();
    Request(UIPrefabNames::UIGamePlay);
    RequestPopup(UIPrefabNames::UIPopupSettings);
    ASSERT_NE(FramesUntilShown<UIPopupSettings>(), nullptr);
    // The menu's outro waits in scaled time, which the popup has stopped.
    Frames(60);
    EXPECT_NE(Menu(), nullptr);
    EXPECT_TRUE(UIManager::Instance->UIAnimationActive);
    EXPECT_FALSE(UIManager::Instance->UIPopupAnimationActive);
    Tap(Named("CloseButton"));
    ASSERT_EQ(Shown<UIPopupSettings>(), nullptr);
    Frames(30);
    EXPECT_TRUE(HudShown());
}
