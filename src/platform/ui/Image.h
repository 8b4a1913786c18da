#pragma once
// A coloured UI picture: a vector shape drawn crisply at any size (rectangle, rounded
// rectangle, circle, ring) or a named sprite, optionally cut by a fill amount (bars,
// radial gauges), with an optional inner border, a vertical light-to-dark gradient and
// a soft drop shadow for the bright, raised look of mobile-game buttons.

#include "platform/core/FieldTraits.h"
#include "platform/ui/Fraction.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBatch.h"

class Sprite;

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Ring, Sprite };
ENUM_NAMES(ImageShape, {ImageShape::Rectangle, "Rectangle"},
           {ImageShape::RoundedRectangle, "RoundedRectangle"}, {ImageShape::Circle, "Circle"},
           {ImageShape::Ring, "Ring"}, {ImageShape::Sprite, "Sprite"});
ENUM_NAMES(FillMethod, {FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"},
           {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"});

class Image : public Graphic {
public:
    /// What is drawn in the rect; default Rectangle. Sprite draws `sprite`.
    ImageShape shape = ImageShape::Rectangle;
    /// RoundedRectangle's corner radius, canvas units; default 24 (at most half the shorter side).
    float cornerRadius = 24.0f;
    /// Ring's line thickness, canvas units; default 12.
    float thickness = 12.0f;
    /// The picture for shape Sprite, by name (built-in icons or PNGs); null draws nothing.
    Sprite* sprite = nullptr;
    /// Sprite: fit inside the rect keeping the picture's proportions; default false (stretch).
    bool preserveAspect = false;
    /// How fillAmount cuts the image: Horizontal from the left, Vertical from the bottom,
    /// Radial360 around the centre from the top; default None (always whole).
    FillMethod fillMethod = FillMethod::None;
    /// The part shown, 0..1 (clamped on every write); default 1.
    Fraction fillAmount = 1.0f;
    /// Radial360 turns clockwise from the top; false turns counter-clockwise; default true.
    bool fillClockwise = true;
    /// A band along the shape's inside edge; default none (width 0).
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.35f};
    float outlineWidth = 0.0f;
    /// A soft shadow under the image; default none (alpha 0).
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Shadow offset, canvas units; default slightly down.
    Vector2 shadowOffset{0.0f, -10.0f};
    /// Canvas units over which the shadow's edge fades; default 14.
    float shadowSoftness = 14.0f;
    /// Lightens the top and darkens the bottom by this fraction, 0..1; default 0 (flat).
    float gradient = 0.0f;

    void SetFillAmount(float amount) { fillAmount = amount; }

    void Draw(UIBatch& batch, const UIWalkState& state) const override;

private:
    Rect DrawnRect() const;
    UIQuad BaseQuad(const Matrix4& toScreen, const Rect& rect, Vector2 offset, float margin) const;
};
