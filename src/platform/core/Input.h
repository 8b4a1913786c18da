#pragma once
// The pointer (finger or mouse) as the game reads it: pressed this frame, held,
// released this frame, and its position in pixels from the bottom-left corner.
// Hosts and the scripted-input player feed events; the frame loop applies them.

#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Math.h"

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
    /// Pixels either way from the corner that a scripted or recorded event may lie: far past any
    /// screen, yet small enough that a drag between two extremes stays a finite float.
    static constexpr int kMaxCoordinate = 100000;

    PointerAction action = PointerAction::Move;
    Vector2 position{0.0f};
};

/// The engine context's part behind Input.
struct InputState {
    bool down = false;
    bool held = false;
    bool up = false;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};
    Vector2 releasePosition{0.0f};
    std::vector<PointerEvent> queued;
    bool pointerOverUI = false;
};

class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
    static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
    static Vector2 mousePosition() { return position_; }
    /// Where the pointer went down, and where it came up: on a slow frame a whole drag may lie
    /// between them, with the frame's last position already past the release.
    static Vector2 pressPosition() { return pressPosition_; }
    static Vector2 releasePosition() { return releasePosition_; }

    /// Queues an event for the next frame.
    static void Feed(const PointerEvent& event) { queued_.push_back(event); }
    /// Applies the queued events; a press and release in one frame both show.
    static void BeginFrame();

    /// Set by the UI when the current press started on a UI element, so that
    /// the game does not also steer with it.
    static inline bool& pointerOverUI = EngineContext::Part<InputState>().pointerOverUI;

private:
    static inline bool& down_ = EngineContext::Part<InputState>().down;
    static inline bool& held_ = EngineContext::Part<InputState>().held;
    static inline bool& up_ = EngineContext::Part<InputState>().up;
    static inline Vector2& position_ = EngineContext::Part<InputState>().position;
    static inline Vector2& pressPosition_ = EngineContext::Part<InputState>().pressPosition;
    static inline Vector2& releasePosition_ = EngineContext::Part<InputState>().releasePosition;
    static inline std::vector<PointerEvent>& queued_ = EngineContext::Part<InputState>().queued;
};
