/*
 * Checks how a level number turns into a layout. CurrentLevelIndex counts from 1 and is stored,
 * while records count from 0: levels up to 30 use the record just below their number, and later
 * ones draw a record that FakeLevelIndex remembers. Whether a later level draws again or repeats
 * its layout depends on the game manager's run flags, so the tests set these before they choose.
 */
#include <set>

#include "gameplay/GameFixture.h"

namespace {

class LevelControllerTest : public GameFixture {};

// Records of levels 5, 10 and so on up to 30, each one below its level number.
const std::set<int> kSpecial = {4, 9, 14, 19, 24, 29};

}  // namespace

TEST_F(LevelControllerTest, FreshInstallStartsAtLevelOneAndStoresIt) {
    StartGame();
    EXPECT_EQ(levels->CurrentLevelIndex, 1);
    EXPECT_EQ(PrefsStore::GetInt("CurrentLevelIndex"), 1);
    ASSERT_EQ(levels->LevelParent->childCount(), 1);
    EXPECT_EQ(levels->LevelParent->GetChild(0)->gameObject()->name, "Layout0");
}

TEST_F(LevelControllerTest, LevelIncludePersistsAcrossARestart) {
    StartGame();
    levels->LevelInclude();
    levels->LevelInclude();
    EXPECT_EQ(PrefsStore::GetInt("CurrentLevelIndex"), 3);
    // The number must be on disk before the store is opened again on the same folder, which plays
    // the part of a restart.
    PrefsStore::FlushNow();
    PrefsStore::Open(prefsDir);
    levels->CheckLevel();
    EXPECT_EQ(levels->CurrentLevelIndex, 3);
}

TEST_F(LevelControllerTest, DesignedLevelsUseTheirOwnRecord) {
    StartGame();
    for (int level : {1, 2, 17, 30}) {
        levels->CurrentLevelIndex = level;
        EXPECT_EQ(levels->ChooseLevelRecord(), level - 1);
    }
}

TEST_F(LevelControllerTest, LevelsBeyondThirtyDrawALayoutAndKeepItForAReplay) {
    StartGame();
    levels->CurrentLevelIndex = 31;
    std::set<int> seen;
    // No run has started, so each call draws anew. If the 24 indexes are about equally likely,
    // 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i)
        seen.insert(levels->ChooseLevelRecord());
    for (int never : {0, 5, 10, 15, 20, 25})
        EXPECT_EQ(seen.count(never), 0u) << never;
    EXPECT_EQ(seen.size(), 24u) << "every other index from 1 to 29";
    EXPECT_TRUE(seen.count(29) && seen.count(6) && seen.count(4));

    // A replay after a fail shows the same layout; a new level draws again.
    const int drawn = levels->ChooseLevelRecord();
    // A run that has started but not won marks the next choice as a replay.
    game->StartRun();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(levels->ChooseLevelRecord(), drawn);
}

TEST_F(LevelControllerTest, ALevelSkippedOnFromTheDesignedOnesDrawsItsLayout) {
    StartGame();
    // Level 30 fails and its video skips it: the run flags still show a started run that has not won.
    levels->CurrentLevelIndex = 30;
    levels->GenerateLevel();
    game->StartRun();
    game->IsGameOver = true;
    levels->LevelInclude();
    levels->GenerateLevel();
    // The old layouts go at the end of the frame; the new one is the last child.
    Transform* parent = levels->LevelParent;
    const std::string shown = parent->GetChild(parent->childCount() - 1)->gameObject()->name;
    // Index 0 is never drawn, so 0 here would mean that level 31 was taken for a replay with
    // nothing to repeat.
    EXPECT_NE(levels->FakeLevelIndex, 0);
    EXPECT_EQ(shown, "Layout" + std::to_string(levels->FakeLevelIndex)) << "not level 1's layout";
    // Failing level 31 now replays the layout it drew.
    game->StartRun();
    const int drawn = levels->FakeLevelIndex;
    EXPECT_EQ(levels->ChooseLevelRecord(), drawn);
}

TEST_F(LevelControllerTest, SpecialLevelsBeyondThirtyDrawASpecialLayoutOnEveryCall) {
    StartGame();
    levels->CurrentLevelIndex = 35;
    game->StartRun();
    std::set<int> seen;
    // The run has started, yet special levels draw on every call; the replay rule does not hold
    // for them.
    for (int i = 0; i < 300; ++i) {
        const int index = levels->ChooseLevelRecord();
        EXPECT_EQ(kSpecial.count(index), 1u) << index;
        EXPECT_EQ(levels->FakeLevelIndex, index);
        seen.insert(index);
    }
    EXPECT_EQ(seen, kSpecial);
}

TEST_F(LevelControllerTest, GenerateReplacesTheLayoutAtItsStartPoint) {
    StartGame();
    levels->levelDatas[1].LevelStartPoint = {0.0f, 0.0f, 5.0f};
    GameObject* old = levels->LevelParent->GetChild(0)->gameObject();
    levels->CurrentLevelIndex = 2;
    levels->GenerateLevel();
    // The old layout is dead at once but stays a child until the frame ends, hence the frame
    // before the count.
    EXPECT_FALSE(old->IsAlive());
    Frames(1);
    ASSERT_EQ(levels->LevelParent->childCount(), 1);
    EXPECT_EQ(levels->LevelParent->GetChild(0)->position(), Vector3(0.0f, 0.0f, 5.0f));
}

TEST_F(LevelControllerTest, PaletteTintsTheSkyAndEachBuildingsOwnMaterial) {
    StartGame();
    EXPECT_EQ(skyMaterial.GetColor("_Tint"), Color(1.0f, 0.5f, 0.25f, 1.0f));
    for (Transform* building : levels->BuildsParent->children()) {
        auto* renderer = building->gameObject()->GetComponent<MeshRenderer>();
        // A building that still used the shared material would pass its tint on to others.
        ASSERT_TRUE(renderer->hasOwnMaterial());
        EXPECT_EQ(renderer->material()->GetColor("_Color"), Color(0.2f, 0.4f, 0.6f, 1.0f));
        EXPECT_EQ(renderer->material()->GetColor("_FogColor"), Color(0.9f, 0.8f, 0.7f, 1.0f));
    }
}

TEST_F(LevelControllerTest, TooFewLevelRecordsStopTheStart) {
    MakeObject("ShortList", nullptr, [&](GameObject& o) {
        auto* broken = o.AddComponent<LevelController>();
        // Shortened before the object wakes, so the check finds 12 records where 30 are needed.
        broken->levelDatas.resize(12);
    });
    ASSERT_FALSE(DesignerCheck::failures().empty());
    EXPECT_NE(DesignerCheck::failures().front().find("12 level records"), std::string::npos);
}
