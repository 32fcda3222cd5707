#pragma once
// Runs the game's flow for real: a build list of a boot scene and level scenes, a settings store in a
// temporary folder that survives restarts of the engine, and the analytics client's outbox beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/storage/key_value_store.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace testing_support {

class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program: the boot scene, then the frame in which the stored level scene is built and started.
  void Boot(int sceneCount = 6);
  // Quits normally (the store is written and let go) and starts the program again.
  void Restart(int sceneCount = 6);

  rt::Scene& scene() { return world->scene(); }
  rt::SceneObject* Find(const std::string& path) { return scene().Find(path); }
  std::string Label();
  // Presses a button by path as a player would, and runs the frame a requested scene load takes effect in.
  void Press(const std::string& path);
  // What reached the analytics client, as "<status or design> <name>".
  std::vector<std::string> Analytics() const;
  // Store writes and saves since the last boot, as "SetInt LevelCount 8", "Save".
  std::vector<std::string> StoreLog() const { return storeLog; }

  testing_support::TempFolder folder;
  std::unique_ptr<testing_support::TestWorld> world;
  std::vector<std::string> storeLog;
  int storeObserver = -1;
};

}  // namespace testing_support
