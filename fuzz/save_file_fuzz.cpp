// Save files from anywhere: the game loads a record or starts a new one, and can save again.
#include "fuzz_support.h"
#include "persistence/player_stats.h"
#include "persistence/saving_system.h"
#include "runtime/storage/data_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::filesystem::path folder = fuzz::FreshFolder();
  rt::DataFolder::Set(folder);
  fuzz::WriteFile(folder / "PlayerStats", data, size);
  game::PlayerStats stats = game::SavingSystem<game::PlayerStats>::LoadJsonData();
  if (!game::SavingSystem<game::PlayerStats>::SaveJsonDataNullable(stats)) __builtin_trap();
  return 0;
}
