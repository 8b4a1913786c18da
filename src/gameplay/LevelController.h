#pragma once
// The player's level number and the layout of the current level: reads and checks
// every designed level as the game starts (the current one before the first frame), builds the layout of the
// current one, draws one by chance beyond them, and colours the sky and the scenery once per scene.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Material;
class Template;
class Transform;

class LevelController : public Component {
public:
    /// One designed level.
    struct LevelDatas {
        /// Labels for the level designer; the game does not read them.
        std::string LevelInspectorName;
        std::string LevelName;
        /// World position given to the cloned layout.
        Vector3 LevelStartPoint{0.0f};
        /// The layout: road, road sections, pickups, obstacles, finish.
        Template* LevelPrefab = nullptr;
    };
    struct BuildColors {
        /// "_Color" of a building.
        Color BuildFirstColor{1.0f};
        /// "_FogColor" of a building.
        Color BuildSecondColor{1.0f};
    };
    struct ColorPalette {
        std::string ColorPaletteInspectorName;
        std::string ColorPaletteName;
        /// Colour of the sky.
        Color TintColor{1.0f};
        std::vector<BuildColors> buildColors;
    };

    static inline LevelController* Instance = nullptr;
    /// Designed levels needed: entry i is the layout of level i + 1 up to level 30.
    static constexpr int DesignedLevels = 30;
    /// Layouts of levels 5, 10, ... 30, drawn for special levels beyond them.
    static constexpr int SpecialIndexes[6] = {4, 9, 14, 19, 24, 29};

    /// The level list, read from the level files as the game starts (see LevelLoader): until the
    /// first frame has shown, only the current level's entry is filled.
    std::vector<LevelDatas> levelDatas;
    /// The folder under the assets root that holds one file per designed level; empty when the
    /// level list is set in code.
    std::string LevelFolder;
    Material* SkyboxMaterial = nullptr;
    /// Parent of the scenery buildings; every child has a mesh renderer.
    Ref<Transform> BuildsParent;
    std::vector<ColorPalette> colorPalette;
    /// The player's level number, from 1.
    int CurrentLevelIndex = 1;
    /// The level-list index of the layout shown for a level above 30; 0 until one is drawn.
    int FakeLevelIndex = 0;
    /// The saved level number's key.
    static constexpr const char* LevelKey = "CurrentLevelIndex";
    std::string CurrentLevelIndexString = LevelKey;
    /// Parent of the current layout.
    Ref<Transform> LevelParent;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckLevel();
    /// Replaces the layout, then resets the run.
    void GenerateLevel();
    /// Advances the level number by one and stores it.
    void LevelInclude();
    void SetColorPalette();
    /// The level-list index the current level number uses.
    int ChooseLevelRecord();

private:
    void CheckDesignerData() const;
    /// Reads the current level's file now and every level file after the first frame.
    void ReadFirstLevel();
    void ReadAllLevels();
    /// Every level file has been read and checked: no entry is left blank for a level yet to read.
    bool AllLevelsRead() const;
};
