#include "runtime/storage/durable_storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace rt {

void DurableStorage::Saved() {
#if defined(__EMSCRIPTEN__)
  // The page's script owns the IndexedDB mount and writes the folder through (or, without storage, does nothing).
  EM_ASM({
    if (Module.persistDataFolder) Module.persistDataFolder();
  });
#endif
}

}  // namespace rt
