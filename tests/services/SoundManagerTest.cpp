/*
 * Drives the sound manager and compares the play calls recorded by AudioSystem with the clips that
 * should sound. Most tests build a small manager with chosen effects and tracks, while those about
 * the shipped sounds clone its template. The switches are strings in PrefsStore, so a test writes
 * them before the action that depends on them. Recorded calls pile up until ClearCalls, which
 * therefore comes just before the action under test.
 */
#include <algorithm>
#include <functional>
#include <set>

#include "gameplay/CoinRotator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/TempAssets.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sequence/SequenceRunner.h"
#include "services/GameSounds.h"
#include "services/ServicesFixture.h"
#include "services/SoundManager.h"

namespace {

class SoundManagerTest : public ServicesFixture {
protected:
    // The clip library is emptied before its roots and loader are set, so each test looks its
    // clips up afresh under the default roots.
    void SetUp() override {
        ServicesFixture::SetUp();
        AudioSystem::Open(true);
        AudioClipLibrary::Clear();
        AudioClipLibrary::SetRoots(AudioClipLibrary::DefaultRoots());
        AudioClipLibrary::InstallLoader();
        effectTemplate = MakeTemplate("Effect", [](GameObject& o) { o.AddComponent<AudioSource>(); });
    }
    // The base class tears down while the audio system is still open, the reverse of the order in
    // SetUp.
    void TearDown() override {
        ServicesFixture::TearDown();
        AudioSystem::Close();
    }

    /// A manager with a music player and the given effects, made as the start-up makes it.
    SoundManager* MakeManager(std::vector<SoundList> effects,
                              std::vector<MusicList> tracks = {{"Music", 0.5f}}) {
        SoundManager* made = nullptr;
        // The fields are filled in the callback, while the object is being made. The manager's
        // start-up work is done by the time this call returns: the first-run test reads
        // "SoundIndex" straight afterwards, with no frame between.
        MakeObject("SoundManager", nullptr, [&](GameObject& o) {
            made = o.AddComponent<SoundManager>();
            made->SoundResourceName = "Sound";
            made->soundLists = std::move(effects);
            made->musicLists = std::move(tracks);
            made->SoundPrefab = effectTemplate;
            GameObject* music = scene.CreateGameObject("Music", o.transform());
            auto* source = music->AddComponent<AudioSource>();
            source->isMusic = true;
            source->loop = true;
            source->clip = AudioClipLibrary::Find("Sound/Music");
            // The source starts disabled, so a test that finds it enabled knows that the manager
            // switched it on.
            source->SetEnabled(false);
            made->MusicSource.Reset(source);
        });
        return made;
    }

    /// The clips AudioSystem was asked to play since the last ClearCalls, in order.
    static std::vector<std::string> Played(bool music = false) {
        std::vector<std::string> clips;
        for (const AudioCall& call : AudioSystem::calls()) {
            if (call.kind == AudioCall::Kind::Play && call.music == music) clips.push_back(call.clip);
        }
        return clips;
    }

    Template* effectTemplate = nullptr;
};

TEST_F(SoundManagerTest, TheShippedTemplateGivesEverySoundItsOwnGeneratedClip) {
    SoundManager* sound = Clone<SoundManager>("SoundManager");
    std::set<std::string> recipes;
    for (const SoundRecipe& recipe : GameSounds::All())
        recipes.insert(recipe.name);
    std::set<std::string> clips;
    // Going through the enum's own names means that a sound added to SoundID without an entry in
    // the template fails here.
    for (const auto& [id, name] : EnumNames<SoundID>::Get()) {
        const auto entry = std::find_if(sound->soundLists.begin(), sound->soundLists.end(),
                                        [id](const SoundList& s) { return s.soundID == id; });
        // This has to stop the test, since the next line reads through the iterator.
        ASSERT_NE(entry, sound->soundLists.end()) << name;
        const std::string clip = sound->SoundResourceName + "/" + entry->audioClipName;
        EXPECT_TRUE(recipes.contains(clip)) << name << ": " << clip;
        // insert reports false in second when an earlier sound already took the same clip.
        EXPECT_TRUE(clips.insert(clip).second) << name << " shares its clip";
    }
    ASSERT_TRUE(sound->MusicSource);
    EXPECT_TRUE(recipes.contains(sound->MusicResourceName + "/" + sound->musicLists.at(0).audioClipName));
}

TEST_F(SoundManagerTest, AFirstRunSwitchesTheEffectsOnAndALaterRunKeepsThePlayersChoice) {
    MakeManager({});
    EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "1");
    Frames(1);
    Destroy(SoundManager::Instance->gameObject());
    // The first manager must be gone before the next is made, so that the second one starts as a
    // later run would and not beside a live copy.
    Frames(1);
    PrefsStore::SetString("SoundIndex", "0");
    MakeManager({});
    EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "0");
}

TEST_F(SoundManagerTest, MusicFollowsItsSwitchAndAMissingSwitchMeansOn) {
    for (const char* stored : {"", "1", "0"}) {
        SCOPED_TRACE(stored);
        // The empty entry leaves the key unset, which is the missing switch; it has to come first,
        // as the later passes store a value that stays.
        if (*stored) PrefsStore::SetString("MusicIndex", stored);
        // Cleared before the manager exists, because the music starts during its creation or first
        // frame and that call must be counted.
        AudioSystem::ClearCalls();
        SoundManager* sound = MakeManager({});
        Frames(1);
        const bool on = std::string(stored) != "0";
        EXPECT_EQ(sound->MusicSource->enabled(), on);
        EXPECT_EQ(sound->MusicSource->isPlaying(), on);
        EXPECT_EQ(Played(true).size(), on ? 1u : 0u);
        Destroy(sound->gameObject());
        Frames(1);
    }
}

TEST_F(SoundManagerTest, EffectsPlayOnlyWithSoundOnButUnusedResourcesAreFreedEitherWay) {
    TempAssets assets;
    assets.Write("Resources/Popup.json", R"({"name": "Popup"})");
    for (const char* stored : {"1", "0"}) {
        SCOPED_TRACE(stored);
        PrefsStore::SetString("SoundIndex", stored);
        SoundManager* sound = MakeManager({{SoundID::Click, "UI/Click", 0.6f, false}});
        Frames(1);
        // The returned pointer is not kept, so the template stays loaded with nothing using it,
        // ready to be freed by the sound request below.
        ASSERT_TRUE(Resources::Load<Template>("Popup")) << "a screen loaded and let go";
        AudioSystem::ClearCalls();
        sound->CreateSoundPrefab(SoundID::Click);
        EXPECT_EQ(Played().size(), std::string(stored) == "1" ? 1u : 0u);
        // A count of zero shows that nothing was left to free. It must hold in the "0" pass too,
        // where the request plays no clip.
        EXPECT_EQ(Resources::UnloadUnusedAssets(), 0) << "the request already freed what nothing uses";
        Destroy(sound->gameObject());
        Frames(1);
    }
}

TEST_F(SoundManagerTest, EveryEntryOfAnIdentifierPlaysAndPlayersReturnToThePoolAfterTheirClip) {
    PrefsStore::SetString("SoundIndex", "1");
    // Click appears twice with Coin between, so one request must go through the whole list, keep
    // its order and skip the other identifier.
    SoundManager* sound = MakeManager({{SoundID::Click, "UI/Click", 0.6f, false},
                                       {SoundID::Coin, "Coin", 0.5f, false},
                                       {SoundID::Click, "Pickup", 0.3f, true}});
    Frames(1);
    AudioSystem::ClearCalls();
    sound->CreateSoundPrefab(SoundID::Click);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Sound/UI/Click", "Sound/Pickup"}));
    EXPECT_EQ(sound->poolSize(), 2u);

    // The looping entry still plays only once through its clip.
    const float longest = std::max(AudioClipLibrary::Find("Sound/UI/Click")->length,
                                   AudioClipLibrary::Find("Sound/Pickup")->length);
    // The cast rounds down, so two frames are added to get past the end of the clip. At 60 frames
    // a second, a clip of 0.11 s is 6.6 frames, cut to 6, and 8 frames are run.
    Frames(static_cast<int>(longest / Frame) + 2);
    const auto players = sound->gameObject()->GetComponentsInChildren<AudioSource>(true);
    for (AudioSource* player : players) {
        // The music player is a child of the manager as well, but it is no pooled effect player
        // and may go on playing.
        if (player != sound->MusicSource.Get()) {
            EXPECT_FALSE(player->isPlaying());
        }
    }
    // This request needs two players again, so a pool still at two means both came back after
    // their clips.
    sound->CreateSoundPrefab(SoundID::Click);
    EXPECT_EQ(sound->poolSize(), 2u) << "idle players are reused";
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedOnceByNameAndTheOtherEffectsPlayOn) {
    PrefsStore::SetString("SoundIndex", "1");
    SoundManager* sound =
        MakeManager({{SoundID::Break, "NoSuchBreak", 1.0f, false}, {SoundID::Break, "Break", 0.8f, false}});
    Frames(1);
    LogCapture log;
    AudioSystem::ClearCalls();
    sound->CreateSoundPrefab(SoundID::Break);
    sound->CreateSoundPrefab(SoundID::Break);

    // Two requests meet the missing clip twice but log it once, while "Break" sounds both times.
    EXPECT_EQ(log.Count("NoSuchBreak"), 1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Sound/Break", "Sound/Break"}));
}

TEST_F(SoundManagerTest, ThePlaylistAdvancesAfterEachTrackAndWraps) {
    PrefsStore::SetString("MusicIndex", "1");
    SoundManager* sound = MakeManager({}, {{"Music", 0.5f}, {"Win", 0.7f}});
    Frames(1);
    // Index 1 is the last of the two tracks, so the next step must go to 0 and take that track's
    // volume, 0.5.
    sound->MusicIndex = 1;
    AudioSystem::ClearCalls();
    sound->NextPlayMusic();
    EXPECT_EQ(sound->MusicIndex, 0) << "past the last track it wraps";
    EXPECT_EQ(sound->MusicSource->volume, 0.5f);
    // Nobody calls NextPlayMusic here: running past the end of the first track must move the
    // playlist on to "Win" at 0.7 by itself.
    Frames(static_cast<int>(AudioClipLibrary::Find("Sound/Music")->length / Frame) + 2);
    EXPECT_EQ(sound->MusicIndex, 1);
    EXPECT_EQ(sound->MusicSource->volume, 0.7f);
    EXPECT_EQ(Played(true), (std::vector<std::string>{"Sound/Music", "Sound/Win"}));

    PrefsStore::SetString("MusicIndex", "0");
    sound->NextPlayMusic();
    EXPECT_EQ(sound->MusicIndex, 1) << "music switched off holds the playlist";
}

TEST_F(SoundManagerTest, TheTemporaryMuteSavesTheSwitchAndBringsItBack) {
    PrefsStore::SetString("SoundIndex", "1");
    SoundManager* sound = MakeManager({{SoundID::Click, "UI/Click", 0.6f, false}});
    // The ambience hangs under an object of this name to stand for the scene's own sources, which
    // QuickSound switches along with the effects.
    GameObject* holder = MakeObject("All Audio Sources", nullptr);
    auto* ambience = MakeObject("Ambience", holder->transform())->AddComponent<AudioSource>();
    Frames(1);

    // The mute keeps the stored "1" aside and writes "0"; the later call with true writes the "1"
    // back. Both take effect as the sequence starts, with no frame run between.
    StartSequence(sound, sound->QuickSound(false));
    EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "0");
    AudioSystem::ClearCalls();
    sound->CreateSoundPrefab(SoundID::Click);
    EXPECT_TRUE(Played().empty());
    StartSequence(sound, sound->QuickSound(true));
    EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "1");
    EXPECT_TRUE(ambience->enabled());
    sound->CreateSoundPrefab(SoundID::Click);
    EXPECT_EQ(Played().size(), 1u);

    // Brought back to "off", the scene's own sources fall silent too.
    PrefsStore::SetString("SoundIndex", "0");
    // Here the value kept aside is already "0", so the call with true must restore "0" and not
    // simply switch the sound on.
    StartSequence(sound, sound->QuickSound(false));
    StartSequence(sound, sound->QuickSound(true));
    EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "0");
    EXPECT_FALSE(ambience->enabled());
}

/// One moment of a run: what it plays and how many haptic pulses it gives with vibration on.
struct MomentCase {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> clips;
    int pulses;
};

TEST_F(SoundManagerTest, EachMomentOfARunSoundsItsClipAndTheRingsMomentsPulseOnlyWithVibrationOn) {
    // The lambdas capture the fixture and run later, inside the loop, so they act on the ring and
    // runner as each pass has prepared them.
    const MomentCase cases[] = {
        {"a part pickup", [this] { ring->CollectObjects(1); }, {"Sound/Pickup"}, 1},
        {"a pickup that fills the ring and starts a combo",
         [this] { ring->CollectObjects(CircleManager::MaxHalfCount); },
         {"Sound/Pickup", "Sound/Combo"},
         2},
        {"a break at an exit gate",
         [this] {
             // Needs a part on the left side; the loop collects one before each act, so at(0) has
             // something to return.
             ring->LeftBreakObjects.push_back(ring->LeftObjects.at(0));
             StartSequence(ring, ring->FindMinIndex());
         },
         {"Sound/Break"},
         1},
        {"a coin",
         [this] {
             auto* coin = MakeObject("Coin", nullptr)->AddComponent<CoinRotator>();
             // The trigger handler is called directly with the runner's collider, so no physics
             // step has to bring the two together.
             coin->OnTriggerEnter(runner->GetComponent<Collider>());
         },
         {"Sound/Coin"},
         0},
        {"a key",
         [this] {
             GameObject* key = MakeObject("Key", nullptr);
             key->tag = "Key";
             runner->OnTriggerEnter(key->AddComponent<BoxCollider>());
         },
         {"Sound/Key"},
         0},
        {"a fail", [this] { StartSequence(game, game->GameOver()); }, {"Sound/Fail"}, 0},
        {"a win", [this] { game->OnLevelSuccess(); }, {"Sound/Win"}, 0},
    };
    PrefsStore::SetString("SoundIndex", "1");
    Clone<SoundManager>("SoundManager");
    StartGame();
    for (const MomentCase& c : cases) {
        for (int vibrate : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (vibrate ? " with vibration" : " without vibration"));
            // Each pass starts a new level, since the act before it may have ended the run with a
            // fail or a win.
            game->OnLevelStart();
            Frames(1);
            game->StartRun();
            ring->CollectObjects(1);
            PrefsStore::SetInt(game->VibratePlayerPrefString, vibrate);
            game->CheckVibrate();
            // Opened again after the preparing pickup, so that the pulse count covers this act
            // alone; the same goes for the play calls cleared next.
            Haptics::Open(false);
            AudioSystem::ClearCalls();
            c.act();
            // The clips are the same in both passes: the vibration switch may change the pulses
            // but not the sound.
            EXPECT_EQ(Played(), c.clips);
            EXPECT_EQ(Haptics::pulseCount(), vibrate ? c.pulses : 0);
        }
    }
}

// As played (the clip's RMS times its volume in the shipped template), a win and every reward is at
// least as loud as the fail, so a lost run never sounds bigger than a won one.
TEST_F(SoundManagerTest, WinsAndRewardsPlayAtLeastAsLoudAsTheFail) {
    SoundManager* sound = Clone<SoundManager>("SoundManager");
    const auto played = [sound](SoundID id) {
        const auto entry = std::find_if(sound->soundLists.begin(), sound->soundLists.end(),
                                        [id](const SoundList& s) { return s.soundID == id; });
        const auto recipe = std::find_if(
            GameSounds::All().begin(), GameSounds::All().end(),
            [&](const auto& r) { return r.name == sound->SoundResourceName + "/" + entry->audioClipName; });
        EXPECT_NE(recipe, GameSounds::All().end()) << entry->audioClipName;
        const SoundSynth::Buffer samples = recipe->render();
        // Volume scales the samples evenly, so the product is the loudness heard: an RMS of 0.2 at
        // volume 0.5 counts as 0.1. This lets a quiet clip at high volume be compared with a loud
        // one turned down.
        return SoundSynth::Rms(samples, 0, samples.size()) * entry->volume;
    };
    const float fail = played(SoundID::Fail);
    for (SoundID reward : {SoundID::Win, SoundID::Combo, SoundID::Coin, SoundID::Key, SoundID::Chest,
                           SoundID::Unlock, SoundID::Cube}) {
        SCOPED_TRACE(static_cast<int>(reward));
        EXPECT_GE(played(reward), fail);
    }
}

}  // namespace
