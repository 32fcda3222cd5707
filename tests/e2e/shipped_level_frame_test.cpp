// The first shipped level drawn offscreen as the player first sees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/assets/scene_file.h"
#include "runtime/camera/camera.h"
#include "runtime/render/gl_test_window.h"
#include "runtime/render/mesh_renderer.h"
#include "runtime/render/scene_renderer.h"
#include "runtime/storage/key_value_store.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_system.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
// Loads build-list entry 1, runs 30 frames into an offscreen renderer and reads back a single
// image, which is then probed by colour. The places to probe for the vehicle and the label come
// from the running game's camera and UI layout. Both give y counted from the bottom while image
// rows count from the top, hence the flips.
constexpr glm::ivec2 kScreen{360, 640};

bool Bluish(Rgba8 p) { return p.b > p.r && p.b >= p.g; }

TEST(ShippedLevelFrame, ShowsSkyTheCourseTheVehicleAndTheLevelLabel) {
  testing_support::TempFolder data;
  ASSERT_TRUE(KeyValueStore::Open(data.path() / "store.sqlite"));
  const fs::path previousAssets = AssetFolder::Path();
  AssetFolder::Set(fs::path(SLINGSHOT_SOURCE_DIR) / "assets");
  {
    // The enclosing block destroys the world and the renderer before the asset folder is put back
    // and the store closed.
    testing_support::TestWorld world;
    std::vector<SceneEntry> entries;
    ASSERT_TRUE(LoadBuildList(AssetFolder::Path() / "build_list.json", entries).ok);
    world.engine().SetBuildList(std::move(entries));
    SceneRenderer scene(testing_support::SharedRenderer(), kScreen);
    ASSERT_TRUE(world.engine().LoadSceneNow(1)) << world.engine().lastLoadError;
    world.Frames(30);
    const Image image = testing_support::SharedRenderer().ReadPixels();
    ASSERT_EQ(image.width(), kScreen.x);
    // Written before the colour checks, so the picture is there to look at when one of them fails.
    if (const char* dump = std::getenv("SLINGSHOT_DUMP_FRAME")) image.WritePng(dump);

    EXPECT_TRUE(Bluish(image.At(kScreen.x / 2, kScreen.y / 2 - 40)) || Bluish(image.At(5, 5))) << "sky above";
    // The course below is lit ground or water: not the sky's pale colour at the bottom corners.
    const Rgba8 low = image.At(kScreen.x / 2, kScreen.y - 4);
    // The three channels must average below 235: a near-white (240, 240, 240) sums to 720 and
    // fails against 705.
    EXPECT_LT(low.r + low.g + low.b, 3 * 235);

    // The vehicle's own colour where the camera shows it.
    SceneObject* vehicle = nullptr;
    // Looks at root objects only; a tagged vehicle under a parent would not be found.
    for (const auto& root : world.scene().roots())
      if (root->CompareTag("Vehicle")) vehicle = root.get();
    ASSERT_NE(vehicle, nullptr);
    const MeshRenderer* body = vehicle->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const Vec3 at = Camera::main()->WorldToScreenPoint(body->transform().TransformPoint(body->offset));
    // A point behind the camera has no meaningful place on screen.
    ASSERT_GT(at.z, 0);
    int near = 0;
    const Rgba8 want = ToRgba8(body->color);
    // Index of the colour's strongest channel, ties going to red, then green. Lighting changes
    // brightness, so pixels are judged by which channel leads, not by an exact match.
    const int strongest = want.r >= want.g && want.r >= want.b ? 0 : want.g >= want.b ? 1 : 2;
    for (int dy = -12; dy <= 12; ++dy)
      for (int dx = -12; dx <= 12; ++dx) {
        const Rgba8 p = image.At(std::clamp(int(at.x) + dx, 0, kScreen.x - 1),
                                 std::clamp(kScreen.y - 1 - int(at.y) + dy, 0, kScreen.y - 1));
        const int c[3] = {p.r, p.g, p.b};
        // The leader must beat both others by more than 40: with red leading, (200, 150, 90)
        // counts and (200, 170, 90) does not.
        near += c[strongest] > c[(strongest + 1) % 3] + 40 && c[strongest] > c[(strongest + 2) % 3] + 40;
      }
    EXPECT_GT(near, 40) << "the vehicle's colour near its place on screen";

    // The level label's text shows in its corner of the screen.
    const Text* label = nullptr;
    for (Text* t : world.scene().FindObjectsOfType<Text>())
      if (t->text.rfind("Level", 0) == 0) label = t;
    ASSERT_NE(label, nullptr);
    ScreenRect rect;
    ASSERT_TRUE(UI::ScreenRectOf(label->object().Path(), rect));
    EXPECT_GT(rect.min.y, kScreen.y * 0.75f) << "the label sits at the top";
    int ink = 0;
    // A label from y 560 to 620 covers rows 20 to 79.
    for (int y = kScreen.y - int(rect.max.y); y < kScreen.y - int(rect.min.y); ++y)
      for (int x = std::max(0, int(rect.min.x)); x < std::min(kScreen.x, int(rect.max.x)); ++x) {
        const Rgba8 p = image.At(x, y);
        // Pale grey ink: the label is white, seen through the start overlay's veil over the sky.
        ink += p.r + p.g + p.b > 3 * 165 && std::abs(p.r - p.b) < 30;
      }
    EXPECT_GT(ink, 30) << "text pixels of '" << label->text << "' in " << rect.min.x << "," << rect.min.y << " - "
                       << rect.max.x << "," << rect.max.y;
  }
  AssetFolder::Set(previousAssets);
  KeyValueStore::Close();
}

}  // namespace
}  // namespace rt
