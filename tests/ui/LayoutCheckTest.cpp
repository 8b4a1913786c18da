// Every screen and popup of the game in each of its states, from the smallest phone to the largest
// tablet and in a desktop window, in all seven languages, judged by the rules of LayoutCheck: the
// faults are listed one per row as screen / size / language / element / rule, and there are none.
// The onboarding texts (the drag hint, each fail's line, the pay arithmetic at a five-figure pay and
// a 3.9 multiplier, the switches' words) are among them.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/FailCause.h"
#include "gameplay/GameManager.h"
#include "platform/core/Application.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/AdOverlayView.h"
#include "platform/ui/CanvasScaler.h"
#include "progress/AppValueController.h"
#include "progress/PreferenceKeys.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "ui/LayoutCheck.h"
#include "ui/ScreenFixture.h"
#include "ui/UIChestReward.h"
#include "ui/UILevelFailed.h"
#include "ui/UILevelSuccess.h"
#include "ui/UILoading.h"
#include "ui/UIPopupSettings.h"
#include "ui/UIStore.h"

namespace {

/// Two phones in portrait, a tablet in points, a desktop window and a Retina tablet in pixels.
const ScreenSize kSizes[] = {
    {360, 800, 1.0f}, {390, 844, 1.0f}, {768, 1024, 1.0f}, {1280, 720, 1.0f}, {2048, 2732, 2.0f}};

class Layout : public ScreenChange {
protected:
    void SetUp() override {
        // Videos long enough to see their countdown, and the network ticked every frame.
        AdNetworkOptions options;
        options.script = AdScript::Finish;
        options.videoSeconds = 4.5f;
        PlatformServices::SetAds(std::make_unique<AdNetwork>(options));
        ScreenChange::SetUp();
        loop.endOfFrame = [] {
            Resources::Tick();
            PlatformServices::Tick(Time::unscaledDeltaTime);
        };
        overlay_ = MakeObject("AdOverlay", nullptr, [](GameObject& o) { o.AddComponent<AdOverlayView>(); });
        FramesUntilLoadingCloses();
        for (int frame = 0; frame < 120 && !PlatformServices::Ads().IsReady("rewardedVideo"); ++frame)
            Frames(1);
    }

    void UseSize(const ScreenSize& size) {
        Screen::width = size.width;
        Screen::height = size.height;
        Frames(2);
    }

    /// The screen `id` shown afresh, past its intro.
    template <class T>
    T* Show(UIPrefabNames id) {
        const Ref<T> old(Shown<T>());
        Request(id);
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            if (T* screen = Shown<T>(); screen && screen != old.Get()) {
                Frames(30);
                return screen;
            }
        }
        return nullptr;
    }

    void Check(const std::string& screen, const Transform* root, const std::vector<std::string>& onTop = {}) {
        ASSERT_NE(root, nullptr) << screen << " is not shown";
        LayoutCheck(screen, size_, language_, faults_).Check(*root, onTop);
    }
    static const Transform* Root(const Component* screen) { return screen ? screen->transform() : nullptr; }

    /// Every state of every screen at the current size in the current language.
    void CheckEveryScreen() {
        // The overlay as a scene load shows it again, past its intro.
        UILoading::Instance->LoadingActive();
        UILoading::Instance->UIUpdate();
        Frames(40);
        Check("loading", UILoading::Instance->transform());
        UILoading::Instance->ResetLoading();

        Check("menu", Root(Show<UIMainMenu>(UIPrefabNames::MainMenu)));
        RequestPopup(UIPrefabNames::UIPopupSettings);
        UIPopupSettings* settings = FramesUntilShown<UIPopupSettings>();
        Frames(30);
        Check("settings", Root(settings));
        if (settings) {
            // Both switches the other way, so each shows its other word.
            settings->SetSoundButton();
            settings->SetVibrateButton();
            Check("settings, switches flipped", Root(settings));
            settings->SetSoundButton();
            settings->SetVibrateButton();
            settings->SetOkayButton();
        }
        Frames(2);

        PrefsStore::DeleteKey(PreferenceKeys::DragHintSeen);
        Check("HUD with the first-run hint", Root(Show<UIGamePlay>(UIPrefabNames::UIGamePlay)));
        PrefsStore::SetInt(PreferenceKeys::DragHintSeen, 1);
        Check("HUD", Root(Show<UIGamePlay>(UIPrefabNames::UIGamePlay)));

        for (FailCause cause :
             {FailCause::LeanLeft, FailCause::LeanRight, FailCause::LeanFurtherLeft,
              FailCause::LeanFurtherRight, FailCause::OntoTheRails, FailCause::TooShortForTheGap,
              FailCause::TooShortForTheRoll, FailCause::Obstacle}) {
            GameManager::Instance->LastFailCause = cause;
            Check("level failed, " + std::string(FailPhraseKey(cause)),
                  Root(Show<UILevelFailed>(UIPrefabNames::UILevelFail)));
        }

        CheckLevelComplete();
        CheckStoreAndChest();
    }

    void CheckLevelComplete() {
        AppValueController* profile = AppValueController::Instance;
        profile->MoneyRewardOnLevelEnd = 99999;
        GameManager::Instance->RewardMultiplier = 3.9f;
        profile->KEY = 0;
        Check("level complete without keys", Root(Show<UILevelSuccess>(UIPrefabNames::UILevelSuccess)));
        profile->KEY = 3;
        UILevelSuccess* success = Show<UILevelSuccess>(UIPrefabNames::UILevelSuccess);
        Check("level complete with keys", Root(success));

        AdsManager::Instance->ShowAdReward(AdsManager::Instance->levelSuccessGet2x);
        Frames(20);
        EXPECT_NE(PlatformServices::Ads().overlay(), nullptr) << "the video shows";
        Check("rewarded video", overlay_->transform());
        for (int frame = 0; frame < 600 && PlatformServices::Ads().overlay(); ++frame)
            Frames(1);
        Frames(20);
        Check("coin flight", Root(Shown<UILevelSuccess>()), {"Panel/FlyingCoins"});
        for (int frame = 0; frame < 600 && Shown<UILevelSuccess>(); ++frame)
            Frames(1);
        profile->KEY = 0;
    }

    void CheckStoreAndChest() {
        UIStore* store = Show<UIStore>(UIPrefabNames::UIShop);
        Check("store, first category", Root(store));
        if (store) store->CreateItems(1);
        Frames(2);
        Check("store, second category", Root(store));
        Check("chest", Root(Show<UIChestReward>(UIPrefabNames::UIChestReward)));
    }

    /// The rows of the faults found, one a line.
    std::string Rows() const {
        std::ostringstream rows;
        for (const LayoutFault& fault : faults_)
            rows << fault.Row() << "\n";
        return rows.str();
    }

    GameObject* overlay_ = nullptr;
    ScreenSize size_;
    std::string language_;
    std::vector<LayoutFault> faults_;
};

TEST_F(Layout, EveryScreenFitsEverySizeInEveryLanguage) {
    for (const ScreenSize& size : kSizes) {
        size_ = size;
        UseSize(size);
        for (const char* language : LanguageNames) {
            language_ = language;
            LanguageManager::Instance->Choose(language);
            // A six-figure balance, however the rounds before have paid.
            AppValueController::Instance->MONEY = 999999;
            CheckEveryScreen();
        }
    }
    EXPECT_TRUE(faults_.empty()) << faults_.size() << " faults:\n" << Rows();
}

// The ad overlay as it was drawn, in screen pixels with a fixed 64-point caption between a tenth
// and nine tenths of the width: "Reward in 4" runs off both ends of a 390-point phone.
TEST_F(Layout, FindsTheAdCaptionCutAsTheOverlayWasDrawnInScreenPixels) {
    size_ = kSizes[1];
    language_ = "EN";
    UseSize(size_);
    CanvasScaler* scaler = overlay_->GetComponent<CanvasScaler>();
    scaler->referenceResolution = {static_cast<float>(size_.width), static_cast<float>(size_.height)};
    Text* caption = overlay_->transform()->Find("Video/Caption")->gameObject()->GetComponent<Text>();
    caption->bestFit = false;

    Show<UILevelFailed>(UIPrefabNames::UILevelFail);
    AdsManager::Instance->ShowAdReward(AdsManager::Instance->levelFailedGet2x);
    Frames(20);
    ASSERT_EQ(caption->text, "Reward in 5");
    Frames(60);
    ASSERT_EQ(caption->text, "Reward in 4");
    Check("rewarded video", overlay_->transform());
    const LayoutFault cut{"rewarded video", "390x844", "EN", "Video/Caption", "fits", ""};
    EXPECT_NE(std::find(faults_.begin(), faults_.end(), cut), faults_.end()) << Rows();
}

}  // namespace
