#pragma once
// A category button of the store; the store hooks its button to show the category's skins and
// tints its background while that category is shown.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Image;
class Text;

class UIStoreCategoryPrefab : public Component {
public:
    /// Not filled by the store.
    Ref<Text> CategoryNameText;
    /// The button's background; null leaves the button as the template draws it.
    Ref<Image> Background;
    /// Background colour while the category is shown, and while another one is.
    Color ShownColor{1.0f};
    Color HiddenColor{1.0f};

    void SetShown(bool shown) const;
};
