#pragma once
// One cell of the store's grid: the skin's picture inside an outline that shows whether it is
// selected (yellow), unlocked (white) or locked (white, with the lock overlay).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;
class Image;
class Text;
struct Items;

class UIStoreItemPrefab : public Component {
public:
    /// The object whose image is the cell's outline.
    Ref<GameObject> OutlineImage;
    /// Shows the skin's picture.
    Ref<Image> ItemImage;
    /// Not filled by the store.
    Ref<Text> ItemNameText;
    /// The lock overlay, shown while the skin is locked.
    Ref<GameObject> LockBG;
    /// The cell's item in the store's working dataset (not a copy); null until the store sets it.
    Items* ItemProperties = nullptr;
    /// Not set by the store.
    int Index = 0;

    /// Paints the outline.
    void SetOutlineColor(const Color& color) const;
};
