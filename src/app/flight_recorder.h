#pragma once
// Samples the vehicle and the bots every fixed step and notes the launch, contacts with course pieces,
// the release and the landings. It knows the game's pieces only by tag and by registered type name.
#include <string>
#include <vector>

#include "app/flight_log.h"
#include "runtime/core/ref.h"
#include "runtime/loop/engine.h"

namespace app {

struct FlightNames {
  std::string vehicleTag = "Vehicle";
  std::string botType = "Bot";
  std::string botStateField = "botState";
  std::string releasedState = "ragdolling";
  std::string boosterType = "BoosterTrigger";
  std::string glassType = "BreakableGlass";
  std::string obstacleType = "Obstacle";
  std::string landingTag = "LandTrigger";
  std::string waterTag = "Water";
  std::string groundTag = "Ground";
};

class FlightRecorder : public rt::EngineSystem {
 public:
  // Joins the current engine and records the flight of the scene loaded now; a later load ends the
  // recording (or, when nothing has flown yet, starts it on the new scene).
  explicit FlightRecorder(FlightNames names = {});
  ~FlightRecorder() override;
  FlightRecorder(const FlightRecorder&) = delete;
  FlightRecorder& operator=(const FlightRecorder&) = delete;

  const FlightLog& log() const { return log_; }
  bool finished() const { return finished_; }

  rt::SystemOrder order() const override { return rt::SystemOrder::Recorder; }
  void FixedStep(float dt) override;
  void SceneLoaded(rt::Scene& scene) override;

 private:
  struct Piece {
    FlightMarkKind kind;
    rt::Ref<rt::SceneObject> object;
    bool touched = false;
  };
  struct TrackedBot {
    rt::Ref<rt::SceneObject> root;
    rt::Ref<rt::SceneObject> hip;
    int path = -1;  // index into the log's bots once released
    double landedAt = 0;
  };
  struct Box {
    rt::Vec3 min, max;
    bool Contains(const rt::Vec3& p, float margin) const;
    bool Overlaps(const Box& other, float margin) const;
  };

  void LookOver(rt::Scene& scene);
  bool Released(const rt::SceneObject& bot) const;
  void SampleBot(TrackedBot& bot, double time);

  FlightNames names_;
  rt::Engine* engine_;
  FlightLog log_;
  rt::Ref<rt::SceneObject> vehicle_;
  std::vector<Piece> pieces_;
  std::vector<TrackedBot> bots_;
  std::vector<Box> grounds_;
  bool launched_ = false;
  bool released_ = false;
  int searchCountdown_ = 0;
  bool finished_ = false;
};

// The world box an object covers: its box collider when it has one, else its mesh, else its scale.
bool WorldBounds(const rt::SceneObject& object, rt::Vec3& min, rt::Vec3& max);

}  // namespace app
