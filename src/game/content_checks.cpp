/*
 * Examines a scene's content and appends a readable finding for each problem. The checker first
 * records which objects can be switched on and by which objects; several checks consult that map,
 * so it is filled before they run. Two functions that call each other give the answer: CanBeActive
 * climbs the parents, and SwitchedOn asks whether a switching object can itself become active. A
 * new component that switches objects on has to be added to the gathering, or its targets may be
 * reported as never showing.
 */
#include "game/content_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "bots/awesome_text.h"
#include "bots/bot.h"
#include "bots/bots_manager.h"
#include "bots/collision_handler.h"
#include "bots/stack_trigger.h"
#include "bots/stacky_bot.h"
#include "bots/text_spawner.h"
#include "cameras/camera_system.h"
#include "feedback/auto_activator.h"
#include "feedback/door_mechanism.h"
#include "feedback/pick_ups_system.h"
#include "flow/tutorial_activator.h"
#include "flow/ui_manager.h"
#include "game/scene_query.h"
#include "launch/audio_trigger.h"
#include "launch/breakable_glass.h"
#include "launch/fast_fx.h"
#include "launch/pull_object.h"
#include "launch/vehicle.h"
#include "runtime/ui/canvas.h"

namespace game {
namespace {

using Objects = std::set<const rt::SceneObject*>;

// The classes whose instance other components reach through a pointer set when the component is created.
const std::set<std::string> kSceneSingletons = {
    "AudioManager", "CameraSystem", "ShakeOpticCam",  "LevelManager", "GameManager",   "Vehicle",     "ThrowableObject",
    "PullObject",   "SlingshotManager", "BotsManager", "TutorialView", "TutorialActivator", "WinView", "FastFX",
    "TextSpawner",  "OfficeScene",  "PickUpsSystem",  "GooglePlayReviewManager", "IOSReviewManager"};

// Rounds to hundredths, so float noise such as 0.9999999 reads as 1 in a message.
std::string Vector(const rt::Vec3& v) {
  auto round = [](float f) { return std::round(f * 100) / 100 + 0.0f; };  // + 0 turns -0 into 0
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", round(v.x), round(v.y), round(v.z));
  return text;
}

// Gives null for a null object as well as for a childless one, so callers can pass an unset
// reference straight in.
const rt::SceneObject* FirstChild(const rt::SceneObject* o) {
  return o && o->transform.childCount() > 0 ? &o->transform.GetChild(0)->object() : nullptr;
}

// An effect the game switches on, and who does it.
struct Effect {
  // Not null: Effects leaves out unset references, and EffectsCanShow dereferences this unchecked.
  const rt::SceneObject* root;
  // Wording for the finding only; it plays no part in the check.
  std::string shownBy;
};

// Keeps references to the scene and to the caller's list, so both must outlive it.
class ContentChecker {
 public:
  ContentChecker(const rt::Scene& scene, std::vector<Finding>& out) : scene_(scene), out_(out) { GatherSwitches(); }

  // A null object gives a finding with an empty path.
  void Add(const rt::SceneObject* o, std::string message) {
    out_.push_back({scene_.name(), o ? o->Path() : "", std::move(message)});
  }

  void SingletonsCreated() {
    // Being inactive at load is no problem in itself, since the component can be created later; it
    // is reported only if nothing can bring its object on.
    for (rt::Component* c : scene_.components()) {
      std::string type = c->TypeName();
      if (kSceneSingletons.count(type) && !c->object().activeInHierarchy() && !CanBeActive(&c->object()))
        Add(&c->object(), type + " sits on an object that is inactive at load and that nothing else switches on: it is "
                                 "never created, so nothing reaches it");
    }
  }

  void PraiseLandsInACanvas() {
    for (TextSpawner* s : All<TextSpawner>(scene_)) {
      // The copies go under the spawner's parent, so the search for a canvas starts there; a
      // canvas on the spawner itself would not count.
      const rt::Transform* parent = s->transform().parent();
      if (!parent || !parent->object().GetComponentInParent<rt::Canvas>())
        Add(&s->object(), std::string("TextSpawner puts its copies under ") +
                              (parent ? parent->object().Path() : std::string("the scene root")) +
                              ", outside every canvas: the praise text is never drawn");
      const rt::SceneObject* prefab = s->textPrefab.get();
      if (!prefab) {
        Add(&s->object(), "TextSpawner has no textPrefab to copy");
        continue;
      }
      const AwesomeText* text = prefab->GetComponent<AwesomeText>();
      if (!text)
        Add(prefab, "the praise template has no AwesomeText");
      else if (!text->currentText)
        Add(prefab, "AwesomeText has no currentText: the praise word never changes");
    }
  }

  // Starts below the root, because an effect's root is expected to be hidden until its owner
  // switches it on.
  void EffectsCanShow() {
    for (const Effect& e : Effects()) Inside(e, *e.root);
  }

  void SeatedBotsUpright() {
    for (StackyBot* b : All<StackyBot>(scene_))
      for (Vehicle* v : All<Vehicle>(scene_)) {
        const rt::SceneObject* seatsObject = v->seatsParent.get();
        // Without a seatsParent this is null, the loop below ends at once and the vehicle is
        // passed over.
        const rt::Transform* seats = seatsObject ? &seatsObject->transform : nullptr;
        for (int i = 0; seats && i < seats->childCount(); ++i) {
          const rt::Transform* seat = seats->GetChild(i);
          // The bot's rotation acts first, then the seat's. On an unrotated seat, a half turn
          // about x takes up from (0, 1, 0) to (0, -1, 0), which is reported; a y of 0 or more
          // passes.
          const rt::Vec3 up = seat->rotation() * rt::Euler(b->finalRotation) * rt::Vec3(0, 1, 0);
          if (up.y >= 0) continue;
          Add(&b->object(), "StackyBot's finalRotation " + Vector(b->finalRotation) + " turns the seated bot's up axis to " +
                                Vector(up) + " on " + seat->object().Path() + ": it sits upside down");
          // One bad seat is enough for this bot and vehicle; the remaining seats would only repeat
          // the finding.
          break;
        }
      }
  }

  void DoorsDriven() {
    for (DoorMechanism* d : All<DoorMechanism>(scene_)) {
      if (!d->Door) Add(&d->object(), "DoorMechanism has no Door to turn");
      // A mechanism that can never run is reported for that alone. One that can run but only
      // closes is accepted if another mechanism opens the same door.
      if (!CanBeActive(&d->object()))
        Add(&d->object(), "DoorMechanism sits on an object that is inactive at load and nothing switches it on: the door is never driven");
      else if (!d->doorMechBool && !OpenedElsewhere(*d))
        Add(&d->object(), "nothing sets doorMechBool: the door is only ever driven closed and never opens");
    }
  }

  void SlingshotArms() {
    for (BotsManager* m : All<BotsManager>(scene_))
      for (Vehicle* v : All<Vehicle>(scene_)) {
        const int listed = static_cast<int>(m->botsRigidbody.size());
        int boarding = 0;
        for (Bot* b : All<Bot>(scene_))
          if (b->botState == Bot::BotState::idle) ++boarding;
        // No more bots can book than there are free seats, and the inner max keeps that number
        // from going negative when filledSeats exceeds the seat count.
        boarding = std::min(boarding, std::max(0, v->seatCount() - v->filledSeats));
        // Before the launch only the idle bots book; the slingshot arms at the booking that makes the filled seats
        // equal the release list.
        const int first = v->filledSeats + 1, last = v->filledSeats + boarding;
        // With 4 seats, 1 of them filled, and 3 idle bots, boarding is 3 and the bookings bring
        // the filled seats to 2, 3 and 4. A release list of 2 to 4 bodies is met on the way; one
        // of 1 or 5 never is.
        if (boarding > 0 && listed >= first && listed <= last) continue;
        // The range is worded as "2..4", or as a single number when just one bot boards.
        std::string reach = boarding == 0 ? "no bot books a seat before the launch"
                                          : "the bookings before the launch bring the filled seats to " +
                                                std::to_string(first) + (last > first ? ".." + std::to_string(last) : "");
        Add(&m->object(), "the release list holds " + std::to_string(listed) + " bodies but " + reach +
                              ": the slingshot never arms");
      }
  }

  void PullHasItsTargets() {
    for (PullObject* p : All<PullObject>(scene_)) {
      if (!p->targetObject) Add(&p->object(), "PullObject has no targetObject: the pull has nowhere to draw the vehicle");
      if (!p->pullableObject) Add(&p->object(), "PullObject has no pullableObject: there is nothing to pull");
    }
  }

 private:
  // Records the object that carries the switching component, because the switch works only if that
  // object can be active. An object may gather several switchers, and a null target is skipped so
  // that callers need not test their references.
  void Switch(const rt::Component& by, const rt::SceneObject* o) {
    if (o) switchers_[o].push_back(&by.object());
  }

  // Every object a component of this scene can switch on while the level plays.
  void GatherSwitches() {
    for (Vehicle* v : All<Vehicle>(scene_)) {
      Switch(*v, v->boostButton.get());
      Switch(*v, v->boosters.get());
      Switch(*v, v->brokenObject.get());
    }
    for (FastFX* f : All<FastFX>(scene_)) Switch(*f, f->fastFxParticles.get());
    for (TutorialActivator* t : All<TutorialActivator>(scene_)) Switch(*t, t->tutorialCanvas.get());
    // What the trigger shows is the platform's first child, not the platform itself.
    for (StackTrigger* t : All<StackTrigger>(scene_)) Switch(*t, FirstChild(t->standingPlatform.get()));
    for (TextSpawner* t : All<TextSpawner>(scene_)) Switch(*t, t->textPrefab.get());
    for (BreakableGlass* g : All<BreakableGlass>(scene_)) Switch(*g, g->target.get());
    for (AudioTrigger* a : All<AudioTrigger>(scene_)) Switch(*a, a->target.get());
    for (AutoActivator* a : All<AutoActivator>(scene_)) Switch(*a, a->target.get());
    for (PickUpsSystem* p : All<PickUpsSystem>(scene_))
      for (auto& icon : p->allPickups) Switch(*p, icon.get());
    // A camera reference may be empty, so it is tested before the address of its object is taken.
    for (CameraSystem* c : All<CameraSystem>(scene_))
      for (auto& cam : c->opticVirtualCameras) Switch(*c, cam ? &cam->object() : nullptr);
    // Only the canvases UIManager has a display function for; it never shows levelStartCanvas or
    // inGameCanvas.
    for (UIManager* u : All<UIManager>(scene_)) {
      Switch(*u, u->levelClearCanvas.get());
      Switch(*u, u->levelFailCanvas.get());
      Switch(*u, u->mainMenuCanvas.get());
    }
    // Zones are found by their tag, not through a component's field, so the first handler stands
    // as the switcher of them all. With no handler in the scene, no zone is recorded.
    std::vector<CollisionHandler*> landings = All<CollisionHandler>(scene_);
    if (!landings.empty())
      for (const auto& root : scene_.roots()) Zones(*landings.front(), *root);
  }

  // A landing zone shows its first child when the first bot comes in.
  void Zones(const rt::Component& landing, const rt::SceneObject& o) {
    if (o.CompareTag("LandTrigger")) Switch(landing, FirstChild(&o));
    // Descends whether or not this object has the tag, so zones at any depth are found.
    for (const auto& c : o.children()) Zones(landing, *c);
  }

  // What the game shows as an effect: each of these must show whole when it is switched on.
  std::vector<Effect> Effects() const {
    // Narrower than the gathered switches: the boost button, pickup icons, cameras and end
    // screens, among others, are left out, so parts hidden inside them are not reported here.
    std::vector<Effect> out;
    auto add = [&](const rt::SceneObject* o, const char* who) {
      if (o) out.push_back({o, who});
    };
    for (Vehicle* v : All<Vehicle>(scene_)) {
      add(v->boosters.get(), "the boost pad (Vehicle.PlayBoostParticles)");
      add(v->brokenObject.get(), "the vehicle's break");
    }
    for (FastFX* f : All<FastFX>(scene_)) add(f->fastFxParticles.get(), "FastFX");
    for (TutorialActivator* t : All<TutorialActivator>(scene_)) add(t->tutorialCanvas.get(), "TutorialActivator");
    for (BreakableGlass* g : All<BreakableGlass>(scene_)) add(g->target.get(), "BreakableGlass");
    for (AudioTrigger* a : All<AudioTrigger>(scene_)) add(a->target.get(), "AudioTrigger");
    for (AutoActivator* a : All<AutoActivator>(scene_)) add(a->target.get(), "AutoActivator");
    for (StackTrigger* t : All<StackTrigger>(scene_)) add(FirstChild(t->standingPlatform.get()), "StackTrigger");
    return out;
  }

  // Reports the parts of an effect that stay hidden when the effect is switched on.
  void Inside(const Effect& e, const rt::SceneObject& o) {
    // A hidden part that nothing can switch on is reported once and its children are skipped,
    // since they cannot show either. A hidden part with a working switch is searched as if it were
    // visible.
    for (const auto& child : o.children()) {
      if (!child->activeSelf() && !SwitchedOn(child.get())) {
        Add(child.get(), "starts inactive and nothing in the scene switches it on, so it never shows when " + e.shownBy +
                             " shows " + e.root->Path());
        continue;
      }
      Inside(e, *child);
    }
  }

  // Whether the object is active at load or something that can run switches it and every inactive ancestor on.
  bool CanBeActive(const rt::SceneObject* o) {
    // Climbs from the object to its root, because a single inactive ancestor hides everything
    // below it.
    for (; o; o = o->transform.parent() ? &o->transform.parent()->object() : nullptr)
      if (!o->activeSelf() && !SwitchedOn(o)) return false;
    return true;
  }

  // A switch on a hidden object counts only when its own object can come on (a canvas that shows itself does not).
  bool SwitchedOn(const rt::SceneObject* o) {
    auto found = switchers_.find(o);
    // The insert fails when this object is already being asked about. If a hidden canvas carries
    // the component that shows it, SwitchedOn asks CanBeActive about the same canvas, which comes
    // back here, gets false, and so the canvas counts as never shown.
    if (found == switchers_.end() || !asked_.insert(o).second) return false;
    bool on = false;
    // One switcher that can be active is enough; once it is found, the others are no longer asked.
    for (const rt::SceneObject* by : found->second) on = on || CanBeActive(by);
    // Taken out again because the set marks only the path being followed and is not a store of
    // answers; a later question about this object has to start afresh.
    asked_.erase(o);
    return on;
  }

  // Another mechanism on the same door that drives it open and can run.
  bool OpenedElsewhere(const DoorMechanism& closed) {
    for (DoorMechanism* d : All<DoorMechanism>(scene_))
      if (d != &closed && d->doorMechBool && d->Door.get() == closed.Door.get() && CanBeActive(&d->object())) return true;
    return false;
  }

  const rt::Scene& scene_;
  std::vector<Finding>& out_;
  // From each object that can be switched on to the objects whose components do it.
  std::map<const rt::SceneObject*, std::vector<const rt::SceneObject*>> switchers_;
  Objects asked_;  // the objects whose switches are being followed, so a loop of switches ends
};

}  // namespace

// Builds a new checker for each scene, so one scene's switches never count for another. Findings
// are added after whatever the list already holds, in the order of these calls, which lets one
// list collect several scenes.
void CheckContent(const rt::Scene& scene, std::vector<Finding>& out) {
  ContentChecker c(scene, out);
  c.SingletonsCreated();
  c.PraiseLandsInACanvas();
  c.EffectsCanShow();
  c.SeatedBotsUpright();
  c.DoorsDriven();
  c.SlingshotArms();
  c.PullHasItsTargets();
}

}  // namespace game
