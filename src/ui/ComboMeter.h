#pragma once
// The HUD's meter of how full the ring is toward a combo: it fills with the parts of both halves
// and gives way to the combo bar once the ring closes and the combo runs.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Image;
class Text;

class ComboMeter : public Component {
public:
    /// The whole meter, hidden while a combo runs and once the finish is reached.
    Ref<GameObject> Meter;
    /// Filled by the share of the ring's slots that hold a part.
    Ref<Image> Fill;
    /// The caption, in the chosen language.
    Ref<Text> Label;

    void Start() override;
    void LateUpdate() override;

    /// How full the ring is toward a combo, 0..1: the parts of both halves over the full ring's.
    static float Fullness();
};
