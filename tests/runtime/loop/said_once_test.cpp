/*
 * Asks for the same key repeatedly and checks which asks count as the first, within a run, within
 * a scene and with no engine at all. The run-wide memory goes with the engine that a TestWorld
 * brings, while the scene-wide memory goes when its scene is replaced.
 */
#include "runtime/loop/said_once.h"

#include <gtest/gtest.h>

#include "runtime/core/log.h"
#include "support/test_world.h"

namespace {

TEST(SaidOnce, ARunRemembersAcrossScenesAndANewEngineForgets) {
  {
    testing_support::TestWorld world;
    world.engine().SetBuildList({{"Level", nullptr}});
    EXPECT_TRUE(rt::SaidOnce::ThisRun("key"));
    EXPECT_FALSE(rt::SaidOnce::ThisRun("key"));
    EXPECT_TRUE(rt::SaidOnce::ThisRun("another key"));
    ASSERT_TRUE(world.engine().LoadSceneNow(0));
    // Loading a scene must not clear what the run remembers.
    EXPECT_FALSE(rt::SaidOnce::ThisRun("key"));
  }
  testing_support::TestWorld next;
  EXPECT_TRUE(rt::SaidOnce::ThisRun("key"));
}

TEST(SaidOnce, ASceneRemembersUntilItGoesAndAReloadStartsAfresh) {
  testing_support::TestWorld world;
  world.engine().SetBuildList({{"Level", nullptr}});
  ASSERT_TRUE(world.engine().LoadSceneNow(0));
  EXPECT_TRUE(rt::SaidOnce::ThisScene("key"));
  EXPECT_FALSE(rt::SaidOnce::ThisScene("key"));
  ASSERT_TRUE(world.engine().LoadSceneNow(0));  // the same scene again
  EXPECT_TRUE(rt::SaidOnce::ThisScene("key"));
}

TEST(SaidOnce, WithNoEngineEveryAskAnswersTrue) {
  // No TestWorld is built here, so nothing remembers the key and the repeat answers true again.
  EXPECT_TRUE(rt::SaidOnce::ThisRun("key"));
  EXPECT_TRUE(rt::SaidOnce::ThisRun("key"));
  EXPECT_TRUE(rt::SaidOnce::ThisScene("key"));
}

TEST(SaidOnce, WarningOnceIsSaidOncePerRun) {
  testing_support::TestWorld world;
  for (int i = 0; i < 3; ++i) rt::Log::WarningOnce("a warning that repeats every frame");
  EXPECT_EQ(world.log().Count("a warning that repeats every frame"), 1);
}

}  // namespace
