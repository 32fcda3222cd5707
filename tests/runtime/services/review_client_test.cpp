/*
 * Steps ReviewClient through frames of a TestWorld and checks how requests and launches end, which
 * error they carry and when the panel is up. A launch takes the ReviewFlowInfo of an earlier
 * request, so the launch tests first run a request to its end through RequestedFlow. Settings,
 * panel visibility and panel observers are static, hence shared between tests, so the fixture
 * removes its observer and resets the settings on destruction.
 */
#include "runtime/services/review_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/test_world.h"

namespace rt {
namespace {

class ReviewClientTest : public ::testing::Test {
 protected:
  ReviewClientTest() {
    observer_ = ReviewClient::AddPanelObserver([this](bool visible) { panelChanges.push_back(visible); });
  }
  ~ReviewClientTest() override {
    ReviewClient::RemovePanelObserver(observer_);
    ReviewClient::ResetSettings();
  }

  // Frames until `op` is done, or -1 when it is still waiting after `limit` frames.
  int FramesUntilDone(const std::shared_ptr<const ReviewOperation>& op, int limit = 600) {
    // The check comes before the frame, so an operation that is already done gives 0. Tests that
    // expect a result above 0 therefore rule out both an instant finish and the -1 of a timeout.
    for (int frames = 0; frames <= limit; ++frames) {
      if (op->isDone()) return frames;
      world.Frame();
    }
    return -1;
  }

  ReviewFlowInfo RequestedFlow(ReviewClient& client) {
    auto request = client.RequestReviewFlow();
    EXPECT_GT(FramesUntilDone(request), 0);
    EXPECT_TRUE(request->result().has_value());
    // Falls back to an empty info so that a failed request is reported by the expectation above
    // and the calling test still runs on.
    return request->result().value_or(ReviewFlowInfo{});
  }

  testing_support::TestWorld world;
  std::vector<bool> panelChanges;

 private:
  int observer_ = -1;
};

TEST_F(ReviewClientTest, ARequestFinishesAFewFramesLaterWithFlowInformation) {
  ReviewClient client;
  auto request = client.RequestReviewFlow();
  EXPECT_FALSE(request->isDone());
  const int frames = FramesUntilDone(request);
  EXPECT_GE(frames, 2);
  EXPECT_LE(frames, 10);
  EXPECT_EQ(request->error(), ReviewErrorCode::NoError);
  EXPECT_TRUE(request->result().has_value());
  EXPECT_TRUE(panelChanges.empty()) << "a request shows nothing";
}

TEST_F(ReviewClientTest, TheFailureSettingEndsEveryRequestWithItsErrorAndNoInformation) {
  ReviewClient::settings().failRequests = true;
  ReviewClient client;
  auto request = client.RequestReviewFlow();
  EXPECT_GT(FramesUntilDone(request), 0);
  EXPECT_EQ(request->error(), ReviewErrorCode::ErrorRequestingFlow);
  EXPECT_FALSE(request->result().has_value());
}

TEST_F(ReviewClientTest, ALaunchShowsThePanelUntilTheFlowEnds) {
  ReviewClient::settings().launchFrames = 30;
  ReviewClient client;
  auto launch = client.LaunchReviewFlow(RequestedFlow(client));
  // No frame has run since the launch, so the panel has to go up inside LaunchReviewFlow itself.
  EXPECT_TRUE(ReviewClient::panelVisible());
  world.Frames(10);
  EXPECT_FALSE(launch->isDone());
  EXPECT_TRUE(ReviewClient::panelVisible());
  EXPECT_GT(FramesUntilDone(launch), 0);
  EXPECT_EQ(launch->error(), ReviewErrorCode::NoError);
  EXPECT_FALSE(ReviewClient::panelVisible());
  EXPECT_EQ(panelChanges, (std::vector<bool>{true, false}));
}

TEST_F(ReviewClientTest, ThePlayerClosingThePanelEndsTheLaunchAtOnce) {
  ReviewClient client;
  auto launch = client.LaunchReviewFlow(RequestedFlow(client));
  world.Frame();
  // No frame runs between this call and the checks, so ClosePanel must finish the pending launch
  // itself.
  ReviewClient::ClosePanel();
  EXPECT_TRUE(launch->isDone());
  EXPECT_FALSE(ReviewClient::panelVisible());
  EXPECT_EQ(panelChanges, (std::vector<bool>{true, false}));
}

TEST_F(ReviewClientTest, ALaunchWithInformationThisClientDidNotGiveOrAlreadyLaunchedIsRefused) {
  ReviewClient client;
  const ReviewFlowInfo flow = RequestedFlow(client);
  client.LaunchReviewFlow(flow);
  ReviewClient::ClosePanel();
  // Drops the true and false left by the first launch, so the final check covers just the two
  // refused ones.
  panelChanges.clear();

  ReviewClient other;
  const auto again = client.LaunchReviewFlow(flow);
  const auto elsewhere = other.LaunchReviewFlow(flow);
  world.Frame();
  for (const auto& launch : {again, elsewhere}) {
    EXPECT_TRUE(launch->isDone());
    EXPECT_EQ(launch->error(), ReviewErrorCode::InvalidRequest);
  }
  EXPECT_TRUE(panelChanges.empty());
}

TEST_F(ReviewClientTest, AClientThatGoesAwayCancelsItsStepsAndTakesItsPanelDown) {
  auto client = std::make_unique<ReviewClient>();
  auto launch = client->LaunchReviewFlow(RequestedFlow(*client));
  auto request = client->RequestReviewFlow();
  // The test shares ownership of both operations, so their errors can still be read after the
  // client is gone.
  client.reset();
  world.Frames(3);
  EXPECT_EQ(launch->error(), ReviewErrorCode::Cancelled);
  EXPECT_EQ(request->error(), ReviewErrorCode::Cancelled);
  EXPECT_FALSE(ReviewClient::panelVisible());
}

}  // namespace
}  // namespace rt
