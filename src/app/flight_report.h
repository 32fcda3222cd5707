#pragma once
// The flight as a picture a level designer reads at a glance: a side view (height over distance) above
// a top view (sideways over distance) of the vehicle's path and of every released bot's, with the
// release and lock heights, what happened where, the landing zone and water, and the outcome.
#include <string>

#include "app/flight_log.h"
#include "runtime/render/image.h"

namespace app {

struct FlightReportSize {
  int width = 1400;  // pixels
  int height = 1000;
};

rt::Image DrawFlightReport(const FlightLog& log, FlightReportSize size = {});
// Draws and writes the PNG; false with a message when the file cannot be written.
bool WriteFlightReport(const FlightLog& log, const std::string& path, std::string& error);

// The colours the report draws with, so a reader (or a test) can tell the pieces apart.
namespace report_colours {
inline const glm::vec4 vehicle{0.10f, 0.12f, 0.16f, 1.0f};
inline const glm::vec4 landingZone{0.30f, 0.78f, 0.35f, 0.35f};
inline const glm::vec4 water{0.20f, 0.50f, 0.95f, 0.35f};
inline const glm::vec4 releaseLine{0.85f, 0.45f, 0.10f, 1.0f};
inline const glm::vec4 lockLine{0.75f, 0.15f, 0.55f, 1.0f};
// Bots cycle through these.
inline const glm::vec4 bots[] = {{0.90f, 0.20f, 0.20f, 1}, {0.15f, 0.45f, 0.90f, 1}, {0.95f, 0.60f, 0.05f, 1},
                                 {0.55f, 0.25f, 0.80f, 1}, {0.05f, 0.65f, 0.60f, 1}, {0.85f, 0.30f, 0.65f, 1}};
}  // namespace report_colours

}  // namespace app
