// Build-time tool: the picture of each ring skin for the store's cells, rendered from the skin's own
// ring part. Sixty copies of the part make a whole ring, tilted so that its depth and bevel show,
// lit like the game's ring; the ring is drawn once over black and once over white, and the two
// images give each pixel's coverage, so the picture has a see-through background.
//   gen_skin_pictures <output folder>
// Every folder under assets/templates/Skins that holds a Part gives <output folder>/Skin<Name>.png,
// where the sprite loader looks after the assets folder.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/app/Host.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Application.h"
#include "platform/core/Core.h"
#include "platform/data/DataError.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace {

/// The picture's side in pixels, and the factor it is drawn larger by to smooth its edges.
constexpr int PictureSize = 256;
constexpr int Supersample = 2;
constexpr int DrawnSize = PictureSize * Supersample;
constexpr int PartsPerRing = 60;
constexpr float DegreesPerPart = 6.0f;

std::vector<std::string> SkinsIn(const std::filesystem::path& folder) {
    std::vector<std::string> skins;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "Part.json"))
            skins.push_back(entry.path().filename().string());
    }
    std::sort(skins.begin(), skins.end());
    return skins;
}

/// The ring, the camera that frames it and the light, in `scene`.
void BuildRing(Scene& scene, const Template& part) {
    GameObject* eye = scene.CreateGameObject("Camera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    eye->transform()->SetPosition(Vector3(0.0f, 0.0f, -15.5f));
    GameObject* sun = scene.CreateGameObject("Light");
    Light* light = sun->AddComponent<Light>();
    light->intensity = 0.85f;
    light->ambientColor = Color(0.55f, 0.56f, 0.64f, 1.0f);
    sun->transform()->SetLocalRotation(Rotation::Euler(35.0f, 25.0f, 0.0f));
    GameObject* ring = scene.CreateGameObject("Ring");
    ring->transform()->SetLocalRotation(Rotation::Euler(-28.0f, -18.0f, 0.0f));
    for (int k = 0; k < PartsPerRing; ++k) {
        GameObject* copy = Instantiate(part, ring->transform());
        copy->transform()->SetLocalRotation(
            Rotation::Euler(0.0f, 0.0f, DegreesPerPart * static_cast<float>(k)));
    }
}

std::vector<uint8_t> DrawOver(Scene& scene, const Color& background) {
    Camera::main()->backgroundColor = background;
    Renderer::Render(scene);
    return Screenshot::ReadBackBuffer(DrawnSize, DrawnSize);
}

/// Straight-alpha RGBA at PictureSize from the drawings over black and over white: what white
/// shows through is the background's share of a pixel.
std::vector<uint8_t> Matte(const std::vector<uint8_t>& black, const std::vector<uint8_t>& white) {
    std::vector<uint8_t> picture(static_cast<size_t>(PictureSize) * PictureSize * 4);
    for (int y = 0; y < PictureSize; ++y) {
        for (int x = 0; x < PictureSize; ++x) {
            float colour[3] = {0.0f, 0.0f, 0.0f};
            float coverage = 0.0f;
            for (int sy = 0; sy < Supersample; ++sy) {
                for (int sx = 0; sx < Supersample; ++sx) {
                    const size_t i =
                        (static_cast<size_t>(y * Supersample + sy) * DrawnSize + x * Supersample + sx) * 4;
                    float shown = 0.0f;
                    for (int c = 0; c < 3; ++c) {
                        shown += static_cast<float>(white[i + c] - black[i + c]);
                        colour[c] += static_cast<float>(black[i + c]);
                    }
                    coverage += 1.0f - std::clamp(shown / (3.0f * 255.0f), 0.0f, 1.0f);
                }
            }
            const size_t o = (static_cast<size_t>(y) * PictureSize + x) * 4;
            const float samples = static_cast<float>(Supersample * Supersample);
            for (int c = 0; c < 3; ++c) {
                const float straight = coverage > 0.0f ? colour[c] / coverage : 0.0f;
                picture[o + c] = static_cast<uint8_t>(std::clamp(straight, 0.0f, 255.0f));
            }
            picture[o + 3] = static_cast<uint8_t>(std::clamp(coverage / samples * 255.0f, 0.0f, 255.0f));
        }
    }
    return picture;
}

bool WritePicture(const std::string& skin, const std::filesystem::path& folder) {
    Scene scene;
    BuildRing(scene, *TemplateLoader::Load("Skins/" + skin + "/Part"));
    const std::vector<uint8_t> black = DrawOver(scene, Color(0.0f, 0.0f, 0.0f, 1.0f));
    const std::vector<uint8_t> white = DrawOver(scene, Color(1.0f, 1.0f, 1.0f, 1.0f));
    const std::vector<uint8_t> picture = Matte(black, white);
    const std::string path = (folder / ("Skin" + skin + ".png")).string();
    if (!stbi_write_png(path.c_str(), PictureSize, PictureSize, 4, picture.data(), PictureSize * 4)) {
        std::fprintf(stderr, "gen_skin_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_skin_pictures <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Host host;
    HostOptions options;
    options.headless = true;
    options.width = DrawnSize;
    options.height = DrawnSize;
    std::string error;
    if (!host.Open(options, error)) {
        std::fprintf(stderr, "gen_skin_pictures: no GL context: %s\n", error.c_str());
        return 1;
    }
    TemplateLoader::SetAssetsRoot(RINGROLL_ASSETS_DIR);
    Renderer::InstallAssetLoaders();
    RenderSettings::fog = false;
    RenderSettings::skybox = nullptr;
    try {
        for (const std::string& skin :
             SkinsIn(std::filesystem::path(RINGROLL_ASSETS_DIR) / "templates" / "Skins")) {
            if (!WritePicture(skin, folder)) return 1;
        }
    } catch (const DataError& e) {
        std::fprintf(stderr, "gen_skin_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
