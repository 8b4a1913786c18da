#pragma once
// Routes the pointer to the UI once a frame, right after input is applied and before the
// game reads it (wire it as `loop.routeInput = [] { UIEventSystem::Route(); };`).
//
// A press goes to the topmost raycast target under the pointer: an active Image or Text
// with raycastTarget in an enabled root canvas, not under a canvas group that lets the
// pointer through; the highest sortingOrder wins, then the one drawn last. The first
// enabled pointer handler on that object or its ancestors (Button, Slider, pointer areas)
// takes the press, follows the pointer while held, gets the release, and a Button clicks
// when the release lands on it again. A press that starts on any raycast target sets
// Input::pointerOverUI from the press until the frame after its release, so the game does
// not also steer with that finger, unless its handler hands the press to the game.

#include "platform/core/Math.h"

class Component;
class Graphic;
class Scene;

class UIEventSystem {
public:
    /// Lays out the UI and delivers this frame's pointer down, drag and up.
    static void Route();
    /// The press under way leaves the UI: the game reads that finger from now on, as if it had gone
    /// down on the game (a tap area that starts play hands over the press that started it).
    static void HandPressToGame();
    /// The topmost raycast target at a screen point in the current scene, or null.
    static Graphic* Raycast(Vector2 screenPoint);
    static Graphic* Raycast(const Scene& scene, Vector2 screenPoint);
    /// The component a press at a screen point of the current scene would go to, or null.
    static Component* HandlerAt(Vector2 screenPoint);
};
