/*
 * Builds the level the launch tests run in and supplies helpers that play pointer input. The
 * LaunchScene constructor opens scene building, creates the managers, the vehicle with its seats
 * and, when asked, the pull and rope objects, and wires them together through public fields.
 * AddBot adds rigs to the same scene, and Activate then starts it, so what the components need at
 * startup has to be in place before that call. Press, MoveTo and Release each queue one pointer
 * event for the next frame and run that frame, so a test sees the effect on return.
 */
#include "launch/launch_scene.h"

#include <algorithm>

#include "runtime/physics/box_collider.h"
#include "runtime/physics/capsule_collider.h"
#include "runtime/physics/character_joint.h"
#include "runtime/physics/sphere_collider.h"
#include "runtime/physics/physics.h"
#include "runtime/loop/time.h"
#include "runtime/storage/key_value_store.h"

namespace testing_support {

// The folder member is constructed before this body runs, so its path can already be used for the
// database file.
TestStore::TestStore() { rt::KeyValueStore::Open(folder / "store.sqlite"); }

// Closes the store in the destructor body, before the folder member is destroyed, so the file is
// not open when its folder goes.
TestStore::~TestStore() { rt::KeyValueStore::Close(); }

// The scene keeps a reference to the caller's world, so the world must be declared first and
// outlive it.
LaunchScene::LaunchScene(testing_support::TestWorld& w, LaunchSceneOptions options) : world(w) {
  world.scene().BeginBuilding();
  botsManager = world.Object("BotsManager")->AddComponent<game::BotsManager>();
  rt::SceneObject* audioObject = world.Object("AudioManager");
  auto* source = audioObject->AddComponent<rt::AudioSource>();
  source->playOnAwake = false;
  audio = audioObject->AddComponent<game::AudioManager>();
  audio->audioSource = source;
  cameras = world.Object("CameraSystem")->AddComponent<game::CameraSystem>();
  inAirCamera = world.Object("InAirCam")->AddComponent<rt::VirtualCamera>();
  cameras->boat_in_the_air_Cam = inAirCamera;

  vehicleObject = world.Object("Vehicle");
  vehicleObject->SetTag("Vehicle");
  vehicleObject->transform.SetPosition(options.vehiclePosition);
  body = vehicleObject->AddComponent<rt::RigidBody>();
  // Kinematic until the launch, so gravity cannot pull the vehicle from its start height while a
  // test sets up.
  body->SetKinematic(true);
  vehicleObject->AddComponent<rt::BoxCollider>()->SetSize(rt::Vec3(2, 1, 3));
  throwable = vehicleObject->AddComponent<game::ThrowableObject>();
  throwable->boatRigidBoady = body;
  vehicle = vehicleObject->AddComponent<game::Vehicle>();
  rt::SceneObject* seatsParent = world.Object("Seats", vehicleObject);
  vehicle->seatsParent = seatsParent;
  for (int i = 0; i < options.seats; ++i) {
    rt::SceneObject* seat = world.Object("Seat" + std::to_string(i), seatsParent);
    // Seats run from front to back one unit apart: the default three sit at z = 1, 0 and -1.
    seat->transform.SetLocalPosition(rt::Vec3(0, 0.5f, 1.f - i));
    seat->transform.SetLocalRotation(rt::Euler(0, 180, 0));
    seats.push_back(seat);
  }
  rt::SceneObject* button = world.Object("BoostButton");
  // Starts hidden, so a test that later finds the button active knows the launch showed it.
  button->SetActive(false);
  vehicle->boostButton = button;

  // With the slingshot off, the pull, solver and rope pointers stay null and hooks and ropeEnds
  // stay empty.
  if (!options.withSlingshot) return;
  // Left comes first here and in the rope loop below, so hooks[i] and ropeEnds[i] are on the same
  // side.
  for (float side : {-1.f, 1.f}) {
    rt::SceneObject* hook = world.Object(side < 0 ? "HookLeft" : "HookRight", vehicleObject);
    hook->transform.SetLocalPosition(rt::Vec3(side, 0, -1.5f));
    hooks.push_back(hook);
    vehicle->vechicleRopeHooks.emplace_back(hook);
  }
  fullPull = world.Object("FullPull");
  fullPull->transform.SetPosition(options.fullPullPosition);
  fullPull->transform.SetRotation(rt::Euler(-20, 0, 0));
  pull = world.Object("Slingshot")->AddComponent<game::PullObject>();
  pull->pullableObject = vehicleObject;
  pull->targetObject = fullPull;

  rt::SceneObject* solverObject = world.Object("Tether");
  solver = solverObject->AddComponent<rt::RopeSolver>();
  rt::Vec3 base = options.vehiclePosition;
  for (float side : {-1.f, 1.f}) {
    rt::SceneObject* post = world.Object(side < 0 ? "PostLeft" : "PostRight");
    post->transform.SetPosition(base + rt::Vec3(side * 3, 0, 0));
    rt::SceneObject* end = world.Object(side < 0 ? "RopeEndLeft" : "RopeEndRight");
    // The ends start away from the hooks: at the default position the right end is at (2, 20, 0)
    // and its hook at (1, 20, -1.5). Finding them together later shows that they were moved.
    end->transform.SetPosition(base + rt::Vec3(side * 2, 0, 0));
    ropeEnds.push_back(end->AddComponent<rt::RopeCollider>());
    solver->ropeDescs.push_back(rt::RopeDesc{post, end});
  }
  backRopeStart = world.Object("BackRopeStart");
  backRopeEnd = world.Object("BackRopeEnd");
  solver->ropeDescs.push_back(rt::RopeDesc{backRopeStart, backRopeEnd});
  slingshot = world.Object("SlingshotManager")->AddComponent<game::SlingshotManager>();
  slingshot->tetherSolver = solverObject;
  slingshot->backRopeStart = backRopeStart;
  slingshot->backRopeEnd = backRopeEnd;
  for (auto* end : ropeEnds) slingshot->tetherCollider.emplace_back(end);
}

TestBot LaunchScene::AddBot(const std::string& name, rt::Vec3 position, game::Bot::BotState state,
                            bool onReleaseList) {
  TestBot out;
  rt::SceneObject* root = world.Object(name);
  root->transform.SetPosition(position);
  out.root = root->AddComponent<rt::RigidBody>();
  out.root->SetKinematic(true);
  out.animator = root->AddComponent<rt::Animator>();
  rt::AnimatorController::Preset("BotRig", out.animator->controller);
  // Adds each in-boat state the preset lacks, by name only. Within the loop, state is an animation
  // name and hides the bot state parameter.
  for (const auto& state : game::Bot::InBoatAnimations())
    if (!out.animator->controller.HasState(state)) {
      rt::AnimatorState added;
      added.name = state;
      out.animator->controller.SetState(added);
    }

  // Armature / Hips / Spine / Head: the hip sits where the release looks for it.
  rt::SceneObject* armature = world.Object("Armature", root);
  rt::SceneObject* parent = armature;
  rt::RigidBody* previous = nullptr;
  const char* bones[] = {"Hips", "Spine", "Head"};
  for (int i = 0; i < 3; ++i) {
    rt::SceneObject* bone = world.Object(bones[i], parent);
    // Offsets add up along the chain: hips at 0.8, spine at 1.15 and head at 1.5 above the
    // armature.
    bone->transform.SetLocalPosition(rt::Vec3(0, i == 0 ? 0.8f : 0.35f, 0));
    auto* boneBody = bone->AddComponent<rt::RigidBody>();
    boneBody->SetMass(2.f - 0.5f * i);
    rt::Collider* collider = nullptr;
    if (i == 2) {
      collider = bone->AddComponent<rt::SphereCollider>();
    } else {
      collider = bone->AddComponent<rt::CapsuleCollider>();
    }
    // The hips come first and have no previous body, so the rig has two joints for three bones.
    if (previous) bone->AddComponent<rt::CharacterJoint>()->connectedBody = previous;
    out.bones.push_back(boneBody);
    out.colliders.push_back(collider);
    previous = boneBody;
    parent = bone;
  }

  out.bot = root->AddComponent<game::Bot>();
  out.bot->botState = state;
  out.bot->animator = out.animator;
  for (size_t i = 0; i < out.bones.size(); ++i) {
    out.bot->ragdollRigidbodies.emplace_back(out.bones[i]);
    out.bot->ragdollColliders.emplace_back(out.colliders[i]);
  }
  if (onReleaseList) botsManager->botsRigidbody.emplace_back(out.root);
  return out;
}

// Turns the cue index into its clip name and counts the recorded calls with that name, so cues
// sharing a clip are counted together. An index out of range throws from at().
int LaunchScene::CueCount(int cue) const {
  const std::string& clip = audio->audioClips.at(static_cast<size_t>(cue))->Name();
  return static_cast<int>(std::count_if(sounds.calls().begin(), sounds.calls().end(),
                                        [&](const rt::AudioCall& call) { return call.clip == clip; }));
}

void LaunchScene::Activate() { world.scene().Activate(); }

// The event carries the next frame's time, so the frame run here picks it up. To put two events in
// one frame, queue them on the input directly.
void Press(testing_support::TestWorld& world, rt::Vec2 at) {
  world.input().PointerDown(world.nextFrameTime(), at);
  world.Frame();
}

void MoveTo(testing_support::TestWorld& world, rt::Vec2 at) {
  world.input().PointerMove(world.nextFrameTime(), at);
  world.Frame();
}

void Release(testing_support::TestWorld& world, rt::Vec2 at) {
  world.input().PointerUp(world.nextFrameTime(), at);
  world.Frame();
}

}  // namespace testing_support
