#include "app/picture_outputs.h"

#include <cstdio>
#include <stdexcept>

#include "app/flight_recorder.h"
#include "app/flight_report.h"
#include "app/game_session.h"
#include "app/screenshots.h"
#include "app/window_driver.h"

namespace app {

int PlayInWindow(const Options& options, GameSession& session, bool offscreen) {
  std::unique_ptr<WindowDriver> driver;
  try {
    WindowDriverOptions w;
    w.mode = offscreen ? rt::WindowMode::Offscreen : rt::WindowMode::Window;
    driver = std::make_unique<WindowDriver>(w);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slingshot: cannot open a window: %s\n", e.what());
    session.Shutdown();
    return 1;
  }
  ScreenshotPlan plan;
  plan.file = options.screenshot;
  plan.at = options.at;
  Screenshots shots(driver->renderer(), plan);
  WindowRunLimits limits;
  limits.frames = options.frames;
  // Offscreen there is no one to close the window: the run ends with its picture.
  limits.stop = [&] { return !shots.error().empty() || (offscreen && !plan.file.empty() && shots.shotTaken()); };
  driver->Run(session, limits);
  if (!shots.error().empty()) {
    std::fprintf(stderr, "slingshot: %s\n", shots.error().c_str());
    return 1;
  }
  if (!plan.file.empty() && !shots.shotTaken()) {
    std::fprintf(stderr, "slingshot: the run ended before %.2f s; no screenshot written\n", plan.at);
    return 1;
  }
  return 0;
}

ReplayPictures::ReplayPictures(const Options& options) : options_(options) {
  if (!options.screenshotsDir.empty()) {
    WindowDriverOptions w;
    w.mode = rt::WindowMode::Offscreen;
    w.takeInput = false;  // the replay's own input plays
    driver_ = std::make_unique<WindowDriver>(w);
    ScreenshotPlan plan;
    plan.directory = options.screenshotsDir;
    plan.every = options.every;
    shots_ = std::make_unique<Screenshots>(driver_->renderer(), plan);
  }
  if (!options.report.empty()) recorder_ = std::make_unique<FlightRecorder>();
}

ReplayPictures::~ReplayPictures() = default;

bool ReplayPictures::Finish(std::string& error) {
  if (shots_ && !shots_->error().empty()) {
    error = shots_->error();
    return false;
  }
  if (recorder_ && !WriteFlightReport(recorder_->log(), options_.report, error)) return false;
  return true;
}

}  // namespace app
