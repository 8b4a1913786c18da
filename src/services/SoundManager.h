#pragma once
// The long-lived audio service: it switches the background music on or off from the player's
// setting, plays short effects by identifier from a pool of effect players, offers a music
// playlist that advances by itself, and a temporary mute.
//
// An effect takes an idle player of the pool (a clone of SoundPrefab kept under the manager, made
// when every player is busy) for the clip's length; a clip that is missing or unreadable is logged
// once by name and plays nothing.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class AudioClip;
class AudioSource;
class GameObject;
class Template;

/// One music track.
struct MusicList {
    /// Clip name inside MusicResourceName.
    std::string audioClipName;
    /// Loudness 0..1.
    float musicVolume = 1.0f;
};

/// The game's sound effects.
enum class SoundID { Click = 0, Pickup, Coin, Key, Break, Combo, Kick, Cube, Win, Fail, Chest, Unlock };
ENUM_NAMES(SoundID, {SoundID::Click, "Click"}, {SoundID::Pickup, "Pickup"}, {SoundID::Coin, "Coin"},
           {SoundID::Key, "Key"}, {SoundID::Break, "Break"}, {SoundID::Combo, "Combo"},
           {SoundID::Kick, "Kick"}, {SoundID::Cube, "Cube"}, {SoundID::Win, "Win"}, {SoundID::Fail, "Fail"},
           {SoundID::Chest, "Chest"}, {SoundID::Unlock, "Unlock"});

/// One sound effect.
struct SoundList {
    SoundID soundID = SoundID::Click;
    /// Clip name inside SoundResourceName.
    std::string audioClipName;
    /// Loudness 0..1.
    float volume = 1.0f;
    /// Loops while it plays; it still plays for one length of its clip.
    bool loopActive = false;
};

class SoundManager : public Component {
public:
    static inline SoundManager* Instance = nullptr;

    /// The background-music player.
    Ref<AudioSource> MusicSource;
    std::vector<MusicList> musicLists;
    /// The playing track of the playlist.
    int MusicIndex = 0;
    /// Resource folder of the music clips; default "Sound".
    std::string MusicResourceName = "Sound";
    /// Resource folder of the effect clips; default "Sound/UI".
    std::string SoundResourceName = "Sound/UI";
    std::vector<SoundList> soundLists;
    /// One effect player: an object with an audio source.
    Template* SoundPrefab = nullptr;
    /// Preference keys of the two audio switches ("1" on, "0" off).
    std::string SoundIndexText = "SoundIndex";
    std::string MusicIndexText = "MusicIndex";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Music on unless the stored music switch holds "0".
    void CheckSoundSystem();
    /// Plays every effect listed under `soundID`, when sound is on.
    void CreateSoundPrefab(SoundID soundID);
    /// Starts the playlist at a random track, at the volume of `musicList`.
    void PlayMusic(const MusicList& musicList);
    /// Advances the playlist to the next track.
    void NextPlayMusic();
    void MusicBackgroundVolumeSetting(float volume);
    /// Switches the music player on or off.
    void CheckRadioButton();
    /// Mutes the effects for a while (false) or brings the saved setting back (true).
    Sequence QuickSound(bool returnBackState);

    /// Effect players in the pool, busy or idle.
    size_t poolSize() const { return pool_.size(); }

private:
    struct Player {
        Ref<AudioSource> source;
        /// Scaled time at which the effect is over and the player idle again.
        double busyUntil = 0.0;
    };

    bool SwitchOn(const std::string& key) const;
    AudioClip* LoadClip(const std::string& folder, const std::string& name) const;
    void PlayEffect(const SoundList& effect);
    Player* IdlePlayer();
    void PlayTrack(int index, float volume);
    Sequence NextTrackAfter(float seconds);
    void SetAllAudioSources();

    std::vector<Player> pool_;
    SequenceHandle SetNextPlayMusic;
    std::string tempSoundIndex;
};
