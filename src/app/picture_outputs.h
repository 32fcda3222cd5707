#pragma once
// What a run draws besides its trace: screenshots (in a window or offscreen) and the flight report.
#include <memory>
#include <string>

#include "app/options.h"

namespace app {

class FlightRecorder;
class GameSession;
class Screenshots;
class WindowDriver;

// `slingshot play` in a window: the player plays with the mouse from the boot scene on. Returns the exit
// status; the session is shut down (and the store flushed) when the window closes.
int PlayInWindow(const Options& options, GameSession& session);

// For a headless run: the screenshot at a time, every Nth frame, and the flight recorder, as the options
// ask; the frames are drawn offscreen only when a picture is wanted. Make it once the first scene is
// loaded; call Finish after the last frame.
class OffscreenPictures {
 public:
  // `error` says why the offscreen drawing could not start; empty when all is well.
  OffscreenPictures(const Options& options, std::string& error);
  ~OffscreenPictures();
  // The screenshot asked for with --screenshot has been written.
  bool shotTaken() const;
  // Writes the report with `outcome` in its corner (empty: read from the flight); false with a message
  // when a picture could not be written or the run ended before the screenshot's time.
  bool Finish(const std::string& outcome, std::string& error);

 private:
  const Options& options_;
  std::unique_ptr<WindowDriver> driver_;
  std::unique_ptr<Screenshots> shots_;
  std::unique_ptr<FlightRecorder> recorder_;
};

}  // namespace app
