#pragma once
// One run's flight as plain data: the vehicle's path, each released bot's path, what happened where,
// and the zones the bots can land in. The recorder fills it; the report draws it.
#include <string>
#include <vector>

#include "runtime/core/math.h"

namespace app {

struct FlightSample {
  double time = 0;  // game seconds
  rt::Vec3 position{0, 0, 0};
};

enum class FlightMarkKind { Launch, Boost, Glass, Obstacle, Release, Landing };

struct FlightMark {
  FlightMarkKind kind = FlightMarkKind::Launch;
  rt::Vec3 position{0, 0, 0};
  double time = 0;
  std::string label;  // the bot of a landing, the object of a contact
};

enum class FlightZoneKind { Landing, Water };

struct FlightZone {
  FlightZoneKind kind = FlightZoneKind::Landing;
  rt::Vec3 min{0, 0, 0};  // world box
  rt::Vec3 max{0, 0, 0};
};

struct BotPath {
  std::string name;
  std::vector<FlightSample> samples;  // from its release on
  bool landed = false;
  FlightZoneKind landedIn = FlightZoneKind::Landing;  // when landed in a zone
  bool landedInZone = false;
};

struct FlightLog {
  std::string scene;
  std::vector<FlightSample> vehicle;
  std::vector<BotPath> bots;
  std::vector<FlightMark> marks;
  std::vector<FlightZone> zones;
  float releaseHeight = 15;  // heights drawn as lines
  float lockHeight = 42;
  std::string outcome;  // written in the corner; empty: read from the marks

  // "cleared", "failed: ..." or "no landing", from what was recorded.
  std::string DerivedOutcome() const;
};

}  // namespace app
