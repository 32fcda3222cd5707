/*
 * Writes numbered generations to the settings store and then to the player's save file, until a
 * limit, a failed save or a kill ends the loop. It resumes after the generation found in the
 * store, so repeated runs on one folder keep counting up.
 */
#include "app/save_loop.h"

#include <cstdio>
#include <string>

#include "persistence/player_stats.h"
#include "persistence/saving_system.h"
#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "runtime/storage/key_value_store.h"

namespace app {

int RunSaveLoop(const Options& options) {
  if (options.dataDir.empty()) {
    std::fprintf(stderr, "slingshot: save-loop needs --data-dir DIR\n");
    return 2;
  }
  rt::Log::SetStderrEnabled(false);
  rt::DataFolder::Set(options.dataDir);
  if (!rt::KeyValueStore::Open(rt::KeyValueStore::DefaultFile())) return 1;
  game::PlayerStats stats;
  stats.Load();
  bool told = false;
  // The limit is exclusive and counts generations, not saves of this run: --frames 5 with 2 stored
  // saves only 3 and 4.
  const long long last = options.frames > 0 ? options.frames : (1LL << 30);
  for (int g = rt::KeyValueStore::GetInt("generation") + 1; g < last; ++g) {
    for (int k = 0; k < kSaveLoopKeys; ++k) rt::KeyValueStore::SetInt("key" + std::to_string(k), g);
    rt::KeyValueStore::SetFloat("half", static_cast<float>(g) * 0.5f);
    // Present in odd generations only, so a half-applied delete shows.
    if (g % 2)
      rt::KeyValueStore::SetInt("odd", g);
    else
      rt::KeyValueStore::DeleteKey("odd");
    rt::KeyValueStore::SetInt("generation", g);
    if (!rt::KeyValueStore::Save()) return 1;
    stats.health = g;
    if (!game::SavingSystem<game::PlayerStats>::SaveJsonData(stats)) return 1;
    if (!told) {
      std::printf("saving\n");
      // Flushed at once, because piped output is buffered and a kill would lose it.
      std::fflush(stdout);
      told = true;
    }
  }
  rt::KeyValueStore::Close();
  return 0;
}

}  // namespace app
