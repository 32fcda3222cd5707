#pragma once
// Where the data folder's files become durable. On the desktop a write is durable once synced to disk,
// so nothing more is done. In the browser the data folder is a copy in memory of the page's IndexedDB:
// after each durable save the copy is written through to IndexedDB (in the background; a save that comes
// while one is under way is written right after it). When the browser refuses or has no room, the page
// says so once and the game plays on with its values in memory.
namespace rt {

class DurableStorage {
 public:
  // Called after a save that must survive the page (the store, a save file).
  static void Saved();
};

}  // namespace rt
