/*
 * Produces the pictures of a run, either from a window the player uses or from frames drawn
 * offscreen. In both cases a WindowDriver supplies the renderer and a Screenshots object writes
 * the PNG files, keeping its first error for the code here to report. PlayInWindow carries out the
 * whole run and returns its exit status; OffscreenPictures only accompanies a run that its caller
 * drives, and gives its verdict in Finish.
 */
#include "app/picture_outputs.h"

#include <cstdio>
#include <stdexcept>

#include "app/flight_recorder.h"
#include "app/flight_report.h"
#include "app/game_session.h"
#include "app/screenshots.h"
#include "app/window_driver.h"

namespace app {

int PlayInWindow(const Options& options, GameSession& session) {
  // Declared before shots so that it is destroyed after them: Screenshots keeps a reference to
  // this driver's renderer.
  std::unique_ptr<WindowDriver> driver;
  try {
    WindowDriverOptions w;
    w.mode = rt::WindowMode::Window;
    driver = std::make_unique<WindowDriver>(w);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slingshot: cannot open a window: %s\n", e.what());
    session.Shutdown();
    return 1;
  }
  if (!session.engine().LoadSceneNow(0)) {
    std::fprintf(stderr, "slingshot: the boot scene cannot be loaded: %s\n", session.engine().lastLoadError.c_str());
    session.Shutdown();
    return 1;
  }
  ScreenshotPlan plan;
  plan.file = options.screenshot;
  plan.at = options.at;
  Screenshots shots(driver->renderer(), plan);
  WindowRunLimits limits;
  limits.frames = options.frames;
  // A scene that cannot be loaded leaves nothing to play: the run ends and says why.
  bool loadFailed = false;  // read before the run shuts the session down
  std::string loadError;
  // Copies the load error while the engine can still be asked, and also ends the run once a
  // screenshot has failed.
  limits.stop = [&] {
    if (session.engine().lastLoadFailed()) {
      loadFailed = true;
      loadError = session.engine().lastLoadError;
    }
    return !shots.error().empty() || loadFailed;
  };
  driver->Run(session, limits);
  if (loadFailed) {
    std::fprintf(stderr, "slingshot: %s\n", loadError.c_str());
    return 1;
  }
  if (!shots.error().empty()) {
    std::fprintf(stderr, "slingshot: %s\n", shots.error().c_str());
    return 1;
  }
  // Closing the window at 2 s with --at 3 ends here, with status 1.
  if (!plan.file.empty() && !shots.shotTaken()) {
    std::fprintf(stderr, "slingshot: the game ended before %.2f s; no screenshot written\n", plan.at);
    return 1;
  }
  return 0;
}

// Keeps a reference to options, which must outlive this object.
OffscreenPictures::OffscreenPictures(const Options& options, std::string& error) : options_(options) {
  error.clear();
  ScreenshotPlan plan;
  plan.file = options.screenshot;
  plan.at = options.at;
  plan.directory = options.screenshotsDir;
  plan.every = options.every;
  if (plan.wanted()) {
    try {
      WindowDriverOptions w;
      w.mode = rt::WindowMode::Offscreen;
      w.takeInput = false;  // the run's own input plays
      driver_ = std::make_unique<WindowDriver>(w);
    } catch (const std::exception& e) {
      error = std::string("cannot draw offscreen: ") + e.what();
      return;
    }
    shots_ = std::make_unique<Screenshots>(driver_->renderer(), plan);
    if (!shots_->error().empty()) error = shots_->error();
  }
  // The recorder needs no renderer, so --report alone starts no offscreen driver.
  if (!options.report.empty()) recorder_ = std::make_unique<FlightRecorder>();
}

// Defined here because unique_ptr needs the complete types to delete them. shots_ goes before
// driver_, whose renderer it refers to.
OffscreenPictures::~OffscreenPictures() = default;

// Unlike Screenshots::shotTaken, this is false when no single shot was asked for.
bool OffscreenPictures::shotTaken() const { return shots_ && !options_.screenshot.empty() && shots_->shotTaken(); }

bool OffscreenPictures::Finish(const std::string& outcome, std::string& error) {
  // Write errors come first: a failed shot also counts as not taken, and would otherwise be blamed
  // on a run that ended early.
  if (shots_ && !shots_->error().empty()) {
    error = shots_->error();
    return false;
  }
  if (shots_ && !shots_->shotTaken()) {
    error = "the run ended before " + std::to_string(options_.at) + " s; no screenshot written";
    return false;
  }
  if (recorder_) {
    FlightLog log = recorder_->log();
    log.outcome = outcome == "both" ? "cleared and failed" : outcome == "neither" ? "neither cleared nor failed" : outcome;
    if (!WriteFlightReport(log, options_.report, error)) return false;
  }
  return true;
}

}  // namespace app
