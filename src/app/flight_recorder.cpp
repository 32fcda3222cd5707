/*
 * Records one flight by watching the running scene from outside. It finds the vehicle, bots,
 * pieces and landing surfaces by the tags and registered type names it is given, then samples them
 * on each fixed step into log_. The steps pass through stages: launched_ opens the contact tests,
 * the first bot release closes them, and each released bot is then followed until shortly after it
 * lands. A scene load starts the log afresh while the vehicle has no samples; after that it marks
 * the recorder finished and the log is kept.
 */
#include "app/flight_recorder.h"

#include <algorithm>

#include "runtime/assets/registry.h"
#include "runtime/loop/time.h"
#include "runtime/render/mesh_renderer.h"

namespace app {
namespace {

constexpr float kLaunchSpeed = 4.0f;     // m/s forward: the vehicle has left the slingshot
constexpr float kContactMargin = 0.2f;   // m between the vehicle's box and a piece's that counts as touching
constexpr float kLandingMargin = 0.6f;   // m above a surface that counts as touching it
constexpr double kAfterLanding = 1.0;    // s of a bot's path drawn after it lands

// Null for a component the registry does not know, so callers test the result before using it.
const rt::ComponentType* TypeOf(const rt::Component& c) { return rt::Registry::Get().FindFor(c); }

bool HasType(const rt::SceneObject& o, const std::string& name) {
  for (const auto& c : o.components())
    if (const rt::ComponentType* t = TypeOf(*c); t && t->name == name && !c->destroyed()) return true;
  return false;
}

// A field of a registered component, as the scene file would write it; null when there is none.
rt::Json FieldOf(const rt::SceneObject& o, const std::string& type, const std::string& field) {
  for (const auto& c : o.components())
    if (const rt::ComponentType* t = TypeOf(*c); t && t->name == type)
      if (const rt::FieldInfo* f = t->FindField(field)) return f->write(*c);
  // A null value fails the is_array and is_string tests of the callers, so a missing component or
  // field reads as "no such value" without a separate check.
  return nullptr;
}

// A null or wrongly sized value leaves out untouched, so a default set by the caller stands.
bool ReadVec3(const rt::Json& j, rt::Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Parents come before their children and siblings keep their order, so the first match in the list
// is the first in scene order.
void Collect(rt::SceneObject& o, std::vector<rt::SceneObject*>& out) {
  out.push_back(&o);
  for (const auto& child : o.children()) Collect(*child, out);
}

// The bone a released bot is followed by: the body on the root's second child, else on the first
// grandchild; the root itself when its rig has neither.
rt::SceneObject* HipOf(rt::SceneObject& root) {
  auto& kids = root.children();
  if (kids.size() > 1 && HasType(*kids[1], "RigidBody")) return kids[1].get();
  if (!kids.empty() && !kids[0]->children().empty() && HasType(*kids[0]->children()[0], "RigidBody"))
    return kids[0]->children()[0].get();
  return &root;
}

}  // namespace

// The margin widens the box on all six sides, edges included. With a top at y = 0 and a margin of
// 0.6, a point at y = 0.5 is inside and one at 0.7 is not.
bool FlightRecorder::Box::Contains(const rt::Vec3& p, float margin) const {
  return p.x >= min.x - margin && p.y >= min.y - margin && p.z >= min.z - margin && p.x <= max.x + margin &&
         p.y <= max.y + margin && p.z <= max.z + margin;
}

// The margin is applied once, to this box, so it is the largest gap that still counts: with 0.2, a
// box ending at x = 1.0 touches one that starts at 1.15.
bool FlightRecorder::Box::Overlaps(const Box& o, float margin) const {
  return min.x - margin <= o.max.x && o.min.x <= max.x + margin && min.y - margin <= o.max.y &&
         o.min.y <= max.y + margin && min.z - margin <= o.max.z && o.min.z <= max.z + margin;
}

// Uses the box collider's size, else the mesh's, else a unit cube around the origin, so the result
// is true for every object.
bool WorldBounds(const rt::SceneObject& object, rt::Vec3& min, rt::Vec3& max) {
  rt::Vec3 centre{0, 0, 0}, size{1, 1, 1};
  if (rt::Json s = FieldOf(object, "BoxCollider", "size"); ReadVec3(s, size)) {
    ReadVec3(FieldOf(object, "BoxCollider", "center"), centre);
  } else if (const auto* mesh = object.GetComponent<rt::MeshRenderer>()) {
    centre = mesh->offset;
    size = mesh->size;
  }
  const rt::Mat4 world = object.transform.localToWorldMatrix();
  // Starts inside out, so the first corner replaces both ends.
  min = rt::Vec3(1e30f);
  max = rt::Vec3(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the corner number pick the sides: corner 5 is binary 101, giving +x,
    // -y, +z. All eight are needed because a rotated box can have its extremes at any of them: a
    // unit cube turned 45 degrees about y reaches about 0.71 along x and z.
    const rt::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    const rt::Vec3 p = rt::Vec3(world * rt::Vec4(centre + sign * size, 1.0f));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return true;
}

FlightRecorder::FlightRecorder(FlightNames names) : names_(std::move(names)), engine_(&rt::Engine::Current()) {
  engine_->AddSystem(this);
  // The active scene was loaded before this system was added, so it is looked over here instead of
  // waiting for SceneLoaded.
  LookOver(engine_->activeScene());
}

FlightRecorder::~FlightRecorder() {
  // The recorder may outlive its engine; the pointer is used only while that engine is still the
  // current one.
  if (rt::Engine::HasCurrent() && &rt::Engine::Current() == engine_) engine_->RemoveSystem(this);
}

void FlightRecorder::SceneLoaded(rt::Scene& scene) {
  // One flight per recorder: the next level's load ends it, unless nothing has flown yet.
  if (!log_.vehicle.empty()) {
    finished_ = true;
    return;
  }
  LookOver(scene);
}

void FlightRecorder::LookOver(rt::Scene& scene) {
  log_ = FlightLog();
  log_.scene = scene.name();
  vehicle_.reset();
  pieces_.clear();
  bots_.clear();
  grounds_.clear();
  launched_ = released_ = false;

  std::vector<rt::SceneObject*> objects;
  for (const auto& root : scene.roots()) Collect(*root, objects);
  for (rt::SceneObject* o : objects) {
    if (!vehicle_ && o->CompareTag(names_.vehicleTag)) vehicle_ = rt::Ref<rt::SceneObject>(o);
    if (HasType(*o, names_.botType)) bots_.push_back({rt::Ref<rt::SceneObject>(o), rt::Ref<rt::SceneObject>(HipOf(*o))});
    if (HasType(*o, names_.boosterType)) pieces_.push_back({FlightMarkKind::Boost, rt::Ref<rt::SceneObject>(o)});
    if (HasType(*o, names_.glassType)) pieces_.push_back({FlightMarkKind::Glass, rt::Ref<rt::SceneObject>(o)});
    if (HasType(*o, names_.obstacleType)) pieces_.push_back({FlightMarkKind::Obstacle, rt::Ref<rt::SceneObject>(o)});
    // Zones and grounds are measured once, here, while pieces are measured again on each step. A
    // surface goes into one list only, and the zones are the part that reaches the log.
    const bool landing = o->CompareTag(names_.landingTag), water = o->CompareTag(names_.waterTag);
    if (landing || water || o->CompareTag(names_.groundTag)) {
      Box box;
      WorldBounds(*o, box.min, box.max);
      if (landing || water)
        log_.zones.push_back({landing ? FlightZoneKind::Landing : FlightZoneKind::Water, box.min, box.max});
      else
        grounds_.push_back(box);
    }
  }
}

bool FlightRecorder::Released(const rt::SceneObject& bot) const {
  const rt::Json state = FieldOf(bot, names_.botType, names_.botStateField);
  // The state is compared as the text a scene file would hold, so the recorder needs no knowledge
  // of the bot's own type.
  return state.is_string() && state.get<std::string>() == names_.releasedState;
}

void FlightRecorder::FixedStep(float dt) {
  if (finished_) return;
  const double time = rt::Time::time();
  rt::SceneObject* vehicle = vehicle_.get();
  if (!vehicle && --searchCountdown_ <= 0) {
    // A vehicle made after the load (a clone, say) is found on a later step; a scene without one is
    // looked over once a second.
    searchCountdown_ = 50;
    std::vector<rt::SceneObject*> objects;
    for (const auto& root : engine_->activeScene().roots()) Collect(*root, objects);
    for (rt::SceneObject* o : objects)
      if (!vehicle && o->CompareTag(names_.vehicleTag)) vehicle_ = rt::Ref<rt::SceneObject>(vehicle = o);
  }
  if (vehicle) {
    const rt::Vec3 at = vehicle->transform.position();
    // Speed comes from the last two samples, so it needs an earlier sample and a positive step.
    // With dt = 0.02, moving 0.1 forward is 5 m/s and counts as the launch; 0.06 is 3 m/s and does
    // not. The mark goes at the earlier sample, where the vehicle still was before the jump.
    if (!launched_ && !log_.vehicle.empty() && dt > 0 && (at.z - log_.vehicle.back().position.z) / dt > kLaunchSpeed) {
      launched_ = true;
      log_.marks.push_back({FlightMarkKind::Launch, log_.vehicle.back().position, log_.vehicle.back().time, ""});
    }
    // Added after the launch test, which relies on back() being the previous step.
    log_.vehicle.push_back({time, at});
    if (launched_ && !released_) {
      Box body;
      WorldBounds(*vehicle, body.min, body.max);
      for (Piece& piece : pieces_) {
        const rt::SceneObject* o = piece.object.get();
        // The touched flag gives each piece at most one mark, however many steps the boxes
        // overlap.
        if (piece.touched || !o || !o->activeInHierarchy()) continue;
        Box box;
        WorldBounds(*o, box.min, box.max);
        if (box.Overlaps(body, kContactMargin)) {
          piece.touched = true;
          log_.marks.push_back({piece.kind, at, time, o->name.str()});
        }
      }
    }
  }
  for (TrackedBot& bot : bots_) {
    const rt::SceneObject* root = bot.root.get();
    if (bot.path < 0 && root && Released(*root)) {
      if (!released_) {
        released_ = true;
        log_.marks.push_back({FlightMarkKind::Release, vehicle ? vehicle->transform.position() : root->transform.position(),
                              time, ""});
      }
      // An index, not a pointer, because the list of paths can move in memory as later bots are
      // added. Once it is set the bot is followed even if its state changes again.
      bot.path = static_cast<int>(log_.bots.size());
      log_.bots.push_back({root->name.str(), {}});
    }
    if (bot.path >= 0) SampleBot(bot, time);
  }
}

void FlightRecorder::SampleBot(TrackedBot& bot, double time) {
  // Falls back to the root if the followed bone is gone; with both gone the path just stops
  // growing.
  const rt::SceneObject* hip = bot.hip ? bot.hip.get() : bot.root.get();
  if (!hip) return;
  BotPath& path = log_.bots[bot.path];
  // A second after landing the flight is over; what the bot does next (getting up, walking) is not drawn.
  if (path.landed && time > bot.landedAt + kAfterLanding) return;
  const rt::Vec3 at = hip->transform.position();
  path.samples.push_back({time, at});
  // Samples go on for a second after the landing, but the landing itself is decided once, so each
  // bot gets one Landing mark.
  if (path.landed) return;
  for (const FlightZone& zone : log_.zones)
    if (Box{zone.min, zone.max}.Contains(at, kLandingMargin)) {
      path.landed = path.landedInZone = true;
      path.landedIn = zone.kind;
      break;
    }
  // Zones are tried first, so where ground and a zone overlap the zone gets the landing. A landing
  // on plain ground leaves landedInZone false.
  if (!path.landed)
    for (const Box& ground : grounds_)
      if (ground.Contains(at, kLandingMargin)) path.landed = true;
  if (path.landed) {
    bot.landedAt = time;
    // The label must be the path's name: FlightLog::DerivedOutcome matches the two to find which
    // bot landed first.
    log_.marks.push_back({FlightMarkKind::Landing, at, time, path.name});
  }
}

}  // namespace app
