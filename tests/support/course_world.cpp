/*
 * Builds a small playable course out of real components and reads back what happened on it. The
 * constructor opens a store in a temporary folder and then makes the managers, each filled while
 * inactive and switched on once its references are set. Tests then add a vehicle, bots and boxes,
 * and Launch hands the vehicle to the physics, so AddVehicle has to come first. Outcomes are
 * gathered by a probe that listens to the level events, and sound cues are recovered from the
 * names of the recorded clips.
 */
#include "support/course_world.h"

#include "flow/events_manager.h"
#include "runtime/animation/animator.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/camera/impulse_source.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"
#include "runtime/storage/key_value_store.h"

namespace testing_support {

// The events are static and would keep calling a probe that is gone, so each subscription here has
// its match in OnDisable.
void OutcomeProbe::OnEnable() {
  game::EventsManager::OnLevelFail.Subscribe(this, &OutcomeProbe::Failed);
  game::EventsManager::OnLevelClear.Subscribe(this, &OutcomeProbe::Cleared);
}
void OutcomeProbe::OnDisable() {
  game::EventsManager::OnLevelFail.Unsubscribe(this, &OutcomeProbe::Failed);
  game::EventsManager::OnLevelClear.Unsubscribe(this, &OutcomeProbe::Cleared);
}
void OutcomeProbe::Failed() { fails.push_back(rt::Time::time()); }
void OutcomeProbe::Cleared() { clears.push_back(rt::Time::time()); }

namespace {
// Components read their fields when they wake, so objects are filled while inactive and then switched on.
template <class F>
rt::SceneObject* Built(rt::SceneObject* o, F fill) {
  // Children and components added in the fill wait as well, since an object under an inactive
  // parent is not active. They wake together when the object is switched on.
  o->SetActive(false);
  fill(o);
  o->SetActive(true);
  return o;
}

// Cues reads the number back from this name, so the prefix and the plain number after it must stay
// in step with the parsing there.
std::string CueClipName(int cue) { return "cue" + std::to_string(cue); }
}  // namespace

CourseWorld::CourseWorld() {
  // Opened before any manager wakes, so whatever they read or write goes to the temporary folder
  // and starts out empty.
  rt::KeyValueStore::Open(storeFolder_.path() / "store.sqlite");
  rt::Physics::SetGravity({0, -9.81f, 0});

  Built(world.Object("Audio"), [this](rt::SceneObject* o) {
    auto* source = o->AddComponent<rt::AudioSource>();
    // Otherwise the source could start by itself on waking and add a call that no test caused.
    source->playOnAwake = false;
    audioManager = o->AddComponent<AudioManager>();
    audioManager->audioSource = source;
    // The position in the list is the cue number, so the clips are added in order from 0 to 12.
    // Each is a short run of silence; only its name matters to the tests.
    for (int cue = 0; cue <= 12; ++cue)
      audioManager->audioClips.push_back(rt::AudioClip::Make(CueClipName(cue), std::vector<float>(441, 0.f)));
    for (int i = 0; i < 2; ++i)
      audioManager->hitEffectSounds.push_back(rt::AudioClip::Make("hit" + std::to_string(i), std::vector<float>(441, 0.f)));
  });

  Built(world.Object("Cameras"), [this](rt::SceneObject* o) {
    cameras = o->AddComponent<CameraSystem>();
    for (int i = 0; i < kCameras; ++i) {
      auto* cam = world.Object("BotCam" + std::to_string(i), o)->AddComponent<rt::VirtualCamera>();
      cam->priority = 10;
      cameras->opticVirtualCameras.push_back(cam);
    }
    cameras->boat_in_the_air_Cam = world.Object("InAirCam", o)->AddComponent<rt::VirtualCamera>();
    cameras->bots_Cam = world.Object("BotsCam", o)->AddComponent<rt::VirtualCamera>();
  });

  Built(world.Object("Shake"), [this](rt::SceneObject* o) {
    o->AddComponent<rt::VirtualCamera>();
    auto* impulse = o->AddComponent<rt::ImpulseSource>();
    auto* animator = o->AddComponent<rt::Animator>();
    shake = o->AddComponent<ShakeOpticCam>();
    shake->impulseSource = impulse;
    shake->animator = animator;
  });

  Built(world.Object("FastFx"), [this](rt::SceneObject* o) {
    fastFx = o->AddComponent<FastFX>();
    rt::SceneObject* particles = world.Object("SpeedLines", o);
    // Starts hidden, so a test can tell when the effect has been switched on.
    particles->SetActive(false);
    fastFx->fastFxParticles = particles;
  });

  Built(world.Object("Bots"), [this](rt::SceneObject* o) { bots = o->AddComponent<BotsManager>(); });
  Built(world.Object("Level"), [this](rt::SceneObject* o) { level = o->AddComponent<game::LevelManager>(); });
  // Has no fields to fill first, so it can be made active straight away.
  outcome = world.Object("Outcome")->AddComponent<OutcomeProbe>();
}

// The body of a destructor runs before the members are destroyed, so the store file is closed
// before its folder goes.
CourseWorld::~CourseWorld() { rt::KeyValueStore::Close(); }

Vehicle* CourseWorld::AddVehicle(rt::Vec3 position, int seats, float mass) {
  rt::SceneObject* root = world.Object("Vehicle");
  root->transform.SetPosition(position);
  Built(root, [&](rt::SceneObject* o) {
    o->tag = "Vehicle";
    vehicleBody = o->AddComponent<rt::RigidBody>();
    vehicleBody->SetMass(mass);
    vehicleBody->SetKinematic(true);
    o->AddComponent<rt::BoxCollider>()->size = {2, 1, 3};
    throwable = o->AddComponent<ThrowableObject>();
    throwable->boatRigidBoady = vehicleBody;
    vehicle = o->AddComponent<Vehicle>();
    rt::SceneObject* seatsParent = world.Object("Seats", o);
    // Seats stand one unit apart along z starting at -1: three seats are at -1, 0 and 1.
    for (int i = 0; i < seats; ++i)
      world.Object("Seat" + std::to_string(i), seatsParent)->transform.SetLocalPosition({0, 0.5f, -1.f + i});
    vehicle->seatsParent = seatsParent;
    // Made without a parent, so the button does not move, hide or vanish with the vehicle.
    vehicle->boostButton = world.Object("BoostButton");
    vehicle->boostButton->SetActive(false);
    vehicle->unbrokenObject = world.Object("Model", o);
    vehicle->brokenObject = world.Object("BrokenModel", o);
    vehicle->brokenObject->SetActive(false);
    rt::SceneObject* boosters = world.Object("Boosters", o);
    for (int i = 0; i < 2; ++i) world.Object("Flame" + std::to_string(i), boosters);
    boosters->SetActive(false);
    vehicle->boosters = boosters;
  });
  return vehicle;
}

void CourseWorld::Launch(rt::Vec3 velocity) {
  // Switched off before the velocity is set, so that the velocity goes to a body the physics
  // moves.
  vehicleBody->SetKinematic(false);
  vehicleBody->SetVelocity(velocity);
  vehicle->EnableBoostButton();
  vehicle->Invoke(&Vehicle::EnableBotsFallingSupport, 2);
}

BotRig CourseWorld::AddBot(rt::Vec3 position, bool onReleaseList) {
  BotRig rig;
  rig.root = world.Object("Bot");
  rig.root->transform.SetPosition(position);
  Built(rig.root, [&](rt::SceneObject* o) {
    rig.rootBody = o->AddComponent<rt::RigidBody>();
    rig.rootBody->SetKinematic(true);
    // Has to be made before the hips: it takes child index 0 and leaves index 1 for the tracked
    // bone.
    world.Object("Armature", o);
    rig.hip = world.Object("Hips", o);
    rig.hipBody = rig.hip->AddComponent<rt::RigidBody>();
    rig.hipCollider = rig.hip->AddComponent<rt::BoxCollider>();
    rig.hipCollider->size = {0.4f, 0.4f, 0.4f};
    rig.bot = o->AddComponent<Bot>();
    // Set before the bot wakes, so it starts out seated.
    rig.bot->botState = Bot::BotState::sittingInVehicle;
    rig.bot->ragdollRigidbodies = {rig.hipBody};
    rig.bot->ragdollColliders = {rig.hipCollider};
  });
  if (onReleaseList) bots->botsRigidbody.push_back(rig.rootBody);
  return rig;
}

rt::SceneObject* CourseWorld::AddBox(const BoxSpec& spec) {
  rt::SceneObject* o = world.Object(spec.name);
  o->transform.SetPosition(spec.position);
  o->tag = spec.tag;
  // Without mass the box gets a collider and no body, so it stays where it is put.
  if (spec.mass > 0) o->AddComponent<rt::RigidBody>()->SetMass(spec.mass);
  auto* box = o->AddComponent<rt::BoxCollider>();
  box->size = spec.size;
  box->SetTrigger(spec.trigger);
  return o;
}

std::vector<int> CourseWorld::Cues() const {
  std::vector<int> cues;
  for (const rt::AudioCall& call : audio.calls()) {
    // rfind from position 0 tests for a leading "cue". Stops and other clips, such as "hit0", are
    // passed over; "cue12" goes on and gives 12.
    if (call.kind == rt::AudioCallKind::Stop || call.clip.rfind("cue", 0) != 0) continue;
    cues.push_back(std::stoi(call.clip.substr(3)));
  }
  return cues;
}

int CourseWorld::CueCount(int cue) const {
  int n = 0;
  // The comparison adds 1 for each match and 0 otherwise.
  for (int c : Cues()) n += c == cue;
  return n;
}

}  // namespace testing_support
