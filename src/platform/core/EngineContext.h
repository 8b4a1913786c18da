#pragma once
// The engine's mutable state in one object: frame time, the pointer, the screen, the random
// stream, each module's own settings and the messages already logged once.
//
// What it is for: a run of the app, or a test, starts from one known state with one call
// (Reset), instead of every piece of state being put back by hand, while game code keeps
// reading `Time::deltaTime`, `Screen::width` or `RenderSettings::fog` as before.
//
// How:
// - Each module declares its state as a plain struct with member defaults (TimeState next to
//   Time, RenderSettingsState next to RenderSettings, ...) and asks for it with
//   `EngineContext::Part<TimeState>()`. The context makes a part the first time it is asked for
//   and owns it. So core never includes a higher module: a module's state is known only to it.
// - A part never moves, so the static accessors bind to their fields once
//   (`static inline float& deltaTime = EngineContext::Part<TimeState>().deltaTime;`).
// - Reset makes every part afresh in place and forgets the log-once keys. The run (Runtime.h)
//   resets it as it opens and as it closes, a test through its fixture (tests/EngineFixture.h).
//   The services' parts (the save store, the sound output, the platform services' backends, the
//   haptic device) are closed by the runtime first: a reset drops what they hold.
// - There is one context per process: the statics the game reads have no other way to find it.
//   The mutable statics outside it are the caches and registries RunStateTest lists, each with
//   why it may stay: assets loaded once for every run, id counters, GPU-side state of the open
//   GL context, the managers' Instance pointers into the open run's scene.

#include <spdlog/spdlog.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class EngineContext {
public:
    /// The process's context.
    static EngineContext& Get();

    /// The context's part of type State (a struct with member defaults), made on first use.
    template <class State>
    static State& Part();

    /// Puts every part back to a freshly constructed one and forgets what was logged once.
    void Reset();

    /// True the first time `key` is asked about since the last reset.
    bool FirstTime(std::string_view key);

private:
    struct PartBase {
        virtual ~PartBase() = default;
        virtual void Reset() = 0;
    };
    template <class State>
    struct Holder : PartBase {
        State state{};
        // Made again in place: a part may own what cannot be assigned (a folder lock, a device).
        void Reset() override {
            std::destroy_at(&state);
            std::construct_at(&state);
        }
    };

    std::vector<std::unique_ptr<PartBase>> parts_;
    std::set<std::string, std::less<>> loggedOnce_;
};

template <class State>
State& EngineContext::Part() {
    static State& state = []() -> State& {
        auto holder = std::make_unique<Holder<State>>();
        State& made = holder->state;
        Get().parts_.push_back(std::move(holder));
        return made;
    }();
    return state;
}

/// Warns the first time `key` comes up since the context was reset: for run-time oddities the
/// game tolerates, which would otherwise be logged every frame.
template <class... Args>
void LogOnce(std::string_view key, spdlog::format_string_t<Args...> format, Args&&... args) {
    if (EngineContext::Get().FirstTime(key)) spdlog::warn(format, std::forward<Args>(args)...);
}

/// The same for a fixed message, which is its own key.
inline void LogOnce(std::string_view message) {
    if (EngineContext::Get().FirstTime(message)) spdlog::warn("{}", message);
}
