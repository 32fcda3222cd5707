// The way to the style screen and back: a player who taps STYLE plays their own level afterwards.
#include <gtest/gtest.h>

#include "flow/style_trip.h"
#include "support/test_world.h"

namespace game {
namespace {

class StyleTripTest : public ::testing::Test {
 protected:
  // Build list: 0 boot, 1..3 levels, 4 the style screen, 5 a last scene; each with a StyleTrip of its own.
  void SetUp() override {
    StyleTrip::Forget();
    std::vector<rt::SceneEntry> list;
    for (const char* name : {"Boot", "Level1", "Level2", "Level3", "Customization", "Last"})
      list.push_back({name, [](rt::Scene& scene, std::string&) {
                        scene.CreateObject("Trip")->AddComponent<StyleTrip>();
                        return true;
                      }});
    world.engine().SetBuildList(std::move(list));
  }
  void TearDown() override { StyleTrip::Forget(); }

  StyleTrip& Trip() { return *world.scene().Find("Trip")->GetComponent<StyleTrip>(); }
  int At(int buildIndex) {
    EXPECT_TRUE(world.engine().LoadSceneNow(buildIndex));
    world.Frame();
    return world.scene().buildIndex();
  }
  int After(void (StyleTrip::*step)()) {
    (Trip().*step)();
    world.Frame();
    return world.scene().buildIndex();
  }

  testing_support::TestWorld world;
};

TEST_F(StyleTripTest, StyleThenPlayGoesBackToTheLevelItLeftOnce) {
  At(2);
  EXPECT_EQ(After(&StyleTrip::Leave), 4);
  EXPECT_EQ(StyleTrip::rememberedLevel(), 2);
  EXPECT_EQ(After(&StyleTrip::Return), 2);
  EXPECT_EQ(StyleTrip::rememberedLevel(), -1);
}

TEST_F(StyleTripTest, ReachedOtherwiseThePlayButtonGoesOnAndWrapsAfterTheLastScene) {
  At(4);
  EXPECT_EQ(After(&StyleTrip::Return), 5);
  EXPECT_EQ(After(&StyleTrip::Return), 2) << "after the last scene, the loop's first scene";
}

}  // namespace
}  // namespace game
