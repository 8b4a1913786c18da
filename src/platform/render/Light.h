#pragma once
// The scene's directional light: it shines along its transform's +Z. One light is used
// (the first enabled one); its ambient colour fills what the light does not reach.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    /// Multiplies color.
    float intensity = 0.75f;
    /// Light from everywhere, added before the directional term.
    Color ambientColor{0.46f, 0.47f, 0.56f, 1.0f};

    /// The first enabled light, or null.
    static Light* main();
    /// Unit direction the light travels in, world space.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};
