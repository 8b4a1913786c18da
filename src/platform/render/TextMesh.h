#pragma once
// A text label in the world, drawn with Font::Default(). The text lies in the transform's XY
// plane, +X along the reading direction and +Y up, so a camera looking along +Z reads it.
// One em is characterSize * fontSize * 0.1 metres tall (fontSize 10, characterSize 1: 1 m).

#include <string>

#include "platform/core/FieldTraits.h"
#include "platform/render/Material.h"
#include "platform/render/StreamRenderer.h"

/// Which point of the text block sits at the transform's origin.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
           {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
           {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
           {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
           {TextAnchor::LowerRight, "LowerRight"});

/// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };
ENUM_NAMES(TextAlignment, {TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"},
           {TextAlignment::Right, "Right"});

class TextMesh : public StreamRenderer {
public:
    /// UTF-8; '\n' breaks lines.
    std::string text;
    /// Metres per layout pixel, times 0.1.
    float characterSize = 1.0f;
    /// Layout size in font pixels.
    float fontSize = 10.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;

    /// Size of the text block in local metres.
    Vector2 localSize() const;

    Material* streamMaterial() override;
    void BuildGeometry(const View& view, StreamGeometry& out) override;

private:
    Material material_{"Text"};
};
