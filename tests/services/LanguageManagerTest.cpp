#include "platform/data/PrefsStore.h"
#include "platform/render/Font.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/ui/Text.h"
#include "services/LanguageManager.h"
#include "services/LocalizedText.h"
#include "services/ServicesFixture.h"

namespace {

class LanguageManagerTest : public ServicesFixture {};

// The language a start uses: the run's, else the player's choice, else the device's first of the
// seven, else English; it is stored under "Language" and the ten texts come in it.
TEST_F(LanguageManagerTest, AStartUsesTheRunsThenTheChosenThenTheDevicesLanguageElseEnglish) {
    struct Case {
        const char* run;
        const char* choice;
        std::vector<std::string> device;
        const char* inUse;
        const char* loading;
        const char* title;
    };
    const Case cases[] = {
        {"", "", {}, "EN", "LOADING", "LEVEL COMPLETED"},
        {"", "", {"de"}, "DE", "LÄDT", "LEVEL GESCHAFFT"},
        {"", "", {"ja", "ru"}, "RU", "ЗАГРУЗКА", "УРОВЕНЬ ПРОЙДЕН"},
        {"", "", {"ja", "zh"}, "EN", "LOADING", "LEVEL COMPLETED"},
        {"", "", {"tr_TR"}, "TR", "YÜKLENİYOR", "SEVİYE TAMAMLANDI"},
        {"", "", {"", "d", "deu", "pt-BR"}, "PT", "CARREGANDO", "FASE CONCLUÍDA"},
        {"", "FR", {"de"}, "FR", "CHARGEMENT", "NIVEAU TERMINÉ"},
        {"", "XX", {"pt"}, "PT", "CARREGANDO", "FASE CONCLUÍDA"},
        {"ES", "FR", {"de"}, "ES", "CARGANDO", "NIVEL COMPLETADO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.run << " / " << c.choice << " / " << c.inUse);
        PrefsStore::SetString("Language", "EN");
        if (*c.choice) PrefsStore::SetString("LanguageChoice", c.choice);
        SystemInfo::runLanguage = c.run;
        SystemInfo::preferredLanguages = c.device;
        LanguageManager* language = Clone<LanguageManager>("LanguageManager");
        EXPECT_EQ(language->LoadingText, "")
            << "the texts are filled before the first frame, not at creation";
        Frames(1);

        EXPECT_EQ(PrefsStore::GetString("Language"), c.inUse);
        EXPECT_EQ(language->InUse(), c.inUse);
        EXPECT_EQ(language->LoadingText, c.loading);
        EXPECT_EQ(language->LevelCompletedText, c.title);
        EXPECT_FALSE(language->NoThanksText.empty());
        EXPECT_FALSE(language->PrivacyPolicyText.empty());
        Destroy(language->gameObject());
        Frames(1);
        EXPECT_EQ(LanguageManager::Instance, nullptr);
        PrefsStore::DeleteKey("LanguageChoice");
    }
    SystemInfo::runLanguage.clear();
    SystemInfo::preferredLanguages.clear();
}

// A choice in the settings is kept for the next start and rewrites the localized texts shown.
TEST_F(LanguageManagerTest, AChoiceIsKeptAndRewritesTheShownTexts) {
    SystemInfo::preferredLanguages = {"fr"};
    LanguageManager* language = Clone<LanguageManager>("LanguageManager");
    GameObject* label = MakeObject("Label", nullptr, [](GameObject& o) {
        o.AddComponent<Text>()->text = "STORE";
        o.AddComponent<LocalizedText>()->Key = "Store";
    });
    Frames(1);
    EXPECT_EQ(label->GetComponent<Text>()->text, "BOUTIQUE");

    language->Choose("RU");
    EXPECT_EQ(label->GetComponent<Text>()->text, "МАГАЗИН");
    EXPECT_EQ(PrefsStore::GetString("Language"), "RU");
    language->Choose("Klingon");
    EXPECT_EQ(language->InUse(), "RU") << "an unknown language changes nothing";

    Destroy(language->gameObject());
    Frames(1);
    Clone<LanguageManager>("LanguageManager");
    Frames(1);
    EXPECT_EQ(LanguageManager::Instance->InUse(), "RU") << "the choice outlasts the device's language";
    SystemInfo::preferredLanguages.clear();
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

// Every shipped phrase is written out in all seven languages, and the game's font draws each of its
// letters (Cyrillic, Turkish dotted and dotless i, accented Latin) instead of a stand-in.
TEST_F(LanguageManagerTest, EveryPhraseIsTranslatedAndTheFontHasEveryLetterOfIt) {
    const LanguageManager* language = Clone<LanguageManager>("LanguageManager");
    ASSERT_FALSE(language->Phrases.empty());
    const std::pair<const char*, const std::string Phrase::*> columns[] = {
        {"TR", &Phrase::TR}, {"EN", &Phrase::EN}, {"PT", &Phrase::PT}, {"ES", &Phrase::ES},
        {"DE", &Phrase::DE}, {"RU", &Phrase::RU}, {"FR", &Phrase::FR}};
    const Font* font = Font::Default();
    for (const Phrase& phrase : language->Phrases) {
        for (const auto& [name, column] : columns) {
            const std::string& text = phrase.*column;
            EXPECT_FALSE(text.empty()) << phrase.Key << " has no " << name;
            for (uint32_t missing : font->MissingGlyphs(text))
                ADD_FAILURE() << phrase.Key << " / " << name << ": no glyph for U+" << std::hex << missing
                              << " in \"" << text << "\"";
        }
    }
    EXPECT_EQ(font->MissingGlyphs("ğĞşŞıİçÇöÖüÜ ёЁйЙщЩъЪ ãõâêôàèìòùáéíóúñ¿¡ßäÄœŒæÆ«»").size(), 0u);
    EXPECT_EQ(font->MissingGlyphs("漢").size(), 1u) << "a letter outside the baked ranges is reported";
}

}  // namespace
