/*
 * Seeds two counters in the preference store when absent, then after each write reloads both
 * fields from it.
 */
#include "gameplay/LevelDatas.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Random.h"
#include "platform/data/PrefsStore.h"

REGISTER_COMPONENT(LevelDatas);

void LevelDatas::Awake() {
    Instance = this;
    if (!PrefsStore::HasKey(LevelIndexForTextsString)) PrefsStore::SetInt(LevelIndexForTextsString, 1);
    if (!PrefsStore::HasKey(LevelIndexForGameplayString)) PrefsStore::SetInt(LevelIndexForGameplayString, 0);
    Load();
}

void LevelDatas::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelDatas::Load() {
    LevelIndexForTexts = PrefsStore::GetInt(LevelIndexForTextsString);
    LevelIndexForGameplay = PrefsStore::GetInt(LevelIndexForGameplayString);
}

void LevelDatas::IncludeLevelIndexForTexts() {
    PrefsStore::SetInt(LevelIndexForTextsString, PrefsStore::GetInt(LevelIndexForTextsString) + 1);
    Load();
}

void LevelDatas::IncludeLevelIndexForGameplay() {
    const int texts = PrefsStore::GetInt(LevelIndexForTextsString);
    int next;
    // The stored texts counter picks the branch, so raising it from 100 to 101 beforehand turns
    // the plain count into a draw.
    if (texts <= 100) {
        next = PrefsStore::GetInt(LevelIndexForGameplayString) + 1;
    } else if (texts % 5 == 0) {
        next = 64;
    } else {
        const int c = Random::Range(0, 98);
        // A draw one short of a multiple of 5 moves up by one: 4 becomes 5, 94 becomes 95, so no
        // draw yields 4, 9 or 64.
        next = (c + 1) % 5 == 0 ? c + 1 : c;
    }
    PrefsStore::SetInt(LevelIndexForGameplayString, next);
    Load();
}
