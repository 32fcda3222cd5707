#include "runtime/storage/durable_storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace rt {

void DurableStorage::Saved() {
#if defined(__EMSCRIPTEN__)
  // The page's script owns the IndexedDB mount; it has no such call when the data folder is in memory only.
  EM_ASM({
    if (Module.persistDataFolder) Module.persistDataFolder();
  });
#endif
}

}  // namespace rt
