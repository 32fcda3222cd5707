/*
 * Builds a table of named pose clips in code and hands them to the runtime's pose library. A clip
 * is a list of keys, and a key is a time plus a list of bone rotations. Most keys start from a
 * shared base, seated or arms down, and operator+ lays the bones that differ over it. Gait
 * produces the keys for the two stride clips. BuildClips collects everything in one vector, which
 * RegisterBotPoses then empties into the library.
 */
#include "bots/bot_poses.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/animation/pose_library.h"

namespace game {
namespace {

using rt::BonePose;
using rt::PoseClip;
using rt::PoseKey;

using Bones = std::vector<BonePose>;

// Lays b over a, bone by bone. A bone found in both takes b's euler whole, it is not summed: {-30,
// 0, 8} overlaid with {-40, 0, 15} gives {-40, 0, 15}. A bone only in b is appended. Taking a by
// value keeps shared bases such as kSeated unchanged.
Bones operator+(Bones a, const Bones& b) {
  for (const auto& p : b) {
    auto it = std::find_if(a.begin(), a.end(), [&](const BonePose& q) { return q.bone == p.bone; });
    if (it != a.end())
      it->euler = p.euler;
    else
      a.push_back(p);
  }
  return a;
}

// The seated base: thighs forward, shins down, hands resting on the knees.
const Bones kSeated = {{"UpperLeg.L", {-90, 0, 0}}, {"UpperLeg.R", {-90, 0, 0}}, {"LowerLeg.L", {90, 0, 0}},
                       {"LowerLeg.R", {90, 0, 0}},  {"UpperArm.L", {-30, 0, -8}}, {"UpperArm.R", {-30, 0, 8}},
                       {"LowerArm.L", {-30, 0, 0}}, {"LowerArm.R", {-30, 0, 0}}};

// Stride of a gait: `swing` degrees at the hips, knees folding on the back swing, arms opposite.
std::vector<PoseKey> Gait(float swing, float knee, float arm, float lean) {
  // Negative x brings a thigh forward, as in kSeated. With Running's 40, 80, 45, 12 the left thigh
  // is at -40 and the right at 40, the left knee bends 80 * 0.3 = 24 and the right the full 80,
  // and both elbows stand at -40.
  Bones a = {{"Spine", {lean, 0, 0}},        {"UpperLeg.L", {-swing, 0, 0}}, {"UpperLeg.R", {swing, 0, 0}},
             {"LowerLeg.L", {knee * 0.3f, 0, 0}}, {"LowerLeg.R", {knee, 0, 0}},  {"UpperArm.L", {arm, 0, -5}},
             {"UpperArm.R", {-arm, 0, 5}},   {"LowerArm.L", {-knee * 0.5f, 0, 0}}, {"LowerArm.R", {-knee * 0.5f, 0, 0}}};
  // The same stride with left and right exchanged: hips, knees and shoulders swap values, while
  // the spine's lean and the elbows stay equal in both keys. A change to one pose needs its mirror
  // here, or the gait limps.
  Bones b = {{"Spine", {lean, 0, 0}},        {"UpperLeg.L", {swing, 0, 0}},  {"UpperLeg.R", {-swing, 0, 0}},
             {"LowerLeg.L", {knee, 0, 0}},   {"LowerLeg.R", {knee * 0.3f, 0, 0}}, {"UpperArm.L", {-arm, 0, -5}},
             {"UpperArm.R", {arm, 0, 5}},    {"LowerArm.L", {-knee * 0.5f, 0, 0}}, {"LowerArm.R", {-knee * 0.5f, 0, 0}}};
  return {{0, a}, {0.5f, b}};
}

// Clip names are the link to the rest of the game: "Waving", "Floating", "Getting Up 2" and "Swing
// Dancing" are played by these exact strings elsewhere in the bots' code, so renaming one here
// means renaming it there.
std::vector<PoseClip> BuildClips() {
  std::vector<PoseClip> c;
  // Key times are fractions of the clip's length: "Typing" is 0.4 long, yet has a key at 0.5,
  // which falls at 0.2. The clip's last member is left empty for every pose.
  auto add = [&](std::string name, float length, bool loop, std::vector<PoseKey> keys) {
    c.push_back(PoseClip{std::move(name), length, loop, std::move(keys), {}});
  };
  const Bones armsDown = {{"UpperArm.L", {0, 0, -6}}, {"UpperArm.R", {0, 0, 6}}};

  add("Idle", 2.5f, true,
      {{0, armsDown + Bones{{"Spine", {0, 0, 0}}, {"Head", {0, 0, 0}}}},
       {0.5f, armsDown + Bones{{"Spine", {-3, 0, 0}}, {"Head", {2, 4, 0}}, {"UpperArm.L", {2, 0, -8}},
                               {"UpperArm.R", {2, 0, 8}}}}});
  // Standing and waving: on a platform, and on board when a passenger stands up to wave.
  add("Waving", 1.0f, true,
      {{0, armsDown + Bones{{"UpperArm.R", {0, 0, 150}}, {"LowerArm.R", {0, 0, 25}}, {"Head", {0, -10, 0}}}},
       {0.5f, armsDown + Bones{{"UpperArm.R", {0, 0, 145}}, {"LowerArm.R", {0, 0, -25}}, {"Head", {0, -10, 0}}}}});
  add("Sitting", 3.0f, true,
      {{0, kSeated + Bones{{"Spine", {4, 0, 0}}}}, {0.5f, kSeated + Bones{{"Spine", {6, 0, 0}}, {"Head", {3, 0, 0}}}}});
  add("SittingIdle", 3.0f, true,
      {{0, kSeated + Bones{{"Spine", {2, 0, 0}}}}, {0.5f, kSeated + Bones{{"Spine", {5, 0, 0}}, {"Head", {4, 6, 0}}}}});
  // Each key starts again from kSeated, so a gesture does not carry over: in the third key the
  // left arm lifts and the right arm is back at its resting {-30, 0, 8}.
  const std::vector<PoseKey> talking = {
      {0, kSeated + Bones{{"Head", {0, 15, 0}}, {"UpperArm.R", {-40, 0, 15}}, {"LowerArm.R", {-60, 0, 0}}}},
      {0.33f, kSeated + Bones{{"Head", {5, -10, 0}}, {"UpperArm.R", {-30, 0, 10}}, {"LowerArm.R", {-30, 0, 0}}}},
      {0.66f, kSeated + Bones{{"Head", {-4, 5, 0}}, {"UpperArm.L", {-45, 0, -15}}, {"LowerArm.L", {-55, 0, 0}}}}};
  add("Sitting Talking", 2.0f, true, talking);
  // The same keys under a second spelling of the name, so that either string finds the motion.
  add("SittingTalking", 2.0f, true, talking);
  add("Sitting Laughing", 0.8f, true,
      {{0, kSeated + Bones{{"Spine", {-8, 0, 0}}, {"Head", {-20, 0, 0}}}},
       {0.5f, kSeated + Bones{{"Spine", {12, 0, 0}}, {"Head", {-10, 0, 0}}, {"UpperArm.L", {-50, 0, -10}},
                              {"UpperArm.R", {-50, 0, 10}}}}});
  // The overlay also wipes the base's forward tilt: the upper arms go from x -30 on the knees to x
  // 0, leaving a purely sideways raise.
  add("Cheering While Sitting and talking neighbor", 1.6f, true,
      {{0, kSeated + Bones{{"UpperArm.L", {0, 0, -150}}, {"UpperArm.R", {0, 0, 150}}, {"Head", {0, 30, 0}}}},
       {0.5f, kSeated + Bones{{"UpperArm.L", {0, 0, -120}}, {"UpperArm.R", {0, 0, 165}}, {"Head", {5, 35, 0}},
                              {"Spine", {0, 15, 0}}}}});
  // Left and right mirror each other by opposite signs on y and z. The hands meet as the upper
  // arms close from 25 to 5 degrees while the forearms turn from 40 to 60.
  add("Sitting Clapping", 0.5f, true,
      {{0, kSeated + Bones{{"UpperArm.L", {-60, 0, -25}}, {"UpperArm.R", {-60, 0, 25}}, {"LowerArm.L", {-30, 40, 0}},
                           {"LowerArm.R", {-30, -40, 0}}}},
       {0.5f, kSeated + Bones{{"UpperArm.L", {-60, 0, -5}}, {"UpperArm.R", {-60, 0, 5}}, {"LowerArm.L", {-30, 60, 0}},
                              {"LowerArm.R", {-30, -60, 0}}}}});
  // Standing clips like this one use no base, so a key holds just the bones it names; the left leg
  // appears in the second key alone.
  add("Cheering", 0.8f, true,
      {{0, Bones{{"UpperArm.L", {0, 0, -160}}, {"UpperArm.R", {0, 0, 160}}, {"Spine", {-5, 0, 0}}}},
       {0.5f, Bones{{"UpperArm.L", {0, 0, -135}}, {"UpperArm.R", {0, 0, 135}}, {"Spine", {3, 0, 0}},
                    {"UpperLeg.L", {-20, 0, 0}}, {"LowerLeg.L", {35, 0, 0}}}}});
  add("Floating", 3.0f, true,
      {{0, Bones{{"UpperArm.L", {0, 0, -80}}, {"UpperArm.R", {0, 0, 80}}, {"UpperLeg.L", {0, 0, -12}},
                 {"UpperLeg.R", {0, 0, 12}}, {"Head", {-15, 0, 0}}}},
       {0.5f, Bones{{"UpperArm.L", {0, 0, -95}}, {"UpperArm.R", {0, 0, 95}}, {"UpperLeg.L", {-10, 0, -8}},
                    {"UpperLeg.R", {10, 0, 8}}, {"Head", {-10, 0, 0}}}}});
  // Getting up: from a crouch on hands and knees to standing.
  const Bones crouch = {{"Hips", {0, 0, 0}},          {"Spine", {60, 0, 0}},        {"UpperLeg.L", {-110, 0, 0}},
                        {"UpperLeg.R", {-110, 0, 0}}, {"LowerLeg.L", {130, 0, 0}}, {"LowerLeg.R", {130, 0, 0}},
                        {"UpperArm.L", {-70, 0, -10}}, {"UpperArm.R", {-70, 0, 10}}, {"Head", {-30, 0, 0}}};
  // The halfway pose shared by both getting-up clips: one thigh at -90, the other at -20, and the
  // spine raised from the crouch's 60 to 30. Editing it changes both clips.
  const Bones kneel = {{"Spine", {30, 0, 0}},        {"UpperLeg.L", {-90, 0, 0}}, {"UpperLeg.R", {-20, 0, 0}},
                       {"LowerLeg.L", {90, 0, 0}},   {"LowerLeg.R", {100, 0, 0}}, {"UpperArm.L", {-20, 0, -15}},
                       {"UpperArm.R", {-40, 0, 15}}, {"Head", {-10, 0, 0}}};
  // Does not loop, so the bot rises once. Kneeling is reached at 0.5 * 1.6 = 0.8, and the closing
  // key names only the two upper arms.
  add("Getting Up 2", 1.6f, false, {{0, crouch}, {0.5f, kneel}, {1, armsDown}});
  // Stays low for longer: by 0.3 * 3 = 0.9 only the spine has eased from 60 to 45, and the kneel
  // comes at 1.95.
  add("Getting Up Slowly", 3.0f, false, {{0, crouch}, {0.3f, crouch + Bones{{"Spine", {45, 0, 0}}}}, {0.65f, kneel},
                                         {1, armsDown}});
  add("Swing Dancing", 1.0f, true,
      {{0, Bones{{"Hips", {0, 20, 0}}, {"Spine", {0, -25, 8}}, {"UpperArm.L", {-40, 0, -60}},
                 {"UpperArm.R", {40, 0, 60}}, {"UpperLeg.L", {-25, 0, 0}}, {"LowerLeg.L", {30, 0, 0}}}},
       {0.5f, Bones{{"Hips", {0, -20, 0}}, {"Spine", {0, 25, -8}}, {"UpperArm.L", {40, 0, -60}},
                    {"UpperArm.R", {-40, 0, 60}}, {"UpperLeg.R", {-25, 0, 0}}, {"LowerLeg.R", {30, 0, 0}}}}});
  add("Surprise", 1.2f, true,
      {{0, Bones{{"Spine", {-12, 0, 0}}, {"Head", {-15, 0, 0}}, {"UpperArm.L", {-70, 0, -40}},
                 {"UpperArm.R", {-70, 0, 40}}, {"LowerArm.L", {-90, 0, 0}}, {"LowerArm.R", {-90, 0, 0}}}},
       {0.5f, Bones{{"Spine", {-18, 0, 0}}, {"Head", {-20, 10, 0}}, {"UpperArm.L", {-100, 0, -30}},
                    {"UpperArm.R", {-100, 0, 30}}, {"LowerArm.L", {-110, 0, 0}}, {"LowerArm.R", {-110, 0, 0}}}}});
  add("Running", 0.6f, true, Gait(40, 80, 45, 12));
  // A flatter stride from the same function: thighs at 22 either way, knees between 35 * 0.3 =
  // 10.5 and 35, elbows at -17.5.
  add("Walking", 1.0f, true, Gait(22, 35, 20, 3));
  // Crouch, stretch with raised arms at 0.4 * 0.5 = 0.2, then the seated base as the last key, so
  // the jump ends in the pose the sitting clips start from.
  add("Jumping", 0.5f, false,
      {{0, Bones{{"UpperLeg.L", {-40, 0, 0}}, {"UpperLeg.R", {-40, 0, 0}}, {"LowerLeg.L", {70, 0, 0}},
                 {"LowerLeg.R", {70, 0, 0}}, {"Spine", {20, 0, 0}}}},
       {0.4f, Bones{{"UpperArm.L", {0, 0, -140}}, {"UpperArm.R", {0, 0, 140}}}},
       {1, kSeated}});
  add("Talking", 2.0f, true,
      {{0, armsDown + Bones{{"Head", {0, 12, 0}}, {"UpperArm.R", {-35, 0, 12}}, {"LowerArm.R", {-70, 0, 0}}}},
       {0.5f, armsDown + Bones{{"Head", {4, -8, 0}}, {"UpperArm.L", {-30, 0, -12}}, {"LowerArm.L", {-65, 0, 0}}}}});
  // Only the hands move, swapping 10 and -5 degrees between the keys; arms and head repeat the
  // same values to hold them still.
  add("Typing", 0.4f, true,
      {{0, kSeated + Bones{{"UpperArm.L", {-50, 0, -10}}, {"UpperArm.R", {-50, 0, 10}}, {"LowerArm.L", {-40, 0, 0}},
                           {"LowerArm.R", {-40, 0, 0}}, {"Hand.L", {10, 0, 0}}, {"Hand.R", {-5, 0, 0}},
                           {"Head", {15, 0, 0}}}},
       {0.5f, kSeated + Bones{{"UpperArm.L", {-50, 0, -10}}, {"UpperArm.R", {-50, 0, 10}},
                              {"LowerArm.L", {-40, 0, 0}}, {"LowerArm.R", {-40, 0, 0}}, {"Hand.L", {-5, 0, 0}},
                              {"Hand.R", {10, 0, 0}}, {"Head", {15, 0, 0}}}}});
  return c;
}

}  // namespace

void RegisterBotPoses() {
  // The loop keeps the returned vector alive until it ends, so each clip can be moved out of it
  // instead of copied.
  for (PoseClip& clip : BuildClips()) rt::PoseLibrary::Register(std::move(clip));
}

}  // namespace game
