/*
 * Brings the runtime up, steps it and takes it down again. Boot settles the folders first, because
 * the audio root and the default build list are derived from the assets path, then makes the
 * engine, audio, build list and store. Shutdown undoes the last steps in reverse, and the
 * destructor runs it too.
 */
#include "app/game_session.h"

#include <filesystem>

#include "game/game_content.h"

#include "runtime/assets/scene_file.h"
#include "runtime/audio/audio_clip_field.h"
#include "runtime/audio/audio_output.h"
#include "runtime/audio/haptics.h"
#include "runtime/core/random.h"
#include "runtime/loop/time.h"
#include "runtime/storage/data_folder.h"
#include "runtime/storage/key_value_store.h"
#include "runtime/ui/number_format.h"

namespace app {

// Defined here because the header only declares AudioOutput, and the unique_ptr member needs the
// full type to destroy it.
GameSession::GameSession() = default;

GameSession::~GameSession() { Shutdown(); }

bool GameSession::Boot(const Options& options, const char* executable, bool headless, std::string& error) {
  if (!options.dataDir.empty()) rt::DataFolder::Set(options.dataDir);
  if (!options.assetsDir.empty())
    rt::AssetFolder::Set(options.assetsDir);
  else if (!rt::AssetFolder::Discover(executable)) {
    error = "cannot find the assets folder (set --assets DIR or SLINGSHOT_ASSETS)";
    return false;
  }
  rt::Random::InitState(options.seed);
  game::RegisterGameContent();

  engine_ = std::make_unique<rt::Engine>();
  // The root is the folder above the assets: /game for /game/assets.
  rt::AudioClipNames::SetAssetRoot(rt::AssetFolder::Path().parent_path());
  // Headless runs follow game time exactly; a window plays through the default device.
  rt::AudioDeviceDesc audio;
  audio.mode = headless ? rt::AudioDeviceDesc::Mode::Null : rt::AudioDeviceDesc::Mode::Auto;
  audio_ = std::make_unique<rt::AudioOutput>(audio);
  rt::Haptics::Prepare();
  rt::NumberFormat::locale();  // read from the system now, not on the first screen that shows a number
  std::filesystem::path list =
      options.buildList.empty() ? rt::AssetFolder::Path() / "build_list.json" : std::filesystem::path(options.buildList);
  std::vector<rt::SceneEntry> entries;
  rt::LoadResult r = rt::LoadBuildList(list, entries);
  if (!r.ok) {
    error = r.error;
    return false;
  }
  engine_->SetBuildList(std::move(entries));
  rt::KeyValueStore::Open(rt::KeyValueStore::DefaultFile());
  return true;
}

// Needs a session that has booted and is not shut down, as the engine pointer is used unchecked.
void GameSession::Frame(float seconds) { engine_->RunFrame(seconds); }

int GameSession::AddSceneFile(const std::string& file) {
  // Both sides are made canonical, so levels/./a.json matches levels/a.json. A path that does not
  // exist is not refused here.
  std::string wanted = std::filesystem::weakly_canonical(file).string();
  for (int i = 0; i < engine_->sceneCountInBuildSettings(); ++i) {
    const rt::SceneEntry* e = engine_->BuildEntry(i);
    if (!e->source.empty() && std::filesystem::weakly_canonical(e->source).string() == wanted) return i;
  }
  // The list is replaced as a whole, so the old entries are copied first and keep their indices;
  // after five scenes the new one gets index 5.
  std::vector<rt::SceneEntry> entries;
  for (int i = 0; i < engine_->sceneCountInBuildSettings(); ++i) entries.push_back(*engine_->BuildEntry(i));
  std::filesystem::path path = file;
  // The loader holds its own copy of the path, since it runs after this function has returned.
  entries.push_back({path.stem().string(), [path](rt::Scene& scene, std::string& err) {
                       rt::LoadResult r = rt::LoadSceneFile(path, scene);
                       err = r.error;
                       return r.ok;
                     },
                     file});
  engine_->SetBuildList(std::move(entries));
  return engine_->sceneCountInBuildSettings() - 1;
}

void GameSession::Shutdown() {
  // A second call, or one before the engine exists, does nothing.
  if (shutDown_ || !engine_) return;
  shutDown_ = true;
  rt::KeyValueStore::Close();
  audio_.reset();
  engine_.reset();
}

}  // namespace app
