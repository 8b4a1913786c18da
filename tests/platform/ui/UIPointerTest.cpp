/*
 * Checks how pointer input finds its UI target and what the target does with it. The raycast test
 * asks the event system directly, while the fixture tests queue pointer events and run a frame, so
 * that routing happens inside the frame loop. From there a press belongs to whatever took it until
 * the release, which decides clicks, drags and whether the game may use the pointer. Targets
 * created later under the same parent lie on top, so the order of creation matters throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerDownArea.h"
#include "platform/ui/PointerUpArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"

namespace {

// The middle of the 1080 x 1920 screen that UIWorld sets up.
const Vector2 Centre{540.0f, 960.0f};

/// Two overlapping targets in one canvas, "Back" drawn first and "Front" over it.
struct Overlap : UIWorld {
    // These initialisers run after the UIWorld base is built, so the canvas already exists. They
    // run in the order of declaration, which makes "Front" the later sibling; swapping the two
    // lines would swap what is on top.
    GameObject* back = Target("Back", canvas->gameObject(), Centre, {600, 600});
    GameObject* front = Target("Front", canvas->gameObject(), Centre, {600, 600});

    /// Another root canvas with a target over the same spot.
    GameObject* Overlay(int sortingOrder) {
        Canvas* other = MakeCanvas("OverlayCanvas", sortingOrder);
        return Target("Overlay", other->gameObject(), Centre, {200, 200});
    }
};

TEST(UIRaycast, PicksTheTopmostTargetAndSkipsWhatCannotBeHit) {
    struct Case {
        const char* name;
        std::function<void(Overlap&)> change;
        const char* expected;  // null: nothing is hit
    };
    const Case cases[] = {
        {"later sibling is on top", [](Overlap&) {}, "Front"},
        {"not a raycast target", [](Overlap& w) { w.front->GetComponent<Image>()->raycastTarget = false; },
         "Back"},
        {"inactive object", [](Overlap& w) { w.front->SetActive(false); }, "Back"},
        {"disabled image", [](Overlap& w) { w.front->GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"inactive parent",
         [](Overlap& w) {
             GameObject* holder = w.Element("Holder", w.canvas->gameObject(), {0, 0}, {0, 0});
             w.front->transform()->SetParent(holder->transform());
             // Only the parent is switched off. The front target's own active flag stays on, so
             // the raycast has to take the ancestors into account.
             holder->SetActive(false);
         },
         "Back"},
        {"group lets the pointer through",
         [](Overlap& w) { w.front->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"transparent image still catches",
         [](Overlap& w) { w.front->GetComponent<Image>()->color.w = 0.0f; }, "Front"},
        {"higher sorting order wins", [](Overlap& w) { w.Overlay(5); }, "Overlay"},
        {"lower sorting order loses though created later", [](Overlap& w) { w.Overlay(-1); }, "Front"},
        {"disabled canvas is skipped",
         [](Overlap& w) { w.Overlay(5)->GetComponentInParent<Canvas>()->SetEnabled(false); }, "Front"},
        {"nothing under the point",
         [](Overlap& w) {
             // Both have to go, since hiding only the front one would uncover the back one. The
             // canvas object has no Image of its own to hit.
             w.front->SetActive(false);
             w.back->SetActive(false);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one case's change from leaking into the next.
        Overlap world;
        c.change(world);
        // No frame runs in this test, so the layout is brought up to date by hand before the
        // raycast reads it.
        UITree::SyncLayout(world.scene);
        const Graphic* hit = UIEventSystem::Raycast(Centre);
        if (c.expected) {
            // An ASSERT because the next line dereferences the hit; a failure here ends the test
            // and leaves the remaining cases unrun.
            ASSERT_NE(hit, nullptr) << c.name;
            EXPECT_EQ(hit->gameObject()->name, c.expected) << c.name;
        } else {
            EXPECT_EQ(hit, nullptr) << c.name;
        }
    }
}

class UIPointer : public UITestScene {
protected:
    /// A button in the middle of the screen with a text label over it, as screens build them.
    Button* MakeButton() {
        // The button covers x 340 to 740 and y 880 to 1040. The label has the same size, so a
        // press at Centre always lands where the text is and still has to reach the button.
        GameObject* object = Target("Play", canvas->gameObject(), Centre, {400, 160});
        GameObject* label = Element("Label", object, {0.5f, 0.5f}, {400, 160});
        label->AddComponent<Text>()->text = "PLAY";
        auto* button = object->AddComponent<Button>();
        // The count belongs to the fixture and is shared by every button made in a test, so tests
        // that tap more than once reset it.
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }

    int clicks = 0;
};

TEST_F(UIPointer, PressOnUIMarksThePointerUntilTheFrameAfterItsRelease) {
    MakeButton();
    Press(Centre);
    EXPECT_TRUE(Input::pointerOverUI);
    Feed(PointerAction::Move, {100, 100});
    Frame();
    EXPECT_TRUE(Input::pointerOverUI) << "dragging off the button is still a UI press";
    Release({100, 100});
    EXPECT_TRUE(Input::pointerOverUI) << "the game must not see the release as its own";
    // The mark outlives the release by one frame, so game code reading input in the release frame
    // still sees a UI press.
    Frame();
    EXPECT_FALSE(Input::pointerOverUI);

    Press({100, 100});
    EXPECT_FALSE(Input::pointerOverUI) << "a press beside the UI is the game's";
}

/// A tap area that gives the press it takes to the game, as the main menu's play area does.
class HandsPressToGame : public Component, public UIPointerHandler {
public:
    // Called while the press is being delivered, so the pointer is already the game's when that
    // frame ends. The counter below records any drag or release that still arrives; it should stay
    // at 0.
    void OnPointerDown(Vector2) override { UIEventSystem::HandPressToGame(); }
    void OnPointerDrag(Vector2) override { ++after; }
    void OnPointerUp(Vector2) override { ++after; }
    int after = 0;
};

TEST_F(UIPointer, APressHandedToTheGameIsTheGamesUntilItsReleaseAndTheNextPressIsTheUIsAgain) {
    GameObject* area = Target("PlayArea", canvas->gameObject(), Centre, {600, 600});
    auto* handler = area->AddComponent<HandsPressToGame>();
    Press(Centre);
    EXPECT_FALSE(Input::pointerOverUI) << "the game steers with the press from its first frame";
    Feed(PointerAction::Move, {300, 900});
    Frame();
    Release({300, 900});
    EXPECT_FALSE(Input::pointerOverUI);
    EXPECT_EQ(handler->after, 0) << "the area no longer follows the press it gave away";
    // With this handler off and a button created later over the same spot, the next press goes to
    // the button. Giving one press away must not carry over to it.
    handler->SetEnabled(false);
    MakeButton();
    Press(Centre);
    EXPECT_TRUE(Input::pointerOverUI) << "a press on a button stays the UI's";
}

TEST_F(UIPointer, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* name;
        std::function<void(Button&)> setup;
        Vector2 down, up;
        int expectedClicks;
    };
    // Well outside the button, so a press or release here misses it.
    const Vector2 away{100, 100};
    const Case cases[] = {
        {"tap on the label", [](Button&) {}, Centre, Centre, 1},
        {"released elsewhere", [](Button&) {}, Centre, away, 0},
        {"pressed elsewhere", [](Button&) {}, away, Centre, 0},
        {"not interactable", [](Button& b) { b.interactable = false; }, Centre, Centre, 0},
        {"group not interactable",
         [](Button& b) { b.gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, Centre, Centre,
         0},
        {"disabled button", [](Button& b) { b.SetEnabled(false); }, Centre, Centre, 0},
    };
    for (const Case& c : cases) {
        Button* button = MakeButton();
        c.setup(*button);
        clicks = 0;
        Press(c.down);
        Release(c.up);
        EXPECT_EQ(clicks, c.expectedClicks) << c.name;
        // The next case puts a new button on the same spot, so the old one is destroyed and a
        // frame run first; otherwise two buttons would overlap.
        Destroy(button->gameObject());
        Frame();
    }
}

TEST_F(UIPointer, PressAndReleaseInOneFrameIsAClick) {
    MakeButton();
    // Both events are queued before the single frame, so routing has to handle each in turn.
    // Looking only at the final pointer state would miss the click.
    Feed(PointerAction::Down, Centre);
    Feed(PointerAction::Up, Centre);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::pointerOverUI);
}

TEST_F(UIPointer, RunTimeListenersCanBeRemovedOneByOneOrAll) {
    Button* button = MakeButton();
    std::vector<std::string> calls;
    // MakeButton has already added its own counting listener, so the button carries three. The
    // expected lists also fix the order: listeners run as they were added.
    const ListenerId first = button->onClick.AddListener([&] { calls.push_back("first"); });
    button->onClick.AddListener([&] { calls.push_back("second"); });
    Tap(Centre);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    button->onClick.RemoveListener(first);
    calls.clear();
    Tap(Centre);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

    button->onClick.RemoveAllListeners();
    calls.clear();
    // The two taps above were counted as well, so the count is cleared to show that the fixture's
    // listener is gone too.
    clicks = 0;
    Tap(Centre);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIPointer, NonInteractableButtonStillBlocksWhatIsBehindIt) {
    // Covers the whole screen and is created before the button, so it lies behind it.
    GameObject* zone = Target("Zone", canvas->gameObject(), Centre, {1080, 1920});
    int zonePresses = 0;
    zone->AddComponent<PointerDownArea>()->onPointerDown.AddListener([&] { ++zonePresses; });
    Button* button = MakeButton();
    button->interactable = false;
    Tap(Centre);
    EXPECT_EQ(zonePresses, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->StateTint(), button->disabledTint);
    // A tap beside the button does reach the zone, which proves that the button had blocked the
    // first one.
    Tap({100, 100});
    EXPECT_EQ(zonePresses, 1);
}

TEST_F(UIPointer, PointerAreasFireOnDownAndOnTheReleaseOfTheirOwnPress) {
    // The down zone spans y 1300 to 1700 and the up zone y 200 to 600, so they never overlap and
    // each press has one possible owner.
    GameObject* downZone = Target("DownZone", canvas->gameObject(), {540, 1500}, {1080, 400});
    GameObject* upZone = Target("UpZone", canvas->gameObject(), {540, 400}, {1080, 400});
    std::vector<std::string> calls;
    downZone->AddComponent<PointerDownArea>()->onPointerDown.AddListener([&] { calls.push_back("down"); });
    upZone->AddComponent<PointerUpArea>()->onPointerUp.AddListener([&] { calls.push_back("up"); });

    Press({540, 1500});
    EXPECT_EQ(calls, (std::vector<std::string>{"down"}));
    Release({540, 400});
    EXPECT_EQ(calls, (std::vector<std::string>{"down"})) << "the up area did not take this press";
    Press({540, 400});
    // Released over the other zone, yet "up" is still reported: the release goes to the area that
    // took the press, wherever the pointer ends.
    Release({540, 1500});
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UIPointer, PressedButtonDarkensAndShrinksItsSubtreeUntilReleased) {
    Button* button = MakeButton();
    Press(Centre);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->StateTint(), button->pressedTint);
    EXPECT_FLOAT_EQ(button->PressScale(), button->pressedScale);
    Release(Centre);
    // Ten frames, about 0.17 s, give the button time to return to its normal size and tint.
    Frames(10);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->StateTint(), Color(1.0f));
    EXPECT_FLOAT_EQ(button->PressScale(), 1.0f);
}

TEST_F(UIPointer, SliderFollowsTheDragAlongItsTrackAndNotifies) {
    GameObject* object = Target("Slider", canvas->gameObject(), Centre, {800, 60});
    GameObject* fill = Element("Fill", object, {0, 0}, {0, 0});
    auto* fillRect = fill->GetComponent<RectTransform>();
    // Anchored to the left edge at full height with no width, so the fill's width comes from the
    // anchor the slider moves.
    fillRect->anchorMax = {0.0f, 1.0f};
    auto* slider = object->AddComponent<Slider>();
    slider->fillRect = fillRect;
    std::vector<float> notified;
    slider->onValueChanged.AddListener([&](float v) { notified.push_back(v); });

    Press({340, 960});  // a quarter along the 800-wide track starting at x = 140
    EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
    // (2000 - 140) / 800 is about 2.3, far past the end of the track.
    Feed(PointerAction::Move, {2000, 960});
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 1.0f) << "dragging past the end clamps";
    Release({2000, 960});
    // One notice for the press and one for the drag. The release repeats the last position, so the
    // value stays at 1 and nothing is sent.
    ASSERT_EQ(notified.size(), 2u);
    // At full value the fill ends at the track's right edge, 140 + 800 = 940.
    EXPECT_NEAR(fillRect->screenRect().max.x, 940, 1e-3f);

    slider->interactable = false;
    // The left end of the track would mean 0, so a value still at 1 shows that the tap was
    // ignored.
    Tap({140, 960});
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
}

}  // namespace
