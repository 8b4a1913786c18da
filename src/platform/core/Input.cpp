/*
 * Folds the queued events, in order, into one frame's pointer state; a repeated Down or an
 * unmatched Up still moves the position.
 */
#include "platform/core/Input.h"

void Input::BeginFrame() {
    down_ = false;
    up_ = false;
    for (const PointerEvent& e : queued_) {
        position_ = e.position;
        if (e.action == PointerAction::Down && !held_) {
            down_ = true;
            pressPosition_ = e.position;
            held_ = true;
        } else if (e.action == PointerAction::Up && held_) {
            up_ = true;
            held_ = false;
            releasePosition_ = e.position;
        }
    }
    queued_.clear();
}
