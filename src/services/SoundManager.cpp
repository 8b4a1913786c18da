/*
 * Plays short effects and a music playlist, with switches kept in the preference store. An effect
 * request goes from its SoundID to the matching soundLists entries, loads each clip, takes an idle
 * player from pool_ and notes when that player is free again; Update stops players whose time is
 * up. Music goes through PlayTrack, which starts one clip and a timed sequence that calls
 * NextPlayMusic once the clip's length has passed, so one track schedules the next.
 */
#include "services/SoundManager.h"

#include <spdlog/spdlog.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/sequence/SequenceRunner.h"
#include "services/LongLivedInstance.h"

DESIGNER_STRUCT(MusicList, Field("audioClipName", &MusicList::audioClipName),
                Field("musicVolume", &MusicList::musicVolume));
DESIGNER_STRUCT(SoundList, Field("soundID", &SoundList::soundID),
                Field("audioClipName", &SoundList::audioClipName), Field("volume", &SoundList::volume),
                Field("loopActive", &SoundList::loopActive));

REGISTER_COMPONENT(SoundManager, Field("MusicSource", &SoundManager::MusicSource),
                   Field("musicLists", &SoundManager::musicLists),
                   Field("MusicResourceName", &SoundManager::MusicResourceName),
                   Field("SoundResourceName", &SoundManager::SoundResourceName),
                   Field("soundLists", &SoundManager::soundLists),
                   Field("SoundPrefab", &SoundManager::SoundPrefab),
                   Field("SoundIndexText", &SoundManager::SoundIndexText),
                   Field("MusicIndexText", &SoundManager::MusicIndexText));

namespace {

constexpr const char* kAllAudioSources = "All Audio Sources";

// Walks the tree depth first. A dead or inactive object ends its branch, while the search goes on
// below a match, so nested holders are found too.
void CollectNamed(GameObject* object, std::vector<GameObject*>& found) {
    if (!object->IsAlive() || !object->activeInHierarchy()) return;
    if (object->name == kAllAudioSources) found.push_back(object);
    for (Transform* child : object->transform()->children())
        CollectNamed(child->gameObject(), found);
}

}  // namespace

void SoundManager::Awake() {
    // A second copy stops here, before it touches the preferences; its object is already marked
    // for destruction.
    if (!ClaimInstance(this)) return;
    // A first run switches the effects on, as the first-run set-up of the preference store does.
    if (!PrefsStore::HasKey(SoundIndexText)) PrefsStore::SetString(SoundIndexText, "1");
}

void SoundManager::Start() {
    CheckSoundSystem();
}

void SoundManager::OnDestroy() {
    // When a second copy is destroyed, Instance stays with the first, since it is cleared only if
    // it points to this object.
    ReleaseInstance(this);
}

bool SoundManager::SwitchOn(const std::string& key) const {
    // An empty value counts as off here, while CheckSoundSystem looks for '0' and so takes an
    // empty value as on.
    return PrefsStore::GetString(key).find('1') != std::string::npos;
}

void SoundManager::CheckSoundSystem() {
    if (MusicSource)
        MusicSource->SetEnabled(PrefsStore::GetString(MusicIndexText).find('0') == std::string::npos);
}

AudioClip* SoundManager::LoadClip(const std::string& folder, const std::string& name) const {
    // A missing or unreadable clip is logged once, by name, where clips are found; it plays nothing.
    return Resources::Load<AudioClip>(folder + "/" + name).get();
}

void SoundManager::CreateSoundPrefab(SoundID soundID) {
    Resources::UnloadUnusedAssets();
    if (!SwitchOn(SoundIndexText)) return;
    for (const SoundList& effect : soundLists) {
        if (effect.soundID == soundID) PlayEffect(effect);
    }
}

void SoundManager::PlayEffect(const SoundList& effect) {
    AudioClip* clip = LoadClip(SoundResourceName, effect.audioClipName);
    if (!clip) return;
    Player* player = IdlePlayer();
    if (!player) return;
    AudioSource& source = *player->source;
    source.clip = clip;
    source.volume = effect.volume;
    source.loop = effect.loopActive;
    source.Play();
    // A 0.3 s clip started at time 10 keeps its player busy until 10.3, whether it loops or not.
    player->busyUntil = Time::time + clip->length;
}

// The result points into pool_, and a later push_back may move the elements, so use it before
// asking for another player.
SoundManager::Player* SoundManager::IdlePlayer() {
    for (Player& player : pool_) {
        if (player.source && player.busyUntil <= Time::time) return &player;
    }
    if (!SoundPrefab) return nullptr;
    GameObject* clone = Instantiate(*SoundPrefab, transform());
    auto* source = clone->GetComponent<AudioSource>();
    if (!source) {
        spdlog::error("SoundManager: the SoundPrefab template \"{}\" has no audio source",
                      SoundPrefab->name());
        // Without this the unusable clone would stay under the manager, and each further request
        // would add one more.
        Destroy(clone);
        return nullptr;
    }
    source->playOnAwake = false;
    pool_.push_back({source, 0.0});
    return &pool_.back();
}

// A player whose effect has had its clip's length falls silent, so a looping effect plays once through.
void SoundManager::Update() {
    for (Player& player : pool_) {
        // A busyUntil of 0.0 marks a player already stopped, so Stop runs once per effect and not
        // on every frame.
        if (player.source && player.busyUntil > 0.0 && player.busyUntil <= Time::time) {
            player.source->Stop();
            player.busyUntil = 0.0;
        }
    }
}

void SoundManager::PlayMusic(const MusicList& musicList) {
    if (!SwitchOn(MusicIndexText) || musicLists.empty()) return;
    PlayTrack(Random::Range(0, static_cast<int>(musicLists.size())), musicList.musicVolume);
}

void SoundManager::NextPlayMusic() {
    if (!SwitchOn(MusicIndexText) || musicLists.empty()) return;
    Resources::UnloadUnusedAssets();
    // Wraps at the end of the list: with three tracks, index 2 gives 3 >= 3 and so 0.
    const int next = MusicIndex + 1 >= static_cast<int>(musicLists.size()) ? 0 : MusicIndex + 1;
    PlayTrack(next, musicLists[static_cast<size_t>(next)].musicVolume);
}

void SoundManager::PlayTrack(int index, float volume) {
    MusicIndex = index;
    AudioClip* clip = LoadClip(MusicResourceName, musicLists[static_cast<size_t>(index)].audioClipName);
    if (!clip || !MusicSource) return;
    MusicSource->clip = clip;
    MusicSource->volume = volume;
    MusicSource->Play();
    // Drops the wait set up for the previous track, so that a track started early does not leave
    // two timers advancing the playlist.
    StopSequence(this, SetNextPlayMusic);
    SetNextPlayMusic = StartSequence(this, NextTrackAfter(clip->length));
}

Sequence SoundManager::NextTrackAfter(float seconds) {
    co_await WaitSeconds(seconds);
    NextPlayMusic();
}

void SoundManager::MusicBackgroundVolumeSetting(float volume) {
    if (MusicSource) MusicSource->volume = volume;
}

void SoundManager::CheckRadioButton() {
    // Flips the player only. The stored switch keeps its value, and the next CheckSoundSystem
    // applies that value again.
    if (MusicSource) MusicSource->SetEnabled(!MusicSource->enabled());
}

// Call it with false first, then with true: the first saves the stored switch in tempSoundIndex,
// the second writes it back. Two false calls in a row would save the "0" of the first one and lose
// the player's setting.
Sequence SoundManager::QuickSound(bool returnBackState) {
    if (returnBackState) {
        PrefsStore::SetString(SoundIndexText, tempSoundIndex);
        CheckSoundSystem();
        SetAllAudioSources();
    } else {
        tempSoundIndex = PrefsStore::GetString(SoundIndexText);
        PrefsStore::SetString(SoundIndexText, "0");
        CheckSoundSystem();
    }
    co_await NextFrame();
}

// Every audio source under the scene's "All Audio Sources" objects follows the effects switch.
void SoundManager::SetAllAudioSources() {
    const bool on = PrefsStore::GetString(SoundIndexText).find('0') == std::string::npos;
    std::vector<GameObject*> holders;
    for (const auto& root : Scene::Current()->roots())
        CollectNamed(root.get(), holders);
    for (GameObject* holder : holders) {
        for (Transform* child : holder->transform()->children()) {
            // Only direct children of a holder are switched; a source on the holder itself or
            // deeper down is left as it is.
            if (auto* source = child->gameObject()->GetComponent<AudioSource>()) source->SetEnabled(on);
        }
    }
}
