/*
 * Runs a few frames of a test world with a screenshot plan and checks which picture files appear,
 * what they hold and which error is kept when none can be written. The fixture gives each test an
 * empty temporary folder. A scene renderer is set up before the screenshots in each test, and the
 * pictures have its size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/screenshots.h"
#include "runtime/render/gl_test_window.h"
#include "runtime/render/scene_renderer.h"
#include "runtime/ui/ui_system.h"
#include "support/test_world.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::TestWorld;

class ScreenshotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("slingshot-shots-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left, so the checks for
    // absent files hold.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(ScreenshotsTest, SavesTheFrameAtAGameTimeAndEveryNthFrame) {
  TestWorld world;
  rt::SceneRenderer scene(testing_support::SharedRenderer(), {200, 120});
  ScreenshotPlan plan;
  plan.file = (folder / "at.png").string();
  plan.at = 0.1;
  plan.directory = (folder / "series").string();
  plan.every = 4;
  Screenshots shots(testing_support::SharedRenderer(), plan);
  // Five frames at 60 per second are about 0.083 s, just short of the planned 0.1 s.
  world.Frames(5);
  EXPECT_FALSE(shots.shotTaken());
  world.Frames(7);  // 0.2 s
  EXPECT_TRUE(shots.shotTaken());
  EXPECT_TRUE(shots.error().empty()) << shots.error();

  const rt::Image at = rt::Image::ReadPng(plan.file);
  EXPECT_EQ(at.width(), 200);
  EXPECT_EQ(at.height(), 120);
  const rt::Rgba8 sky = at.At(100, 2);
  EXPECT_GT(sky.b, sky.r) << "the sky is in the picture";
  // The number in the name is the frame's, padded to six digits; 12 frames with every = 4 give
  // three files.
  for (const char* name : {"frame_000004.png", "frame_000008.png", "frame_000012.png"})
    EXPECT_TRUE(fs::exists(folder / "series" / name)) << name;
  EXPECT_FALSE(fs::exists(folder / "series" / "frame_000005.png"));
  // The three of the series and the single one.
  EXPECT_EQ(shots.written().size(), 4u);
}

TEST_F(ScreenshotsTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
  TestWorld world;
  rt::SceneRenderer scene(testing_support::SharedRenderer(), {64, 64});
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // plan tries to use its path as a folder.
  std::ofstream(folder / "taken") << "a file where the folder should go";
  ScreenshotPlan plan;
  plan.directory = (folder / "taken" / "shots").string();
  plan.every = 1;
  Screenshots shots(testing_support::SharedRenderer(), plan);
  world.Frames(2);
  EXPECT_NE(shots.error().find("taken"), std::string::npos) << shots.error();
  EXPECT_TRUE(shots.written().empty());
}

TEST_F(ScreenshotsTest, NothingRendersPixelsHeadless) {
  TestWorld world;
  rt::NullRenderer null;
  rt::SceneRenderer scene(null);
  ScreenshotPlan plan;
  plan.file = (folder / "none.png").string();
  Screenshots shots(null, plan);
  world.Frame();
  // With the null renderer there is no picture to save, so the shot stays untaken and the error
  // names the file.
  EXPECT_FALSE(shots.shotTaken());
  EXPECT_NE(shots.error().find("none.png"), std::string::npos);
  EXPECT_FALSE(fs::exists(plan.file));
}

}  // namespace
}  // namespace app
