#pragma once
// Lays out the children of a UI element in rows of equal cells, filled left to right and top to
// bottom and centred in the element, as the children come and go (a store's grid of items). It
// places them before each frame is drawn; inactive and destroyed children take no cell.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class GridLayoutGroup : public Component {
public:
    /// Size of every cell, canvas units; default 100 x 100.
    Vector2 cellSize{100.0f};
    /// Gap between cells across and down, canvas units; default none.
    Vector2 spacing{0.0f};
    /// Cells per row; default 3 (at least 1).
    int columns = 3;

    void LateUpdate() override;
    /// Places the children now.
    void Arrange() const;
};
