// Every shipped screen, at a phone's two common sizes: no two buttons a player can see at once overlap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow/events_manager.h"
#include "flow/tutorial_view.h"
#include "runtime/assets/scene_file.h"
#include "runtime/services/analytics_client.h"
#include "runtime/storage/data_folder.h"
#include "runtime/storage/key_value_store.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

// Loads each build-list entry at two screen sizes into a fresh world and walks it through the
// start screen, open settings, flight and, where there is a tutorial view, both end screens. After
// each step the rectangles of the buttons that can be pressed and lie on screen are compared pair
// by pair. The steps build on one another: settings opened on the start screen are meant to stay
// open in flight, so their order matters.
struct ShownButton {
  std::string path;
  rt::ScreenRect rect;
};

// The comparisons are strict, so edges that merely touch do not overlap: spans 0 to 100 and 100 to
// 200 fail on 100 < 100. Shown uses the same rule, so a panel parked exactly at the screen's edge
// counts as off screen.
bool Overlap(const rt::ScreenRect& a, const rt::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Buttons are found by what a click does, not by their path, so scenes may place and name them
// freely. One binding must match on both names.
bool Binds(const rt::Button& button, const char* component, const char* operation) {
  for (const rt::ButtonBinding& b : button.onClick)
    if (b.component == component && b.operation == operation) return true;
  return false;
}

class ScreenButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::DataFolder::Set(data.path() / "data");
    ASSERT_TRUE(rt::KeyValueStore::Open(data.path() / "store.sqlite"));
    // The asset folder is process-wide, so the old path is kept for TearDown to put back.
    previousAssets = rt::AssetFolder::Path();
    rt::AssetFolder::Set(fs::path(SLINGSHOT_SOURCE_DIR) / "assets");
    ASSERT_TRUE(rt::LoadBuildList(rt::AssetFolder::Path() / "build_list.json", entries).ok);
  }
  void TearDown() override {
    rt::AssetFolder::Set(previousAssets);
    rt::KeyValueStore::Close();
    rt::DataFolder::Set({});
  }

  std::vector<rt::Button*> Buttons() {
    return world->engine().activeScene().FindObjectsOfType<rt::Button>(true);
  }

  // The buttons a player sees now: shown, pressable and on the screen.
  std::vector<ShownButton> Shown() {
    rt::UI::Layout();
    const rt::ScreenRect screen{{0, 0}, rt::UI::screenSize()};
    std::vector<ShownButton> out;
    for (rt::Button* b : Buttons()) {
      const rt::UIRect* rect = b->object().GetComponent<rt::UIRect>();
      // A button without a rectangle has nothing to compare and is left out.
      if (!b->CanPress() || !rect) continue;
      if (!Overlap(rect->screenRect(), screen)) continue;  // a panel slid off the screen
      out.push_back({b->object().Path(), rect->screenRect()});
    }
    return out;
  }

  void ExpectApart(const std::string& where) {
    const std::vector<ShownButton> shown = Shown();
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect))
            << where << ": '" << shown[i].path << "' overlaps '" << shown[j].path << "'";
  }

  // Where no button matches, nothing is pressed and the frames still run, so a scene without that
  // button simply gets checked again unchanged.
  void Press(const char* component, const char* operation) {
    for (rt::Button* b : Buttons())
      if (Binds(*b, component, operation) && b->CanPress()) rt::UI::PressButton(b->object().Path());
    world->Frames(90);  // panels slide in
  }

  // Switches the boost buttons on directly instead of playing until they appear, so the in-flight
  // check can include them.
  void ShowBoostButtons() {
    for (rt::Button* b : Buttons())
      if (Binds(*b, "Vehicle", "EnableTheBoostAbility")) b->object().SetActive(true);
  }

  testing_support::TempFolder data;
  fs::path previousAssets;
  std::vector<rt::SceneEntry> entries;
  std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(ScreenButtons, NoTwoVisibleButtonsOverlapOnAnyShippedScreen) {
  // Keeps the loops below from passing on an empty or cut-down list.
  ASSERT_GE(entries.size(), 3u);
  for (const rt::Vec2 size : {rt::Vec2{540, 960}, rt::Vec2{1080, 1920}}) {
    for (size_t index = 0; index < entries.size(); ++index) {
      const std::string scene = entries[index].name + " at " + std::to_string(int(size.x)) + "x" +
                                std::to_string(int(size.y));
      world = std::make_unique<testing_support::TestWorld>();
      world->engine().SetBuildList(entries);
      rt::UI::SetScreenSize(size);
      ASSERT_TRUE(world->engine().LoadSceneNow(static_cast<int>(index))) << world->engine().lastLoadError;
      world->Frame();
      ExpectApart(scene + ", start screen");
      Press("SettingsButton", "ToggleSettings");
      ExpectApart(scene + ", start screen with the settings open");
      Press("TutorialView", "StartGame");
      ShowBoostButtons();
      ExpectApart(scene + ", in flight with the settings open");
      // A clear after a fail shows both end screens at once.
      if (game::TutorialView::instance) {
        game::EventsManager::LevelFailed();
        game::EventsManager::LevelCleared();
        world->Frame();
        ExpectApart(scene + ", both end screens");
      }
      // Needed before the next make_unique, which would otherwise build the new world while the
      // old one is still alive.
      world.reset();
    }
  }
}

}  // namespace
