#pragma once
// A UI label in the engine's font: the string is laid out line by line at fontSize (canvas
// units), aligned in the rect 9 ways, optionally shrunk to fit (best fit), and drawn with an
// outline and/or a drop shadow so it stays readable over a busy 3D scene.

#include <string>

#include "platform/core/FieldTraits.h"
#include "platform/render/TextMesh.h"  // TextAnchor, shared with 3D labels
#include "platform/ui/Graphic.h"

class Font;

class Text : public Graphic {
public:
    /// UTF-8; '\n' breaks lines.
    std::string text;
    /// Em size in canvas units; default 48.
    float fontSize = 48.0f;
    /// Where the block sits in the rect; each line is aligned on its own; default MiddleCenter.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Baseline-to-baseline distance as a multiple of the font's; default 1.
    float lineSpacing = 1.0f;
    /// Shrinks the size (down to minFontSize) until the block fits the rect; default false.
    bool bestFit = false;
    /// The smallest size best fit goes to, canvas units; default 12.
    float minFontSize = 12.0f;
    /// Drawn around the glyphs when outlineWidth > 0 (canvas units); default none.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
    float outlineWidth = 0.0f;
    /// Drawn under the glyphs (and their outline) at shadowOffset when its alpha > 0; default none.
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 shadowOffset{0.0f, -5.0f};

    /// The em size the text is drawn at: fontSize, or less with best fit.
    float ResolvedFontSize() const;
    /// The laid-out block's width and height at the resolved size, canvas units.
    Vector2 PreferredSize() const;

    void Draw(UIBatch& batch, const UIWalkState& state) const override;

private:
    Vector2 BlockSize(const Font& font, float size) const;
};
