/*
 * Checks that the language manager puts English in force at its start, keeps a single live copy
 * and finds phrases by key. Each test clones the shipped template and then runs a frame, because
 * the manager fills its texts and settles duplicates in that frame. The static Instance and the
 * stored "Language" value outlive a single clone, so a test that makes several managers has to
 * clear up between them.
 */
#include "platform/data/PrefsStore.h"
#include "platform/sdk/LogCapture.h"
#include "services/LanguageManager.h"
#include "services/ServicesFixture.h"

namespace {

class LanguageManagerTest : public ServicesFixture {};

TEST_F(LanguageManagerTest, EveryStartStoresEnglishAndFillsTheEnglishTexts) {
    for (const char* stored : {"", "TR", "DE", "EN"}) {
        SCOPED_TRACE(stored);
        // The empty entry writes nothing, so the first pass starts without a choice from this
        // test. Later passes overwrite the "EN" that the pass before left stored.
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
        // This frame completes the removal. With Instance still set, the next pass's clone would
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

// Screens ask for a text by key: the chosen language's column, the English where that column is empty,
// and nothing (logged once) for a key without a row. The shipped rows hold every key the game asks for.
TEST_F(LanguageManagerTest, PhrasesComeInTheChosenLanguageWithEnglishWhereAColumnIsEmpty) {
    LanguageManager* language = Clone<LanguageManager>("LanguageManager");
    Frames(1);
    for (const char* key :
         {"DragToRoll", "FailLeanLeft", "FailLeanRight", "FailLeanFurtherLeft", "FailLeanFurtherRight",
          "FailOntoTheRails", "FailTooShortForTheGap", "FailTooShortForTheRoll", "FailObstacle", "ComboMeter",
          "Multiplier", "SwitchOn", "SwitchOff"})
        EXPECT_FALSE(LanguageManager::TextFor(key).empty()) << key;

    Phrase hello;
    hello.Key = "Hello";
    hello.EN = "HELLO";
    hello.DE = "HALLO";
    Phrase bye;
    bye.Key = "Bye";
    bye.EN = "BYE";
    // These two rows replace the shipped ones. "Bye" has no German text, so after FillTexts("DE")
    // it must fall back to "BYE" while "Hello" gives "HALLO".
    language->Phrases = {hello, bye};
    language->FillTexts("DE");
    EXPECT_EQ(language->PhraseText("Hello"), "HALLO");
    EXPECT_EQ(language->PhraseText("Bye"), "BYE");
    language->FillTexts("EN");
    EXPECT_EQ(language->PhraseText("Hello"), "HELLO");
    LogCapture log;
    EXPECT_EQ(language->PhraseText("NoSuchText"), "");
    EXPECT_EQ(language->PhraseText("NoSuchText"), "");
    EXPECT_EQ(log.Count("no text under \"NoSuchText\""), 1);
}

}  // namespace
