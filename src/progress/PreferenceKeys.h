#pragma once
// The one list of what the game keeps in the preference store: every key with the kind of value
// it holds. Keys whose names live in a manager's field (`MONEYName`, `KeyPlayerPrefString`, ...)
// are listed with that field's default; the others are named here and used from here.

#include <string_view>

enum class PreferenceType { Integer, Text };

struct PreferenceKey {
    std::string_view name;
    PreferenceType type;
};

namespace PreferenceKeys {

/// Number of skins unlocked in the store; sets the price of the next unlock.
inline constexpr std::string_view HaveItemsCount = "HaveItemsCount";
/// Ring skin in use ("Default" when absent).
inline constexpr std::string_view CurrentCirclePartName = "CurrentCirclePartName";
/// Selected item name, written with the skin; nothing reads it.
inline constexpr std::string_view CurrentPlayerName = "CurrentPlayerName";
/// Last unlock price; nothing reads it.
inline constexpr std::string_view ItemPrice = "ItemPrice";
/// Owned and selected skins (JSON).
inline constexpr std::string_view UIStoreItems = "UIStoreItems";
/// A stored player record that could not be read, kept so that nothing the player had is lost.
inline constexpr std::string_view DamagedPlayerData = "PlayerDataDamaged";
/// A stored store dataset that could not be read, kept so that it can still be looked into.
inline constexpr std::string_view DamagedStoreItems = "UIStoreItemsDamaged";
/// 1 once the player has rolled the ring with a drag; the first-run hint then stays away.
inline constexpr std::string_view DragHintSeen = "DragHintSeen";

inline constexpr PreferenceKey All[] = {
    {"FIRSTRUNAPP", PreferenceType::Text},
    {"ScreenWidth", PreferenceType::Integer},
    {"ScreenHeight", PreferenceType::Integer},
    {"MONEY", PreferenceType::Integer},
    {"GOLD", PreferenceType::Integer},
    {"QualityIndex", PreferenceType::Integer},
    {"SoundIndex", PreferenceType::Text},
    {"MusicIndex", PreferenceType::Text},
    {"Language", PreferenceType::Text},
    {"PlayerData", PreferenceType::Text},
    {"Key", PreferenceType::Integer},
    {"Vibrate", PreferenceType::Integer},
    {"CurrentLevelIndex", PreferenceType::Integer},
    {"LevelIndexForTexts", PreferenceType::Integer},
    {"LevelIndexForGameplay", PreferenceType::Integer},
    {CurrentCirclePartName, PreferenceType::Text},
    {CurrentPlayerName, PreferenceType::Text},
    {HaveItemsCount, PreferenceType::Integer},
    {ItemPrice, PreferenceType::Integer},
    {UIStoreItems, PreferenceType::Text},
    {DamagedPlayerData, PreferenceType::Text},
    {DamagedStoreItems, PreferenceType::Text},
    {DragHintSeen, PreferenceType::Integer},
};

/// The listed key of that name, or null.
constexpr const PreferenceKey* Find(std::string_view name) {
    for (const PreferenceKey& key : All) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

}  // namespace PreferenceKeys
