/*
 * Draws scenes through the real renderer on the headless host and judges the result in two ways:
 * by pixels read back from the finished frame, and by the renderer's draw call and culling
 * counters. The first group of tests shares one prepared scene, rebuilt for each test and stepped
 * by a frame loop. The later ones build small scenes of their own and call the renderer directly,
 * with no sky, so that the counters hold just their own pieces. Pixel checks compare summed
 * channel differences against a tolerance. Settings and counters are static, so counters must be
 * read before the next render.
 */
#include <set>

#include "RenderTestScene.h"
#include "platform/render/Font.h"

using namespace render_test;

namespace {

/// The test scene, drawn once per Draw() through the engine's frame loop.
class RenderScene : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the scene would still be built and drawn on a host that did not open.
        if (HasFatalFailure()) return;
        scene_ = std::make_unique<Scene>();
        loop_ = std::make_unique<FrameLoop>(*scene_);
        // The hook looks up scene_ when a frame runs, so the scene must stay alive for as long as
        // the loop is stepped.
        loop_->render = [this] { Renderer::Render(*scene_); };
        // This also points RenderSettings::skybox at parts_.sky, a member of the fixture, so a
        // test can change the sky through parts_ and see it in the next frame.
        BuildTestScene(*scene_, parts_);
    }
    void TearDown() override {
        // The loop was built on a reference to the scene, so it goes first; both go before the
        // base class tears down.
        loop_.reset();
        scene_.reset();
        RenderTest::TearDown();
    }
    // Steps one frame of 1/60 s, then copies the back buffer out. The returned pixels belong to
    // the caller, so frames from several draws can be kept and compared.
    Frame Draw() {
        loop_->Frame(1.0f / 60.0f);
        return Frame();
    }
    /// Pixels that differ noticeably between two frames, optionally only inside a screen rect.
    static int ChangedPixels(const Frame& a, const Frame& b, Vector2 lo = Vector2(0.0f),
                             Vector2 hi = Vector2(Width, Height)) {
        // The rect is cut to the screen and its upper edges are exclusive; a rect with lo past hi
        // counts nothing. A pixel counts when its three channel differences add up to more than
        // 30: (10, 10, 10) is still equal, (11, 10, 10) has changed.
        int changed = 0;
        for (int y = std::max(0, int(lo.y)); y < std::min(Height, int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x < std::min(Width, int(hi.x)); ++x)
                if (Distance(a.At(x, y), b.At(x, y)) > 30) ++changed;
        return changed;
    }
    // Projects the renderer's position, not its bounds. Frame::At clamps the result to the screen,
    // so an object outside the view would silently read an edge pixel.
    Vector3 ScreenOf(MeshRenderer* renderer) const {
        return parts_.camera->WorldToScreenPoint(renderer->transform()->position());
    }

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameLoop> loop_;
    TestScene parts_;
};

}  // namespace

TEST_F(RenderScene, RendersANonBlankFrameAtTheRequestedSize) {
    parts_.arc->material()->SetFloat("_DissolveCutoff", 0.5f);
    // The returned frame is dropped on purpose: the screenshot and the Frame read further down
    // both take the back buffer left by this one draw, which is what makes them comparable.
    Draw();
    const std::string path = ::testing::TempDir() + "render_test.png";
    std::string error;
    ASSERT_TRUE(host().SaveScreenshot(path, error)) << error;
    int w = 0, h = 0;
    std::vector<uint8_t> png;
    ASSERT_TRUE(PngImage::Read(path, w, h, png, error)) << error;
    EXPECT_EQ(w, Width);
    EXPECT_EQ(h, Height);
    // Each pixel is packed into 24 bits without its alpha, so shades are counted by colour alone.
    // The bound i + 3 keeps the loop inside whole four-byte pixels.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < png.size(); i += 4)
        colours.insert(uint32_t(png[i]) << 16 | uint32_t(png[i + 1]) << 8 | png[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "a lit, fogged scene has many shades";
    // Sky and geometry at their places (PNG rows run top-down).
    Frame frame;
    // Frame counts y from the bottom, the PNG from the top. Here y is 638, which is row 640 - 1 -
    // 638 = 1, so both sides read pixel 360 + 180 = 540, byte 2160. A vertically flipped file
    // would compare the sky with the ground.
    Rgb top = frame.At(Width / 2, Height - 2);
    EXPECT_EQ(top.r, png[(size_t(Width) + Width / 2) * 4]) << "the PNG holds the back buffer, top row first";
    EXPECT_EQ(top.b, png[(size_t(Width) + Width / 2) * 4 + 2]);
    EXPECT_GT(top.b, top.r) << "the sky is blue overhead";
    // A box that was missing or lost in the fog would leave a colour close to the fog here.
    EXPECT_GT(Distance(frame.At(ScreenOf(parts_.nearBox)), ToRgb(RenderSettings::fogColor)), 60);
}

TEST_F(RenderScene, SkyTintColoursTheSky) {
    Rgb plain = Draw().At(Width / 2, Height - 10);
    // parts_.sky is a copy of the loaded material, so the tint reaches the drawn sky without
    // changing the asset itself.
    parts_.sky.SetColor("_Tint", Color(1.0f, 0.3f, 0.3f, 1.0f));
    Rgb tinted = Draw().At(Width / 2, Height - 10);
    EXPECT_GT(plain.b, plain.r);
    EXPECT_GT(tinted.r, tinted.g + 60);
    EXPECT_GT(tinted.r, tinted.b + 60);
}

TEST_F(RenderScene, FarGeometryFadesToTheFogColourAndNearGeometryDoesNot) {
    // The fog colour is the yardstick for both frames, and fog is set explicitly before each draw,
    // so the result does not depend on the setting the test started with.
    const Rgb fog = ToRgb(RenderSettings::fogColor);
    RenderSettings::fog = false;
    Frame clear = Draw();
    RenderSettings::fog = true;
    Frame fogged = Draw();
    // The far box stands at z = 150 and the camera at z = -9, about 159 units apart; the near box
    // is only about 10.5 units ahead along z. The same fog must therefore swallow one and leave
    // the other nearly untouched.
    EXPECT_GT(Distance(clear.At(ScreenOf(parts_.farBox)), fog), 80)
        << "without fog the far box shows its colour";
    EXPECT_LT(Distance(fogged.At(ScreenOf(parts_.farBox)), fog), 24)
        << "with fog it melts into the fog colour";
    EXPECT_LT(Distance(clear.At(ScreenOf(parts_.nearBox)), fogged.At(ScreenOf(parts_.nearBox))), 12)
        << "the near box is in front of the fog";
}

TEST_F(RenderScene, DissolveCutoffDiscardsPartOfTheArc) {
    // A frame without the arc is the baseline: the pixels that differ from it are the ones the arc
    // covers, whatever lies behind it.
    parts_.arc->SetEnabled(false);
    Frame without = Draw();
    parts_.arc->SetEnabled(true);
    struct Case {
        float cutoff;
        float minShare, maxShare;  // of the pixels the whole arc covers
    };
    parts_.arc->material()->SetFloat("_DissolveCutoff", 0.0f);
    const int whole = ChangedPixels(without, Draw());
    // The shares below divide by this count, so it must be well above zero for them to mean
    // anything.
    ASSERT_GT(whole, 500);
    // The bounds are wide because the pattern decides which pixels go. If the whole arc covered
    // 2000 pixels, cutoff 0.5 would have to leave 300 to 1700 of them and cutoff 1 at most 20.
    for (const Case& c : {Case{0.5f, 0.15f, 0.85f}, Case{1.0f, 0.0f, 0.01f}}) {
        parts_.arc->material()->SetFloat("_DissolveCutoff", c.cutoff);
        float share = float(ChangedPixels(without, Draw())) / float(whole);
        EXPECT_GE(share, c.minShare) << "cutoff " << c.cutoff;
        EXPECT_LE(share, c.maxShare) << "cutoff " << c.cutoff;
    }
}

TEST_F(RenderScene, LabelDrawsTextInsideItsScreenRect) {
    // The two frames differ in the label's text alone, so the changed pixels are its glyphs. The
    // text is kept here to be put back for the second frame.
    const std::string text = parts_.label->text;
    parts_.label->text = "";
    Frame without = Draw();
    parts_.label->text = text;
    Frame with = Draw();
    // The text block's corners (anchored at its middle) on screen.
    Vector2 half = parts_.label->localSize() * 0.5f;
    Transform* t = parts_.label->transform();
    Vector3 a = parts_.camera->WorldToScreenPoint(t->TransformPoint(Vector3(-half.x, -half.y, 0.0f)));
    Vector3 b = parts_.camera->WorldToScreenPoint(t->TransformPoint(Vector3(half.x, half.y, 0.0f)));
    // Projection may swap which corner is left or lower, so the rect is rebuilt per axis;
    // ChangedPixels would count nothing in an inverted one.
    Vector2 lo = glm::min(Vector2(a), Vector2(b)), hi = glm::max(Vector2(a), Vector2(b));
    // A collapsed rect would bring the area-based threshold below down to almost nothing, so its
    // width is checked first.
    ASSERT_GT(hi.x - lo.x, 40.0f);
    const int inside = ChangedPixels(without, with, lo, hi);
    const int everywhere = ChangedPixels(without, with);
    EXPECT_GT(inside, int(0.1f * (hi.x - lo.x) * (hi.y - lo.y))) << "glyph pixels fill part of the rect";
    // One twentieth of the changed pixels plus two may lie outside, for soft glyph edges: with
    // 1000 changed pixels that is 52.
    EXPECT_LE(everywhere - inside, everywhere / 20 + 2) << "and almost none fall outside it";
    EXPECT_NE(Font::Default()->Texture(), 0u);
}

TEST_F(RenderScene, LowerResolutionsStillFillTheScreen) {
    Frame full = Draw();
    struct Case {
        const char* what;
        int quality, width, height;
    };
    // Both settings are applied in each pass, so the second case does not inherit the low quality
    // level from the first. Its 90 by 160 is a quarter of the screen's width and height.
    for (const Case& c :
         {Case{"low quality scale", QualitySettings::Low, 0, 0}, Case{"fixed size", 1, 90, 160}}) {
        QualitySettings::SetQualityLevel(c.quality);
        RenderSettings::SetResolution(c.width, c.height);
        Frame scaled = Draw();
        // The same picture, only softer: few pixels change much.
        EXPECT_LT(ChangedPixels(full, scaled), Width * Height / 8) << c.what;
        // The sample lies at x = 180, y = 630. A 90 by 160 picture left unscaled in a bottom
        // corner would not reach it, so this catches a missing stretch to the full screen.
        EXPECT_LT(Distance(full.At(Width / 2, Height - 10), scaled.At(Width / 2, Height - 10)), 10) << c.what;
    }
}

TEST_F(RenderTest, OpaqueRenderersBatchByMaterialAndMeshAndOffscreenOnesAreCulled) {
    Scene scene;
    GameObject* eye = scene.CreateGameObject("Main Camera");
    eye->AddComponent<Camera>();
    Material red("Lit"), blue("Lit");
    red.SetColor("_Color", Color(1.0f, 0.2f, 0.2f, 1.0f));
    blue.SetColor("_Color", Color(0.2f, 0.2f, 1.0f, 1.0f));
    // Meshes big enough that their runs stay instanced rather than merged on the CPU.
    Mesh* meshes[] = {FindMesh("Capsule"), FindMesh("Sphere")};
    std::vector<MeshRenderer*> renderers;
    // Lays out 8 columns by 5 rows, x from -3.5 to 3.5 and y from -2 to 2. Meshes alternate with i
    // while the colour changes at 20, so each of the four material and mesh pairs has ten pieces.
    for (int i = 0; i < 40; ++i) {
        auto* r = scene.CreateGameObject("Piece")->AddComponent<MeshRenderer>();
        r->transform()->SetPosition(Vector3((i % 8) - 3.5f, (i / 8) - 2.0f, 12.0f));
        r->mesh = meshes[i % 2];
        r->sharedMaterial = i < 20 ? &red : &blue;
        renderers.push_back(r);
    }
    struct Step {
        const char* what;
        std::function<void()> change;
        int drawCalls, culled;
    };
    // The steps add up: each change stays in place for the following ones, so the expected counts
    // depend on the order. Inserting or moving a step means working out the later numbers again.
    const Step steps[] = {
        {"2 materials x 2 meshes", [] {}, 4, 0},
        {"an own material splits one renderer off",
         [&] { renderers[0]->material()->SetColor("_Color", Color(0.0f, 1.0f, 0.0f, 1.0f)); }, 5, 0},
        {"own copies that still look like their material stay in its batch",
         [&] {
             // Pieces 2 and 4 are both red capsules. One gets an untouched copy, the other a copy
             // set to the same red, so the count stays at 5 only if batches are matched by what a
             // material holds and not by its address.
             renderers[2]->material();
             renderers[4]->material()->SetColor("_Color", Color(1.0f, 0.2f, 0.2f, 1.0f));
         },
         5, 0},
        {"own copies given the same new colour make one batch",
         [&] {
             // These three are red capsules as well. They leave a batch that keeps other members
             // and form one new batch together, hence 5 + 1 = 6.
             for (int i : {6, 8, 10})
                 renderers[i]->material()->SetColor("_Color", Color(0.9f, 0.9f, 0.1f, 1.0f));
         },
         6, 0},
        {"pieces behind the eye are culled",
         [&] {
             // Pieces 20 to 29 still hold both blue batches, so ten pieces fewer save no call. In
             // the step after this one, piece 0 was alone in its batch, so disabling it removes a
             // call, and it is not counted as culled.
             for (int i = 30; i < 40; ++i)
                 renderers[i]->transform()->SetPosition(Vector3(0.0f, 0.0f, -20.0f));
         },
         6, 10},
        {"a disabled renderer is not drawn", [&] { renderers[0]->SetEnabled(false); }, 5, 10},
    };
    for (const Step& step : steps) {
        step.change();
        Renderer::Render(scene);
        EXPECT_EQ(Renderer::drawCalls(), step.drawCalls) << step.what << " (no sky set)";
        EXPECT_EQ(Renderer::culledRenderers(), step.culled) << step.what;
    }
}

TEST_F(RenderTest, SmallOpaqueMeshesOfOneLookApartFromColourDrawAsOneCallEachWhereItBelongs) {
    struct Piece {
        const char* mesh;
        Color color;
        Vector3 position, rotation, scale;
    };
    const Color red(1.0f, 0.1f, 0.1f, 1.0f), green(0.1f, 1.0f, 0.1f, 1.0f), blue(0.1f, 0.1f, 1.0f, 1.0f);
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
    };
    // The pieces differ in place, rotation and scale, and in the second case in mesh and colour
    // too. A single call can pass the pixel checks only if each piece keeps its own transform and
    // colour.
    const Case cases[] = {
        {"one mesh and one colour",
         {{"Box", red, {-2.0f, 0.0f, 10.0f}, {0.0f, 30.0f, 0.0f}, Vector3(1.0f)},
          {"Box", red, {0.0f, 2.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, Vector3(0.6f)},
          {"Box", red, {2.0f, -1.0f, 10.0f}, {20.0f, 0.0f, 45.0f}, Vector3(1.2f, 0.8f, 1.0f)}}},
        {"three meshes in three colours",
         {{"Box", red, {-2.0f, 0.0f, 10.0f}, {0.0f, 30.0f, 0.0f}, Vector3(1.0f)},
          {"Cylinder:segments=12", green, {0.0f, 2.0f, 10.0f}, {90.0f, 0.0f, 0.0f}, Vector3(1.4f)},
          {"RoundedBox", blue, {2.0f, -1.0f, 10.0f}, {0.0f, 0.0f, 45.0f}, Vector3(1.2f, 0.8f, 1.0f)}}},
    };
    for (const Case& c : cases) {
        Scene scene;
        Camera* camera = scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
        // A black background gives the last check of the loop a known colour to compare with.
        camera->backgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        for (const Piece& piece : c.pieces) {
            MeshRenderer* r =
                AddRenderer(scene, "Piece", piece.mesh, "Unlit", piece.position, piece.rotation, piece.scale);
            // Each piece gets a material of its own here, even where the colours are equal, so one
            // call cannot come from a shared material pointer.
            r->material()->SetColor("_Color", piece.color);
        }
        Renderer::Render(scene);
        Renderer::Render(scene);  // the first frame compiles the shader
        EXPECT_EQ(Renderer::drawCalls(), 1) << c.what << " (no sky set)";
        const Frame frame;
        for (const Piece& piece : c.pieces) {
            const Rgb seen = frame.At(camera->WorldToScreenPoint(piece.position));
            EXPECT_LT(Distance(seen, ToRgb(piece.color)), 30)
                << c.what << ": " << piece.mesh << " at its place";
        }
        // The point lies below and beside all the pieces, the nearest being centred at (-2, 0) and
        // (2, -1). Merged geometry with stray triangles could show up here.
        EXPECT_LT(Distance(frame.At(camera->WorldToScreenPoint(Vector3(-1.0f, -2.5f, 10.0f))), {0, 0, 0}), 10)
            << c.what << ": nothing drawn between the pieces";
    }
}

TEST_F(RenderTest, TransparentNeighboursOfOneMaterialAndMeshDrawAsOne) {
    Material shadow = Material::Transparent("Unlit", "Shadow");
    Material glass = Material::Transparent("Unlit", "Glass");
    glass.SetColor("_Color", Color(0.2f, 0.4f, 1.0f, 0.5f));
    struct Case {
        const char* what;
        Material* between;  // the material of the pane in the middle by depth
        int drawCalls;
    };
    // Blended panes must keep their depth order. With glass at z = 6 between the shadow panes at 4
    // and 8, joining those two would draw one of them on the wrong side of it, so three calls are
    // needed.
    for (const Case& c :
         {Case{"three alike panes", &shadow, 1}, Case{"another material in between", &glass, 3}}) {
        // Declared after the materials, so the scene and its renderers are destroyed before the
        // materials they point at.
        Scene panes;
        panes.CreateGameObject("Main Camera")->AddComponent<Camera>();
        for (float z : {4.0f, 6.0f, 8.0f}) {
            MeshRenderer* r = AddRenderer(panes, "Pane", "Quad", "Unlit", Vector3(0.0f, 0.0f, z));
            // The exact float comparison is sound because z comes straight from the literals in
            // the list above.
            r->sharedMaterial = z == 6.0f ? c.between : &shadow;
        }
        Renderer::Render(panes);
        EXPECT_EQ(Renderer::drawCalls(), c.drawCalls) << c.what << " (no sky set)";
    }
}

TEST_F(RenderTest, TransparentDrawsGoBackToFront) {
    Scene scene;
    scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
    Material glass("Unlit");
    glass.blend = BlendMode::Alpha;
    glass.renderQueue = Material::TransparentQueue;
    struct Pane {
        float z;
        Color color;
    };
    // Listed near first: drawn in this order the far pane would cover the near one.
    for (const Pane& pane : {Pane{4.0f, {1.0f, 0.0f, 0.0f, 0.8f}}, Pane{8.0f, {0.0f, 0.0f, 1.0f, 0.8f}}}) {
        MeshRenderer* r = AddRenderer(scene, "Pane", "Quad", "Unlit", Vector3(0.0f, 0.0f, pane.z), Vec3::Zero,
                                      Vector3(20.0f));
        // The shared material is set before material() is called, so that the pane's own copy
        // starts from the blended one and then takes its colour.
        r->sharedMaterial = &glass;
        r->material()->SetColor("_Color", pane.color);
    }
    Renderer::Render(scene);
    // With ordinary alpha blending at 0.8, red drawn last gives at least 204 in red and leaves at
    // most a fifth of the blue, 51. In the wrong order blue would be at least 204.
    Rgb centre = Frame().At(Width / 2, Height / 2);
    EXPECT_GT(centre.r, 150) << "the near red pane is on top";
    EXPECT_LT(centre.b, 80);
}

TEST_F(RenderTest, DissolvePartsApartOnlyInObjectPositionDrawAsOneEachWithItsOwnPattern) {
    Scene scene;
    scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
    // Mirrored about x = 0, so each part stays in its own half of the screen and the halves can be
    // compared separately.
    const Vector3 places[] = {{-2.4f, 2.0f, 12.0f}, {2.4f, 2.0f, 12.0f}};
    std::vector<MeshRenderer*> parts;
    for (const Vector3& place : places) {
        MeshRenderer* r = AddRenderer(scene, "Part", "RingArc:inner=2.5,outer=3.1,depth=0.6,degrees=100",
                                      "Dissolve", place);
        r->material()->SetFloat("_DissolveCutoff", 0.5f);
        // The materials differ in this vector alone. Sharing one value across the merged call
        // would give a part its neighbour's pattern.
        r->material()->SetVector("_Dissolve_ObjectWorldPos", Vector4(place, 0.0f));
        parts.push_back(r);
    }
    auto draw = [&scene] {
        Renderer::Render(scene);
        return Frame();
    };
    draw();  // the first frame compiles the shader
    const Frame both = draw();
    EXPECT_EQ(Renderer::drawCalls(), 1) << "one instanced call (no sky set)";
    auto differing = [](const Frame& a, const Frame& b, int fromX, int toX) {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = fromX; x < toX; ++x)
                if (Distance(a.At(x, y), b.At(x, y)) > 30) ++n;
        return n;
    };
    // Each part is drawn alone in turn, as the reference for its half of the joint frame.
    parts[1]->SetEnabled(false);
    const Frame left = draw();
    parts[1]->SetEnabled(true);
    parts[0]->SetEnabled(false);
    const Frame right = draw();
    EXPECT_EQ(differing(both, left, 0, Width / 2), 0) << "the left part as drawn alone";
    EXPECT_EQ(differing(both, right, Width / 2, Width), 0) << "the right part as drawn alone";
    // Part 0 is still disabled, so this compares part 1 with itself: its geometry stays put while
    // the position given to the shader moves, and only the pattern can account for the change.
    parts[1]->material()->SetVector("_Dissolve_ObjectWorldPos",
                                    Vector4(places[1] + Vector3(0.4f, 0.3f, 0.0f), 0.0f));
    EXPECT_GT(differing(right, draw(), Width / 2, Width), 100) << "the pattern follows the object position";
}
