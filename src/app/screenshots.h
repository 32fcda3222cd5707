#pragma once
// Saves rendered frames as PNG files: one frame at a game time, and/or every Nth frame into a folder.
#include <string>
#include <vector>

#include "runtime/loop/engine.h"
#include "runtime/render/renderer.h"

namespace app {

struct ScreenshotPlan {
  std::string file;       // the single shot's PNG; empty for none
  double at = 0;          // game seconds at which the single shot is taken
  std::string directory;  // the series' folder; empty for none
  int every = 30;         // frames between the series' pictures
  bool wanted() const { return !file.empty() || !directory.empty(); }
};

class Screenshots : public rt::EngineSystem {
 public:
  // Joins the current engine; reads the renderer's picture at the end of each frame.
  Screenshots(rt::Renderer& renderer, ScreenshotPlan plan);
  ~Screenshots() override;
  Screenshots(const Screenshots&) = delete;
  Screenshots& operator=(const Screenshots&) = delete;

  void EndOfFrame() override;

  // The single shot has been written (or there is none to take).
  bool shotTaken() const { return plan_.file.empty() || shotTaken_; }
  const std::vector<std::string>& written() const { return written_; }
  // Why a picture could not be written; empty while all is well. Nothing more is written after a failure.
  const std::string& error() const { return error_; }

 private:
  bool Write(const std::string& path);

  rt::Renderer& renderer_;
  ScreenshotPlan plan_;
  rt::Engine* engine_;
  bool shotTaken_ = false;
  std::vector<std::string> written_;
  std::string error_;
};

}  // namespace app
