// Writes a settings store as the game does, to seed the store's fuzz target: store_seed FILE
#include "runtime/core/log.h"
#include "runtime/storage/key_value_store.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  rt::KeyValueStore::Open(argv[1]);
  rt::KeyValueStore::SetInt("Profile1", 1);
  rt::KeyValueStore::SetInt("SceneIndex", 2);
  rt::KeyValueStore::SetInt("LevelCount", 7);
  rt::KeyValueStore::SetFloat("sensitivityX", 0.75f);
  rt::KeyValueStore::SetInt("AudioEnabled", 1);
  return rt::KeyValueStore::Close() ? 0 : 1;
}
