/*
 * Registers a category button's four fields under their names and switches its background image
 * between the two registered colours.
 */
#include "ui/UIStoreCategoryPrefab.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(UIStoreCategoryPrefab, Field("CategoryNameText", &UIStoreCategoryPrefab::CategoryNameText),
                   Field("Background", &UIStoreCategoryPrefab::Background),
                   Field("ShownColor", &UIStoreCategoryPrefab::ShownColor),
                   Field("HiddenColor", &UIStoreCategoryPrefab::HiddenColor));

// Const because the colour is written to the referenced image, not to this component.
void UIStoreCategoryPrefab::SetShown(bool shown) const {
    if (Image* image = Background.Get()) image->color = shown ? ShownColor : HiddenColor;
}
