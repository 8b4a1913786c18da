#pragma once
// A headless GL host shared by the render tests (opening one costs far more than a test), the
// test scene (pastel boxes on a road, a dissolving ring arc, a fogged far box, a 3D label under
// a sky) and pixel reads of the finished frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/Host.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Application.h"
#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/PngImage.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace render_test {

inline constexpr int Width = 360;
inline constexpr int Height = 640;

struct Rgb {
    int r, g, b;
};

/// The finished frame's pixels, addressed like the screen: x right, y up from the bottom-left.
class Frame {
public:
    Frame() : pixels_(Screenshot::ReadBackBuffer(Screen::width, Screen::height)) {}
    Rgb At(int x, int y) const {
        size_t i = (static_cast<size_t>(Screen::height - 1 - y) * Screen::width + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    Rgb At(const Vector3& screen) const {
        return At(std::clamp(static_cast<int>(screen.x), 0, Screen::width - 1),
                  std::clamp(static_cast<int>(screen.y), 0, Screen::height - 1));
    }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    std::vector<uint8_t> pixels_;
};

inline int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

inline Rgb ToRgb(const Color& c) {
    return {static_cast<int>(c.x * 255.0f + 0.5f), static_cast<int>(c.y * 255.0f + 0.5f),
            static_cast<int>(c.z * 255.0f + 0.5f)};
}

/// Opens the shared headless host once; every test then checks it is open, so a machine that
/// cannot make a GL context fails these tests loudly instead of skipping them.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (host_) return;
        host_ = new Host();
        HostOptions options;
        options.headless = true;
        options.width = Width;
        options.height = Height;
        if (!host_->Open(options, openError_)) openError_ = "headless GL host did not open: " + openError_;
    }

    void SetUp() override {
        ASSERT_TRUE(host_->IsOpen()) << openError_;
        Renderer::InstallAssetLoaders();
        Screen::width = Width;
        Screen::height = Height;
    }

    static Host& host() { return *host_; }

    FreshEngine engine_;

private:
    static inline Host* host_ = nullptr;
    static inline std::string openError_;
};

inline Material* FindMaterial(const std::string& name) {
    Material* m = AssetDatabase::Find<Material>(name);
    EXPECT_NE(m, nullptr) << "material " << name;
    return m;
}

inline Mesh* FindMesh(const std::string& name) {
    Mesh* m = AssetDatabase::Find<Mesh>(name);
    EXPECT_NE(m, nullptr) << "mesh " << name;
    return m;
}

inline MeshRenderer* AddRenderer(Scene& scene, const std::string& name, const std::string& mesh,
                                 const std::string& material, const Vector3& position,
                                 const Vector3& euler = Vec3::Zero, const Vector3& scale = Vec3::One) {
    GameObject* object = scene.CreateGameObject(name);
    object->transform()->SetPosition(position);
    object->transform()->SetEulerAngles(euler);
    object->transform()->SetLocalScale(scale);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = FindMesh(mesh);
    renderer->sharedMaterial = FindMaterial(material);
    return renderer;
}

/// The objects of the test scene that the pixel checks look at.
struct TestScene {
    Camera* camera = nullptr;
    MeshRenderer* nearBox = nullptr;
    MeshRenderer* farBox = nullptr;
    MeshRenderer* arc = nullptr;
    TextMesh* label = nullptr;
    Material sky{"Sky"};
};

/// A runner-like view: camera behind and above a road going away along +Z.
inline void BuildTestScene(Scene& scene, TestScene& out) {
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition(Vector3(0.0f, 4.0f, -9.0f));
    cameraObject->transform()->SetEulerAngles(Vector3(14.0f, 0.0f, 0.0f));
    out.camera = cameraObject->AddComponent<Camera>();

    GameObject* lightObject = scene.CreateGameObject("Sun");
    lightObject->transform()->SetEulerAngles(Vector3(50.0f, -35.0f, 0.0f));
    lightObject->AddComponent<Light>();

    out.sky = *FindMaterial("Sky");
    RenderSettings::skybox = &out.sky;

    AddRenderer(scene, "Road", "RoadStick:x=3.2,y=0.4,z=160,radius=0.15", "Road", Vector3(0.0f, 0.0f, 70.0f));
    out.nearBox = AddRenderer(scene, "NearBox", "RoundedBox:radius=0.2", "PastelPink",
                              Vector3(-0.9f, 0.5f, 1.5f), Vector3(0.0f, 25.0f, 0.0f));
    AddRenderer(scene, "Box2", "RoundedBox:radius=0.2", "PastelMint", Vector3(1.0f, 0.5f, 5.0f),
                Vector3(0.0f, -20.0f, 0.0f));
    AddRenderer(scene, "Box3", "RoundedBox:radius=0.2", "PastelYellow", Vector3(-0.8f, 0.5f, 12.0f));
    AddRenderer(scene, "Box4", "RoundedBox:radius=0.2", "PastelLavender", Vector3(0.9f, 0.5f, 20.0f));
    out.farBox = AddRenderer(scene, "FarBox", "RoundedBox:radius=0.2", "PastelBlue",
                             Vector3(0.0f, 1.5f, 150.0f), Vec3::Zero, Vector3(6.0f, 3.0f, 3.0f));
    out.arc = AddRenderer(scene, "Arc", "RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=100", "Dissolve",
                          Vector3(0.0f, 3.1f, 8.0f));
    Material* dissolve = out.arc->material();
    dissolve->SetVector("_Dissolve_ObjectWorldPos", Vector4(out.arc->transform()->position(), 0.0f));

    GameObject* labelObject = scene.CreateGameObject("Label");
    labelObject->transform()->SetPosition(Vector3(0.0f, 6.5f, 14.0f));
    out.label = labelObject->AddComponent<TextMesh>();
    out.label->text = "RINGROLL";
    out.label->fontSize = 10.0f;
    out.label->characterSize = 0.7f;
    out.label->color = Color(0.45f, 0.32f, 0.95f, 1.0f);
}

}  // namespace render_test
