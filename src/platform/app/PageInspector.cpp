/*
 * Looks up live game state for JavaScript callers and hands it back as plain C values: the current
 * scene gives a pose, the UI raycast gives a path and the preference store gives an integer. Each
 * text answer sits in its own function's static string, so asking for a path does not overwrite a
 * pose.
 */
#include "platform/app/PageInspector.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/PrefsStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEventSystem.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ringroll_object_pose(const char* name) {
    // The text lives until the next call, long enough for ccall to copy it.
    static std::string text;
    const Scene* scene = Scene::Current();
    const GameObject* object = scene ? scene->Find(name) : nullptr;
    if (!object) return "null";
    const Vector3 position = object->transform()->position();
    const Vector3 euler = object->transform()->eulerAngles();
    text = nlohmann::json{{"position", {position.x, position.y, position.z}},
                          {"euler", {euler.x, euler.y, euler.z}}}
               .dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ringroll_ui_target(float x, float y) {
    static std::string text;
    const Graphic* hit = UIEventSystem::Raycast(Vector2(x, y));
    if (!hit) return "null";
    text.clear();
    // Climbs from the hit element to the root, putting each name in front: /Image, then
    // /Child/Image, then Root/Child/Image. The root has no parent, so it gets no slash.
    for (const Transform* t = hit->gameObject()->transform(); t; t = t->parent())
        text.insert(0, (t->parent() ? "/" : "") + t->gameObject()->name);
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int ringroll_saved_int(const char* key, int fallback) {
    return PrefsStore::GetInt(key, fallback);
}
}

#endif
