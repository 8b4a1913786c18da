// The texts the onboarding and feedback elements show, on the shipped screens from the smallest phone
// to the largest tablet: each fits its box at or above its smallest font size, in English and with
// the room a translation about half as long again needs, its box lies on the screen, and the new
// lines cover none of the elements around them.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/FailCause.h"
#include "gameplay/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"
#include "services/LanguageManager.h"
#include "ui/ComboMeter.h"
#include "ui/DragHint.h"
#include "ui/ScreenFixture.h"
#include "ui/SwitchLook.h"
#include "ui/UIFailReason.h"
#include "ui/UILevelFailed.h"
#include "ui/UILevelSuccess.h"
#include "ui/UIPayArithmetic.h"
#include "ui/UIPopupSettings.h"

namespace {

class OnboardingTexts : public ScreenChange {
protected:
    /// `label` written as `text` and as a translation half as long again: each fits its box at a
    /// size no smaller than the box allows, and the box lies on the screen.
    void ExpectFits(Text* label, const std::string& text) {
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(text);
        const std::string longer = text + " " + text.substr(0, text.size() / 2);
        for (const std::string& shown : {text, longer}) {
            label->text = shown;
            const Vector2 room = RectTransform::RectOf(*label->gameObject()).size();
            const Vector2 block = label->PreferredSize();
            EXPECT_LE(block.x, room.x + 0.5f) << shown << " at " << label->ResolvedFontSize();
            EXPECT_LE(block.y, room.y + 0.5f) << shown;
            EXPECT_GE(label->ResolvedFontSize(), label->minFontSize) << shown;
        }
        label->text = text;
        const Rect onScreen = RectTransform::ScreenRectOf(*label->gameObject());
        EXPECT_GE(onScreen.min.x, -0.5f);
        EXPECT_GE(onScreen.min.y, -0.5f);
        EXPECT_LE(onScreen.max.x, static_cast<float>(Screen::width) + 0.5f);
        EXPECT_LE(onScreen.max.y, static_cast<float>(Screen::height) + 0.5f);
    }

    /// The elements at `added` and at each of `others` (paths under `screen`) do not cover each other.
    static void ExpectClear(const Component& screen, const char* added,
                            std::initializer_list<const char*> others) {
        const Transform* root = screen.transform();
        ASSERT_NE(root->Find(added), nullptr) << added;
        const Rect a = RectTransform::ScreenRectOf(*root->Find(added)->gameObject());
        for (const char* other : others) {
            ASSERT_NE(root->Find(other), nullptr) << other;
            const Rect b = RectTransform::ScreenRectOf(*root->Find(other)->gameObject());
            const bool overlap = a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f &&
                                 a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
            EXPECT_FALSE(overlap) << added << " covers " << other;
        }
    }

    template <class T>
    T* Show(UIPrefabNames id) {
        Request(id);
        Frames(2);
        T* shown = FramesUntilShown<T>();
        Frames(30);  // past the intro
        return shown;
    }
};

TEST_F(OnboardingTexts, FitFromTheSmallestPhoneToTheLargestTablet) {
    FramesUntilLoadingCloses();
    const auto phrase = [](std::string_view key) { return LanguageManager::TextFor(key); };
    for (const auto& [width, height] : {std::pair{360, 800}, std::pair{390, 844}, std::pair{2048, 2732}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        Screen::width = width;
        Screen::height = height;
        Frames(2);

        GameManager::Instance->LastFailCause = FailCause::TooShortForTheRoll;
        auto* failed = Show<UILevelFailed>(UIPrefabNames::UILevelFail);
        ASSERT_NE(failed, nullptr);
        UIFailReason* reason = failed->gameObject()->GetComponent<UIFailReason>();
        ASSERT_TRUE(reason->ReasonLine->activeInHierarchy()) << "measured as shown";
        for (FailCause cause :
             {FailCause::LeanLeft, FailCause::LeanRight, FailCause::LeanFurtherLeft,
              FailCause::LeanFurtherRight, FailCause::OntoTheRails, FailCause::TooShortForTheGap,
              FailCause::TooShortForTheRoll, FailCause::Obstacle})
            ExpectFits(reason->ReasonText.Get(), phrase(FailPhraseKey(cause)));
        ExpectClear(*failed, "Panel/Reason", {"Ribbon", "Panel/Heart", "Panel/SkipButton"});

        AppValueController::Instance->MoneyRewardOnLevelEnd = 99999;
        GameManager::Instance->RewardMultiplier = 3.9f;
        auto* success = Show<UILevelSuccess>(UIPrefabNames::UILevelSuccess);
        ASSERT_NE(success, nullptr);
        UIPayArithmetic* pay = success->gameObject()->GetComponent<UIPayArithmetic>();
        for (Ref<Text>* field :
             {&pay->MultiplierLabel, &pay->MultiplierText, &pay->PayText, &pay->ClaimPayText})
            ExpectFits(field->Get(), (*field)->text);
        ExpectClear(*success, "Panel/Multiplier",
                    {"Ribbon", "Panel/Rewards/Parts", "Panel/Rewards/Coins", "Panel/Rewards/Keys"});
        ExpectClear(
            *success, "Panel/Pay",
            {"Panel/Rewards/Parts", "Panel/Rewards/Coins", "Panel/Rewards/Keys", "Panel/ClaimButton"});
        ExpectClear(*success, "Panel/ClaimPay", {"Panel/ClaimButton", "Panel/NoThanksButton"});

        auto* hud = Show<UIGamePlay>(UIPrefabNames::UIGamePlay);
        ASSERT_NE(hud, nullptr);
        ExpectFits(hud->gameObject()->GetComponent<DragHint>()->Caption.Get(), phrase("DragToRoll"));
        ExpectFits(hud->gameObject()->GetComponent<ComboMeter>()->Label.Get(), phrase("ComboMeter"));

        Show<UIMainMenu>(UIPrefabNames::MainMenu);
        RequestPopup(UIPrefabNames::UIPopupSettings);
        UIPopupSettings* settings = FramesUntilShown<UIPopupSettings>();
        ASSERT_NE(settings, nullptr);
        Frames(30);
        for (SwitchLook* look : {settings->SoundLook.Get(), settings->VibrateLook.Get()}) {
            ExpectFits(look->State.Get(), phrase("SwitchOn"));
            ExpectFits(look->State.Get(), phrase("SwitchOff"));
        }
        settings->SetOkayButton();
        Frames(2);
    }
}

}  // namespace
