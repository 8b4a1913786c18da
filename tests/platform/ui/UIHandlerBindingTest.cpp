/*
 * Loads templates from JSON whose buttons name a component and a method, and checks what such a
 * binding calls and how a wrong one is reported. HandlerProbe is registered under its name so that
 * the loader can find it, and TempAssets holds the written template files. The good template is
 * instantiated on the canvas and tapped; each bad one must fail already in TemplateLoader::Load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "UITestScene.h"
#include "platform/core/ComponentType.h"
#include "platform/data/DataError.h"
#include "platform/data/TempAssets.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"
#include "platform/ui/Button.h"

namespace {

/// Stands in for a screen component: one operation that its buttons call by name.
class HandlerProbe : public Component {
public:
    int plays = 0;
    void SetPlayButton() { ++plays; }
};
// The bindings in the JSON refer to these two names, so renaming either one here without the
// templates makes loading fail.
REGISTER_COMPONENT(HandlerProbe, Method("SetPlayButton", &HandlerProbe::SetPlayButton));

// The probe sits on the root and the button on a child, so the binding has to reach a component on
// another object. The Label stretches over the whole button, so a tap in the middle lands on it as
// well.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "components": [
    { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
    { "type": "HandlerProbe" } ],
  "children": [
    { "name": "Play",
      "components": [
        { "type": "RectTransform", "sizeDelta": [400, 160] },
        { "type": "Image", "shape": "RoundedRectangle", "color": "#FFB300" },
        { "type": "Button",
          "onClick": [ { "target": "", "component": "HandlerProbe", "method": "SetPlayButton" } ] } ],
      "children": [
        { "name": "Label",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Text", "text": "PLAY" } ] } ] } ]
})";

class UIHandlerBinding : public UITestScene {
protected:
    TempAssets assets;
};

TEST_F(UIHandlerBinding, TemplateBoundHandlerCallsTheCloneAndSurvivesRemovingListeners) {
    assets.Write("templates/Menu.json", kMenu);
    GameObject* menu = Instantiate(*TemplateLoader::Load("Menu"), canvas->transform());
    auto* probe = menu->GetComponent<HandlerProbe>();
    auto* button = menu->transform()->Find("Play")->gameObject()->GetComponent<Button>();
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });
    // Removes the listener added in code but must leave the binding from the template, hence one
    // play and no listened call below.
    button->onClick.RemoveAllListeners();

    // The middle of the 1080 x 1920 canvas, where the button lies.
    Tap({540, 960});
    EXPECT_EQ(probe->plays, 1);
    EXPECT_EQ(listened, 0);

    // A second copy calls its own screen, not the first one.
    GameObject* second = Instantiate(*TemplateLoader::Load("Menu"), canvas->transform());
    // Both menus have their button at this point. The later copy gets the tap, and its binding
    // must lead to its own probe, so the first count stays at 1.
    Tap({540, 960});
    EXPECT_EQ(probe->plays, 1);
    EXPECT_EQ(second->GetComponent<HandlerProbe>()->plays, 1);
}

TEST_F(UIHandlerBinding, BadBindingIsOneLineNamingTheFileAndPlace) {
    struct Case {
        const char* handler;
        const char* expected;
    };
    // The numbers in the expected paths are zero-based: components/1 is the Button after
    // HandlerProbe, and onClick/0 is its only handler. Errors inside the entry name that entry or
    // its key, while the last two concern finding the target object and stop at onClick.
    const Case cases[] = {
        {R"({"target": "", "component": "Nope", "method": "SetPlayButton"})",
         "/components/1/onClick/0/component: unknown component type \"Nope\""},
        {R"({"target": "", "component": "HandlerProbe", "method": "Missing"})",
         "/components/1/onClick/0/method: HandlerProbe has no operation \"Missing\""},
        {R"({"target": "", "component": "HandlerProbe"})", "/components/1/onClick/0: missing \"method\""},
        {R"({"target": "", "component": "HandlerProbe", "method": "SetPlayButton", "arg": 1})",
         "/components/1/onClick/0/arg: unknown key \"arg\""},
        {R"({"target": "Nowhere", "component": "HandlerProbe", "method": "SetPlayButton"})",
         "/components/1/onClick: no object at \"Nowhere\""},
        {R"({"target": "Child", "component": "HandlerProbe", "method": "SetPlayButton"})",
         "/components/1/onClick: \"Child\" has no component of the field's type"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new name for each case means that no load can be answered with an earlier case's
        // template.
        const std::string name = "Bad" + std::to_string(index++);
        assets.Write(
            "templates/" + name + ".json",
            std::string(R"({"components": [{"type": "HandlerProbe"}, {"type": "Button", "onClick": [)") +
                c.handler + R"(]}], "children": [{"name": "Child"}]})");
        try {
            TemplateLoader::Load(name);
            // Reached only if Load did not throw. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << c.handler;
        } catch (const DataError& e) {
            // Matching a substring leaves room for text before the file name, but the file, the
            // place and the reason must follow one another exactly.
            EXPECT_THAT(e.what(), ::testing::HasSubstr("templates/" + name + ".json: " + c.expected));
        }
    }
}

}  // namespace
