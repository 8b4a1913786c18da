/*
 * Registers the cell's fields under their names and paints its outline, whose image sits on a
 * separate referenced object.
 */
#include "ui/UIStoreItemPrefab.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(UIStoreItemPrefab, Field("OutlineImage", &UIStoreItemPrefab::OutlineImage),
                   Field("ItemImage", &UIStoreItemPrefab::ItemImage),
                   Field("ItemNameText", &UIStoreItemPrefab::ItemNameText),
                   Field("LockBG", &UIStoreItemPrefab::LockBG), Field("Index", &UIStoreItemPrefab::Index));

// The image is looked up on each call; with no outline object, or no Image on it, nothing is
// painted.
void UIStoreItemPrefab::SetOutlineColor(const Color& color) const {
    GameObject* outline = OutlineImage.Get();
    if (Image* image = outline ? outline->GetComponent<Image>() : nullptr) image->color = color;
}
