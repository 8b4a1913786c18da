#pragma once
// The pointer (finger or mouse) as the game reads it: pressed this frame, held,
// released this frame, and its position in pixels from the bottom-left corner.
// Hosts and the scripted-input player feed events; the frame loop applies them.

#include <vector>

#include "platform/core/Math.h"

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    Vector2 position{0.0f};
};

class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
    static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
    static Vector2 mousePosition() { return position_; }

    /// Queues an event for the next frame.
    static void Feed(const PointerEvent& event) { queued_.push_back(event); }
    /// Applies the queued events; a press and release in one frame both show.
    static void BeginFrame();
    static void Reset();

    /// Set by the UI when the current press started on a UI element, so that
    /// the game does not also steer with it.
    static inline bool pointerOverUI = false;

private:
    static inline bool down_ = false;
    static inline bool held_ = false;
    static inline bool up_ = false;
    static inline Vector2 position_{0.0f};
    static inline std::vector<PointerEvent> queued_;
};
