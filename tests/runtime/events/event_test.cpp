/*
 * Checks the order in which an event calls its subscribers, how unsubscribing picks an entry, and
 * what happens when the list changes during a raise. The events and the log of calls are globals
 * shared by the tests, so the fixture clears them before each test. Listener components write to
 * the log when called, and the tests compare it with the expected order.
 */
#include "runtime/events/event.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_world.h"

using namespace rt;

namespace {

Event<> g_event;
Event<int> g_coins;
std::vector<std::string> g_heard;

// Logs its id when called. It can also unsubscribe itself or another listener from inside the
// handler, which changes the list while a raise is running.
class Listener : public Component {
 public:
  std::string id;
  Listener* removeOther = nullptr;
  bool removeSelf = false;
  void Heard() {
    g_heard.push_back(id);
    if (removeSelf) g_event.Unsubscribe(this, &Listener::Heard);
    if (removeOther) g_event.Unsubscribe(removeOther, &Listener::Heard);
  }
  void Other() { g_heard.push_back(id + ".other"); }
  void Coins(int n) { g_heard.push_back(id + ":" + std::to_string(n)); }
};

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    g_event.Clear();
    g_coins.Clear();
    a = world.Object("a")->AddComponent<Listener>();
    a->id = "a";
    b = world.Object("b")->AddComponent<Listener>();
    b->id = "b";
  }
  // Runs before the world member is destroyed, so the global events keep no entries for components
  // that are about to go.
  void TearDown() override {
    g_event.Clear();
    g_coins.Clear();
  }
  testing_support::TestWorld world;
  Listener* a = nullptr;
  Listener* b = nullptr;
};

TEST_F(Events, RaiseCallsInSubscriptionOrderAndTwiceForAPairSubscribedTwice) {
  g_event.Raise();  // nobody listening: nothing happens
  EXPECT_TRUE(g_heard.empty());
  g_event.Subscribe(b, &Listener::Heard);
  g_event.Subscribe(a, &Listener::Heard);
  g_event.Subscribe(b, &Listener::Heard);
  g_event.Raise();
  EXPECT_EQ(g_heard, (std::vector<std::string>{"b", "a", "b"}));
  g_heard.clear();
  g_event.Unsubscribe(b, &Listener::Heard);  // removes the last of the two
  g_event.Raise();
  EXPECT_EQ(g_heard, (std::vector<std::string>{"b", "a"}));
}

TEST_F(Events, UnsubscribingWhatNeverSubscribedLeavesTheListAlone) {
  g_event.Subscribe(a, &Listener::Heard);
  // An entry is matched by component and operation together. Each of the two calls below matches
  // only one half of it.
  auto before = g_event.list();
  g_event.Unsubscribe(b, &Listener::Heard);
  g_event.Unsubscribe(a, &Listener::Other);  // same component, other operation
  EXPECT_EQ(g_event.list(), before);
  g_event.Unsubscribe(a, &Listener::Heard);
  EXPECT_TRUE(g_event.empty());
}

TEST_F(Events, ChangesDuringARaiseWaitForTheNextRaise) {
  Listener* c = world.Object("c")->AddComponent<Listener>();
  c->id = "c";
  a->removeSelf = true;
  a->removeOther = c;
  g_event.Subscribe(a, &Listener::Heard);
  g_event.Subscribe(b, &Listener::Heard);
  g_event.Subscribe(c, &Listener::Heard);
  // Handler a removes itself and c first, yet c is still called in this raise. Only b is left for
  // the next one.
  g_event.Raise();
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "b", "c"}));
  g_heard.clear();
  g_event.Raise();
  EXPECT_EQ(g_heard, (std::vector<std::string>{"b"}));
}

TEST_F(Events, ArgumentsReachTheHandler) {
  g_coins.Subscribe(a, &Listener::Coins);
  g_coins.Raise(5);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a:5"}));
}
}  // namespace
