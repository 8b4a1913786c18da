/*
 * Turns an image's settings into at most two quads, the shadow and then the picture. Draw first
 * drops what would not show, then takes the rect from DrawnRect and has BaseQuad fill in the
 * geometry both quads share. Colours, blur, border and gradient are set afterwards on each quad,
 * already tinted by the walk where they are colours.
 */
#include "platform/ui/Image.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UITree.h"

REGISTER_COMPONENT(Image, Field("color", &Image::color), Field("raycastTarget", &Image::raycastTarget),
                   Field("shape", &Image::shape), Field("cornerRadius", &Image::cornerRadius),
                   Field("thickness", &Image::thickness), Field("sprite", &Image::sprite),
                   Field("preserveAspect", &Image::preserveAspect), Field("fillMethod", &Image::fillMethod),
                   Field("fillAmount", &Image::fillAmount), Field("fillClockwise", &Image::fillClockwise),
                   Field("outlineColor", &Image::outlineColor), Field("outlineWidth", &Image::outlineWidth),
                   Field("shadowColor", &Image::shadowColor), Field("shadowOffset", &Image::shadowOffset),
                   Field("shadowSoftness", &Image::shadowSoftness), Field("gradient", &Image::gradient));

namespace {

UIPrimitive PrimitiveOf(ImageShape shape) {
    switch (shape) {
        case ImageShape::Rectangle:
            return UIPrimitive::Rectangle;
        case ImageShape::RoundedRectangle:
            return UIPrimitive::RoundedRectangle;
        case ImageShape::Circle:
            return UIPrimitive::Circle;
        case ImageShape::Ring:
            return UIPrimitive::Ring;
        case ImageShape::Sprite:
            return UIPrimitive::Sprite;
    }
    // Reached only by a value outside the enumerators, which is drawn as a rectangle.
    return UIPrimitive::Rectangle;
}

}  // namespace

Rect Image::DrawnRect() const {
    const Rect r = RectTransform::RectOf(*gameObject());
    if (shape != ImageShape::Sprite || !preserveAspect || !sprite || sprite->height() == 0) return r;
    const float pictureAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    Vector2 size = r.size();
    // Shrinks whichever side is too long, keeping the centre: a square picture in a 200 x 100 rect
    // gets 100 x 100, and one of aspect 2 in 100 x 200 gets 100 x 50.
    if (size.x > size.y * pictureAspect) {
        size.x = size.y * pictureAspect;
    } else {
        size.y = size.x / pictureAspect;
    }
    return Rect::FromMinSize(r.center() - size * 0.5f, size);
}

UIQuad Image::BaseQuad(const Matrix4& toScreen, const Rect& rect, Vector2 offset, float margin) const {
    UIQuad q;
    q.primitive = PrimitiveOf(shape);
    q.Place(toScreen, rect.Translated(offset).Expanded(margin), rect.center() + offset);
    const Vector2 uvAt[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const Vector2 size = rect.size();
    // At width 100 and margin 2, u runs from -0.02 to 1.02. An empty rect keeps the plain corners,
    // avoiding a division by zero.
    for (int i = 0; i < 4; ++i) {
        // The margin stretches the quad beyond the picture; uv follows so the picture stays put.
        q.uv[i] =
            size.x > 0.0f && size.y > 0.0f ? uvAt[i] + (uvAt[i] * 2.0f - 1.0f) * margin / size : uvAt[i];
    }
    // The half size leaves the margin out, so the shape keeps its own size while the quad around
    // it grows.
    q.halfSize = size * 0.5f;
    q.cornerRadius = shape == ImageShape::RoundedRectangle ? cornerRadius : 0.0f;
    q.thickness = thickness;
    q.fillMethod = fillMethod;
    q.fillAmount = fillAmount;
    q.fillClockwise = fillClockwise;
    // Draw has already returned for a Sprite shape with a null sprite, so the pointer can be used
    // here.
    if (shape == ImageShape::Sprite) q.texture = sprite->Texture();
    return q;
}

void Image::Draw(UIBatch& batch, const UIWalkState& state) const {
    if (shape == ImageShape::Sprite && !sprite) return;
    // An empty fill drops the shadow as well as the picture.
    if (fillMethod != FillMethod::None && fillAmount <= 0.0f) return;
    const Rect rect = DrawnRect();
    if (rect.width() <= 0.0f || rect.height() <= 0.0f) return;
    const Matrix4 toScreen = ScreenMatrix(state);

    const Color shadow = Tinted(shadowColor, state);
    // Handled before the fill's alpha is tested, so an image with a transparent colour can still
    // cast a shadow.
    if (shadow.w > 0.0f) {
        // Sprites get an unblurred shadow with no margin. For other shapes a softness of 14 widens
        // the quad by 14 and sets blur to 7.
        const bool soft = shape != ImageShape::Sprite;
        UIQuad q = BaseQuad(toScreen, rect, shadowOffset, soft ? shadowSoftness : 0.0f);
        q.color = shadow;
        q.blur = soft ? shadowSoftness * 0.5f : 0.0f;
        batch.Add(q);
    }
    const Color fill = Tinted(color, state);
    // A fully transparent fill also hides the outline, whatever the outline's own alpha.
    if (fill.w <= 0.0f) return;
    // One pixel-ish of margin keeps the anti-aliased edge inside the quad.
    UIQuad q = BaseQuad(toScreen, rect, Vector2(0.0f), shape == ImageShape::Sprite ? 0.0f : 2.0f);
    q.color = fill;
    q.borderColor = Tinted(outlineColor, state);
    q.borderWidth = outlineWidth;
    q.gradient = gradient;
    batch.Add(q);
}
