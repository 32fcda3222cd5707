#include "runtime/animation/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "runtime/animation/pose_library.h"
#include "runtime/assets/instantiate.h"
#include "runtime/assets/registry.h"
#include "runtime/core/same_bits.h"
#include "support/test_world.h"

using namespace rt;

namespace {

// A bot root with a few bones of the humanoid rig, and its animator.
struct Rig {
  SceneObject* root;
  SceneObject* hips;
  SceneObject* arm;
  SceneObject* leg;
  Animator* animator;
};

// Builds root, Model, Hips, then Spine, Chest and UpperArm.R on one branch and UpperLeg.L on the
// other. The names matter, because the preset's poses reach the bones through them. The controller
// is filled before Play, which needs to find "Idle" in it.
Rig MakeBot(testing_support::TestWorld& world, const std::string& name = "Bot") {
  Rig r;
  r.root = world.Object(name);
  SceneObject* model = world.Object("Model", r.root);
  r.hips = world.Object("Hips", model);
  // This is the hips' place at rest; the test that switches the animator off and on expects them
  // to return to it.
  r.hips->transform.SetLocalPosition({0, 1, 0});
  SceneObject* spine = world.Object("Spine", r.hips);
  SceneObject* chest = world.Object("Chest", spine);
  r.arm = world.Object("UpperArm.R", chest);
  r.leg = world.Object("UpperLeg.L", r.hips);
  r.animator = r.root->AddComponent<Animator>();
  AnimatorController::Preset("BotRig", r.animator->controller);
  r.animator->Play("Idle");
  return r;
}

// Two bots getting up, one in a plain variant (2) and one in a mirrored one (3).
std::pair<Rig, Rig> GettingUpPlainAndMirrored(testing_support::TestWorld& world, const std::string& plainName,
                                              const std::string& mirroredName) {
  std::pair<Rig, Rig> bots{MakeBot(world, plainName), MakeBot(world, mirroredName)};
  bots.first.animator->SetInteger("randomAnimationID", 2);
  bots.second.animator->SetInteger("randomAnimationID", 3);
  bots.first.animator->Play("Getting Up Slowly");
  bots.second.animator->Play("Getting Up Slowly");
  return bots;
}

// Adds to the bot's controller a state `name` like Idle but showing the pose clip `pose`, and plays it.
void PlayPose(Rig& bot, const std::string& name, const std::string& pose) {
  AnimatorState state = *bot.animator->controller.FindState("Idle");
  state.name = name;
  state.pose = pose;
  bot.animator->controller.SetState(state);
  bot.animator->Play(name);
}

// Reads a controller the way scene data does. The text is JSON, so a bare preset name keeps its
// own quotes inside the raw string. A failed read marks the test as failed but still returns the
// controller.
AnimatorController Controller(const char* json) {
  AnimatorController c;
  FieldContext ctx;
  EXPECT_TRUE(FieldCodec<AnimatorController>::Read(Json::parse(json), c, ctx)) << ctx.error;
  return c;
}

}  // namespace

TEST(Animator, UnknownStateLogsAWarningNamingStateAndObjectAndChangesNothing) {
  testing_support::TestWorld world;
  Rig bot = MakeBot(world, "Passenger 3");
  bot.animator->Play("Sitting");
  // Ten frames bring the state time above zero, so a restart by the unknown name would show as a
  // changed time and not only as a changed state.
  world.Frames(10);
  float time = bot.animator->stateTime();
  bot.animator->Play("Moonwalk");
  EXPECT_EQ(bot.animator->currentState(), "Sitting");
  EXPECT_FLOAT_EQ(bot.animator->stateTime(), time);
  ASSERT_EQ(world.log().Count("Moonwalk"), 1);
  for (const auto& e : world.log().entries())
    if (e.message.find("Moonwalk") != std::string::npos) {
      EXPECT_EQ(e.level, LogLevel::Warning);
      EXPECT_NE(e.message.find("Passenger 3"), std::string::npos) << e.message;
    }
}

TEST(Animator, AOneShotReportsItsEndAndALoopNever) {
  testing_support::TestWorld world;
  Rig bot = MakeBot(world);
  bot.animator->Play("Getting Up Slowly");
  // The length comes from the preset, so the test still holds when the preset's timing changes.
  // The run stops 0.1 s short of it first, then covers the rest.
  const float length = bot.animator->controller.FindState("Getting Up Slowly")->length;
  world.RunFor(length - 0.1);
  EXPECT_FALSE(bot.animator->IsFinished());
  world.RunFor(0.1);
  EXPECT_TRUE(bot.animator->IsFinished());
  EXPECT_EQ(bot.animator->currentState(), "Getting Up Slowly") << "it holds its last pose";

  bot.animator->Play("Running");
  world.RunFor(5);
  EXPECT_FALSE(bot.animator->IsFinished());
  // A one-shot that names a next state moves on to it.
  bot.animator->Play("Getting Up 2");
  // The extra 0.05 s is three frames, enough for the end to be noticed and the next state entered.
  world.RunFor(bot.animator->controller.FindState("Getting Up 2")->length + 0.05);
  EXPECT_EQ(bot.animator->currentState(), "Idle");
}

TEST(Animator, DrivesTheBonesWhileEnabledAndLeavesThemWhenDisabled) {
  testing_support::TestWorld world;
  Rig bot = MakeBot(world);
  world.Frames(2);
  // Taken after two frames of Idle, so the arm's later angles are measured from the idle pose. The
  // thigh is measured from the identity rotation instead.
  const Quat restArm = bot.arm->transform.localRotation();
  bot.animator->Play("Waving");
  world.RunFor(0.5);
  EXPECT_GT(Angle(bot.arm->transform.localRotation(), restArm), 100) << "the waving arm is raised";
  bot.animator->Play("Sitting");
  world.RunFor(0.5);
  EXPECT_GT(Angle(bot.leg->transform.localRotation(), Identity()), 60) << "seated: the thigh is forward";

  // Switched off: the ragdoll owns the bones and nothing puts them back.
  bot.animator->SetEnabled(false);
  // Both the rotation and the hips' position below are far from any pose used here. One second
  // gives an animator that still wrote to the bones 60 chances to overwrite them.
  const Quat flung = Euler(10, 20, 30);
  bot.arm->transform.SetLocalRotation(flung);
  bot.hips->transform.SetLocalPosition({3, 0.2f, 1});
  world.RunFor(1);
  EXPECT_TRUE(SameRotation(bot.arm->transform.localRotation(), flung));
  EXPECT_EQ(bot.hips->transform.localPosition(), Vec3(3, 0.2f, 1));

  // Back on, it blends from where the bones lie into its pose, the bones back in their places.
  bot.animator->SetEnabled(true);
  bot.animator->Play("Idle");
  // Exactly one frame runs, because the blend has to start at the flung rotation. After a further
  // second it must be over. Nothing in the test moves the hips back: the animator itself restores
  // the position it knew before.
  world.Frame();
  EXPECT_LT(Angle(bot.arm->transform.localRotation(), flung), 30) << "no snap on the first frame";
  world.RunFor(1);
  EXPECT_LT(Angle(bot.arm->transform.localRotation(), restArm), 15);
  EXPECT_TRUE(Approximately(bot.hips->transform.localPosition(), Vec3(0, 1, 0)));
}

TEST(Animator, PutsBackABoneOtherCodeMovedWhileItHeldItsPose) {
  // Two bots in the same pose at the same time; other code moves the bones of one. At the next frame the
  // animator has put every one back, bit for bit where the untouched twin's are.
  testing_support::TestWorld world;
  Rig moved = MakeBot(world, "Moved");
  Rig twin = MakeBot(world, "Twin");
  for (Rig* r : {&moved, &twin}) r->animator->Play("Sitting");
  world.RunFor(1);  // past the blend: the pose is held as the clip gives it
  moved.arm->transform.SetLocalRotation(Euler(10, 20, 30));
  moved.leg->transform.SetLocalRotation(Euler(-40, 0, 5));
  moved.hips->transform.SetLocalPosition({3, 0.2f, 1});
  world.Frame();
  for (auto [a, b] : {std::pair{moved.arm, twin.arm}, {moved.leg, twin.leg}, {moved.hips, twin.hips}}) {
    EXPECT_TRUE(SameBits(a->transform.localRotation(), b->transform.localRotation())) << a->name.str();
    EXPECT_TRUE(SameBits(a->transform.localPosition(), b->transform.localPosition())) << a->name.str();
  }
}

TEST(Animator, FollowsAStateChangedWhileItPlays) {
  testing_support::TestWorld world;
  Rig bot = MakeBot(world);
  world.RunFor(0.5);
  const Quat idleArm = bot.arm->transform.localRotation();
  // The playing state now names another pose; so does a state added later and played by name.
  AnimatorState idle = *bot.animator->controller.FindState("Idle");
  idle.pose = "Waving";
  bot.animator->controller.SetState(idle);
  world.RunFor(0.5);
  EXPECT_GT(Angle(bot.arm->transform.localRotation(), idleArm), 100) << "the arm waves";
  PlayPose(bot, "Perched", "Sitting");
  world.RunFor(0.5);
  EXPECT_GT(Angle(bot.leg->transform.localRotation(), Identity()), 60) << "seated: the thigh is forward";
}

TEST(Animator, ACloneDrivesItsOwnBones) {
  testing_support::TestWorld world;
  Rig bot = MakeBot(world);
  // The original is animated once before it is copied, so the copy must find its own bones rather
  // than keep using those the original already drives.
  world.Frame();
  SceneObject* copy = Instantiate(*bot.root);
  copy->GetComponent<Animator>()->Play("Sitting");
  world.RunFor(0.5);
  EXPECT_GT(Angle(copy->Find("Model/Hips/UpperLeg.L")->transform.localRotation(), Identity()), 60);
  // If the copy drove the original's bones, this thigh would also be turned by more than 60
  // degrees.
  EXPECT_LT(Angle(bot.leg->transform.localRotation(), Identity()), 5) << "the original still idles";
}

TEST(Animator, ParametersPickTheVariantAndTheCycleOffset) {
  testing_support::TestWorld world;
  auto [a, b] = GettingUpPlainAndMirrored(world, "A", "B");
  EXPECT_EQ(b.animator->GetInteger("randomAnimationID"), 3);
  world.RunFor(1);
  // Odd variants mirror the pose: the two bots' left thighs differ.
  EXPECT_GT(Angle(a.leg->transform.localRotation(), b.leg->transform.localRotation()), 0.5f);

  a.animator->SetFloat("offset", 0.5f);
  a.animator->Play("Surprise");
  EXPECT_FLOAT_EQ(a.animator->GetFloat("offset"), 0.5f);
  EXPECT_NEAR(a.animator->normalizedTime(), 0.5f, 1e-6f);
}

TEST(Animator, PosesEachBoneAsItsClipGivesItPlainAndMirrored) {
  // Past the blend, every bone of the rig is at its rest rotation turned by its own track of the clip (the
  // other side's track when the variant mirrors the pose), bit for bit; a bone the clip does not key rests.
  testing_support::TestWorld world;
  auto [plain, mirrored] = GettingUpPlainAndMirrored(world, "Plain", "Mirrored");
  world.RunFor(1);
  const AnimatorState* state = plain.animator->controller.FindState("Getting Up Slowly");
  ASSERT_NE(state, nullptr);
  const PoseClip* clip = PoseLibrary::Find(state->pose.empty() ? state->name : state->pose);
  ASSERT_NE(clip, nullptr);
  for (auto [rig, side] : {std::pair{&plain, false}, {&mirrored, true}}) {
    const std::vector<BoneRotation> pose = PoseLibrary::Sample(*clip, rig->animator->normalizedTime(), side);
    SceneObject* spine = rig->hips->Find("Spine");
    for (SceneObject* bone : {rig->hips, spine, spine->Find("Chest"), rig->arm, rig->leg}) {
      const Quat rest(1, 0, 0, 0);
      Quat expected = rest;
      for (const BoneRotation& r : pose)
        if (r.bone == bone->name.str()) expected = glm::normalize(rest * r.rotation);
      EXPECT_TRUE(SameBits(bone->transform.localRotation(), expected))
          << rig->root->name.str() << " " << bone->name.str();
    }
  }
}

TEST(PoseLibrary, ASpanKeptFromFrameToFrameIsTheSpanSearchedAfresh) {
  // Keys out of step with the frames, two at one time, a loop across its wrap and a one-shot past both ends: a
  // cursor carried along (forward, back, into another clip, to the other side, through a NaN) finds every span
  // a fresh search finds, bit for bit.
  auto make = [](const char* name, bool loop) {
    PoseClip clip{name, 1, loop, {}, {}};
    for (float t : {0.15f, 0.4f, 0.4f, 0.85f})
      clip.keys.push_back({t, {{"UpperArm.R", {t * 100, 10, -20}}, {"UpperLeg.L", {-30, 0, 0}}}});
    PoseLibrary::Prepare(clip);
    return clip;
  };
  const PoseClip loop = make("loop", true), once = make("once", false);
  PoseSpanCursor cursor;
  std::vector<float> times;
  for (float t = -1.3f; t < 2.7f; t += 0.0173f) times.push_back(t);
  for (float t : {0.3f, 0.1f, 0.4f, std::nanf(""), 0.4f, 1.f, 0.f, -0.f, 0.85f, 0.849999f}) times.push_back(t);
  for (const PoseClip* clip : {&loop, &once, &loop})
    for (bool mirrored : {false, true})
      for (float t : times) {
        PoseSpan kept, fresh;
        ASSERT_EQ(PoseLibrary::FindSpan(*clip, t, mirrored, kept, cursor),
                  PoseLibrary::FindSpan(*clip, t, mirrored, fresh));
        EXPECT_TRUE(kept.arcs == fresh.arcs && kept.from == fresh.from && kept.to == fresh.to &&
                    SameBits(kept.share, fresh.share))
            << clip->name << " at " << t << (mirrored ? " mirrored" : "");
      }
}

TEST(Animator, FollowsAClipRegisteredAgainUnderTheNameItPlays) {
  // A clip replaced in place (same name, so the same address) with other tracks: the animator poses the new
  // clip's bones and lets the others rest, rather than reading the old clip's tracks out of the new one.
  testing_support::TestWorld world;
  Rig bot = MakeBot(world);
  PoseLibrary::Register({"Replaced In Place",
                         1,
                         true,
                         {{0, {{"UpperArm.R", {40, 0, 0}}, {"UpperLeg.L", {-60, 0, 0}}}},
                          {0.5f, {{"UpperArm.R", {60, 0, 0}}, {"UpperLeg.L", {-80, 0, 0}}}}},
                         {}});
  PlayPose(bot, "Replaced", "Replaced In Place");
  world.RunFor(1);
  EXPECT_GT(Angle(bot.leg->transform.localRotation(), Identity()), 50) << "the first clip bends the thigh";
  PoseLibrary::Register(
      {"Replaced In Place", 1, true, {{0, {{"Hips", {0, 30, 0}}}}, {0.5f, {{"Hips", {0, 50, 0}}}}}, {}});
  world.RunFor(1);
  EXPECT_TRUE(SameBits(bot.leg->transform.localRotation(), Identity()));
  EXPECT_TRUE(SameBits(bot.arm->transform.localRotation(), Identity()));
  const std::vector<BoneRotation> pose =
      PoseLibrary::Sample(*PoseLibrary::Find("Replaced In Place"), bot.animator->normalizedTime());
  ASSERT_EQ(pose.size(), 1u);
  EXPECT_TRUE(SameBits(bot.hips->transform.localRotation(), glm::normalize(Quat(1, 0, 0, 0) * pose[0].rotation)));
}

TEST(Animator, PlaybackModeFreezesUntilStopped) {
  testing_support::TestWorld world;
  Rig bot = MakeBot(world);
  bot.animator->Play("Sitting");
  bot.animator->StartPlayback();
  world.Frames(30);
  // Playback mode holds the time at exactly zero for half a second of frames. After StopPlayback
  // the state goes on from there, and 30 frames at 1/60 s give 0.5 s.
  EXPECT_EQ(bot.animator->stateTime(), 0);
  bot.animator->StopPlayback();
  world.Frames(30);
  EXPECT_NEAR(bot.animator->stateTime(), 0.5f, 1e-3f);
}

TEST(Animator, SettingsTriggersSlideThePanel) {
  testing_support::TestWorld world;
  auto* animator = world.Object("Settings")->AddComponent<Animator>();
  animator->controller = Controller(R"("SettingsPanel")");
  std::vector<std::string> seen;
  // The observer is shared by all animators. Its first callback hears state changes, its second
  // hears triggers. Both hold a reference to the local list, so the observer has to be cleared
  // before this test returns.
  Animator::SetObserver({[&](const Animator&, const std::string& from, const std::string& to) {
                           seen.push_back(from + ">" + to);
                         },
                         [&](const Animator&, const std::string& trigger) { seen.push_back(trigger); }});
  world.Frame();
  // The second argument is what GetValue returns when nothing animates the value. Getting 0 and
  // not -1 proves that the closed state drives the panel, although Play was never called.
  EXPECT_EQ(animator->GetValue("panelSlide", -1), 0);
  animator->SetTrigger("SettingsOpen");
  // Three frames are 0.05 s, which catches the slide between its two ends.
  world.Frames(3);
  float opening = animator->GetValue("panelSlide");
  EXPECT_GT(opening, 0);
  EXPECT_LT(opening, 1);
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(animator->GetValue("panelSlide"), 1);
  animator->SetTrigger("SettingsClose");
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(animator->GetValue("panelSlide"), 0);
  EXPECT_EQ(animator->currentState(), "Closed");
  Animator::SetObserver({});
  // The first entry has no old state because it is the entry into the default state. Close is a
  // one-shot that moves on to Closed, so the last change comes without a trigger before it.
  EXPECT_EQ(seen, (std::vector<std::string>{">Closed", "SettingsOpen", "Closed>Open", "SettingsClose", "Open>Close",
                                            "Close>Closed"}));

  // A trigger the controller does not know is logged and not kept as set.
  animator->SetTrigger("SettingsToggle");
  EXPECT_TRUE(world.log().Contains("SettingsToggle"));
  EXPECT_FALSE(animator->IsTriggerSet("SettingsToggle"));
}

TEST(Animator, CameraKickRisesAndSettlesAndStopsWhenSwitchedOff) {
  testing_support::TestWorld world;
  auto* animator = world.Object("CM vcam")->AddComponent<Animator>();
  animator->controller = Controller(R"("CameraFieldOfView")");
  world.Frame();
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->Play("ShakeCamFOV2");
  float peak = 0;
  // The 90 frames last 1.5 s, long enough for the kick to rise and fall back. The highest value is
  // recorded on the way, since at the end only zero is left to see.
  for (int i = 0; i < 90; ++i) {
    world.Frame();
    peak = std::max(peak, animator->GetValue("fieldOfView"));
  }
  EXPECT_GT(peak, 4);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_NEAR(animator->GetValue("fieldOfView"), 0, 1e-4f);

  animator->Play("ShakeCamFOV");
  world.Frames(6);
  // The value must be clearly above zero before the switch-off, or the zero read afterwards would
  // prove nothing.
  EXPECT_GT(animator->GetValue("fieldOfView"), 1);
  animator->SetEnabled(false);
  EXPECT_EQ(animator->GetValue("fieldOfView", 0), 0) << "a switched-off animator animates nothing";
}

TEST(Animator, ControllerFromSceneDataIsCheckedAndRoundTrips) {
  // An object can name a preset and add its own states and transitions, so the result holds the
  // preset's Open beside the new Peek.
  AnimatorController c = Controller(R"({"preset": "SettingsPanel", "blendTime": 0.1,
      "states": [{"name": "Peek", "length": 0.5, "loop": false, "next": "Closed",
                  "curves": {"panelSlide": [[0, 0], [0.5, 0.3], [1, 0]]}}],
      "transitions": [{"trigger": "SettingsPeek", "to": "Peek", "from": "Closed"}]})");
  EXPECT_TRUE(c.HasState("Open"));
  EXPECT_TRUE(c.HasState("Peek"));
  ASSERT_NE(c.FindTransition("SettingsPeek", "Closed"), nullptr);
  // The transition names Closed as its source, so the same trigger finds nothing from Open.
  EXPECT_EQ(c.FindTransition("SettingsPeek", "Open"), nullptr);
  AnimatorController back;
  FieldContext ctx;
  ASSERT_TRUE(FieldCodec<AnimatorController>::Read(FieldCodec<AnimatorController>::Write(c), back, ctx)) << ctx.error;
  EXPECT_EQ(back.StateNames(), c.StateNames());
  EXPECT_EQ(back.transitions().size(), c.transitions().size());
  EXPECT_TRUE(back.FindState("Peek")->curves.at("panelSlide") == c.FindState("Peek")->curves.at("panelSlide"));

  // Controllers from one preset share its states until one of them is changed.
  AnimatorController plain = Controller(R"("SettingsPanel")"), other = plain;
  EXPECT_FALSE(plain.HasState("Peek"));
  AnimatorState added;
  added.name = "Wobble";
  // The change must reach only this copy: neither the controller it was copied from nor one read
  // afterwards from the same preset may have the new state.
  other.SetState(added);
  EXPECT_TRUE(other.HasState("Wobble"));
  EXPECT_FALSE(plain.HasState("Wobble"));
  EXPECT_FALSE(Controller(R"("SettingsPanel")").HasState("Wobble"));
  EXPECT_EQ(other.StateNames().size(), plain.StateNames().size() + 1);

  struct Bad {
    const char* json;
    const char* says;
  } bad[] = {
      {R"("Ballet")", "not 'Ballet'"},
      {R"({"defaultState": "Nowhere", "states": [{"name": "A"}]})", "not 'Nowhere'"},
      {R"({"states": [{"name": "A", "length": 0}]})", "/states/0/length"},
      {R"({"states": [{"name": "A", "next": "B"}]})", "not 'B'"},
      {R"({"states": [{"name": "A", "curves": {"x": [[0]]}}]})", "/states/0/curves/x/0"},
      {R"({"transitions": [{"trigger": "Go"}]})", "/transitions/0"},
      {"12", "expected a controller"},
  };
  for (const auto& b : bad) {
    AnimatorController out;
    FieldContext fc;
    // The codec extends this pointer to name the faulty place. The cases are matched as fragments,
    // so they give only the part below it, such as /states/0/length.
    fc.pointer = "/components/0/controller";
    EXPECT_FALSE(FieldCodec<AnimatorController>::Read(Json::parse(b.json), out, fc)) << b.json;
    EXPECT_NE(fc.error.find(b.says), std::string::npos) << b.json << " gave " << fc.error;
  }
}

// Scene data reaches the controller, and callers by name reach StopPlayback, through these
// registered names.
TEST(Animator, IsRegisteredWithItsFields) {
  const ComponentType* type = Registry::Get().Find("Animator");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindField("controller"), nullptr);
  EXPECT_NE(type->FindOperation("StopPlayback"), nullptr);
}

TEST(Animator, PosesTheRightBonesOfEachStateItComesBackTo) {
  // Back and forth between clips that key different bones: each time a state is entered again, the bones its
  // clip keys take its pose and the others rest, bit for bit. A state naming a clip nobody has registered yet
  // leaves the bones alone until the clip is registered; entered again after that, it plays it.
  testing_support::TestWorld world;
  Rig bot = MakeBot(world);
  PoseLibrary::Register(
      {"Arm Alone", 1, true, {{0, {{"UpperArm.R", {40, 0, 0}}}}, {0.5f, {{"UpperArm.R", {60, 0, 0}}}}}, {}});
  PoseLibrary::Register(
      {"Leg Alone", 1, true, {{0, {{"UpperLeg.L", {-60, 0, 0}}}}, {0.5f, {{"UpperLeg.L", {-80, 0, 0}}}}}, {}});
  auto expectPosed = [&](const char* clipName, SceneObject* posed, SceneObject* resting, const char* when) {
    const std::vector<BoneRotation> pose =
        PoseLibrary::Sample(*PoseLibrary::Find(clipName), bot.animator->normalizedTime());
    ASSERT_EQ(pose.size(), 1u);
    EXPECT_TRUE(SameBits(posed->transform.localRotation(), glm::normalize(Quat(1, 0, 0, 0) * pose[0].rotation)))
        << when;
    EXPECT_TRUE(SameBits(resting->transform.localRotation(), Identity())) << when;
  };
  PlayPose(bot, "Arm", "Arm Alone");
  PlayPose(bot, "Leg", "Leg Alone");
  for (int round = 0; round < 3; ++round) {
    bot.animator->Play("Arm");
    world.RunFor(1);
    expectPosed("Arm Alone", bot.arm, bot.leg, "arm");
    bot.animator->Play("Leg");
    world.RunFor(1);
    expectPosed("Leg Alone", bot.leg, bot.arm, "leg");
  }
  PlayPose(bot, "Late", "Registered Late");
  world.RunFor(1);
  expectPosed("Leg Alone", bot.leg, bot.arm, "a state without its clip leaves the bones");
  bot.animator->Play("Arm");
  world.RunFor(1);
  PoseLibrary::Register(
      {"Registered Late", 1, true, {{0, {{"UpperLeg.L", {-20, 0, 0}}}}, {0.5f, {{"UpperLeg.L", {-30, 0, 0}}}}}, {}});
  bot.animator->Play("Late");
  world.RunFor(1);
  expectPosed("Registered Late", bot.leg, bot.arm, "the clip registered late");
}
