/*
 * Mirrors two stored counters in public fields: the store is the master, so a value assigned
 * straight to a field is lost at the next increment, which reloads both.
 */
#pragma once
// Two further level counters kept in the preference store.

#include <string>

#include "platform/core/Component.h"

class LevelDatas : public Component {
public:
    static inline LevelDatas* Instance = nullptr;

    int LevelIndexForTexts = 1;
    int LevelIndexForGameplay = 0;

    void Awake() override;
    void OnDestroy() override;
    void IncludeLevelIndexForTexts();
    void IncludeLevelIndexForGameplay();

private:
    void Load();

    std::string LevelIndexForTextsString = "LevelIndexForTexts";
    std::string LevelIndexForGameplayString = "LevelIndexForGameplay";
};
