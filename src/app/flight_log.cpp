#include "app/flight_log.h"

#include <algorithm>

namespace app {

std::string FlightLog::DerivedOutcome() const {
  for (const FlightMark& m : marks)
    if (m.kind == FlightMarkKind::Obstacle) return "failed: hit " + m.label;
  // The first bot to land decides, as in the game: the zone clears, water fails.
  const BotPath* first = nullptr;
  double firstTime = 0;
  for (const BotPath& b : bots)
    if (b.landed && b.landedInZone) {
      for (const FlightMark& m : marks)
        if (m.kind == FlightMarkKind::Landing && m.label == b.name && (!first || m.time < firstTime)) {
          first = &b;
          firstTime = m.time;
        }
    }
  if (first) return first->landedIn == FlightZoneKind::Landing ? "cleared" : "failed: " + first->name + " in water";
  bool anyLanded = std::any_of(bots.begin(), bots.end(), [](const BotPath& b) { return b.landed; });
  return anyLanded ? "no bot in the landing zone" : "no landing";
}

}  // namespace app
