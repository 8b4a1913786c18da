#pragma once
// How a settings switch shows its state beyond the fading icon: off greys the coloured badge,
// lays a slash across the icon and writes "OFF", so the state reads by shape, brightness and word
// rather than by colour alone.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;
class Image;
class Text;

class SwitchLook : public Component {
public:
    /// The coloured disc behind the icon; its template colour is the on colour.
    Ref<Image> Badge;
    /// The slash laid over the icon while the setting is off.
    Ref<GameObject> Slash;
    /// "ON" or "OFF", in the chosen language.
    Ref<Text> State;
    /// The badge's colour while off; default a mid grey.
    Color OffColor{0.62f, 0.65f, 0.72f, 1.0f};
    /// The state word's colour while on and while off.
    Color OnTextColor{0.16f, 0.55f, 0.33f, 1.0f};
    Color OffTextColor{0.42f, 0.45f, 0.52f, 1.0f};

    void Awake() override;
    /// Shows the switch on or off.
    void Show(bool on);

private:
    Color onColor_{1.0f};
};
