/*
 * Loads the player's skin dataset and brings it in line with the shipped one. ReadStored parses
 * the stored text and adds the categories and items it lacks; when parsing fails, Mend searches
 * the raw text for item names and flags and carries the unlocks over to a copy of the shipped
 * data. Unlock changes the category in memory and the stored unlock count, so the dataset itself
 * is kept only once Write is called.
 */
#include "progress/StoreDataset.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "platform/ui/Sprite.h"
#include "progress/PreferenceKeys.h"
#include "progress/Saturating.h"

namespace {

/// What a damaged text still says about one skin.
struct ReadableItem {
    std::string name;
    bool unlocked = false;
    bool selected = false;
};

size_t SkipSpaces(std::string_view text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

/// Where the value of `"member":` starts in `text`, or npos.
size_t ValueOf(std::string_view text, std::string_view member) {
    // The quotes are part of the search, so a member is not found inside a longer name.
    const std::string quoted = "\"" + std::string(member) + "\"";
    const size_t at = text.find(quoted);
    if (at == std::string_view::npos) return at;
    const size_t colon = SkipSpaces(text, at + quoted.size());
    if (colon >= text.size() || text[colon] != ':') return std::string_view::npos;
    // This may equal the text's length when the text breaks off after the colon, so callers must
    // check before indexing.
    return SkipSpaces(text, colon + 1);
}

bool FlagIn(std::string_view item, std::string_view member) {
    const size_t at = ValueOf(item, member);
    // A start equal to the length gives an empty view, so a flag cut off after its colon reads as
    // false.
    return at != std::string_view::npos && item.substr(at, 4) == "true";
}

/// The skins a damaged text still names, each with its flags: an item runs from its "ItemName" to
/// the next one, which holds its flags in the stored member order.
std::vector<ReadableItem> ReadableItems(std::string_view text) {
    std::vector<ReadableItem> items;
    constexpr std::string_view kName = "\"ItemName\"";
    for (size_t at = text.find(kName); at != std::string_view::npos;) {
        const size_t next = text.find(kName, at + kName.size());
        // The slice ends before the next name, so a flag missing from one item is not taken from
        // its neighbour. The last item runs to the end of the text.
        const std::string_view item =
            text.substr(at, next == std::string_view::npos ? text.size() - at : next - at);
        const size_t value = ValueOf(item, "ItemName");
        if (value != std::string_view::npos && value < item.size() && item[value] == '"') {
            const size_t end = item.find('"', value + 1);
            // A name that breaks off before its closing quote is dropped, as it could not be
            // matched with a shipped item.
            if (end != std::string_view::npos) {
                items.push_back({std::string(item.substr(value + 1, end - value - 1)),
                                 FlagIn(item, "isBuyed"), FlagIn(item, "isSelected")});
            }
        }
        at = next;
    }
    return items;
}

/// Unlocks (and, when it was, selects) what a damaged text shows as unlocked.
void KeepUnlocked(Stores& dataset, const std::vector<ReadableItem>& readable) {
    for (Category& category : dataset.categories) {
        for (const ReadableItem& read : readable) {
            if (!read.unlocked) continue;
            for (Items& item : category.items) {
                if (item.ItemName != read.name) continue;
                item.isBuyed = true;
                if (!read.selected) continue;
                // Rewriting the whole category clears the shipped selection. If the text marks
                // several unlocked skins of a category as selected, the last one wins.
                for (Items& other : category.items)
                    other.isSelected = other.ItemName == read.name;
            }
        }
    }
}

Category* FindCategory(Stores& dataset, const std::string& name) {
    for (Category& category : dataset.categories) {
        if (category.CategoryName == name) return &category;
    }
    return nullptr;
}

bool HasItem(const Category& category, const std::string& name) {
    return std::any_of(category.items.begin(), category.items.end(),
                       [&name](const Items& item) { return item.ItemName == name; });
}

}  // namespace

Stores StoreDataset::ReadStored(const std::string& key, const Stores& shipped) {
    const std::string text = PrefsStore::GetString(key);
    Stores stored;
    std::string error;
    if (!FromJson(text, stored, &error)) return Mend(key, text, error, shipped);
    AddMissing(stored, shipped);
    return stored;
}

Stores StoreDataset::Mend(const std::string& key, const std::string& text, const std::string& error,
                          const Stores& shipped) {
    // The text is set aside before anything else, since a later Write to the same key would
    // replace it. The mended dataset is only returned, not stored.
    PrefsStore::SetString(PreferenceKeys::DamagedStoreItems, text);
    Stores mended = shipped;
    const std::vector<ReadableItem> readable = ReadableItems(text);
    KeepUnlocked(mended, readable);
    const auto kept =
        std::count_if(readable.begin(), readable.end(), [](const ReadableItem& i) { return i.unlocked; });
    spdlog::warn(
        "stored skins under \"{}\" are damaged ({}); kept them under \"{}\" and started from the shipped "
        "store with {} skin(s) still unlocked",
        key, error, PreferenceKeys::DamagedStoreItems, kept);
    return mended;
}

void StoreDataset::Write(const std::string& key, const Stores& dataset) {
    PrefsStore::SetString(key, ToJson(dataset));
}

// Matches by name and only adds: items already stored keep their flags, and those no longer
// shipped stay.
void StoreDataset::AddMissing(Stores& stored, const Stores& shipped) {
    for (const Category& shippedCategory : shipped.categories) {
        // Looked up afresh on each round, because the push_back below can move the categories and
        // leave an older pointer dangling.
        Category* category = FindCategory(stored, shippedCategory.CategoryName);
        if (!category) {
            stored.categories.push_back(shippedCategory);
            continue;
        }
        for (const Items& item : shippedCategory.items) {
            if (HasItem(*category, item.ItemName)) continue;
            category->items.push_back(item);
            // The category may already have the player's selection, so a newly shipped item must
            // not arrive selected beside it.
            category->items.back().isSelected = false;
        }
    }
}

// Gives the item's position in the category. An unknown name also gives 0, the same as the first
// item, so the name must be one the category holds. Each match raises the count even if the skin
// was already owned, and that count sets the next price, so call this once per new unlock.
int StoreDataset::Unlock(Category& category, const std::string& itemName) {
    int position = 0;
    for (size_t k = 0; k < category.items.size(); ++k) {
        Items& item = category.items[k];
        if (item.ItemName != itemName) continue;
        item.isBuyed = true;
        PrefsStore::SetInt(PreferenceKeys::HaveItemsCount,
                           SaturatingAdd(PrefsStore::GetInt(PreferenceKeys::HaveItemsCount), 1));
        position = static_cast<int>(k);
    }
    return position;
}

// Items without a sprite id are passed over, so another item of the same name can still supply the
// picture. The result is null when none does.
Sprite* StoreDataset::Picture(const Stores& shipped, const std::string& itemName) {
    for (const Category& category : shipped.categories) {
        for (const Items& item : category.items) {
            if (item.ItemName == itemName && !item.ItemSprite.instanceID.empty())
                return Sprite::Find(item.ItemSprite.instanceID);
        }
    }
    return nullptr;
}
