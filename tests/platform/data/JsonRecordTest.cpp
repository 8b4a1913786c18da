/*
 * Writes a sample record to JSON text and reads text back into records, covering the exact output,
 * absent and unknown members, and the error reported for bad input. The macros list the fields of
 * each struct and the names of the enum; the converters work from those lists, and their order is
 * the order of the output.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data/JsonRecord.h"

enum class RecordTestTier { Bronze, Gold };
ENUM_NAMES(RecordTestTier, {RecordTestTier::Bronze, "Bronze"}, {RecordTestTier::Gold, "Gold"});

struct RecordTestSkin {
    std::string id;
    bool owned = false;
};
DESIGNER_STRUCT(RecordTestSkin, Field("id", &RecordTestSkin::id), Field("owned", &RecordTestSkin::owned));

struct RecordTestPlayer {
    int coins = 0;
    // The test for absent members expects these defaults to survive a read, so changing one means
    // changing that test.
    float volume = 0.8f;
    std::string name = "Player";
    RecordTestTier tier = RecordTestTier::Bronze;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<RecordTestSkin> skins;
    // Eight bits hold at most 255, which is why a level of 300 is refused as out of range.
    uint8_t level = 1;
};
DESIGNER_STRUCT(RecordTestPlayer, Field("coins", &RecordTestPlayer::coins),
                Field("volume", &RecordTestPlayer::volume), Field("name", &RecordTestPlayer::name),
                Field("tier", &RecordTestPlayer::tier), Field("tint", &RecordTestPlayer::tint),
                Field("skins", &RecordTestPlayer::skins), Field("level", &RecordTestPlayer::level));

namespace {

// Each member differs from its default, so one that is not written or not read back shows up in
// the comparison.
RecordTestPlayer SamplePlayer() {
    RecordTestPlayer p;
    p.coins = 120;
    p.volume = 0.1f;
    p.name = "Ann";
    p.tier = RecordTestTier::Gold;
    p.tint = {1.0f, 0.5f, 0.25f, 1.0f};
    p.skins = {{"red", true}, {"blue", false}};
    p.level = 3;
    return p;
}

TEST(JsonRecord, WritesMembersInListedOrderAndReadsThemBack) {
    // The float 0.1f has to come out as 0.1, not as the longer digits of its double value, and
    // still read back as exactly the same float.
    const std::string text = ToJson(SamplePlayer());
    EXPECT_EQ(text, R"({"coins":120,"volume":0.1,"name":"Ann","tier":"Gold","tint":[1.0,0.5,0.25,1.0],)"
                    R"("skins":[{"id":"red","owned":true},{"id":"blue","owned":false}],"level":3})");

    RecordTestPlayer read;
    std::string error;
    ASSERT_TRUE(FromJson(text, read, &error)) << error;
    EXPECT_EQ(read.coins, 120);
    EXPECT_EQ(read.volume, 0.1f);
    EXPECT_EQ(read.name, "Ann");
    EXPECT_EQ(read.tier, RecordTestTier::Gold);
    EXPECT_EQ(read.tint, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    ASSERT_EQ(read.skins.size(), 2u);
    EXPECT_EQ(read.skins[1].id, "blue");
    EXPECT_EQ(read.level, 3);
    EXPECT_EQ(ToJson(read), text);
}

// Unknown members are skipped at both depths: a whole nested object at the top, and one inside a
// list element.
TEST(JsonRecord, AbsentMembersKeepTheirValueAndUnknownOnesAreSkipped) {
    RecordTestPlayer read;
    ASSERT_TRUE(
        FromJson(R"({"coins": 5, "streak": {"days": 3}, "skins": [{"id": "red", "sparkle": true}]})", read));
    EXPECT_EQ(read.coins, 5);
    EXPECT_EQ(read.volume, 0.8f);
    EXPECT_EQ(read.name, "Player");
    ASSERT_EQ(read.skins.size(), 1u);
    EXPECT_EQ(read.skins[0].id, "red");
    EXPECT_FALSE(read.skins[0].owned);
}

TEST(JsonRecord, BadTextLeavesTheRecordUntouched) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Errors name the path to the bad member, with list positions counted from zero. The first
    // text is 12 characters long, so its error sits at column 13, just past the end. In the case
    // with level 300, the valid coins value comes first and still must not reach the record.
    const Case cases[] = {
        {R"({"coins": 5,)", "line 1, column 13: syntax error"},
        {R"([1, 2])", "/: expected an object"},
        {R"({"coins": "many"})", "/coins: expected a whole number"},
        {R"({"coins": 7, "level": 300})", "/level: number out of range"},
        {R"({"coins": 1e40})", "/coins: expected a whole number"},
        {R"({"volume": 1e39})", "/volume: number out of range"},
        // Beyond double range the JSON library itself refuses the number, while parsing.
        {R"({"coins":1e400})", "/coins: number out of range (1e400)"},
        {R"({"skins": [{"id": "red"}, {"id": -1e400}]})", "/skins/1/id: number out of range (-1e400)"},
        {R"({"tier": "Platinum"})", "/tier: expected one of \"Bronze\", \"Gold\""},
        {R"({"skins": [{"id": "red"}, {"owned": 1}]})", "/skins/1/owned: expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordTestPlayer record = SamplePlayer();
        const std::string before = ToJson(record);
        std::string error;
        EXPECT_FALSE(FromJson(c.text, record, &error));
        // Compares just the beginning, so text that follows the expected part does not matter.
        EXPECT_THAT(error, ::testing::StartsWith(c.error));
        EXPECT_EQ(ToJson(record), before);
    }
}

}  // namespace
