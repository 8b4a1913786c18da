#pragma once
// Reading and writing the store's dataset in the preference store, for the store screen and for
// anything else that unlocks skins. Once a dataset is stored it is the player's: the shipped one
// only adds the skins and categories a stored dataset lacks (a later version's new skins), and a
// stored text that cannot be read is kept aside and replaced by the shipped dataset with every skin
// the text still shows as unlocked kept unlocked, so a player never silently loses a skin.

#include <string>

#include "progress/Stores.h"

class Sprite;

class StoreDataset {
public:
    /// The dataset stored under `key`, mended as above; the caller stores it again.
    static Stores ReadStored(const std::string& key, const Stores& shipped);
    /// Stores `dataset` under `key` as compact JSON.
    static void Write(const std::string& key, const Stores& dataset);
    /// Adds to `stored` the shipped categories it lacks and, in the ones it has (matched by
    /// CategoryName), the shipped skins it lacks (matched by ItemName), locked and not selected
    /// unless the shipped dataset gives them unlocked.
    static void AddMissing(Stores& stored, const Stores& shipped);
    /// Unlocks every item of `category` named `itemName`, adding 1 to "HaveItemsCount" for each;
    /// returns the position of the last one (0 when none matches).
    static int Unlock(Category& category, const std::string& itemName);
    /// The picture of the shipped item named `itemName`, or null.
    static Sprite* Picture(const Stores& shipped, const std::string& itemName);

private:
    static Stores Mend(const std::string& key, const std::string& text, const std::string& error,
                       const Stores& shipped);
};
