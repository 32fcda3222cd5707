#pragma once
// The game in a browser page: the browser calls one frame at a time (requestAnimationFrame), the
// canvas is the window, a touch is the finger. What the page and its test watch goes to the console:
// each scene loaded, each level cleared or failed, the first frame drawn and the frame times.
#include <memory>
#include <string>

#include "app/game_session.h"
#include "app/options.h"

namespace app {

class LevelReport;
class WindowDriver;

class WebDriver {
 public:
  WebDriver();
  ~WebDriver();

  // Boots the session, opens the canvas and loads the boot scene; false with a message on failure.
  bool Start(const Options& options, const char* executable, std::string& error);
  // One browser frame: the canvas's events, the game's frame, the picture.
  void Frame();

 private:
  void Announce();

  GameSession session_;
  std::unique_ptr<WindowDriver> window_;
  LevelReport* report_ = nullptr;
  double lastFrameMs_ = -1;
  long long frames_ = 0;
  int levelsPlayed_ = 0;
  int announcedLoad_ = -1;
  bool announcedEnd_ = false;
};

// Plays in the page until it closes (never returns to the caller's stack: the browser runs the frames).
int PlayInPage(const Options& options, const char* executable);

}  // namespace app
