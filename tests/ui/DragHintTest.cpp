// The drag hint on the shipped HUD: on a fresh first level the hand swings sideways under "DRAG TO
// ROLL" until the ring rolls, which stores the answer and hides the hint.

#include <algorithm>

#include "platform/data/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"
#include "ring/CircleManager.h"
#include "ui/DragHint.h"
#include "ui/ScreenFixture.h"

namespace {

TEST_F(ScreenChange, TheDragHintSwingsOnAFreshFirstLevelUntilTheRingRolls) {
    ASSERT_EQ(PrefsStore::GetInt(PreferenceKeys::DragHintSeen), 0);
    FramesUntilLoadingCloses();
    Menu()->SetPlayButton();
    ASSERT_TRUE(FramesUntilShown<UIGamePlay>());
    const DragHint* hint = Shown<UIGamePlay>()->gameObject()->GetComponent<DragHint>();
    ASSERT_NE(hint, nullptr);
    Frames(1);
    ASSERT_TRUE(hint->Hint->activeSelf());
    EXPECT_EQ(hint->Caption->text, "DRAG TO ROLL");

    // One swing there and back spans the swing's width to either side of where the hand rests.
    float least = hint->Hand->anchoredPosition.x;
    float most = least;
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        least = std::min(least, hint->Hand->anchoredPosition.x);
        most = std::max(most, hint->Hand->anchoredPosition.x);
    }
    EXPECT_NEAR(most - least, 2.0f * hint->SwingWidth, 0.05f * hint->SwingWidth);

    CircleManager::Instance->transform()->SetEulerAngles({0.0f, 0.0f, -10.0f});
    Frames(1);
    EXPECT_FALSE(hint->Hint->activeSelf());
    EXPECT_EQ(PrefsStore::GetInt(PreferenceKeys::DragHintSeen), 1);
}

}  // namespace
