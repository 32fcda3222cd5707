// Build list files from anywhere: an error naming the place, or entries whose scenes can be asked for.
#include <vector>

#include "fuzz_support.h"
#include "runtime/assets/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::filesystem::path folder = fuzz::FreshFolder();
  fuzz::WriteFile(folder / "build_list.json", data, size);
  std::vector<rt::SceneEntry> entries;
  rt::LoadBuildList(folder / "build_list.json", entries);
  return 0;
}
