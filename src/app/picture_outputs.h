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

// `slingshot play` with a window, or offscreen when there is no display but a screenshot is asked for.
// Returns the exit status; the session is shut down (and the store flushed) when it ends.
int PlayInWindow(const Options& options, GameSession& session, bool offscreen);

// For a headless replay: offscreen screenshots every N frames and the flight recorder, as asked.
// Make it after the scene is loaded; call Finish after the last frame.
class ReplayPictures {
 public:
  explicit ReplayPictures(const Options& options);
  ~ReplayPictures();
  // Writes the report; false with a message when a picture could not be written.
  bool Finish(std::string& error);

 private:
  const Options& options_;
  std::unique_ptr<WindowDriver> driver_;
  std::unique_ptr<Screenshots> shots_;
  std::unique_ptr<FlightRecorder> recorder_;
};

}  // namespace app
