// Store files from anywhere: the store opens (or moves the file aside and starts empty), reads and saves.
#include "fuzz_support.h"
#include "runtime/storage/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::filesystem::path folder = fuzz::FreshFolder();
  fuzz::WriteFile(folder / "store.sqlite", data, size);
  rt::KeyValueStore::Open(folder / "store.sqlite");
  rt::KeyValueStore::GetInt("LevelCount");
  rt::KeyValueStore::GetFloat("sensitivityX");
  rt::KeyValueStore::SetInt("LevelCount", 3);
  if (!rt::KeyValueStore::Close()) __builtin_trap();
  return 0;
}
