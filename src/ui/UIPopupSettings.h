#pragma once
// The settings popup over the main menu: the sound and vibration switches, each shown by an icon
// that fades, a badge that greys and a slash and a word when its setting is off, the privacy policy and the
// close button. While it is open the game is paused and scaled time stands still.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class SwitchLook;

class UIPopupSettings : public Component {
public:
    /// Opaque while vibration is on, faded while off.
    Ref<Image> VibrateIcon;
    /// Opaque while sound effects are on, faded while off.
    Ref<Image> SoundIcon;
    /// The badge, slash and state word of each switch.
    Ref<SwitchLook> VibrateLook;
    Ref<SwitchLook> SoundLook;

    /// Icon alpha of a setting that is on, and of one that is off.
    static constexpr float OnAlpha = 1.0f;
    static constexpr float OffAlpha = 0.3f;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Shows both settings as they are stored.
    void CheckSprites();
    /// Switches sound effects between "1" and "0".
    void SetSoundButton();
    /// Switches vibration on or off.
    void SetVibrateButton();
    /// Opens the privacy policy in the system browser.
    void PrivacyButton();
    /// Closes the popup at once, which ends the pause.
    void SetOkayButton();
    /// The popup's texts are its template's.
    void UIUpdate() {}
    void SetLanguage() {}

private:
    void Pause(bool paused);
};
