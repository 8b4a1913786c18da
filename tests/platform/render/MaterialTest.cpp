/*
 * Checks how materials are read from JSON, cached by name, resolved property by property and
 * shared between renderers. Parse is tested on its own with good and bad input, then through files
 * found by MaterialLibrary::Get, with failures gathered in DesignerCheck. The library's directory,
 * the failure list and the shader globals are static state, so tests that change them put them
 * back or clear them at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/data/DesignerCheck.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

TEST(MaterialLibrary, ParsesShaderStateAndPropertiesFromJson) {
    Material m;
    std::string error;
    ASSERT_TRUE(MaterialLibrary::Parse(nlohmann::json::parse(R"({
        "shader": "Particle", "blend": "Additive", "cull": "Off",
        "colors": {"_Color": "#FF000080", "_Tint": [0, 0.5, 1]},
        "floats": {"_Softness": 0.25},
        "vectors": {"_Offset": [1, 2]}
    })"),
                                       m, error))
        << error;
    EXPECT_EQ(m.shaderName(), "Particle");
    EXPECT_EQ(m.blend, BlendMode::Additive);
    EXPECT_EQ(m.cull, CullMode::Off);
    // The JSON names no queue; it follows from the blend mode.
    EXPECT_EQ(m.renderQueue, Material::TransparentQueue)
        << "blended materials draw with the transparent ones";
    EXPECT_TRUE(m.transparent());
    // The last two hex digits are alpha: 0x80 is 128, so about 0.502 after division by 255.
    EXPECT_NEAR(m.GetColor("_Color").w, 128.0f / 255.0f, 1e-3f);
    // A colour given as three numbers gets an alpha of 1.
    EXPECT_EQ(m.GetColor("_Tint"), Color(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Softness"), 0.25f);
    // Components left out of a vector are filled with zero.
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1.0f, 2.0f, 0.0f, 0.0f));
}

TEST(MaterialLibrary, BadMaterialJsonNamesTheJsonPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"colors": {}})", "/shader: expected a shader name"},
        {R"({"shader": "Glass"})", "/shader: unknown shader"},
        {R"({"shader": "Lit", "blend": "Multiply"})", "/blend: expected one of"},
        {R"({"shader": "Lit", "colors": {"_Color": "red"}})", "/colors/_Color:"},
        {R"({"shader": "Lit", "floats": {"_Wrap": "half"}})", "/floats/_Wrap:"},
        {R"({"shader": "Lit", "vectors": {"_V": [1]}})", "/vectors/_V: expected 2 to 4 numbers"},
        {R"({"shader": "Lit", "colour": {}})", "/colour: unknown member"},
        {R"([1, 2])", "/: expected an object"},
    };
    for (const Case& c : cases) {
        Material m;
        std::string error;
        EXPECT_FALSE(MaterialLibrary::Parse(nlohmann::json::parse(c.json), m, error)) << c.json;
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // must begin with the JSON path, not merely contain it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " -> " << error;
    }
}

TEST(MaterialLibrary, LoadsFilesByNameAndReportsBadOnesOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "ringroll_materials";
    fs::create_directories(dir);
    // The JSON holds no name of its own; the material takes it from the file name, here "Mint".
    std::ofstream(dir / "Mint.json") << R"({"shader": "Lit", "colors": {"_Color": "#00FF80"}})";
    std::ofstream(dir / "Broken.json") << R"({"shader": "Lit", "floats": {"_Wrap": []}})";
    const std::string previous = MaterialLibrary::directory();
    MaterialLibrary::SetDirectory(dir.string());
    // Starts from an empty list, because ElementsAre below demands exactly one failure and an
    // earlier test's entry would break it.
    DesignerCheck::Clear();

    Material* mint = MaterialLibrary::Get("Mint");
    ASSERT_NE(mint, nullptr);
    EXPECT_EQ(mint->name, "Mint");
    // The same pointer comes back, so callers asking for one name share one material.
    EXPECT_EQ(MaterialLibrary::Get("Mint"), mint);
    EXPECT_EQ(MaterialLibrary::Get("Broken"), nullptr);
    // Asked for a second time on purpose: the failure list below must still hold a single entry
    // for this file.
    EXPECT_EQ(MaterialLibrary::Get("Broken"), nullptr);
    EXPECT_EQ(MaterialLibrary::Get("Missing"), nullptr);
    EXPECT_THAT(DesignerCheck::failures(),
                ::testing::ElementsAre(
                    ::testing::EndsWith("ringroll_materials/Broken.json: /floats/_Wrap: expected a number")))
        << "a bad file is reported once; a missing one is left to whoever names it";

    DesignerCheck::Clear();
    MaterialLibrary::SetDirectory(previous);
}

TEST(MaterialLibrary, EveryShippedMaterialLoads) {
    EXPECT_EQ(MaterialLibrary::LoadAll(), std::vector<std::string>{});
    for (const char* name : {"Default", "Sky", "Dissolve", "Particle", "Trail"})
        EXPECT_NE(MaterialLibrary::Get(name), nullptr) << name;
}

TEST(Material, ValuesComeFromTheMaterialThenTheGlobalThenTheShader) {
    Material m("Lit");
    // Nothing is set on the material or globally yet, so the shader's default shows through. The
    // next steps add a global and then a material value, each hiding the one beneath it.
    EXPECT_FLOAT_EQ(m.GetFloat("_Wrap"), Shader::Find("Lit")->DefaultValue(Shader::PropertyToID("_Wrap")).x);
    Shader::SetGlobalFloat("_Wrap", 0.9f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Wrap"), 0.9f);
    m.SetFloat("_Wrap", 0.1f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Wrap"), 0.1f);
    EXPECT_TRUE(m.HasProperty("_Wrap"));
    // The global stays set, but with the shader's default value, so later reads of _Wrap give the
    // same number as if it had never been changed.
    Shader::SetGlobalFloat("_Wrap", Shader::Find("Lit")->DefaultValue(Shader::PropertyToID("_Wrap")).x);
}

TEST(MeshRenderer, MaterialGivesTheRendererItsOwnCopyAndClonesCopyItAgain) {
    Scene scene;
    Material shared("Lit");
    shared.name = "Pink";
    shared.SetColor("_Color", Color(1.0f, 0.5f, 0.7f, 1.0f));
    GameObject* a = scene.CreateGameObject("A");
    auto* first = a->AddComponent<MeshRenderer>();
    auto* second = scene.CreateGameObject("B")->AddComponent<MeshRenderer>();
    first->sharedMaterial = second->sharedMaterial = &shared;
    EXPECT_FALSE(first->hasOwnMaterial());

    // The first call to material() copies the shared asset and puts the copy into sharedMaterial;
    // later calls return that same copy. Code that only reads should use sharedMaterial, which
    // makes no copy.
    Material* own = first->material();
    ASSERT_NE(own, &shared);
    EXPECT_EQ(first->material(), own) << "made once";
    EXPECT_EQ(first->sharedMaterial, own);
    own->SetColor("_Color", Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(shared.GetColor("_Color"), Color(1.0f, 0.5f, 0.7f, 1.0f)) << "the asset is untouched";
    EXPECT_EQ(second->sharedMaterial, &shared);
    EXPECT_NE(own->id(), shared.id()) << "the copy batches apart";

    GameObject* clone = scene.Instantiate(*a);
    auto* cloned = clone->GetComponent<MeshRenderer>();
    ASSERT_TRUE(cloned->hasOwnMaterial());
    EXPECT_NE(cloned->sharedMaterial, own) << "the clone must not point into the original's copy";
    // The clone's copy is taken from the renderer's edited green material, not from the pink asset
    // it began with.
    EXPECT_EQ(cloned->sharedMaterial->GetColor("_Color"), Color(0.0f, 1.0f, 0.0f, 1.0f));
    // The second renderer never called material(), so it has no copy to duplicate and its clone
    // keeps the asset's pointer.
    auto* plain = scene.Instantiate(*second->gameObject())->GetComponent<MeshRenderer>();
    EXPECT_EQ(plain->sharedMaterial, &shared) << "clones of sharing renderers keep sharing";
}
