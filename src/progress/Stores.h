#pragma once
// The store's dataset: categories of ring skins with which are unlocked and which is selected. It is
// kept as compact JSON text under "UIStoreItems"; the members are written in the listed order:
//   {"categories":[{"CategoryName":..,"items":[{"ItemInspectorName":..,"ItemName":..,
//     "isSelected":..,"isBuyed":..,"Price":..,"ItemSprite":{"instanceID":..}}]}]}

#include <string>
#include <vector>

#include "platform/core/FieldTraits.h"

/// A picture as the stored dataset names it: the identifier of the skin's picture. A stored item
/// shows the picture of the shipped item of the same ItemName, so the identifier is only a label.
struct ItemSpriteReference {
    std::string instanceID;
};

struct Items {
    /// Designer's label.
    std::string ItemInspectorName;
    /// Skin name; equals a PartName of GameManager's ring skins.
    std::string ItemName;
    /// The skin in use within its category.
    bool isSelected = false;
    /// The skin is unlocked.
    bool isBuyed = false;
    /// Carried and stored; every unlock costs StoreItemMoneyCost.
    int Price = 0;
    /// The skin's picture shown in its cell.
    ItemSpriteReference ItemSprite;
};

struct Category {
    /// Category label (the store does not show it).
    std::string CategoryName;
    /// The category's skins in display order.
    std::vector<Items> items;
};

struct Stores {
    /// The store's categories in display order.
    std::vector<Category> categories;
};

DESIGNER_STRUCT(ItemSpriteReference, Field("instanceID", &ItemSpriteReference::instanceID));
DESIGNER_STRUCT(Items, Field("ItemInspectorName", &Items::ItemInspectorName),
                Field("ItemName", &Items::ItemName), Field("isSelected", &Items::isSelected),
                Field("isBuyed", &Items::isBuyed), Field("Price", &Items::Price),
                Field("ItemSprite", &Items::ItemSprite));
DESIGNER_STRUCT(Category, Field("CategoryName", &Category::CategoryName), Field("items", &Category::items));
DESIGNER_STRUCT(Stores, Field("categories", &Stores::categories));
