#pragma once
// One run of the game: data folder, store, assets and build list, audio, the engine and its frames.
#include <memory>
#include <string>

#include "app/options.h"
#include "runtime/loop/engine.h"

namespace rt {
class AudioOutput;
}

namespace app {

class GameSession {
 public:
  GameSession();
  ~GameSession();

  // Sets up everything but loads no scene; false with a message on failure.
  bool Boot(const Options& options, const char* executable, bool headless, std::string& error);
  rt::Engine& engine() { return *engine_; }
  void Frame(float seconds);
  // The build index of a scene file: its place in the build list, or a new entry at the end.
  int AddSceneFile(const std::string& file);
  // Flushes the store and closes files; also run by the destructor.
  void Shutdown();

 private:
  std::unique_ptr<rt::Engine> engine_;
  std::unique_ptr<rt::AudioOutput> audio_;
  bool shutDown_ = false;
};

}  // namespace app
