/*
 * Shows a setting as on or off through badge colour, slash and word, skipping whichever of the
 * three parts is not assigned.
 */
#include "ui/SwitchLook.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/LanguageManager.h"

REGISTER_COMPONENT(SwitchLook, Field("Badge", &SwitchLook::Badge), Field("Slash", &SwitchLook::Slash),
                   Field("State", &SwitchLook::State), Field("OffColor", &SwitchLook::OffColor),
                   Field("OnTextColor", &SwitchLook::OnTextColor),
                   Field("OffTextColor", &SwitchLook::OffTextColor));

// Must run before the first Show: once Show(false) has painted the badge with OffColor, reading it
// here would keep that grey as the on colour.
void SwitchLook::Awake() {
    if (const Image* badge = Badge.Get()) onColor_ = badge->color;
}

void SwitchLook::Show(bool on) {
    if (Image* badge = Badge.Get()) badge->color = on ? onColor_ : OffColor;
    if (GameObject* slash = Slash.Get()) slash->SetActive(!on);
    if (Text* state = State.Get()) {
        state->text = LanguageManager::TextFor(on ? "SwitchOn" : "SwitchOff");
        state->color = on ? OnTextColor : OffTextColor;
    }
}
