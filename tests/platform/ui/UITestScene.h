#pragma once
// A scene (UIWorld, or the UITestScene fixture) with a full-screen root canvas on a 1080 x 1920 screen, the
// UI event system wired into the frame loop as the game wires it, and helpers to place elements and to press.

#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

/// A fresh engine comes first (a base), so the world below is built on it.
class UIWorld : private FreshEngine {
public:
    UIWorld() {
        Screen::width = 1080;
        Screen::height = 1920;
        loop.routeInput = [] { UIEventSystem::Route(); };
        canvas = MakeCanvas("Canvas", 0);
    }
    virtual ~UIWorld() = default;

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* object = scene.CreateGameObject(name);
        object->AddComponent<CanvasScaler>();
        auto* c = object->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        c->SyncRootTransform();
        return c;
    }

    /// A child with a RectTransform anchored at one point (`anchor`) with its pivot there too.
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
                        Vector2 position = Vector2(0.0f)) {
        GameObject* object = scene.CreateGameObject(name, parent->transform());
        auto* rt = object->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        rt->Sync();
        return object;
    }

    /// An element with a plain Image that catches the pointer, centred at `centre` on the screen.
    GameObject* Target(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
        GameObject* object = Element(name, parent, Vector2(0.0f), size, centre - size * 0.5f);
        object->AddComponent<Image>();
        return object;
    }

    void Feed(PointerAction action, Vector2 position) { Input::Feed({action, position}); }
    void Frame() { loop.Frame(1.0f / 60.0f); }
    void Frames(int count) { loop.Frames(count, 1.0f / 60.0f); }
    void Press(Vector2 position) {
        Feed(PointerAction::Down, position);
        Frame();
    }
    void Release(Vector2 position) {
        Feed(PointerAction::Move, position);
        Feed(PointerAction::Up, position);
        Frame();
    }
    void Tap(Vector2 position) {
        Press(position);
        Release(position);
    }

    Scene scene;
    FrameLoop loop{scene};
    Canvas* canvas = nullptr;

private:
    UIWorld(const UIWorld&) = delete;
    UIWorld& operator=(const UIWorld&) = delete;
};

class UITestScene : public ::testing::Test, public UIWorld {};
