#pragma once
// The small game scene started the way the app starts: the start-up object with the shipped manager
// templates, the UI event system routing the pointer, and asynchronous loads advancing at the end of
// every frame. ScreenChange goes on to the main menu and offers the helpers the screen tests share.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "gameplay/GameFixture.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateLoader.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "services/AppStartActivityManager.h"
#include "ui/UIGamePlay.h"
#include "ui/UILoading.h"
#include "ui/UIMainMenu.h"
#include "ui/UIManager.h"

/// The managers' templates in the start-up chain's cloning order.
inline constexpr std::array<const char*, 9> kTemplates = {
    "AppValueController", "LanguageManager",      "UILoadingCanvas", "SoundManager", "AutoQualityDetect",
    "AdsManager",         "GameAnalyticsManager", "FacebookManager", "UIManager"};

class AppStart : public GameFixture {
protected:
    // The start-up chain of each test makes the profile.
    AppStart() { startsProfileInSetUp = false; }

    void SetUp() override {
        GameFixture::SetUp();
        SystemInfo::systemMemorySize = 8000;
    }

    /// The start-up object with the shipped templates, the one at `missing` (if any) left empty.
    AppStartActivityManager* Boot(int missing = -1) {
        GameObject* object = MakeObject("AppStartActivityManager", nullptr, [missing](GameObject& o) {
            auto* start = o.AddComponent<AppStartActivityManager>();
            const auto order = start->ChainOrder();
            for (size_t i = 0; i < order.size(); ++i)
                start->*order[i] =
                    static_cast<int>(i) == missing ? nullptr : TemplateLoader::Load(kTemplates[i]);
        });
        return object->GetComponent<AppStartActivityManager>();
    }
};

class ScreenChange : public AppStart {
protected:
    void SetUp() override {
        AppStart::SetUp();
        auto recorder = std::make_unique<LocalAnalytics>();
        analytics = recorder.get();
        PlatformServices::SetAnalytics(std::move(recorder));
        Boot();
        StartGame();
        Frames(5);
        ASSERT_NE(Menu(), nullptr);
    }

    template <class T>
    static T* Shown() {
        return Scene::Current()->FindObjectOfType<T>();
    }
    static UIMainMenu* Menu() { return Shown<UIMainMenu>(); }
    static bool HudShown() { return Shown<UIGamePlay>() != nullptr; }
    static void Request(UIPrefabNames id) { UIManager::Instance->UICreatePrefabs(static_cast<int>(id)); }
    static void RequestPopup(UIPrefabNames id) {
        UIManager::Instance->UIPopupCreatePrefabs(static_cast<int>(id));
    }
    /// Frames until `T` is shown, at most `limit`; the shown `T` or null.
    template <class T>
    T* FramesUntilShown(int limit = 60) {
        for (int frame = 0; frame < limit && !Shown<T>(); ++frame)
            Frames(1);
        return Shown<T>();
    }
    /// Frames until the loading overlay, which covers every screen at the start, has gone.
    void FramesUntilLoadingCloses() {
        for (int frame = 0; frame < 120 && UILoading::Instance->UILoadingContainer->activeSelf(); ++frame)
            Frames(1);
    }
    /// A finger's tap on the middle of `object` through the pointer's path, one frame down, one up.
    void Tap(const GameObject& object) { Tap(RectTransform::ScreenRectOf(object).center()); }
    void Tap(Vector2 position) {
        Input::Feed({PointerAction::Down, position});
        Frames(1);
        Input::Feed({PointerAction::Up, position});
        Frames(1);
    }
    /// Analytics progression events with the status "Start".
    int ProgressionStarts() const {
        int starts = 0;
        for (const nlohmann::json& event : analytics->events())
            starts += event.value("category", "") == "progression" && event.value("status", "") == "Start";
        return starts;
    }

    LocalAnalytics* analytics = nullptr;
};
