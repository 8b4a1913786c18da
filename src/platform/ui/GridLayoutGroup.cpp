/*
 * Recomputes the whole grid on each LateUpdate from the current children, writing anchors, pivot,
 * size and position through their RectTransforms.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

REGISTER_COMPONENT(GridLayoutGroup, Field("cellSize", &GridLayoutGroup::cellSize),
                   Field("spacing", &GridLayoutGroup::spacing), Field("columns", &GridLayoutGroup::columns));

void GridLayoutGroup::LateUpdate() {
    Arrange();
}

void GridLayoutGroup::Arrange() const {
    std::vector<RectTransform*> cells;
    for (Transform* child : gameObject()->transform()->children()) {
        GameObject* object = child->gameObject();
        if (!object->IsAlive() || !object->activeSelf()) continue;
        // Children without a RectTransform take no cell either.
        if (auto* rect = object->GetComponent<RectTransform>()) cells.push_back(rect);
    }
    const int perRow = std::max(columns, 1);
    // With fewer children than columns, only the occupied width is centred; a short last row below
    // full ones still starts at their left edge.
    const int used = std::min(perRow, static_cast<int>(cells.size()));
    const float rowWidth =
        static_cast<float>(used) * cellSize.x + static_cast<float>(std::max(used - 1, 0)) * spacing.x;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i) % perRow;
        const int row = static_cast<int>(i) / perRow;
        RectTransform* cell = cells[i];
        // Equal anchors make sizeDelta the cell's full size and measure positions from the
        // parent's top centre to the cell's top-left pivot.
        cell->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
        cell->pivot = Vector2(0.0f, 1.0f);
        cell->SetSizeDelta(cellSize);
        // With 3 columns, cells of 100, gaps of 10 and five children, rowWidth is 320, so index 4
        // (column 1, row 1) lands at (-50, -110).
        cell->SetAnchoredPosition(
            Vector2(-rowWidth * 0.5f + static_cast<float>(column) * (cellSize.x + spacing.x),
                    -static_cast<float>(row) * (cellSize.y + spacing.y)));
    }
}
