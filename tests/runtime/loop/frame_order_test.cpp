#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/loop/engine.h"
#include "support/engine_door.h"
#include "support/test_world.h"

using namespace rt;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string tagName;
  Recorder* enableOnUpdate = nullptr;
  bool loadOnUpdate = false;
  void Awake() override { g_calls.push_back(tagName + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tagName + ".OnEnable"); }
  void Start() override { g_calls.push_back(tagName + ".Start"); }
  void Update() override {
    g_calls.push_back(tagName + ".Update");
    if (enableOnUpdate) {
      enableOnUpdate->SetEnabled(true);
      enableOnUpdate = nullptr;
    }
    if (loadOnUpdate) {
      loadOnUpdate = false;
      Engine::Current().LoadScene(1);
      g_calls.push_back("load requested");
    }
  }
  void OnDisable() override { g_calls.push_back(tagName + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tagName + ".OnDestroy"); }
};

Recorder* AddRecorder(SceneObject* o, const std::string& name, bool enabled = true) {
  auto* r = o->AddComponent<Recorder>();
  r->tagName = name;
  testing_support::EngineDoor::SetEnabledFlagOnly(*r, enabled);
  return r;
}

int IndexOf(const std::string& call) {
  for (size_t i = 0; i < g_calls.size(); ++i)
    if (g_calls[i] == call) return static_cast<int>(i);
  return -1;
}

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    world.engine().SetBuildList({
        {"first",
         [](Scene& s, std::string&) {
           SceneObject* a = s.CreateObject("a");
           AddRecorder(a, "A1");
           AddRecorder(a, "A2", false);
           SceneObject* b = s.CreateObject("b");
           AddRecorder(b, "B")->loadOnUpdate = true;
           SceneObject* hidden = s.CreateObject("hidden");
           hidden->SetActive(false);
           AddRecorder(hidden, "H");
           return true;
         }},
        {"second",
         [](Scene& s, std::string&) {
           AddRecorder(s.CreateObject("c"), "C");
           return true;
         }},
    });
  }
  testing_support::TestWorld world;
};

TEST_F(FrameOrder, CreationAndEnableStepsOfAWholeSceneRunBeforeAnyFirstFrame) {
  ASSERT_TRUE(world.engine().LoadSceneNow(0));
  world.Frame();
  std::vector<std::string> expected = {"A1.Awake", "A1.OnEnable", "A2.Awake", "B.Awake", "B.OnEnable", "A1.Start",
                                       "B.Start",  "A1.Update",   "B.Update", "load requested"};
  EXPECT_EQ(g_calls, expected);  // the hidden object's component is not created until it is shown
}

TEST_F(FrameOrder, ASceneLoadRequestedInAFrameHappensAfterThatFrame) {
  world.engine().LoadSceneNow(0);
  world.Frame();
  EXPECT_EQ(world.scene().name(), "first");
  g_calls.clear();
  world.Frame();
  EXPECT_EQ(world.scene().name(), "second");
  EXPECT_EQ(world.scene().buildIndex(), 1);
  // Old scene: every disable step, then every destroy step; then the new scene's steps.
  int lastDisable = IndexOf("B.OnDisable"), firstDestroy = IndexOf("A1.OnDestroy");
  ASSERT_GE(lastDisable, 0);
  EXPECT_LT(IndexOf("A1.OnDisable"), lastDisable);
  EXPECT_LT(lastDisable, firstDestroy);
  EXPECT_LT(IndexOf("H.OnDestroy"), 0);  // never created, so never destroyed
  EXPECT_LT(IndexOf("B.OnDestroy"), IndexOf("C.Awake"));
  EXPECT_LT(IndexOf("C.OnEnable"), IndexOf("C.Start"));
}

TEST_F(FrameOrder, AComponentEnabledMidFrameStartsOnTheNextFrame) {
  world.engine().LoadSceneNow(0);
  auto* a2 = world.scene().Find("a")->GetComponents<Recorder>()[1];
  auto* b = world.scene().Find("b")->GetComponent<Recorder>();
  b->loadOnUpdate = false;
  b->enableOnUpdate = a2;
  world.Frame();
  EXPECT_GE(IndexOf("A2.OnEnable"), 0);
  EXPECT_LT(IndexOf("A2.Start"), 0);
  world.Frame();
  EXPECT_LT(IndexOf("A2.Start"), IndexOf("A2.Update"));
  EXPECT_GE(IndexOf("A2.Start"), 0);
}

TEST_F(FrameOrder, ShowingAndHidingRunsEnableAndDisableStepsDownTheHierarchy) {
  world.engine().LoadSceneNow(0);
  SceneObject* hidden = world.scene().Find("hidden");
  SceneObject* child = world.Object("child", hidden);
  AddRecorder(child, "K");
  g_calls.clear();
  hidden->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"H.Awake", "H.OnEnable", "K.Awake", "K.OnEnable"}));
  g_calls.clear();
  hidden->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"H.OnDisable", "K.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(FrameOrder, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
  world.engine().LoadSceneNow(0);
  SceneObject* b = world.scene().Find("b");
  b->GetComponent<Recorder>()->loadOnUpdate = false;
  SceneObject* a = world.scene().Find("a");
  Ref<SceneObject> ref(a);
  Ref<Component> comp(a->GetComponent<Recorder>());
  Destroy(a);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(world.scene().Find("a"), nullptr);
  EXPECT_GE(IndexOf("A1.OnDestroy"), 0);

  Ref<SceneObject> later(b);
  Destroy(b, 0.5f);
  world.RunFor(0.4);
  EXPECT_TRUE(later);
  world.RunFor(0.2);
  EXPECT_FALSE(later);
}
}  // namespace

// Components added in a frame's per-frame steps wait for the next frame; one moved to the kept-across-loads
// scene in the middle of the walk has its step there, from the next frame on.
TEST(FrameOrderWalk, AddedAndMovedComponentsJoinTheWalkOnTheNextFrame) {
  struct Mover : Recorder {
    SceneObject* addTo = nullptr;
    SceneObject* keep = nullptr;
    void Update() override {
      Recorder::Update();
      if (addTo) AddRecorder(std::exchange(addTo, nullptr), "N");
      if (keep) Engine::Current().DontDestroyOnLoad(std::exchange(keep, nullptr));
    }
  };
  testing_support::TestWorld world;
  g_calls.clear();
  SceneObject* a = world.Object("a");
  auto* mover = a->AddComponent<Mover>();
  mover->tagName = "A";
  SceneObject* d = world.Object("d");
  AddRecorder(d, "D");
  world.Frame();
  mover->addTo = world.Object("c");
  mover->keep = d;
  g_calls.clear();
  world.Frame();  // A adds N, then moves d before D's turn
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Update", ".Awake", ".OnEnable"}));  // named after its creation steps
  g_calls.clear();
  world.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"N.Start", "D.Update", "A.Update", "N.Update"}));
}

// The walk keeps who takes its step through quiet frames; a step that hides or shows a later component in the same
// walk is seen at that component's turn.
TEST(FrameOrderWalk, AStepThatHidesOrShowsALaterComponentIsSeenInTheSameWalk) {
  struct Switcher : Recorder {
    SceneObject* flip = nullptr;
    void Update() override {
      Recorder::Update();
      if (SceneObject* o = std::exchange(flip, nullptr)) o->SetActive(!o->activeSelf());
    }
  };
  testing_support::TestWorld world;
  g_calls.clear();
  auto* switcher = world.Object("a")->AddComponent<Switcher>();
  switcher->tagName = "A";
  SceneObject* b = world.Object("b");
  AddRecorder(b, "B");
  AddRecorder(world.Object("c"), "C");
  world.Frames(3);
  const std::vector<std::string> quiet{"A.Update", "B.Update", "C.Update"};
  g_calls.clear();
  world.Frame();
  EXPECT_EQ(g_calls, quiet);

  g_calls.clear();
  switcher->flip = b;
  world.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Update", "B.OnDisable", "C.Update"}));
  g_calls.clear();
  world.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Update", "C.Update"}));
  g_calls.clear();
  switcher->flip = b;
  world.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Update", "B.OnEnable", "B.Update", "C.Update"}));
  g_calls.clear();
  world.Frame();
  EXPECT_EQ(g_calls, quiet);
}

// The first-frame step keeps track of who has yet to start; a component made where a destroyed one stood, one
// switched on late and one made by another's start each start on their own first frame, in the scene's order.
TEST(FrameOrderWalk, EveryComponentStartsOnItsFirstFrameActiveAndEnabled) {
  struct Maker : Recorder {
    SceneObject* makeOn = nullptr;
    void Start() override {
      Recorder::Start();
      if (makeOn) AddRecorder(std::exchange(makeOn, nullptr), "M");
    }
  };
  testing_support::TestWorld world;
  g_calls.clear();
  SceneObject* first = world.Object("first");
  Recorder* late = AddRecorder(first, "L", false);
  AddRecorder(world.Object("x"), "X");
  SceneObject* z = world.Object("z");
  AddRecorder(z, "Z");
  world.Frame();
  EXPECT_GE(IndexOf("X.Start"), 0);
  EXPECT_GE(IndexOf("Z.Start"), 0);
  EXPECT_LT(IndexOf("L.Start"), 0);

  for (int round = 0; round < 3; ++round) {  // the freed room of the last one is likely to be taken again
    Destroy(z);
    world.Frame();
    g_calls.clear();
    z = world.Object("z");
    AddRecorder(z, "Z");
    world.Frame();
    EXPECT_GE(IndexOf("Z.Start"), 0) << "round " << round;
  }

  g_calls.clear();
  late->SetEnabled(true);
  auto* maker = world.Object("maker")->AddComponent<Maker>();
  maker->tagName = "K";
  maker->makeOn = world.Object("made");
  world.Frame();
  EXPECT_LT(IndexOf("L.Start"), IndexOf("K.Start")) << "the earlier in the scene starts first";
  EXPECT_LT(IndexOf("M.Start"), 0) << "made during the walk: it waits for the next frame";
  world.Frame();
  EXPECT_GE(IndexOf("M.Start"), 0);
}

// Components that could not start stay waiting through quiet frames and start on the first frame after their
// object is shown, whether the game shows it between frames or another component's start does.
TEST(FrameOrderWalk, AWaitingComponentStartsOnTheFrameAfterItIsShown) {
  struct Shower : Recorder {
    SceneObject* show = nullptr;
    void Start() override {
      Recorder::Start();
      if (show) show->SetActive(true);
    }
  };
  testing_support::TestWorld world;
  g_calls.clear();
  SceneObject* shownByStart = world.Object("shown by start");
  shownByStart->SetActive(false);
  AddRecorder(world.Object("child", shownByStart), "B");
  SceneObject* hidden = world.Object("hidden");
  hidden->SetActive(false);
  AddRecorder(world.Object("child", hidden), "W");
  for (int frame = 0; frame < 3; ++frame) world.Frame();
  EXPECT_LT(IndexOf("W.Start"), 0);
  EXPECT_LT(IndexOf("B.Start"), 0);

  hidden->SetActive(true);
  world.Frame();
  EXPECT_GE(IndexOf("W.Start"), 0);

  auto* shower = world.Object("shower")->AddComponent<Shower>();
  shower->tagName = "S";
  shower->show = shownByStart;  // B waits earlier in the scene than S
  world.Frame();
  EXPECT_GE(IndexOf("S.Start"), 0);
  EXPECT_LT(IndexOf("B.Start"), 0) << "shown during the walk, behind it: it starts on the next frame";
  world.Frame();
  EXPECT_GE(IndexOf("B.Start"), 0);
}
