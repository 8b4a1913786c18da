/*
 * Checks that the language manager ends up in English whatever was stored, fills its texts on its
 * first frame and stays a single object across scene loads. Instance is static, so one manager
 * must be gone before a test can make the next.
 */
#include "platform/data/PrefsStore.h"
#include "services/LanguageManager.h"
#include "services/ServicesFixture.h"

namespace {

class LanguageManagerTest : public ServicesFixture {};

TEST_F(LanguageManagerTest, EveryStartStoresEnglishAndFillsTheEnglishTexts) {
    for (const char* stored : {"", "TR", "DE", "EN"}) {
        SCOPED_TRACE(stored);
        // The empty entry writes nothing and has to come first, because every pass leaves "EN" in
        // the store.
        if (*stored) PrefsStore::SetString("Language", stored);
        LanguageManager* language = Clone<LanguageManager>("LanguageManager");
        EXPECT_EQ(language->LoadingText, "")
            << "the texts are filled before the first frame, not at creation";
        Frames(1);

        EXPECT_EQ(PrefsStore::GetString("Language"), "EN");
        EXPECT_EQ(language->LoadingText, "LOADING");
        EXPECT_EQ(language->NoThanksText, "NO THANKS!");
        EXPECT_EQ(language->LevelCompletedText, "LEVEL COMPLETED");
        EXPECT_EQ(language->PrivacyPolicyText, "Privacy Policy");
        Destroy(language->gameObject());
        // The destroyed manager goes during this frame; were it still there, the next clone would
        // count as a second copy and remove itself.
        Frames(1);
        EXPECT_EQ(LanguageManager::Instance, nullptr);
    }
}

TEST_F(LanguageManagerTest, ASecondCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    LanguageManager* first = Clone<LanguageManager>("LanguageManager");
    Clone<LanguageManager>("LanguageManager");
    Frames(1);
    EXPECT_EQ(LanguageManager::Instance, first);
    EXPECT_EQ(scene.FindObjectsOfType<LanguageManager>().size(), 1u);

    scene.UnloadObjects();
    Frames(1);
    EXPECT_EQ(LanguageManager::Instance, first);
    EXPECT_EQ(scene.FindObjectsOfType<LanguageManager>().size(), 1u);
    EXPECT_EQ(scene.Find("GameManager"), nullptr) << "the scene's own objects are gone";
}

}  // namespace
