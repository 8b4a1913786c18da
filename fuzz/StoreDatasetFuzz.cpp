// The stored store dataset, read and mended as the store screen does when it opens.

#include <algorithm>
#include <string>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "progress/PreferenceKeys.h"
#include "progress/StoreDataset.h"

namespace fuzz {

namespace {

constexpr const char* kKey = "UIStoreItems";

// Two categories, so that a stored text can lack a whole category as well as a single skin.
Stores Shipped() {
    Stores shipped;
    shipped.categories.push_back({"Rings",
                                  {{"Default", "Default", true, true, 0, {"1"}},
                                   {"Candy", "Candy", false, false, 4500, {"2"}},
                                   {"Neon", "Neon", false, false, 4500, {"3"}}}});
    shipped.categories.push_back({"Special", {{"Chrome", "Chrome", false, false, 9000, {"4"}}}});
    return shipped;
}

// Both names must match within one category: a "Neon" stored under "Special" does not count for
// "Rings". The other fields are not compared, so stored progress may differ from the shipped
// values.
bool Holds(const Stores& dataset, const Category& wanted, const Items& item) {
    return std::any_of(dataset.categories.begin(), dataset.categories.end(), [&](const Category& category) {
        return category.CategoryName == wanted.CategoryName &&
               std::any_of(category.items.begin(), category.items.end(),
                           [&](const Items& held) { return held.ItemName == item.ItemName; });
    });
}

}  // namespace

void StoreDatasetText(std::string_view input) {
    // A store without a folder: the values stay in memory.
    static const bool opened [[maybe_unused]] = (PrefsStore::Instance().Open({}), true);
    static const Stores shipped = Shipped();
    // The store outlives the call, so without this a damaged text kept from an earlier input could
    // still be there for the check below.
    PrefsStore::DeleteAll();
    if (!PrefsStore::SetString(kKey, input)) return;

    const Stores read = StoreDataset::ReadStored(kKey, shipped);
    for (const Category& category : shipped.categories) {
        for (const Items& item : category.items)
            Check(Holds(read, category, item), "every shipped skin is in the dataset read");
    }
    Stores parsed;
    // The raw input is parsed again here because the dataset read is already mended and no longer
    // tells whether the text was damaged.
    if (!FromJson(std::string(input), parsed))
        Check(PrefsStore::GetString(PreferenceKeys::DamagedStoreItems) == input,
              "a damaged text is kept aside");
    StoreDataset::Write(kKey, read);
    Stores reread;
    Check(FromJson(PrefsStore::GetString(kKey), reread), "the dataset written reads back");
    // The comparison is with the mended dataset, not with the input, which mending may have
    // changed.
    Check(ToJson(reread) == ToJson(read), "the dataset written reads back as itself");
}

}  // namespace fuzz
