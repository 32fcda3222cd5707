/*
 * Checks how the game's events treat their subscribers: raises with nobody listening, double
 * subscription, leaving during a raise and passing an argument. Listeners append to the shared
 * list calls, so its order is the order of delivery. The events are static and outlast a test,
 * which is why the fixture empties both the list and the events it uses.
 */
#include "flow/events_manager.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace game {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> calls;

// A subscriber that can leave, or make another leave, while a raise is under way.
class Listener : public rt::Component {
 public:
  std::string label;
  Listener* removeOther = nullptr;
  bool removeSelf = false;

  // The label is recorded before any unsubscribing, so a listener that removes itself still shows
  // up for the raise in progress.
  void OnClear() {
    calls.push_back(label);
    if (removeSelf) EventsManager::OnLevelClear.Unsubscribe(this, &Listener::OnClear);
    if (removeOther) EventsManager::OnLevelClear.Unsubscribe(removeOther, &Listener::OnClear);
  }
  void OnCoins(std::int32_t coins) { calls.push_back(label + " " + std::to_string(coins)); }
};

class EventsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  // Runs while the world still exists, so no event is left pointing at a listener that is about to
  // be destroyed with it.
  void TearDown() override {
    EventsManager::OnLevelClear.Clear();
    EventsManager::OnCoinsEarned.Clear();
  }
  Listener* Make(const std::string& label) {
    auto* l = world.Object(label)->AddComponent<Listener>();
    l->label = label;
    return l;
  }
  testing_support::TestWorld world;
};

TEST_F(EventsManagerTest, ARaiseWithNoSubscriberDoesNothing) {
  EventsManager::LevelStarted();
  EventsManager::LevelCleared();
  EventsManager::LevelFailed();
  EventsManager::LoadNextLevel();
  EventsManager::RestartLevel();
  EventsManager::CoinsEarned(5);
  EXPECT_TRUE(calls.empty());
}

// Two subscriptions give two calls, one unsubscribe leaves one, and the stranger's unsubscribe
// matches nothing because the object differs. The second raise therefore adds one call, three in
// total.
TEST_F(EventsManagerTest, ThePairTwiceIsCalledTwiceAndLeavesOneAtATime) {
  Listener* a = Make("a");
  EventsManager::OnLevelClear.Subscribe(a, &Listener::OnClear);
  EventsManager::OnLevelClear.Subscribe(a, &Listener::OnClear);
  EventsManager::LevelCleared();
  EventsManager::OnLevelClear.Unsubscribe(a, &Listener::OnClear);
  Listener* stranger = Make("stranger");
  EventsManager::OnLevelClear.Unsubscribe(stranger, &Listener::OnClear);
  EventsManager::LevelCleared();
  EXPECT_THAT(calls, ElementsAre("a", "a", "a"));
}

// In the first raise a removes itself and c, yet b and c are still called. The second raise finds
// b alone, which gives a, b, c, b.
TEST_F(EventsManagerTest, LeavingDuringARaiseTakesEffectFromTheNextRaise) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Listener* c = Make("c");
  a->removeSelf = true;
  a->removeOther = c;
  for (Listener* l : {a, b, c}) EventsManager::OnLevelClear.Subscribe(l, &Listener::OnClear);
  EventsManager::LevelCleared();
  EventsManager::LevelCleared();
  EXPECT_THAT(calls, ElementsAre("a", "b", "c", "b"));
}

TEST_F(EventsManagerTest, CoinsEarnedPassesTheAmount) {
  Listener* a = Make("a");
  EventsManager::OnCoinsEarned.Subscribe(a, &Listener::OnCoins);
  EventsManager::CoinsEarned(5);
  EXPECT_THAT(calls, ElementsAre("a 5"));
}

}  // namespace
}  // namespace game
