/*
 * Drives the Google Play review request frame by frame through ReviewClient, and calls the iOS one
 * once to show that no panel appears. An observer records each change of the panel in
 * panelChanges, so {true, false} means one dialog that opened and closed, and an empty list means
 * none. Each Google Play test runs a frame between creating its manager and requesting a review,
 * then steps the world or stops the request to reach the state it checks.
 */
#include "persistence/google_play_review_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "persistence/ios_review_manager.h"
#include "runtime/assets/registry.h"
#include "support/test_world.h"

namespace game {
namespace {

using rt::ReviewClient;

class ReviewManagerTest : public ::testing::Test {
 protected:
  // The observer and the settings belong to the class ReviewClient and would outlast a test, so
  // the destructor undoes both. The lambda holds this, which is why the observer has to be removed
  // before panelChanges is destroyed.
  ReviewManagerTest() {
    observer_ = ReviewClient::AddPanelObserver([this](bool visible) { panelChanges.push_back(visible); });
    ReviewClient::settings().launchFrames = 20;
  }
  ~ReviewManagerTest() override {
    ReviewClient::RemovePanelObserver(observer_);
    ReviewClient::ResetSettings();
  }

  GooglePlayReviewManager* AddManager() {
    return world.Object("Review")->AddComponent<GooglePlayReviewManager>();
  }
  // The control bound to the manager, pressed by its operation's name.
  void PressReviewButton(GooglePlayReviewManager& manager) {
    ASSERT_TRUE(rt::Registry::Get().Call(manager, "RequestAReviewWindow"));
  }

  testing_support::TestWorld world;
  std::vector<bool> panelChanges;

 private:
  int observer_ = -1;
};

TEST_F(ReviewManagerTest, AFailedRequestNeverLaunches) {
  ReviewClient::settings().failRequests = true;
  auto* manager = AddManager();
  world.Frame();
  PressReviewButton(*manager);
  world.Frames(60);
  EXPECT_TRUE(panelChanges.empty());
  EXPECT_FALSE(manager->playReviewInfo().has_value());
  EXPECT_FALSE(manager->requestWaiting());
}

TEST_F(ReviewManagerTest, ASuccessfulRequestHoldsTheFlowWhileItsPanelIsUpAndClearsItAfter) {
  auto* manager = AddManager();
  world.Frame();
  PressReviewButton(*manager);
  // The count bounds the wait: after 60 frames without a panel the loop ends and the assertion
  // reports it, instead of the test hanging.
  int frames = 0;
  while (!ReviewClient::panelVisible() && frames++ < 60) world.Frame();
  ASSERT_TRUE(ReviewClient::panelVisible());
  EXPECT_TRUE(manager->playReviewInfo().has_value());
  EXPECT_TRUE(manager->requestWaiting());

  // 25 frames outlast the 20 for which the fixture keeps the panel up.
  world.Frames(25);
  EXPECT_FALSE(ReviewClient::panelVisible());
  EXPECT_FALSE(manager->playReviewInfo().has_value());
  EXPECT_FALSE(manager->requestWaiting());
  EXPECT_NE(manager->reviewManager(), nullptr) << "the last request's client is kept";
  EXPECT_EQ(panelChanges, (std::vector<bool>{true, false}));
}

TEST_F(ReviewManagerTest, ASecondRequestWhileOneWaitsIsIgnoredWithALogLine) {
  auto* manager = AddManager();
  world.Frame();
  manager->RequestAReviewWindow();
  const ReviewClient* first = manager->reviewManager();
  world.Frame();
  manager->RequestAReviewWindow();
  // An unchanged client pointer shows that the second call did not start a request of its own.
  EXPECT_EQ(manager->reviewManager(), first);
  EXPECT_TRUE(world.log().Contains("A review request is already waiting; this request is ignored"));

  world.Frames(40);
  EXPECT_EQ(panelChanges, (std::vector<bool>{true, false})) << "one dialog, not two";
  manager->RequestAReviewWindow();
  EXPECT_NE(manager->reviewManager(), first) << "once the first has ended, a new request goes ahead";
}

TEST_F(ReviewManagerTest, TheManagerSurvivesASceneChangeAndItsRequestGoesOn) {
  world.engine().SetBuildList({
      {"Menu", [](rt::Scene& scene, std::string&) {
         scene.CreateObject("Review")->AddComponent<GooglePlayReviewManager>();
         return true;
       }},
      {"Level", [](rt::Scene&, std::string&) { return true; }},
  });
  ASSERT_TRUE(world.engine().LoadSceneNow(0));
  GooglePlayReviewManager* manager = GooglePlayReviewManager::instance.get();
  ASSERT_NE(manager, nullptr);
  world.Frame();
  manager->RequestAReviewWindow();
  // The scene change is asked for while the request still waits. Level's builder creates nothing,
  // so a manager found afterwards can only be the one made by Menu.
  world.engine().LoadScene("Level");
  world.Frames(40);
  EXPECT_EQ(world.engine().activeScene().name(), "Level");
  ASSERT_EQ(GooglePlayReviewManager::instance.get(), manager);
  EXPECT_EQ(panelChanges, (std::vector<bool>{true, false}));
  EXPECT_FALSE(manager->requestWaiting());
}

TEST_F(ReviewManagerTest, TheNewestManagerIsTheInstanceAndAStoppedRequestFreesTheNextOne) {
  auto* first = AddManager();
  auto* second = AddManager();
  EXPECT_EQ(GooglePlayReviewManager::instance.get(), second);
  world.Frame();
  // Requests go through the older manager, which still works although it is no longer the
  // instance.
  first->RequestAReviewWindow();
  // Stopping ends the request midway; if the waiting mark stayed set, the next request would be
  // ignored.
  first->StopAllSequences();
  EXPECT_FALSE(first->requestWaiting());
  first->RequestAReviewWindow();
  EXPECT_TRUE(first->requestWaiting());
}

TEST_F(ReviewManagerTest, TheIOSRequestIsThereForAControlAndShowsNothing) {
  auto* ios = world.Object("IOSReview")->AddComponent<IOSReviewManager>();
  EXPECT_EQ(IOSReviewManager::instance.get(), ios);
  EXPECT_TRUE(rt::Registry::Get().Call(*ios, "RequestReviewOnIOS"));
  world.Frames(30);
  EXPECT_TRUE(panelChanges.empty());
}

}  // namespace
}  // namespace game
